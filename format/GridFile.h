// The grid file's bytes: counts, then every cell column by column, CRLF, Windows-1252. Reading and
// writing them as files is storage/GridFileStorage.h.
#pragma once

#include <QByteArray>
#include <QString>

class Grid;

namespace GridFile {

// The largest file read: a full test of 199 questions is about 50 KB.
constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;
// The largest counts read or written: the five columns of a test grid, and ten times the
// 1201 rows of a full one (inserting blocks may push a few rows beyond 1201).
constexpr int MaxColumns = 5;
constexpr int MaxRows = 12010;

// Reads the count line that starts at pos in data[0, end): blanks and line ends skipped, a
// decimal number up to the next blank or control character, the rest of the line skipped; pos
// moves past the line. At end the count reads as 0. False when the line holds no whole number.
bool readCountLine(const char *data, qsizetype end, qsizetype &pos, int &value);

// Parses grid file bytes into the grid. On failure the grid is left unchanged and error
// (German) tells why. Never crashes or hangs on any bytes; refuses more than MaxFileBytes
// bytes and counts beyond MaxColumns and MaxRows before it allocates anything.
bool parse(const QByteArray &bytes, Grid &grid, QString *error = nullptr);

// True when the start of a file already shows counts that parse() refuses; reason tells why.
// Counts cut off by the end of head are not judged.
bool headRefused(const QByteArray &head, QString &reason);

// Why a file of size bytes is not read (German, naming no file).
QString tooLargeText(qint64 size);

// The bytes of a grid file for the grid's counts and cells. Fails, naming row and column,
// when a cell holds a character Windows-1252 cannot hold, or when the counts are absurd.
bool serialize(const Grid &grid, QByteArray &bytes, QString *error = nullptr);

} // namespace GridFile
