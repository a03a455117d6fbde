// Rules on whole question blocks of a test grid: counting, renumbering, variants, removal and insertion.
#include "teacher/files/TestBlocks.h"

#include "format/Grid.h"
#include "format/Scrambler.h"
#include "format/TestLayout.h"

#include <QDateTime>

#include <algorithm>
#include <utility>

using namespace TestLayout;

namespace TestBlocks {

QString prefixedQuestion(int number, const QString &typed)
{
    return QStringLiteral("Aufgabe ") + QString::number(number) + QStringLiteral(": ") + typed;
}

QString renumbered(const QString &text, int number)
{
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    // The rest keeps its own leading space and any later colon: "Aufgabe 3: Was ist 1:2?" with
    // number 2 becomes "Aufgabe 2: Was ist 1:2?".
    const QString rest = colon < 0 ? text : text.mid(colon + 1);
    return QStringLiteral("Aufgabe ") + QString::number(number) + QLatin1Char(':') + rest;
}

int countQuestions(const Grid &testGrid)
{
    // Beyond the stored rows every cell is empty, so the search always ends.
    const int last = std::max(2, testGrid.storedRows());
    int row = 2;
    while (row < last
           && !(testGrid.cell(TextColumn, row).isEmpty() && testGrid.cell(ChoiceColumn, row).isEmpty()))
        ++row;
    // With two filled blocks in rows 1 to 12 and the end marker in row 13, the search stops at row
    // 14 and gives (14 - 2) / 6 = 2. An empty grid stops at row 2 and gives 0.
    return (row - 2) / RowsPerBlock;
}

int endMarkerRow(const Grid &testGrid)
{
    const int last = std::min(testGrid.rowCount(), testGrid.storedRows());
    for (int row = 1; row < last; ++row) {
        if (testGrid.cell(TextColumn, row) == endMarker())
            return row;
    }
    return -1;
}

ShuffleGenerator ShuffleGenerator::fromClock()
{
    return ShuffleGenerator(static_cast<uint32_t>(QDateTime::currentMSecsSinceEpoch()));
}

uint32_t ShuffleGenerator::draw(uint32_t range)
{
    // The unsigned arithmetic wraps modulo 2^32, which is part of the generator; the same seed
    // therefore gives the same sequence of draws.
    m_state = m_state * 134775813u + 1u;
    // The upper half of the 64-bit product scales the state down to the range: a state of 2^31
    // with range 6 gives 3. As the state is below 2^32, the result stays below range.
    return static_cast<uint32_t>((static_cast<uint64_t>(m_state) * range) >> 32);
}

QVector<int> shuffledBlocks(int count, ShuffleGenerator &generator)
{
    QVector<int> order(std::max(0, count));
    for (int i = 0; i < order.size(); ++i)
        order[i] = i + 1;
    for (int i = 0; i < order.size(); ++i) {
        // Draws only from the places not yet settled: with 4 blocks and i = 1, draw(3) gives 0 to
        // 2, so j is 1 to 3. The range never falls below 1, and the last block can only swap with
        // itself.
        const int j = i + static_cast<int>(generator.draw(static_cast<uint32_t>(order.size() - i)));
        std::swap(order[i], order[j]);
    }
    return order;
}

void assembleVariant(const Grid &testGrid, const QVector<int> &order, bool singleChoice, Grid &variantGrid)
{
    int target = 1;
    for (const int block : order) {
        const int source = blockRow(block);
        for (int s = 0; s < RowsPerBlock; ++s) {
            for (int c = 0; c < Grid::DefaultColumns; ++c)
                variantGrid.setCell(c, target + s, Scrambler::encode(testGrid.cell(c, source + s)));
        }
        target += RowsPerBlock;
    }
    variantGrid.setCell(TextColumn, 1 + RowsPerBlock * static_cast<int>(order.size()), Scrambler::encode(endMarker()));
    // The markers come after the block loop because row 3 lies inside the first block, whose
    // copied cells would otherwise overwrite the variant marker.
    variantGrid.setCell(VariantColumn, VariantRow, Scrambler::encode(variantRed()));
    // The empty string matters: variantGrid may still hold the single-choice marker of an earlier
    // variant.
    variantGrid.setCell(SingleChoiceColumn, SingleChoiceRow,
                        singleChoice ? Scrambler::encode(singleChoiceMarker()) : QString());
}

void renumberQuestions(Grid &testGrid)
{
    const int last = std::max(1, testGrid.storedRows());
    int number = 1;
    for (int row = 1; row < last; row += RowsPerBlock, ++number) {
        const QString text = testGrid.cell(TextColumn, row);
        // Stopping before the end marker keeps it intact; renumbering it would put "Aufgabe n:" in
        // front, and endMarkerRow would no longer find it.
        if (text == endMarker() || (text.isEmpty() && testGrid.cell(ChoiceColumn, row).isEmpty()))
            break;
        testGrid.setCell(TextColumn, row, renumbered(text, number));
    }
}

void removeBlock(Grid &testGrid, int number)
{
    // Deletes from the bottom up, so the rows still to go keep their numbers: for question 2, rows
    // 12 down to 7.
    for (int row = RowsPerBlock * number; row >= blockRow(number); --row)
        testGrid.deleteRow(row);
}

void insertBlockAfter(Grid &testGrid, int number)
{
    // For number 2 this is row 13, and six insertions at the same row push the following blocks
    // down by one block. Their texts keep the old numbers until renumberQuestions runs.
    const int at = RowsPerBlock * number + 1;
    for (int i = 0; i < RowsPerBlock; ++i)
        testGrid.insertRow(at);
    testGrid.setCell(TextColumn, at, QStringLiteral("Aufgabe ") + QString::number(number + 1) + QLatin1Char(':'));
}

int lastUsedRow(const Grid &grid)
{
    for (int row = grid.storedRows() - 1; row >= 0; --row) {
        for (int c = 0; c < grid.storedColumns(row); ++c) {
            if (!grid.cell(c, row).isEmpty())
                return row;
        }
    }
    return -1;
}

int rowsToSave(const Grid &testGrid, const Grid &fileGrid)
{
    // The + 1 turns a row index into a count; an empty test grid gives -1 + 1 = 0, which leaves
    // the file grid's count in force.
    return std::max(fileGrid.rowCount(), lastUsedRow(testGrid) + 1);
}

int columnsToSave(const Grid &testGrid, const Grid &fileGrid)
{
    int used = 0;
    for (int row = 0; row < testGrid.storedRows(); ++row) {
        // Scans from the right and only down to the widest column found so far, since cells left
        // of it cannot raise the result.
        for (int c = testGrid.storedColumns(row) - 1; c >= used; --c) {
            if (!testGrid.cell(c, row).isEmpty()) {
                used = c + 1;
                break;
            }
        }
    }
    return std::max(fileGrid.columnCount(), used);
}

} // namespace TestBlocks
