// Reading, decoding, encoding and writing a full test file, against a floor that only reads
// the same bytes and splits the lines.
#include "format/Grid.h"
#include "format/GridFile.h"
#include "storage/GridFileStorage.h"
#include "format/Scrambler.h"
#include "format/TestLayout.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// A full test: 199 questions with realistic texts, keys, some pictures and sounds.
Grid fullTest()
{
    using namespace TestLayout;
    Grid grid;
    for (int q = 1; q <= MaxQuestions; ++q) {
        const int r = blockRow(q);
        grid.setCell(TextColumn, r, QStringLiteral("Aufgabe %1: Welche Aussagen über die Fotosynthese der grünen Pflanzen sind richtig?").arg(q));
        if (q % 3 == 0)
            grid.setCell(PictureColumn, r, QStringLiteral("bild_%1.jpg").arg(q));
        if (q % 5 == 0)
            grid.setCell(MediaColumn, r, QStringLiteral("ton_%1.mp3").arg(q));
        for (int a = 1; a <= 5; ++a) {
            grid.setCell(TextColumn, r + a, QStringLiteral("Antwort %1: Sie wandelt Lichtenergie in chemische Energie um (Größe %2)").arg(a).arg(q));
            grid.setCell(ChoiceColumn, r + a, falseWord());
            grid.setCell(KeyColumn, r + a, truthWord((a + q) % 2 == 0));
        }
    }
    grid.setCell(TextColumn, blockRow(MaxQuestions + 1), endMarker());
    return grid;
}

struct Fixture
{
    QTemporaryDir dir;
    QString path;
    Fixture()
    {
        path = dir.filePath(QStringLiteral("Voll.test"));
        Grid test = fullTest();
        Grid file;
        Scrambler::encodeAll(test, file);
        GridFile::write(file, path);
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_ReadFloor(benchmark::State &state)
{
    for (auto _ : state) {
        QFile file(fixture().path);
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        const QList<QByteArray> lines = bytes.split('\n');
        benchmark::DoNotOptimize(lines.size());
    }
}
BENCHMARK(BM_ReadFloor)->Unit(benchmark::kMicrosecond);

void BM_ReadAndDecode(benchmark::State &state)
{
    for (auto _ : state) {
        Grid file;
        Grid test;
        GridFile::read(fixture().path, file);
        Scrambler::decodeAll(file, test);
        benchmark::DoNotOptimize(test.cell(1, 1));
    }
}
BENCHMARK(BM_ReadAndDecode)->Unit(benchmark::kMicrosecond);

void BM_EncodeAndWrite(benchmark::State &state)
{
    const Grid test = fullTest();
    const QString out = fixture().dir.filePath(QStringLiteral("Schreiben.test"));
    for (auto _ : state) {
        Grid file;
        Scrambler::encodeAll(test, file);
        GridFile::write(file, out);
    }
}
BENCHMARK(BM_EncodeAndWrite)->Unit(benchmark::kMicrosecond);

// Resident memory of this process in kB: now, and the peak since the last resetPeakMemory().
qint64 memoryKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(static_cast<int>(qstrlen(field))).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

void resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// Files of the kind the reader refuses, 16 MB each: one a byte beyond the size limit, one just
// inside it that announces 999 999 999 rows. Each read must be refused in under 50 ms and
// take under 20 MB; peak_MB is the resident memory the refusal added at its peak.
void refuse(benchmark::State &state, const QByteArray &head, qint64 size)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gross.done"));
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(head);
        file.write(QByteArray(size - head.size(), 'x'));
    }
    double peak = 0;
    for (auto _ : state) {
        const qint64 before = memoryKb("VmRSS:");
        resetPeakMemory();
        Grid grid;
        QString error;
        if (GridFile::read(path, grid, &error))
            state.SkipWithError("the file was read");
        peak = std::max(peak, (memoryKb("VmHWM:") - before) / 1024.0);
    }
    state.counters["peak_MB"] = peak;
}

void BM_RefuseFileBeyond16MB(benchmark::State &state)
{
    refuse(state, "5\r\n1201\r\n", GridFile::MaxFileBytes + 1);
}
BENCHMARK(BM_RefuseFileBeyond16MB)->Unit(benchmark::kMillisecond);

void BM_Refuse16MBFileWithHugeCounts(benchmark::State &state)
{
    refuse(state, "5\r\n999999999\r\n", GridFile::MaxFileBytes);
}
BENCHMARK(BM_Refuse16MBFileWithHugeCounts)->Unit(benchmark::kMillisecond);

} // namespace


BENCHMARK_MAIN();
