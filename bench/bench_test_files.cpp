// Opening, saving and the variant of a full test of 199 questions.
#include "format/Grid.h"
#include "format/GridFile.h"
#include "storage/GridFileStorage.h"
#include "format/Scrambler.h"
#include "teacher/files/TestBlocks.h"
#include "format/TestLayout.h"

#include "storage/TeacherCopies.h"

#include <QTemporaryDir>
#include <QThreadPool>

#include <benchmark/benchmark.h>

using namespace TestLayout;

namespace {

Grid fullTest()
{
    Grid grid;
    for (int q = 1; q <= MaxQuestions; ++q) {
        const int r = blockRow(q);
        grid.setCell(TextColumn, r, TestBlocks::prefixedQuestion(q, QStringLiteral("Welche Pflanze ist das? Nummer %1").arg(q)));
        grid.setCell(PictureColumn, r, QStringLiteral("pflanze%1.jpg").arg(q));
        for (int i = 1; i <= 5; ++i) {
            grid.setCell(TextColumn, r + i, QStringLiteral("Antwort %1 zur Frage %2 mit Umlauten äöü").arg(i).arg(q));
            grid.setCell(ChoiceColumn, r + i, falseWord());
            grid.setCell(KeyColumn, r + i, truthWord(i % 2 == 0));
        }
    }
    grid.setCell(TextColumn, blockRow(MaxQuestions + 1), endMarker());
    return grid;
}

// What saving does: encode every cell into the file grid, write it atomically.
void saveTest(const Grid &testGrid, Grid &fileGrid, const QString &path)
{
    fileGrid.setRowCount(TestBlocks::rowsToSave(testGrid, fileGrid));
    Scrambler::encodeAll(testGrid, fileGrid);
    if (!GridFile::write(fileGrid, path))
        std::abort();
}

void BM_OpenFullTest(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("voll.test"));
    Grid fileGrid;
    saveTest(fullTest(), fileGrid, path);
    for (auto _ : state) {
        Grid file;
        Grid test;
        if (!GridFile::read(path, file))
            std::abort();
        Scrambler::decodeAll(file, test);
        benchmark::DoNotOptimize(test);
    }
}
BENCHMARK(BM_OpenFullTest)->Unit(benchmark::kMillisecond);

void BM_SaveFullTest(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("voll.test"));
    const Grid test = fullTest();
    Grid fileGrid;
    for (auto _ : state)
        saveTest(test, fileGrid, path);
}
BENCHMARK(BM_SaveFullTest)->Unit(benchmark::kMillisecond);

// A save as the teacher waits for it, now that the teacher's copy is written beside it: the copy is
// handed to a worker (as TestDocument does) and written while the teacher goes on; the worker is
// waited for outside the measured time, as saves lie seconds apart.
void BM_SaveFullTestWithTeacherCopy(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("voll.test"));
    const Grid test = fullTest();
    Grid fileGrid;
    QThreadPool writer;
    writer.setMaxThreadCount(1);
    TeacherCopies copies(dir.filePath(QStringLiteral("Kopien")));
    int version = 0;
    for (auto _ : state) {
        saveTest(test, fileGrid, path);
        // Each save a new version, as after an edit.
        fileGrid.setCell(MediaColumn, 1, QString::number(++version));
        writer.start([copies, path, grid = fileGrid]() mutable {
            QByteArray bytes;
            if (!GridFile::serialize(grid, bytes) || !copies.store(path, bytes))
                std::abort();
        });
        state.PauseTiming();
        writer.waitForDone();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveFullTestWithTeacherCopy)->Unit(benchmark::kMillisecond);

// The worker's part: the copy and its list written, the oldest version let go.
void BM_TeacherCopyOfFullTest(benchmark::State &state)
{
    QTemporaryDir dir;
    Grid fileGrid(5, 1201);
    Scrambler::encodeAll(fullTest(), fileGrid);
    TeacherCopies copies(dir.filePath(QStringLiteral("Kopien")));
    int version = 0;
    for (auto _ : state) {
        fileGrid.setCell(MediaColumn, 1, QString::number(++version));
        QByteArray bytes;
        if (!GridFile::serialize(fileGrid, bytes) || !copies.store(dir.filePath(QStringLiteral("voll.test")), bytes))
            std::abort();
    }
}
BENCHMARK(BM_TeacherCopyOfFullTest)->Unit(benchmark::kMillisecond);

// The variant: shuffle, assemble encoded, decode back, renumber, save.
void BM_VariantOfFullTest(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("variante.test"));
    const Grid original = fullTest();
    Grid fileGrid;
    Grid variantGrid;
    uint32_t seed = 1;
    for (auto _ : state) {
        Grid test = original;
        TestBlocks::ShuffleGenerator generator(seed++);
        const QVector<int> order = TestBlocks::shuffledBlocks(TestBlocks::countQuestions(test), generator);
        TestBlocks::assembleVariant(test, order, false, variantGrid);
        for (int c = 0; c < variantGrid.columnCount(); ++c) {
            for (int r = 0; r < variantGrid.rowCount(); ++r)
                test.setCell(c, r, Scrambler::decode(variantGrid.cell(c, r)));
        }
        TestBlocks::renumberQuestions(test);
        saveTest(test, fileGrid, path);
    }
}
BENCHMARK(BM_VariantOfFullTest)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
