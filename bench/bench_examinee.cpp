// The examinee program's opening of a full test (start panel click to question 1 on screen), a step
// with and without the recovery copy, and the save.
#include "examinee/ExamineeApp.h"
#include "examinee/ExamineeWindow.h"
#include "examinee/AnswerDocument.h"
#include "examinee/ExamineeRecovery.h"
#include "format/Grid.h"
#include "format/GridFile.h"
#include "storage/GridFileStorage.h"
#include "bench/QuietDialogs.h"
#include "format/Scrambler.h"
#include "format/TestLayout.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

using namespace TestLayout;

// Answers every dialog at once: the test file in the open dialog, a surname in the input box.
// A test of 199 questions with texts of a realistic length.
QString writeFullTest(const QString &folder)
{
    Grid test;
    for (int k = 1; k <= MaxQuestions; ++k) {
        const int r = blockRow(k);
        test.setCell(TextColumn, r, QStringLiteral("Aufgabe %1: Welche der folgenden Aussagen über Frage %1 sind richtig?").arg(k));
        for (int i = 1; i <= 5; ++i) {
            test.setCell(TextColumn, r + i, QStringLiteral("Antwort %1 zu Frage %2, etwas länger formuliert").arg(i).arg(k));
            test.setCell(ChoiceColumn, r + i, falseWord());
            test.setCell(KeyColumn, r + i, truthWord(i % 2 == 1));
        }
    }
    test.setCell(TextColumn, blockRow(MaxQuestions + 1), endMarker());
    Grid fileGrid(test.columnCount(), test.rowCount());
    Scrambler::encodeAll(test, fileGrid);
    const QString path = folder + QStringLiteral("Voll.test");
    GridFile::write(fileGrid, path);
    return path;
}

struct Fixture
{
    QTemporaryDir dir;
    QuietDialogs dialogs{QStringLiteral("Huber")};
    Examinee::ExamineeEnvironment environment;

    Fixture()
    {
        environment.programFolder = dir.path() + QLatin1Char('/');
        environment.screenHeight = 1080;
        environment.fallbackFolder = dir.path() + QStringLiteral("/MC/");
        environment.recoveryFolder = dir.path() + QStringLiteral("/Wiederherstellung");
        dialogs.chosenFile = writeFullTest(environment.programFolder);
        Dialogs::install(&dialogs);
    }
    ~Fixture() { Dialogs::install(nullptr); }
};

void BM_OpenFullTest(benchmark::State &state)
{
    Fixture fixture;
    for (auto _ : state) {
        state.PauseTiming();
        auto app = std::make_unique<Examinee::ExamineeApp>(fixture.environment);
        Examinee::ExamineeWindow &form = *app->examineeWindow();
        form.show();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        form.openFromStartPanel();
        form.repaint();
        state.PauseTiming();
        if (form.questionEdit->text() != QStringLiteral("Aufgabe 1: Welche der folgenden Aussagen über Frage 1 sind richtig?"))
            state.SkipWithError("question 1 not shown");
        app.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenFullTest)->Unit(benchmark::kMillisecond);

void BM_SaveFullTest(benchmark::State &state)
{
    Fixture fixture;
    Examinee::ExamineeApp app(fixture.environment);
    Examinee::ExamineeWindow &form = *app.examineeWindow();
    form.openFromStartPanel();
    for (int k = 1; k <= MaxQuestions; ++k)
        form.stepForwardInSameMode();
    form.onPacingTick();
    form.returnToTest();
    for (auto _ : state)
        form.saveAnswers();
    if (!app.state.saved)
        state.SkipWithError("not saved");
}
BENCHMARK(BM_SaveFullTest)->Unit(benchmark::kMillisecond);

// One step in the middle of a full test, as the window thread spends it: with argument 1 the
// recovery copy is handed to its writer (argument 0: no recovery folder, the step alone). The
// disk is the writer's; it is waited for outside the timing, so each step hands over a fresh copy.
void BM_StepFullTest(benchmark::State &state)
{
    Fixture fixture;
    if (state.range(0) == 0)
        fixture.environment.recoveryFolder.clear();
    Examinee::ExamineeApp app(fixture.environment);
    Examinee::ExamineeWindow &form = *app.examineeWindow();
    form.openFromStartPanel();
    for (int k = 1; k < 100; ++k) {
        form.onPacingTick();
        form.stepForwardInSameMode();
    }
    bool forward = true;
    for (auto _ : state) {
        form.onPacingTick();
        if (forward)
            form.stepForwardInSameMode();
        else
            form.stepBackBesideForward();
        forward = !forward;
        state.PauseTiming();
        app.recovery()->waitForWrites();
        state.ResumeTiming();
    }
    if (app.state.blockRow < blockRow(99))
        state.SkipWithError("the steps did not move");
}
BENCHMARK(BM_StepFullTest)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A step and its recovery copy on disk (encoded, written, synced): what the writer thread spends.
void BM_StepFullTestCopyOnDisk(benchmark::State &state)
{
    Fixture fixture;
    Examinee::ExamineeApp app(fixture.environment);
    Examinee::ExamineeWindow &form = *app.examineeWindow();
    form.openFromStartPanel();
    bool forward = true;
    for (auto _ : state) {
        form.onPacingTick();
        if (forward)
            form.stepForwardInSameMode();
        else
            form.stepBackBesideForward();
        forward = !forward;
        app.recovery()->waitForWrites();
    }
}
BENCHMARK(BM_StepFullTestCopyOnDisk)->Unit(benchmark::kMillisecond);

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
