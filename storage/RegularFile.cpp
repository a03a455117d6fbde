// Opening a file that others can put in place for reading: a regular file only, never blocking.
#include "storage/RegularFile.h"

#include "storage/SaveFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace RegularFile {

namespace {

void setCause(QString *cause, const QString &text)
{
    if (cause)
        *cause = text;
}

#ifndef Q_OS_WIN
QString kindText(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("Unter diesem Namen steht ein Ordner, keine Datei.");
    if (S_ISFIFO(mode))
        return QStringLiteral("Unter diesem Namen steht eine Pipe (FIFO), keine gewöhnliche Datei; aus ihr wird nicht gelesen.");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("Unter diesem Namen steht ein Gerät, keine gewöhnliche Datei; daraus wird nicht gelesen.");
    return QStringLiteral("Unter diesem Namen steht keine gewöhnliche Datei; daraus wird nicht gelesen.");
}
#endif

} // namespace

bool open(QFile &file, const QString &path, QString *cause, QIODevice::OpenMode mode)
{
#ifdef Q_OS_WIN
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        setCause(cause, info.isDir() ? QStringLiteral("Unter diesem Namen steht ein Ordner, keine Datei.")
                                     : QStringLiteral("Unter diesem Namen steht keine gewöhnliche Datei; daraus wird nicht gelesen."));
        return false;
    }
    file.setFileName(path);
    if (!file.open(mode)) {
        setCause(cause, QStringLiteral("Fehlermeldung des Systems: %1").arg(file.errorString()));
        return false;
    }
    return true;
#else
    // Without O_NONBLOCK, opening a FIFO waits for a writer, for ever if none comes.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        setCause(cause, SaveFile::systemErrorText(errno));
        return false;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        setCause(cause, SaveFile::systemErrorText(errno));
        ::close(fd);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        setCause(cause, kindText(status.st_mode));
        ::close(fd);
        return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!file.open(fd, mode | QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        setCause(cause, QStringLiteral("Fehlermeldung des Systems: %1").arg(file.errorString()));
        ::close(fd);
        return false;
    }
    return true;
#endif
}

ReadResult readAll(const QString &path, QByteArray &bytes, qint64 maxBytes, QString *cause)
{
#ifdef Q_OS_WIN
    QFile file;
    if (!open(file, path, cause, QIODevice::ReadOnly | QIODevice::Unbuffered))
        return ReadResult::CannotOpen;
    const qint64 size = file.size();
    if (size > maxBytes)
        return ReadResult::TooLarge;
    // One more byte than the file holds shows a file that grew.
    bytes.resize(size + 1);
    qint64 done = 0;
    qint64 got = 0;
    while (done <= size && (got = file.read(bytes.data() + done, size + 1 - done)) > 0)
        done += got;
    bytes.resize(size);
    return got < 0 || done != size ? ReadResult::Incomplete : ReadResult::Read;
#else
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        setCause(cause, SaveFile::systemErrorText(errno));
        return ReadResult::CannotOpen;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        setCause(cause, SaveFile::systemErrorText(errno));
        ::close(fd);
        return ReadResult::CannotOpen;
    }
    if (!S_ISREG(status.st_mode)) {
        setCause(cause, kindText(status.st_mode));
        ::close(fd);
        return ReadResult::CannotOpen;
    }
    const qint64 size = status.st_size;
    if (size > maxBytes) {
        ::close(fd);
        return ReadResult::TooLarge;
    }
    // One more byte than the file holds shows a file that grew.
    bytes.resize(size + 1);
    qint64 done = 0;
    ssize_t got = 0;
    while (done <= size) {
        got = ::read(fd, bytes.data() + done, static_cast<size_t>(size + 1 - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += got;
    }
    ::close(fd);
    bytes.resize(size);
    return got < 0 || done != size ? ReadResult::Incomplete : ReadResult::Read;
#endif
}

} // namespace RegularFile
