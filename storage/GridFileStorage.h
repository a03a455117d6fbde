// Grid files read from and written to the disk: through the regular-file reader and the save layer.
#pragma once

#include <QByteArray>
#include <QString>

class Grid;

namespace GridFile {

// Reads the file at path into the grid (counts and cells inside them).
bool read(const QString &path, Grid &grid, QString *error = nullptr);

// The bytes of the file at path; a file larger than MaxFileBytes is refused before it is read.
bool readBytes(const QString &path, QByteArray &bytes, QString *error = nullptr);

// Writes the grid file atomically: on failure an earlier file stays whole.
bool write(const Grid &grid, const QString &path, QString *error = nullptr);

} // namespace GridFile
