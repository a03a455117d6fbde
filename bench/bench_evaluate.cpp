// `ankrix evaluate` on a class of answer files of a 30-question test (every second pupil took the
// shuffled variant; the test and the variant lie beside them, so every file is checked against its
// test) with feedback pages, against the floor of the same disk work done plainly: copying
// the input bytes with reads and writes and writing as many HTML bytes, once without and once with one
// sync at the end, measured in the same run. The same class is also evaluated with --no-overview, so
// the share the class overview adds to the time and the peak memory of both show side by side.
// With ANKRIX_BASELINE set to another ankrix program (an earlier build), that one is timed beside it.
#include "format/Grid.h"
#include "format/GridFile.h"
#include "storage/GridFileStorage.h"
#include "format/Scrambler.h"
#include "format/TestLayout.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <map>
#include <numeric>
#include <memory>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

constexpr int Questions = 30;

QString ankrixProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/ankrix");
}

QString baselineProgram()
{
    return qEnvironmentVariable("ANKRIX_BASELINE");
}

// One pupil's answer file: 30 questions of five answers, ticks drawn at random against a fixed key.
// The variant holds the same questions in another order and "red" in its variant marker cell.
void writeAnswerFile(const QString &path, QRandomGenerator &random, bool variant, bool ticks = true)
{
    using namespace TestLayout;
    Grid testGrid;
    for (int position = 1; position <= Questions; ++position) {
        // 7 and 30 have no common divisor: every question once, in another order.
        const int k = variant ? (position * 7) % Questions + 1 : position;
        const int r = blockRow(position);
        testGrid.setCell(TextColumn, r,
                         QStringLiteral("Aufgabe %1: Welche der folgenden Aussagen über Thema %2 treffen zu?").arg(position).arg(k));
        for (int i = 1; i <= 5; ++i) {
            testGrid.setCell(TextColumn, r + i, QStringLiteral("Antwort %1 zu Aufgabe %2, eine Aussage mittlerer Länge").arg(i).arg(k));
            testGrid.setCell(ChoiceColumn, r + i, truthWord(ticks && random.bounded(2) == 1));
            testGrid.setCell(KeyColumn, r + i, truthWord((k + i) % 3 == 0));
        }
    }
    const int endRow = blockRow(Questions + 1);
    testGrid.setCell(TextColumn, endRow, endMarker());
    testGrid.setCell(VariantColumn, VariantRow, variant ? variantRed() : variantYellow());
    Grid fileGrid(5, endRow + 1);
    Scrambler::encodeAll(testGrid, fileGrid);
    GridFile::write(fileGrid, path);
}

bool writeBytes(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// The plainest copy there is: read and write, no flush.
bool copyPlain(const QString &source, const QString &target)
{
    static std::vector<char> buffer(1 << 16);
    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    const int out = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    bool ok = out >= 0;
    while (ok) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        ok = writeBytes(out, buffer.data(), static_cast<size_t>(got));
    }
    ::close(in);
    if (out >= 0)
        ok = ::close(out) == 0 && ok;
    return ok;
}

QStringList copyClass(const QStringList &sources, const QString &folder)
{
    QDir().mkpath(folder);
    QStringList copies;
    for (const QString &source : sources) {
        copies << folder + QLatin1Char('/') + QFileInfo(source).fileName();
        if (!copyPlain(source, copies.last()))
            qFatal("cannot copy %s", qPrintable(source));
    }
    return copies;
}

struct Outcome
{
    bool ok = false;
    double seconds = 0;
    double cpuSeconds = 0; // user and system time of the process: less moved by other load than the clock
    double peakMB = 0;
};

// Runs the program on the files as its own process, the whole process timed; its peak memory from wait4.
Outcome runEvaluate(const QString &program, const QStringList &files, const QString &outputFile, bool overview = true)
{
    std::vector<QByteArray> arguments{QFile::encodeName(program), QByteArrayLiteral("evaluate")};
    if (!overview)
        arguments.push_back(QByteArrayLiteral("--no-overview"));
    for (const QString &file : files)
        arguments.push_back(QFile::encodeName(file));
    std::vector<char *> argv;
    for (QByteArray &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray output = QFile::encodeName(outputFile);
    posix_spawn_file_actions_addopen(&actions, 1, output.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    Outcome outcome;
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return outcome;
    }
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    outcome.seconds = timer.nsecsElapsed() / 1e9;
    posix_spawn_file_actions_destroy(&actions);

    QFile lines(outputFile);
    const bool complete = lines.open(QIODevice::ReadOnly) && lines.readAll().count('\n') == files.size();
    outcome.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && complete;
    outcome.peakMB = usage.ru_maxrss / 1024.0;
    outcome.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return outcome;
}

QList<qint64> pageSizes(const QString &folder)
{
    QList<qint64> sizes;
    QDirIterator pages(folder, {QStringLiteral("*.html")}, QDir::Files, QDirIterator::Subdirectories);
    while (pages.hasNext())
        sizes << QFileInfo(pages.next()).size();
    return sizes;
}

struct Floor
{
    double seconds = 0;
    double syncedSeconds = 0;
};

// The disk work of an evaluation done plainly: the inputs copied, the pages' bytes written; then one sync.
Floor measureFloor(const QStringList &sources, const QList<qint64> &htmlSizes, const QString &folder)
{
    QDir().mkpath(folder);
    const QByteArray page(htmlSizes.isEmpty() ? 0 : *std::max_element(htmlSizes.begin(), htmlSizes.end()), 'x');
    Floor floor;
    QElapsedTimer timer;
    timer.start();
    copyClass(sources, folder + QStringLiteral("/copies"));
    for (int i = 0; i < htmlSizes.size(); ++i) {
        const QByteArray name = QFile::encodeName(folder + QStringLiteral("/page%1.html").arg(i));
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0 || !writeBytes(fd, page.constData(), static_cast<size_t>(htmlSizes.at(i))) || ::close(fd) != 0)
            qFatal("cannot write %s", name.constData());
    }
    floor.seconds = timer.nsecsElapsed() / 1e9;
    ::sync();
    floor.syncedSeconds = timer.nsecsElapsed() / 1e9;
    return floor;
}

struct Fixture
{
    QTemporaryDir dir;
    QStringList sources;
    QStringList tests; // the test and its variant, beside the answer files as in a project folder
    int runs = 0;

    explicit Fixture(int files)
    {
        QRandomGenerator random(4711);
        const QString folder = dir.filePath(QStringLiteral("source"));
        QDir().mkpath(folder);
        for (int i = 1; i <= files; ++i) {
            sources << folder + QStringLiteral("/Schueler_%1.done").arg(i, 4, 10, QLatin1Char('0'));
            writeAnswerFile(sources.last(), random, i % 2 == 0);
        }
        for (const bool variant : {false, true}) {
            tests << folder + (variant ? QStringLiteral("/Test_B.test") : QStringLiteral("/Test.test"));
            writeAnswerFile(tests.last(), random, variant, false);
        }
    }

    QString nextFolder() { return dir.filePath(QStringLiteral("run%1").arg(++runs)); }
};

Fixture &fixture(int files)
{
    static std::map<int, std::unique_ptr<Fixture>> fixtures;
    std::unique_ptr<Fixture> &entry = fixtures[files];
    if (!entry)
        entry = std::make_unique<Fixture>(files);
    return *entry;
}

// One timed evaluation of a fresh copy of the class, the disk synced before it.
Outcome timedEvaluation(Fixture &f, const QString &program, QString *folder, bool overview = true)
{
    *folder = f.nextFolder();
    const QStringList files = copyClass(f.sources, *folder);
    copyClass(f.tests, *folder);
    ::sync();
    return runEvaluate(program, files, *folder + QStringLiteral(".out"), overview);
}

void BM_EvaluateClass(benchmark::State &state)
{
    const int files = static_cast<int>(state.range(0));
    Fixture &f = fixture(files);
    const QString baseline = baselineProgram();
    double seconds = 0, floorSeconds = 0, floorSyncedSeconds = 0, baselineSeconds = 0, noOverviewSeconds = 0;
    double cpuSeconds = 0, noOverviewCpuSeconds = 0, baselineCpuSeconds = 0;
    double peakMB = 0, baselinePeakMB = 0, noOverviewPeakMB = 0;
    qint64 htmlBytes = 0;
    for (auto _ : state) {
        QString folder;
        const Outcome outcome = timedEvaluation(f, ankrixProgram(), &folder);
        if (!outcome.ok) {
            state.SkipWithError("ankrix evaluate failed");
            return;
        }
        state.SetIterationTime(outcome.seconds);
        seconds += outcome.seconds;
        cpuSeconds += outcome.cpuSeconds;
        peakMB = std::max(peakMB, outcome.peakMB);
        const QList<qint64> htmlSizes = pageSizes(folder);
        htmlBytes = std::accumulate(htmlSizes.begin(), htmlSizes.end(), qint64(0));
        QDir(folder).removeRecursively();

        // The same class without the class overview, right after, on the same disk.
        const Outcome plain = timedEvaluation(f, ankrixProgram(), &folder, false);
        if (!plain.ok) {
            state.SkipWithError("ankrix evaluate --no-overview failed");
            return;
        }
        noOverviewSeconds += plain.seconds;
        noOverviewCpuSeconds += plain.cpuSeconds;
        noOverviewPeakMB = std::max(noOverviewPeakMB, plain.peakMB);
        QDir(folder).removeRecursively();

        if (!baseline.isEmpty()) {
            const Outcome before = timedEvaluation(f, baseline, &folder);
            if (!before.ok) {
                state.SkipWithError("the baseline ankrix evaluate failed");
                return;
            }
            baselineSeconds += before.seconds;
            baselineCpuSeconds += before.cpuSeconds;
            baselinePeakMB = std::max(baselinePeakMB, before.peakMB);
            QDir(folder).removeRecursively();
        }

        folder = f.nextFolder();
        ::sync();
        const Floor floor = measureFloor(f.sources, htmlSizes, folder);
        floorSeconds += floor.seconds;
        floorSyncedSeconds += floor.syncedSeconds;
        QDir(folder).removeRecursively();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["floor_ms"] = floorSeconds * 1000 / n;
    state.counters["floor_sync_ms"] = floorSyncedSeconds * 1000 / n;
    state.counters["ratio_floor"] = seconds / floorSeconds;
    state.counters["ratio_floor_sync"] = seconds / floorSyncedSeconds;
    state.counters["peak_MB"] = peakMB;
    state.counters["no_overview_ms"] = noOverviewSeconds * 1000 / n;
    state.counters["no_overview_peak_MB"] = noOverviewPeakMB;
    state.counters["overview_adds_pct"] = (seconds / noOverviewSeconds - 1) * 100;
    state.counters["cpu_ms"] = cpuSeconds * 1000 / n;
    state.counters["no_overview_cpu_ms"] = noOverviewCpuSeconds * 1000 / n;
    state.counters["overview_adds_cpu_pct"] = (cpuSeconds / noOverviewCpuSeconds - 1) * 100;
    state.counters["us_per_file"] = seconds * 1e6 / n / files;
    state.counters["html_MB"] = htmlBytes / 1e6;
    if (!baseline.isEmpty()) {
        state.counters["baseline_ms"] = baselineSeconds * 1000 / n;
        state.counters["share_of_baseline"] = seconds / baselineSeconds;
        state.counters["baseline_cpu_ms"] = baselineCpuSeconds * 1000 / n;
        state.counters["cpu_share_of_baseline"] = cpuSeconds / baselineCpuSeconds;
        state.counters["baseline_peak_MB"] = baselinePeakMB;
    }
}

BENCHMARK(BM_EvaluateClass)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_EvaluateClass)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
