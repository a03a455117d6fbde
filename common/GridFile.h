// Reading and writing grid files: counts, then every cell column by column, CRLF, Windows-1252.
#pragma once

#include <QByteArray>
#include <QString>

class Grid;

namespace GridFile {

// Parses grid file bytes into the grid. On failure the grid is left unchanged and error
// (German) tells why. Never crashes or hangs on any bytes.
bool parse(const QByteArray &bytes, Grid &grid, QString *error = nullptr);

// Reads the file at path into the grid (counts and cells inside them).
bool read(const QString &path, Grid &grid, QString *error = nullptr);

// The bytes of a grid file for the grid's counts and cells. Fails, naming row and column,
// when a cell holds a character Windows-1252 cannot hold, or when the counts are absurd.
bool serialize(const Grid &grid, QByteArray &bytes, QString *error = nullptr);

// Writes the grid file atomically: on failure an earlier file stays whole.
bool write(const Grid &grid, const QString &path, QString *error = nullptr);

} // namespace GridFile
