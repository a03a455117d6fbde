// Opening a file that others can put in place for reading: a regular file only, never blocking.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

class QFile;

namespace RegularFile {

// Opens path for reading into file when it is a regular file (a link is followed to one). The
// type is checked on the opened file without waiting for anything, so a FIFO planted under a
// test's or an answer file's name cannot hang the reader, and a folder, a device or a socket is
// refused as well. On failure file stays closed and cause tells why in German (it names no file,
// so the caller can put it after its own sentence that does).
bool open(QFile &file, const QString &path, QString *cause, QIODevice::OpenMode mode = QIODevice::ReadOnly);

enum class ReadResult { Read, CannotOpen, TooLarge, Incomplete };

// Reads the whole regular file at path into bytes (checked as open() checks it), with as few calls
// to the system as it takes: for the many small files of a class. TooLarge for a file above
// maxBytes; Incomplete when the file was not exactly as long as it said (it grew or shrank while
// read). cause is set for CannotOpen, in German, naming no file.
ReadResult readAll(const QString &path, QByteArray &bytes, qint64 maxBytes, QString *cause);

} // namespace RegularFile
