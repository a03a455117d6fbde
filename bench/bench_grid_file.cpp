// Reading, decoding, encoding and writing a full test file, against a floor that only reads
// the same bytes and splits the lines.
#include "Grid.h"
#include "GridFile.h"
#include "Scrambler.h"
#include "TestLayout.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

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

} // namespace


BENCHMARK_MAIN();
