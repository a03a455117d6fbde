// What a file held when this program last read or wrote it, to tell whether someone else has
// written it since.
#pragma once

#include <QByteArray>
#include <QString>

class Grid;

// A save that replaces a file first asks its stamp whether the file is still the one this
// program knows: a pupil may have saved again during a review, a second copy of the teacher
// program may have saved the same test, an evaluation run may have moved the file away. The
// stamp keeps the bytes themselves (shared with the buffer they were read into or written
// from, so nothing is copied; a grid file is at most 16 MB) and compares them byte for byte: no
// two files can pass for each other, and opening a file costs no digest. The modification time
// decides nothing: FAT sticks keep it to two seconds, and a file rewritten with the same bytes
// loses nothing.
class FileStamp
{
public:
    enum class State {
        Unchanged, // the file holds the stamped bytes
        Changed,   // other bytes, or no longer a regular file that can be read
        Missing,   // nothing of that name: moved away or deleted
    };

    // A stamp of no file: isNull(), and any file counts as changed.
    FileStamp() = default;
    // The stamp of bytes just read from or written to path.
    FileStamp(const QString &path, const QByteArray &bytes);

    bool isNull() const { return m_path.isEmpty(); }
    // The absolute path of the stamped file.
    QString path() const { return m_path; }
    // Reads the file at path now and compares it with the stamped bytes.
    State check() const { return checkAt(m_path); }
    // The same for the file at another path: the stamped file under the spelling a folder
    // listing gives it on a file system that ignores case.
    State checkAt(const QString &path) const;

private:
    QString m_path;
    QByteArray m_bytes;
};

// Reads the grid file at path as GridFile::read does and stamps the very bytes that were parsed,
// so that a save of another program between the reading and the stamping cannot go unnoticed.
// On failure grid and stamp are left unchanged and error (German) names the file.
bool readStampedGridFile(const QString &path, Grid &grid, FileStamp &stamp, QString *error = nullptr);

// Writes the grid file as GridFile::write does; after success stamp holds the bytes written.
bool writeStampedGridFile(const Grid &grid, const QString &path, FileStamp &stamp, QString *error = nullptr);
