// The count lines at the top of an answer file, and the limits an evaluation holds a file to.
#pragma once

#include "format/GridFile.h"

#include <QByteArrayView>
#include <QString>

namespace Evaluation {

// An evaluation holds an answer file to the grid file reader's limits.
constexpr qint64 MaxAnswerFileBytes = GridFile::MaxFileBytes;
constexpr int MaxAnswerFileColumns = GridFile::MaxColumns;
constexpr int MaxAnswerFileRows = GridFile::MaxRows;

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
