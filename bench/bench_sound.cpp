// How soon a question's sound is heard in Pupitra: from the click to the first sample that is not
// zero at the speakers of a sound server of the benchmark's own (a null sink read back through its
// monitor). The times are wall-clock milliseconds, the click's own work included.
#include "examinee/ExamineeApp.h"
#include "examinee/ExamineeWindow.h"
#include "tests/support/FilmFixture.h"
#include "format/Grid.h"
#include "format/GridFile.h"
#include "storage/GridFileStorage.h"
#include "platform/Media.h"
#include "tests/support/PrivatePulse.h"
#include "bench/QuietDialogs.h"
#include "format/Scrambler.h"
#include "format/TestLayout.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace TestLayout;

constexpr int Questions = 200;
constexpr int SoundMs = 300;

// The sound server, and Pupitra with a test whose every question has a short sound; made once,
// on the first benchmark's start, so that the first sound of the program is measured there.
struct Session
{
    PrivatePulse server;
    SpeakerTap speakers{server};
    QString whyNot = speakers.start();
    QTemporaryDir dir;
    QString folder = dir.path() + QLatin1Char('/');
    QuietDialogs dialogs{QString()};
    std::unique_ptr<Examinee::ExamineeApp> app;

    Session()
    {
        Dialogs::install(&dialogs);
        writeToneWave(folder + QStringLiteral("ton.wav"), SoundMs);
        Grid test;
        for (int k = 1; k <= Questions; ++k) {
            const int r = blockRow(k);
            test.setCell(TextColumn, r, QStringLiteral("Aufgabe %1: Was hörst du?").arg(k));
            test.setCell(MediaColumn, r, QStringLiteral("ton.wav"));
            for (int i = 1; i <= 5; ++i) {
                test.setCell(TextColumn, r + i, QStringLiteral("Antwort %1").arg(i));
                test.setCell(ChoiceColumn, r + i, falseWord());
                test.setCell(KeyColumn, r + i, truthWord(i == 1));
            }
        }
        test.setCell(TextColumn, blockRow(Questions + 1), endMarker());
        Grid fileGrid(test.columnCount(), test.rowCount());
        Scrambler::encodeAll(test, fileGrid);
        dialogs.chosenFile = folder + QStringLiteral("Hören.test");
        GridFile::write(fileGrid, dialogs.chosenFile);
    }

    ~Session() { Dialogs::install(nullptr); }

    Examinee::ExamineeWindow &window() { return *app->examineeWindow(); }
};

std::unique_ptr<Session> &session()
{
    static std::unique_ptr<Session> s = std::make_unique<Session>();
    return s;
}

// Measures one click: the time until its sound is heard, waited for to the end.
bool measure(benchmark::State &state, Session &s, const std::function<void()> &click)
{
    if (!s.speakers.waitForSilence(100, 5000)) {
        state.SkipWithError("the speakers do not fall silent");
        return false;
    }
    if (s.app)
        s.window().onPacingTick(); // the pacing cover must not stop the steps
    const qint64 clicked = s.speakers.now();
    click();
    const SpeakerTap::Sound sound = s.speakers.soundAfter(clicked, 10000, 150);
    if (sound.startsAfter < 0) {
        state.SkipWithError("nothing was heard");
        return false;
    }
    state.SetIterationTime(double(sound.startsAfter) / 1000.0);
    return true;
}

// The first sound of the program: Pupitra has started and readied its media layer as its main
// does; the test is opened and its first question's sound plays. Only the first run in a process
// measures this; ANKRIX_UNPREPARED=1 leaves the media layer as it is, to compare.
void BM_FirstSoundOfTheProgram(benchmark::State &state)
{
    Session &s = *session();
    if (!s.whyNot.isEmpty()) {
        state.SkipWithError(qPrintable(s.whyNot));
        return;
    }
    for (auto _ : state) {
        if (s.app) {
            state.SkipWithError("measured once per process only");
            return;
        }
        Examinee::ExamineeEnvironment environment;
        environment.programFolder = s.folder;
        environment.screenHeight = 1080;
        environment.fallbackFolder = s.folder + QStringLiteral("MC/");
        s.app = std::make_unique<Examinee::ExamineeApp>(environment);
        s.window().show();
        if (!qEnvironmentVariableIsSet("ANKRIX_UNPREPARED"))
            Media::instance().prepare();
        measure(state, s, [&s] { s.window().openFromStartPanel(); });
    }
}
BENCHMARK(BM_FirstSoundOfTheProgram)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// "weiter" to the next question, whose sound starts.
void BM_SoundAfterNextStep(benchmark::State &state)
{
    Session &s = *session();
    if (!s.app) {
        state.SkipWithError(qPrintable(s.whyNot.isEmpty() ? QStringLiteral("Pupitra did not start") : s.whyNot));
        return;
    }
    for (auto _ : state) {
        if (!measure(state, s, [&s] { s.window().nextButton->click(); }))
            return;
    }
}
BENCHMARK(BM_SoundAfterNextStep)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

// "Play again" after the sound has ended.
void BM_SoundAfterPlayAgain(benchmark::State &state)
{
    Session &s = *session();
    if (!s.app) {
        state.SkipWithError(qPrintable(s.whyNot.isEmpty() ? QStringLiteral("Pupitra did not start") : s.whyNot));
        return;
    }
    for (auto _ : state) {
        if (!measure(state, s, [&s] { s.window().playAgainButton->click(); }))
            return;
    }
}
BENCHMARK(BM_SoundAfterPlayAgain)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    session().reset();
    return 0;
}
