// Rules on whole question blocks of a test grid: counting, renumbering, variants, removal and insertion.
#pragma once

#include <QString>
#include <QVector>
#include <cstdint>

class Grid;

namespace TestBlocks {

// "Aufgabe " + number + ": " + the typed text: how the editor stores a new question.
QString prefixedQuestion(int number, const QString &typed);

// Replaces everything up to and including the first ":" by "Aufgabe " + number + ":";
// a text without ":" keeps all of it behind the new prefix.
QString renumbered(const QString &text, int number);

// The number of questions: the first row from row 2 down whose text and choice cells are
// both empty is r, and the count is (r − 2) div 6. The search ends at the last stored row.
int countQuestions(const Grid &testGrid);

// The block row of the first "Testende!" searching from row 1, stopping at the grid's last
// row; -1 when there is none.
int endMarkerRow(const Grid &testGrid);

// The variant's own clock-seeded shuffle generator, apart from the cell scrambler's.
class ShuffleGenerator
{
public:
    explicit ShuffleGenerator(uint32_t seed) : m_state(seed) {}
    static ShuffleGenerator fromClock();
    // A whole number in [0, range); range ≥ 1.
    uint32_t draw(uint32_t range);

private:
    uint32_t m_state;
};

// Forward Fisher–Yates over the blocks 1 … count: element i (0-based) is the block that
// becomes question i + 1 of the variant.
QVector<int> shuffledBlocks(int count, ShuffleGenerator &generator);

// Assembles the variant in encoded form in variantGrid: the blocks in the given order from
// row 1, the end marker after them, "red" in (0, 3), the single-choice marker in (4, 0).
// Rows below the new end marker keep what variantGrid held before.
void assembleVariant(const Grid &testGrid, const QVector<int> &order, bool singleChoice, Grid &variantGrid);

// Renumbers the block rows 1, 7, 13, … up to the first one that holds "Testende!" or whose
// text and choice cells are both empty.
void renumberQuestions(Grid &testGrid);

// Removes the six rows of question number (rows 6·number − 5 … 6·number).
void removeBlock(Grid &testGrid, int number);

// Inserts six empty rows after question number, the new block's text cell holding
// "Aufgabe " + (number + 1) + ":".
void insertBlockAfter(Grid &testGrid, int number);

// The last row holding a non-empty cell, or -1 for an empty grid.
int lastUsedRow(const Grid &grid);

// The row count a save writes: the file grid's, or more when the test grid holds text further down.
int rowsToSave(const Grid &testGrid, const Grid &fileGrid);
// The column count a save writes, by the same rule.
int columnsToSave(const Grid &testGrid, const Grid &fileGrid);

} // namespace TestBlocks
