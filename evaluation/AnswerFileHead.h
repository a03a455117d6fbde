// The count lines at the top of an answer file, and the limits an evaluation holds a file to.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace Evaluation {

// A full test of 199 questions is about 50 KB; an answer file beyond this is no answer file.
constexpr qint64 MaxAnswerFileBytes = 16 * 1024 * 1024;
// The largest counts of a grid file: the five columns of a test grid, and ten times the 1201 rows
// of a full one (inserting blocks may push a few rows beyond 1201).
constexpr int MaxAnswerFileColumns = 5;
constexpr int MaxAnswerFileRows = 12010;

struct AnswerFileHead
{
    int columns = 1;           // the counts as the grid file reader uses them (at least 1)
    int rows = 1;
    qsizetype cellsStart = 0;  // where the first cell begins (where reading stopped, when it failed)
    qsizetype cellsEnd = 0;    // where the cells end: the file's end or its first byte 26
    bool countsAreNumbers = false;

    // The counts are numbers within the largest counts.
    bool fits() const { return countsAreNumbers && columns <= MaxAnswerFileColumns && rows <= MaxAnswerFileRows; }
};

// Reads the two count lines by the grid file's rules. Returns false with a German reason when one is
// not a number or the counts are beyond the largest.
bool readAnswerFileHead(QByteArrayView bytes, AnswerFileHead &head, QString *error = nullptr);

// What the checking pass finds in a file, reading no more than its size and its count lines.
enum class HeadCheck { Fits, CannotRead, TooLarge, CountsNotNumbers, CountsTooLarge };

// Checks the answer file at path without reading its cells; reason is German and names no file.
// The limits are those of the grid file reader.
HeadCheck checkAnswerFileHead(const QString &path, QString *reason);

} // namespace Evaluation
