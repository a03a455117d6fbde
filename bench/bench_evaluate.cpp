// `ankrix evaluate` on 1000 answer files of a 30-question test, against the floor of copying the same
// files and writing the same number of HTML bytes.
#include "Grid.h"
#include "GridFile.h"
#include "Scrambler.h"
#include "TestLayout.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace {

constexpr int Files = 1000;
constexpr int Questions = 30;

QString ankrixProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/ankrix");
}

// One pupil's answer file: 30 questions of five answers, ticks drawn at random against a fixed key.
void writeAnswerFile(const QString &path, QRandomGenerator &random)
{
    using namespace TestLayout;
    Grid testGrid;
    testGrid.setCell(VariantColumn, VariantRow, variantYellow());
    for (int k = 1; k <= Questions; ++k) {
        const int r = blockRow(k);
        testGrid.setCell(TextColumn, r, QStringLiteral("Aufgabe %1: Welche der folgenden Aussagen über Thema %1 treffen zu?").arg(k));
        for (int i = 1; i <= 5; ++i) {
            testGrid.setCell(TextColumn, r + i, QStringLiteral("Antwort %1 zu Aufgabe %2, eine Aussage mittlerer Länge").arg(i).arg(k));
            testGrid.setCell(ChoiceColumn, r + i, truthWord(random.bounded(2) == 1));
            testGrid.setCell(KeyColumn, r + i, truthWord((k + i) % 3 == 0));
        }
    }
    const int endRow = blockRow(Questions + 1);
    testGrid.setCell(TextColumn, endRow, endMarker());
    Grid fileGrid(5, endRow + 1);
    Scrambler::encodeAll(testGrid, fileGrid);
    GridFile::write(fileGrid, path);
}

QStringList copyClass(const QStringList &sources, const QString &folder)
{
    QDir().mkpath(folder);
    QStringList copies;
    for (const QString &source : sources) {
        copies << folder + QLatin1Char('/') + QFileInfo(source).fileName();
        QFile::copy(source, copies.last());
    }
    return copies;
}

struct Fixture
{
    QTemporaryDir dir;
    QStringList sources;
    QList<qint64> htmlSizes; // the pages one evaluation writes
    int runs = 0;

    Fixture()
    {
        QRandomGenerator random(4711);
        const QString folder = dir.filePath(QStringLiteral("source"));
        QDir().mkpath(folder);
        for (int i = 1; i <= Files; ++i) {
            sources << folder + QStringLiteral("/Schueler_%1.done").arg(i, 4, 10, QLatin1Char('0'));
            writeAnswerFile(sources.last(), random);
        }
    }

    QString nextFolder() { return dir.filePath(QStringLiteral("run%1").arg(++runs)); }
};

Fixture &fixture()
{
    static Fixture instance;
    return instance;
}

bool runAnkrix(const QStringList &files)
{
    QProcess process;
    process.start(ankrixProgram(), QStringList{QStringLiteral("evaluate")} + files);
    process.waitForFinished(-1);
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0
        && process.readAllStandardOutput().count('\n') == files.size();
}

void BM_EvaluateClass(benchmark::State &state)
{
    Fixture &f = fixture();
    double evaluateSeconds = 0;
    double floorSeconds = 0;
    for (auto _ : state) {
        // Fresh copies each round, since the run moves its files away.
        const QStringList files = copyClass(f.sources, f.nextFolder());
        QElapsedTimer timer;
        timer.start();
        if (!runAnkrix(files)) {
            state.SkipWithError("ankrix evaluate failed");
            return;
        }
        const double seconds = timer.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        evaluateSeconds += seconds;

        if (f.htmlSizes.isEmpty()) {
            QDirIterator pages(QFileInfo(files.first()).absolutePath(), {QStringLiteral("*.html")}, QDir::Files,
                               QDirIterator::Subdirectories);
            while (pages.hasNext())
                f.htmlSizes << QFileInfo(pages.next()).size();
        }

        // The floor: copy the same files and write the same HTML bytes, file by file.
        const QString floorFolder = f.nextFolder();
        QDir().mkpath(floorFolder);
        timer.restart();
        copyClass(f.sources, floorFolder + QStringLiteral("/copies"));
        const QByteArray page(f.htmlSizes.isEmpty() ? 0 : *std::max_element(f.htmlSizes.begin(), f.htmlSizes.end()), 'x');
        for (int i = 0; i < f.htmlSizes.size(); ++i) {
            QFile out(floorFolder + QStringLiteral("/page%1.html").arg(i));
            if (out.open(QIODevice::WriteOnly))
                out.write(page.constData(), f.htmlSizes.at(i));
        }
        floorSeconds += timer.nsecsElapsed() / 1e9;
    }
    struct rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    qint64 htmlBytes = 0;
    for (qint64 size : f.htmlSizes)
        htmlBytes += size;
    state.counters["floor_ms"] = floorSeconds * 1000 / state.iterations();
    state.counters["ratio_to_floor"] = evaluateSeconds / floorSeconds;
    state.counters["peak_rss_MB"] = usage.ru_maxrss / 1024.0;
    state.counters["html_MB"] = htmlBytes / 1e6;
}

BENCHMARK(BM_EvaluateClass)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
