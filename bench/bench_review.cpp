// The review window on a full answer file: opening it, and walking "nächste  Textantwort" to its end.
#include "format/Grid.h"
#include "format/GridFile.h"
#include "storage/GridFileStorage.h"
#include "platform/Media.h"
#include "bench/QuietDialogs.h"
#include "teacher/review/ReviewWindow.h"
#include "format/Scrambler.h"
#include "teacher/main/TeacherApp.h"
#include "format/TestLayout.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace TestLayout;

class QuietMedia : public Media
{
public:
    void play(const QString &path) override { m_file = path; }
    void stop() override {}
    void close() override {}
    void playAgain() override {}
    QString currentFile() const override { return m_file; }

private:
    QString m_file;
};

// An answer file of 199 questions as a pupil leaves it: realistic texts, ticks and typed lines.
// With freeText every question is a free-text question, otherwise all are multiple choice.
QString writeFullAnswers(const QString &folder, bool freeText)
{
    Grid grid;
    grid.setCell(VariantColumn, VariantRow, variantYellow());
    for (int k = 1; k <= MaxQuestions; ++k) {
        const int r = blockRow(k);
        grid.setCell(TextColumn, r, QStringLiteral("Aufgabe %1: Welche der folgenden Aussagen über Frage %1 sind richtig?").arg(k));
        if (freeText)
            grid.setCell(PictureColumn, textMarkerRow(r), textMarker());
        for (int i = 1; i <= 5; ++i) {
            grid.setCell(TextColumn, r + i, QStringLiteral("Antwort %1 zu Frage %2, etwas länger formuliert").arg(i).arg(k));
            grid.setCell(ChoiceColumn, r + i, freeText ? falseWord() : truthWord((i + k) % 3 == 0));
            grid.setCell(KeyColumn, r + i, freeText ? falseWord() : truthWord(i % 2 == 1));
        }
    }
    grid.setCell(TextColumn, blockRow(MaxQuestions + 1), endMarker());
    Grid fileGrid(5, blockRow(MaxQuestions + 1) + 1);
    Scrambler::encodeAll(grid, fileGrid);
    const QString path = folder + (freeText ? QStringLiteral("Text.done") : QStringLiteral("Kreuze.done"));
    GridFile::write(fileGrid, path);
    return path;
}

struct Fixture
{
    QTemporaryDir dir;
    QuietDialogs dialogs;
    QuietMedia media;
    TeacherEnvironment environment;

    explicit Fixture(bool freeText)
    {
        environment.programFolder = dir.path() + QLatin1Char('/');
        environment.screenSize = QSize(1920, 1080);
        dialogs.chosenFile = writeFullAnswers(environment.programFolder, freeText);
        Dialogs::install(&dialogs);
        Media::install(&media);
    }
    ~Fixture()
    {
        Dialogs::install(nullptr);
        Media::install(nullptr);
    }

    std::unique_ptr<TeacherApp> shownApp() const
    {
        auto app = std::make_unique<TeacherApp>(environment);
        app->reviewWindow()->show();
        QCoreApplication::processEvents();
        return app;
    }
};

// "öffnen" with the file chosen: read, decoded, block 1 compared and on the screen.
void BM_ReviewOpen(benchmark::State &state)
{
    Fixture fixture(false);
    for (auto _ : state) {
        state.PauseTiming();
        auto app = fixture.shownApp();
        ReviewWindow &window = *app->reviewWindow();
        state.ResumeTiming();
        window.openButton->click();
        window.repaint();
        state.PauseTiming();
        if (window.questionEdit->text() != QStringLiteral("Aufgabe 1: Welche der folgenden Aussagen über Frage 1 sind richtig?"))
            state.SkipWithError("question 1 not shown");
        app.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReviewOpen)->Unit(benchmark::kMillisecond);

// "nächste  Textantwort" from question 1 to the end block; one step per question. With free-text
// questions every click is one step; with multiple-choice questions one click passes them all.
void walkToTheEnd(benchmark::State &state, bool freeText)
{
    Fixture fixture(freeText);
    for (auto _ : state) {
        state.PauseTiming();
        auto app = fixture.shownApp();
        ReviewWindow &window = *app->reviewWindow();
        window.openButton->click();
        state.ResumeTiming();
        while (window.questionEdit->text() != endMarker()) {
            window.nextTextAnswerButton->click();
            // What the step changed is painted, as after a click on the screen.
            QCoreApplication::processEvents();
        }
        state.PauseTiming();
        if (window.session().blockRow() != blockRow(MaxQuestions + 1))
            state.SkipWithError("the walk did not end on the end block");
        app.reset();
        state.ResumeTiming();
    }
    state.counters["steps"] = MaxQuestions;
    state.counters["per_step"] = benchmark::Counter(MaxQuestions, benchmark::Counter::kIsIterationInvariantRate
                                                                          | benchmark::Counter::kInvert);
}

void BM_ReviewWalkFreeText(benchmark::State &state)
{
    walkToTheEnd(state, true);
}
BENCHMARK(BM_ReviewWalkFreeText)->Unit(benchmark::kMillisecond);

void BM_ReviewWalkMultipleChoice(benchmark::State &state)
{
    walkToTheEnd(state, false);
}
BENCHMARK(BM_ReviewWalkMultipleChoice)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
