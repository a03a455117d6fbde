// Showing a question whose picture is a phone photo (4000 x 3000 JPEG) in both programs' picture
// windows, beside decoding the photo whole and shrinking it afterwards.
#include "examinee/ExamineeApp.h"
#include "examinee/ExamineeWindow.h"
#include "examinee/AnswerDocument.h"
#include "format/Grid.h"
#include "format/GridFile.h"
#include "storage/GridFileStorage.h"
#include "media/PictureLoader.h"
#include "examinee/PictureViewer.h"
#include "teacher/editor/PictureWindow.h"
#include "bench/QuietDialogs.h"
#include "format/Scrambler.h"
#include "teacher/main/TeacherApp.h"
#include "format/TestLayout.h"

#include <QApplication>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>

namespace {

using namespace TestLayout;

// A 4000 x 3000 photo: shapes scattered over a gradient. The more shapes, the more detail and the
// larger the JPEG (8000 shapes: about 2.9 MB, 20000: about 5.3 MB), as photos from phones vary.
QString writePhoto(const QString &folder, int shapes)
{
    QImage photo(4000, 3000, QImage::Format_RGB32);
    QPainter painter(&photo);
    QLinearGradient sky(0, 0, 4000, 3000);
    sky.setColorAt(0, QColor(0x6F, 0xA8, 0xE0));
    sky.setColorAt(1, QColor(0x3E, 0x7A, 0x22));
    painter.fillRect(photo.rect(), sky);
    QRandomGenerator random(4711);
    for (int i = 0; i < shapes; ++i) {
        painter.setPen(QColor::fromRgb(random.generate() | 0xFF000000u));
        painter.drawEllipse(random.bounded(4000), random.bounded(3000), 5 + random.bounded(60), 5 + random.bounded(60));
    }
    painter.end();
    const QString path = folder + QStringLiteral("Foto.jpg");
    photo.save(path, "JPG", 90);
    return path;
}

struct Photo
{
    QTemporaryDir dir;
    QString folder = dir.path() + QLatin1Char('/');
    QString path;
    QuietDialogs dialogs{QString()};

    explicit Photo(int shapes)
        : path(writePhoto(folder, shapes))
    {
        Dialogs::install(&dialogs);
    }
};

std::map<int, std::unique_ptr<Photo>> &photos()
{
    static std::map<int, std::unique_ptr<Photo>> made;
    return made;
}

// The photo of the benchmark's detail argument (shapes), made once.
Photo &photo(int shapes = 20000)
{
    std::unique_ptr<Photo> &p = photos()[shapes];
    if (!p)
        p = std::make_unique<Photo>(shapes);
    Dialogs::install(&p->dialogs);
    return *p;
}

void BM_DecodeWholePhotoThenShrink(benchmark::State &state)
{
    const QString path = photo(static_cast<int>(state.range(0))).path;
    for (auto _ : state) {
        QImageReader reader(path);
        const QImage whole = reader.read();
        const QImage shown = whole.scaled(500, 375, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(shown.constBits());
    }
}
// Argument: the photo's detail (shapes).
BENCHMARK(BM_DecodeWholePhotoThenShrink)->Arg(8000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_TeacherPictureWindow(benchmark::State &state)
{
    Photo &p = photo(static_cast<int>(state.range(1)));
    TeacherEnvironment environment;
    environment.programFolder = p.folder;
    environment.screenSize = QSize(1920, 1080);
    environment.dotsPerInch = 96;
    TeacherApp app(environment);
    PictureWindow *window = app.pictureWindow();
    const bool again = state.range(0) == 1;
    for (auto _ : state) {
        if (!again) {
            state.PauseTiming();
            clearPictureCache();
            state.ResumeTiming();
        }
        window->showPicture(p.path);
        // A photo that takes longer than a moment comes from the event loop: waited for here.
        window->pictureLoader().waitUntilIdle(std::chrono::seconds(60));
        window->repaint();
        state.PauseTiming();
        if (window->pictureLabel->size() != QSize(500, 375))
            state.SkipWithError("picture not shown at 500 x 375");
        window->clearPicture();
        window->closePicker();
        state.ResumeTiming();
    }
}
// Arguments: 0 the photo is shown for the first time, 1 shown again (stepping back, the next
// showing); the photo's detail (shapes).
// The photo is decoded on the window's worker thread: the CPU time counted is the whole process's.
BENCHMARK(BM_TeacherPictureWindow)->ArgsProduct({{0, 1}, {8000, 20000}})->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_ExamineePictureViewer(benchmark::State &state)
{
    Photo &p = photo(static_cast<int>(state.range(1)));
    Examinee::ExamineeEnvironment environment;
    environment.programFolder = p.folder;
    environment.screenHeight = 1080;
    environment.fallbackFolder = p.folder + QStringLiteral("MC/");
    Examinee::ExamineeApp app(environment);
    Examinee::PictureViewer *viewer = app.pictureViewer();
    const bool again = state.range(0) == 1;
    for (auto _ : state) {
        if (!again) {
            state.PauseTiming();
            clearPictureCache();
            state.ResumeTiming();
        }
        viewer->showPicture(p.path, {});
        viewer->pictureLoader().waitUntilIdle(std::chrono::seconds(60));
        viewer->repaint();
        state.PauseTiming();
        if (viewer->picture->size() != QSize(500, 375))
            state.SkipWithError("picture not shown at 500 x 375");
        viewer->clearPicture();
        viewer->hide();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ExamineePictureViewer)->ArgsProduct({{0, 1}, {8000, 20000}})->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// "Zeig nochmal" on a question with the photo: a forward and a backward step, the photo shown twice.
void BM_ExamineeShowAgainWithPhoto(benchmark::State &state)
{
    Photo &p = photo();
    Grid test;
    for (int k = 1; k <= 3; ++k) {
        const int r = blockRow(k);
        test.setCell(TextColumn, r, QStringLiteral("Aufgabe %1: Was zeigt das Foto?").arg(k));
        test.setCell(PictureColumn, r, QStringLiteral("Foto.jpg"));
        for (int i = 1; i <= 5; ++i) {
            test.setCell(TextColumn, r + i, QStringLiteral("Antwort %1").arg(i));
            test.setCell(ChoiceColumn, r + i, falseWord());
            test.setCell(KeyColumn, r + i, truthWord(i == 1));
        }
    }
    test.setCell(TextColumn, blockRow(4), endMarker());
    Grid fileGrid(test.columnCount(), test.rowCount());
    Scrambler::encodeAll(test, fileGrid);
    p.dialogs.chosenFile = p.folder + QStringLiteral("Foto.test");
    GridFile::write(fileGrid, p.dialogs.chosenFile);

    Examinee::ExamineeEnvironment environment;
    environment.programFolder = p.folder;
    environment.screenHeight = 1080;
    environment.fallbackFolder = p.folder + QStringLiteral("MC/");
    Examinee::ExamineeApp app(environment);
    Examinee::ExamineeWindow &form = *app.examineeWindow();
    form.show();
    form.openFromStartPanel();
    for (auto _ : state) {
        form.showAgain();
        app.pictureViewer()->pictureLoader().waitUntilIdle(std::chrono::seconds(60));
        state.PauseTiming();
        form.onPacingTick(); // the pacing cover must not stop the steps
        if (!app.pictureViewer()->isVisible())
            state.SkipWithError("photo not shown");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ExamineeShowAgainWithPhoto)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Dialogs::install(nullptr);
    photos().clear();
    return 0;
}
