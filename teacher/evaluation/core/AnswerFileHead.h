// The count lines at the top of an answer file, and the limits an evaluation holds a file to.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace Evaluation {

// A full test of 199 questions is about 50 KB; an answer file beyond this is no answer file.
constexpr qint64 MaxAnswerFileBytes = 16 * 1024 * 1024;
// The most cells the grid file writer writes; counts announcing more are refused.
constexpr qint64 MaxAnswerFileCells = 50'000'000;

struct AnswerFileHead
{
    int columns = 1;           // the counts as the grid file reader uses them (at least 1)
    int rows = 1;
    qsizetype cellsStart = 0;  // where the first cell begins
    qsizetype cellsEnd = 0;    // where the cells end: the file's end or its first byte 26
};

// Reads the two count lines by the grid file's rules. When one is not a number returns false with
// the reader's German reason.
bool readAnswerFileHead(QByteArrayView bytes, AnswerFileHead &head, QString *error = nullptr);

// What the checking pass finds in a file, reading no more than its size and its count lines.
enum class HeadCheck { Fits, CannotRead, TooLarge, CountsNotNumbers, TooManyCells };

// Checks the answer file at path without reading its cells; reason is German and names no file.
HeadCheck checkAnswerFileHead(const QString &path, QString *reason);

} // namespace Evaluation
