// Opening a file that others can put in place for reading: a regular file only, never blocking.
#include "storage/RegularFile.h"

#include "storage/FileSystem.h"
#include "storage/SaveFile.h"

#include <QFile>

namespace RegularFile {

namespace {

void setCause(QString *cause, const QString &text)
{
    if (cause)
        *cause = text;
}

// Used when the open failed without a system error, so the kind found is the reason. Kinds without
// a sentence of their own get the general one at the end.
QString kindText(FileSystem::Kind kind)
{
    switch (kind) {
    case FileSystem::Kind::Folder:
        return QStringLiteral("Unter diesem Namen steht ein Ordner, keine Datei.");
    case FileSystem::Kind::Fifo:
        return QStringLiteral("Unter diesem Namen steht eine Pipe (FIFO), keine gewöhnliche Datei; aus ihr wird nicht gelesen.");
    case FileSystem::Kind::Device:
        return QStringLiteral("Unter diesem Namen steht ein Gerät, keine gewöhnliche Datei; daraus wird nicht gelesen.");
    default:
        break;
    }
    return QStringLiteral("Unter diesem Namen steht keine gewöhnliche Datei; daraus wird nicht gelesen.");
}

// Opens path when it is a regular file; NoHandle with the German cause otherwise.
FileSystem::Handle openRegular(const QString &path, qint64 &size, QString *cause)
{
    FileSystem::Kind kind = FileSystem::Kind::Missing;
    int error = 0;
    const FileSystem::Handle handle = FileSystem::openRegularForReading(path, kind, size, error);
    // A system error takes precedence over the kind. A FIFO refused with error 0 gets the sentence
    // about the pipe.
    if (handle == FileSystem::NoHandle)
        setCause(cause, error != 0 ? SaveFile::systemErrorText(error) : kindText(kind));
    return handle;
}

} // namespace

bool open(QFile &file, const QString &path, QString *cause, QIODevice::OpenMode mode)
{
    qint64 size = 0;
    const FileSystem::Handle handle = openRegular(path, size, cause);
    if (handle == FileSystem::NoHandle)
        return false;
    // ReadOnly is always added, so a caller may pass just an extra flag such as QIODevice::Text.
    if (!FileSystem::adopt(file, handle, mode | QIODevice::ReadOnly)) {
        setCause(cause, QStringLiteral("Fehlermeldung des Systems: %1").arg(file.errorString()));
        return false;
    }
    return true;
}

ReadResult readAll(const QString &path, QByteArray &bytes, qint64 maxBytes, QString *cause)
{
    qint64 size = 0;
    const FileSystem::Handle handle = openRegular(path, size, cause);
    if (handle == FileSystem::NoHandle)
        return ReadResult::CannotOpen;
    // Tested before the buffer is sized, so a huge file costs no memory. A file of exactly
    // maxBytes is still read.
    if (size > maxBytes) {
        FileSystem::close(handle);
        return ReadResult::TooLarge;
    }
    // One more byte than the file holds shows a file that grew.
    bytes.resize(size + 1);
    qint64 done = 0;
    qint64 got = 0;
    int error = 0;
    // A read may return less than asked, so it repeats until the end, an error or the extra byte.
    // With size 10 it asks for 11: 10 bytes and then 0 give Read, 11 bytes give Incomplete, and 4
    // bytes and then 0 give Incomplete. An empty file still gets one read of a single byte.
    while (done <= size) {
        got = FileSystem::read(handle, bytes.data() + done, size + 1 - done, error);
        if (got <= 0)
            break;
        done += got;
    }
    FileSystem::close(handle);
    // Drops the extra byte. After Incomplete the buffer has this length too, though its tail may
    // never have been read.
    bytes.resize(size);
    return got < 0 || done != size ? ReadResult::Incomplete : ReadResult::Read;
}

} // namespace RegularFile
