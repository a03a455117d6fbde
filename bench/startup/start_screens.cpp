// Screenshots of the screen in the states a start-up change must leave as they were: the teacher's
// start page, folder choice, editor with a question, grade key window and review window, and
// Pupitra's first question. Run it under an X server at 1366 x 768 (not offscreen) before and after
// a change and compare the pictures with bench/startup/compare-screens; the clock and the text
// cursor are the only parts that move.
//
//   bench_start_screens OUTPUT_FOLDER
#include "platform/Dialogs.h"
#include "teacher/evaluation/EvaluationView.h"
#include "examinee/ExamineeApp.h"
#include "examinee/ExamineeWindow.h"
#include "format/Grid.h"
#include "format/GridFile.h"
#include "storage/GridFileStorage.h"
#include "teacher/main/MainWindow.h"
#include "format/Scrambler.h"
#include "teacher/main/TeacherApp.h"
#include "format/TestLayout.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QScreen>
#include <QTimer>
#include <cstdio>

namespace {

using namespace TestLayout;

// Opens the test for "Test öffnen" and Pupitra, cancels every other file dialog, says yes and
// names the pupil.
class ScreenDialogs : public Dialogs
{
public:
    QString testFile;
    void message(const QString &, const QString &) override {}
    void error(const QString &) override {}
    bool confirm(const QString &, const QString &) override { return false; }
    QString input(const QString &, const QString &, const QString &) override { return QStringLiteral("Huber"); }
    QStringList openFiles(const FileDialogRequest &request) override
    {
        return request.title.contains(QStringLiteral("Test")) || request.title.isEmpty() ? QStringList{testFile} : QStringList{};
    }
    QString saveFile(const FileDialogRequest &) override { return QString(); }
    QString chooseFolder(const QString &, const QString &) override { return QString(); }
};

QString writeTest(const QString &folder)
{
    Grid test;
    for (int k = 1; k <= 3; ++k) {
        const int r = blockRow(k);
        test.setCell(TextColumn, r, QStringLiteral("%1. Welche Stadt liegt an der Elbe?").arg(k));
        const char *answers[] = {"Dresden", "München", "Hamburg", "Köln", "Magdeburg"};
        for (int i = 1; i <= 5; ++i) {
            test.setCell(TextColumn, r + i, QString::fromUtf8(answers[i - 1]));
            test.setCell(ChoiceColumn, r + i, falseWord());
            test.setCell(KeyColumn, r + i, truthWord(i % 2 == 1));
        }
    }
    test.setCell(TextColumn, blockRow(4), endMarker());
    Grid fileGrid(test.columnCount(), test.rowCount());
    Scrambler::encodeAll(test, fileGrid);
    const QString path = folder + QStringLiteral("Elbe.test");
    GridFile::write(fileGrid, path);
    return path;
}

void settle()
{
    QEventLoop loop;
    QTimer::singleShot(600, &loop, &QEventLoop::quit);
    loop.exec();
}

void shoot(const QString &folder, const char *name)
{
    settle();
    const QString path = folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png");
    if (!QGuiApplication::primaryScreen()->grabWindow(0).save(path))
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_start_screens OUTPUT_FOLDER\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    // A fixed project folder: the status bar names it, and it must be the same in every run.
    const QString project = QDir::homePath() + QStringLiteral("/Projekt/");
    QDir(project).removeRecursively();
    QDir().mkpath(project);
    ScreenDialogs dialogs;
    dialogs.testFile = writeTest(project);
    Dialogs::install(&dialogs);

    {
        TeacherApp teacher;
        MainWindow &window = *teacher.mainWindow();
        window.showAtStart();
        shoot(out, "1_start_page");
        window.createTest();
        shoot(out, "2_folder_choice");
        window.chooseExistingTest();
        shoot(out, "3_editor_question");
        window.showEvaluationView();
        window.evaluationView()->openGradeKey();
        shoot(out, "4_grade_key");
        window.evaluationView()->openReview();
        shoot(out, "5_review");
    }
    {
        Examinee::ExamineeEnvironment environment = Examinee::ExamineeEnvironment::fromSystem();
        environment.programFolder = project;
        Examinee::ExamineeApp examinee(environment);
        examinee.examineeWindow()->showAtStart();
        settle();
        examinee.examineeWindow()->openFromStartPanel();
        shoot(out, "6_pupitra_question");
    }
    Dialogs::install(nullptr);
    return 0;
}
