// Opening a file that others can put in place for reading: a regular file only, never blocking.
#pragma once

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

} // namespace RegularFile
