// The system calls behind FileSystem on Linux and other POSIX systems.
#include "storage/FileSystem.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/vfs.h>
#endif

namespace FileSystem {

namespace {

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// Handle is pointer-sized to suit every system. Here it only carries an int descriptor, so
// narrowing loses nothing and NoHandle becomes -1.
int fdOf(Handle handle)
{
    return static_cast<int>(handle);
}

bool nothingToSync(int errorNumber)
{
    return errorNumber == EINVAL || errorNumber == ENOTSUP || errorNumber == EOPNOTSUPP;
}

// Link can only come out of a mode from lstat(): fstat() on a descriptor opened through a link
// describes the target. Sockets end up as Other.
Kind kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return Kind::RegularFile;
    if (S_ISDIR(mode))
        return Kind::Folder;
    if (S_ISLNK(mode))
        return Kind::Link;
    if (S_ISFIFO(mode))
        return Kind::Fifo;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return Kind::Device;
    return Kind::Other;
}

} // namespace

bool lookAt(const QString &path, Entry &entry, int &error)
{
    // Clears what the caller's entry held before, so the early return for a missing name hands
    // back Missing with no old permissions.
    entry = Entry();
    struct stat status {};
    if (::lstat(encoded(path).constData(), &status) != 0) {
        if (errno == ENOENT)
            return true; // Missing; a missing folder shows when the folder is opened
        error = errno;
        return false;
    }
    entry.kind = kindOf(status.st_mode);
    // The bits, not access(): root may write anything, yet a file nobody may write is meant to stay.
    entry.writeProtected = (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    // Keeps the permission bits with setuid, setgid and sticky, and drops the file type: 0100644
    // becomes 0644. For the test above, 0644 has the write bit 0200 and is not protected, while
    // 0444 has none and is.
    entry.permissions = status.st_mode & 07777;
    return true;
}

// With a umask of 022, a file created with this value ends up as 0644.
quint32 newFilePermissions()
{
    return 0666; // narrowed by the umask when the file is created
}

Handle openRegularForReading(const QString &path, Kind &kind, qint64 &size, int &error)
{
    // The results are set before anything can fail, because callers tell two failures apart by
    // them: error nonzero when the name could not be opened, error 0 with kind set when something
    // other than a regular file stands there.
    kind = Kind::Missing;
    size = 0;
    error = 0;
    // Without O_NONBLOCK, opening a FIFO waits for a writer, for ever if none comes.
    const int fd = ::open(encoded(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return NoHandle;
    }
    struct stat status {};
    // Asks the descriptor, not the path, so kind and size belong to the file actually opened even
    // if the name is replaced meanwhile.
    if (::fstat(fd, &status) != 0) {
        error = errno;
        ::close(fd);
        return NoHandle;
    }
    kind = kindOf(status.st_mode);
    if (kind != Kind::RegularFile) {
        ::close(fd);
        return NoHandle;
    }
    // The flag was needed only for the opening. It is removed from the flags just read, so the
    // others stay as they are.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    size = status.st_size;
    return fd;
}

// The caller gives up the handle in both outcomes and must not close it afterwards.
bool adopt(QFile &file, Handle handle, QIODevice::OpenMode mode)
{
    if (file.open(fdOf(handle), mode, QFileDevice::AutoCloseHandle))
        return true;
    ::close(fdOf(handle));
    return false;
}

qint64 read(Handle handle, char *data, qint64 size, int &error)
{
    for (;;) {
        const ssize_t got = ::read(fdOf(handle), data, static_cast<size_t>(size));
        // Fewer bytes than asked for is a normal result, so a caller wanting a whole file goes on
        // until it gets 0.
        if (got >= 0)
            return got;
        if (errno == EINTR)
            continue;
        error = errno;
        return -1;
    }
}

Handle createNew(const QString &path, quint32 permissions, int &error)
{
    // O_EXCL makes the check and the creation one step, and a link under that name, even a
    // dangling one, counts as taken. The umask still narrows permissions here; setPermissions()
    // sets them exactly.
    const int fd = ::open(encoded(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(permissions));
    if (fd < 0)
        error = errno;
    return fd < 0 ? NoHandle : fd;
}

void setPermissions(Handle handle, quint32 permissions)
{
    ::fchmod(fdOf(handle), static_cast<mode_t>(permissions)); // may fail on FAT, which has none
}

bool writeAll(Handle handle, const char *data, qint64 size, int &error)
{
    // A write may take only part of the data, so the loop moves on by what was accepted. Each
    // request is capped at 1 GiB: 2.5 GiB goes out in at least three calls. With size 0 nothing is
    // written and the result is true.
    while (size > 0) {
        const ssize_t written = ::write(fdOf(handle), data, static_cast<size_t>(std::min<qint64>(size, 1 << 30)));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        if (written == 0) {
            // No bytes accepted and no errno to report: going on could loop for ever, so this
            // counts as a full disk.
            error = ENOSPC;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

// Runs a sync call again when a signal interrupts it; a file system without a sync of its own
// counts as synced.
template<typename Sync>
bool syncRetrying(Sync sync, int &error)
{
    for (;;) {
        if (sync() == 0)
            return true;
        if (errno == EINTR)
            continue;
        // Tested after EINTR and before the failure, so error is written only when the sync really
        // failed.
        if (nothingToSync(errno))
            return true;
        error = errno;
        return false;
    }
}

bool syncData(Handle handle, int &error)
{
    const int fd = fdOf(handle);
#ifdef __linux__
    // Times need not be synced.
    return syncRetrying([fd] { return ::fdatasync(fd); }, error);
#else
    return syncRetrying([fd] { return ::fsync(fd); }, error);
#endif
}

bool syncData(const QString &path, int &error)
{
    // Reading access is enough: the sync concerns the file's data, including what was written
    // through other descriptors that are closed by now.
    const int fd = ::open(encoded(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return false;
    }
    const bool ok = syncData(fd, error);
    ::close(fd);
    return ok;
}

bool close(Handle handle, int &error)
{
    // On Linux the descriptor is already released when close() reports EINTR; a second call could
    // close a descriptor opened elsewhere in the meantime. After a false result the handle must
    // not be closed again either.
    if (::close(fdOf(handle)) != 0 && errno != EINTR) {
        error = errno;
        return false;
    }
    return true;
}

void close(Handle handle)
{
    ::close(fdOf(handle));
}

Handle openFolder(const QString &path, int &error)
{
    // O_DIRECTORY refuses anything but a folder with ENOTDIR. The caller closes the handle.
    const int fd = ::open(encoded(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        error = errno;
    return fd < 0 ? NoHandle : fd;
}

bool syncFolder(Handle folder, int &error)
{
    const int fd = fdOf(folder);
    // Uses the full fsync() on every system, unlike syncData(), which leaves out the times on
    // Linux.
    return syncRetrying([fd] { return ::fsync(fd); }, error);
}

WholeSync syncFileSystem(Handle folder, int &error)
{
#ifdef __linux__
    if (::syncfs(fdOf(folder)) == 0)
        return WholeSync::Synced;
    // Here the call itself is unavailable, which says nothing about the data; error is left alone
    // and set only together with Failed.
    if (errno == ENOSYS || errno == EINVAL)
        return WholeSync::NotAvailable;
    error = errno;
    return WholeSync::Failed;
#else
    Q_UNUSED(folder);
    Q_UNUSED(error);
    return WholeSync::NotAvailable;
#endif
}

bool fileSystemOf(Handle handle, quint64 &id)
{
    struct stat info {};
    if (::fstat(fdOf(handle), &info) != 0)
        return false;
    // The device number serves to compare files while their file systems stay mounted; it may
    // differ after the next mount, so it is not fit for storing.
    id = static_cast<quint64>(info.st_dev);
    return true;
}

bool fileSystemOf(const QString &path, quint64 &id)
{
    struct stat info {};
    if (::stat(encoded(path).constData(), &info) != 0)
        return false;
    id = static_cast<quint64>(info.st_dev);
    return true;
}

bool replace(const QString &from, const QString &to, int &error)
{
    // rename() swaps the name in one step but works only within one file system; across two it
    // fails with EXDEV and leaves both names as they were.
    if (::rename(encoded(from).constData(), encoded(to).constData()) == 0)
        return true;
    error = errno;
    return false;
}

bool renameNoReplace(const QString &from, const QString &to, int &error)
{
    const QByteArray source = encoded(from);
    const QByteArray target = encoded(to);
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // Only a flag the kernel or the file system does not support goes on to the lookup below; a
    // taken name or any other failure ends here.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        error = errno;
        return false;
    }
#endif
    struct stat info {};
    // Looks at the name itself, so a dangling link also blocks the rename. Without this check
    // rename() would replace an existing file.
    if (::lstat(target.constData(), &info) == 0) {
        error = EEXIST;
        return false;
    }
    if (::rename(source.constData(), target.constData()) == 0)
        return true;
    error = errno;
    return false;
}

bool remove(const QString &path, int &error)
{
    // unlink() refuses folders, so a wrong path cannot take a folder away.
    if (::unlink(encoded(path).constData()) == 0)
        return true;
    error = errno;
    return false;
}

bool createFolder(const QString &path, int &error)
{
    // The umask narrows the mode: 022 gives 0755. Parent folders are not created; a missing one
    // fails with ENOENT.
    if (::mkdir(encoded(path).constData(), 0777) == 0)
        return true;
    error = errno;
    return false;
}

bool sameFile(const QString &a, const QString &b)
{
    // The same device and inode: one file, whatever the names.
    struct stat first {};
    struct stat second {};
    // Inode numbers are unique only within one device, so both must match. stat() follows links,
    // so a link equals its target and a dangling link gives false.
    return ::stat(encoded(a).constData(), &first) == 0 && ::stat(encoded(b).constData(), &second) == 0
        && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

QString errorText(int error)
{
    switch (error) {
    case ENOSPC:
#ifdef EDQUOT
    // Not every system defines EDQUOT, hence the guard. A used-up quota reads like a full disk to
    // the user.
    case EDQUOT:
#endif
    case EFBIG:
        return QStringLiteral("Auf dem Datenträger ist nicht genug Platz frei.");
    case EACCES:
    case EPERM:
        return QStringLiteral("Dafür fehlt die Berechtigung.");
    case EROFS:
        return QStringLiteral("Der Datenträger ist schreibgeschützt.");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("Die Datei oder der Ordner existiert nicht.");
    case ENAMETOOLONG:
        return QStringLiteral("Der Name ist zu lang.");
    case EIO:
        return QStringLiteral("Der Datenträger meldet einen Lese- oder Schreibfehler. Ist er noch angeschlossen?");
    case EEXIST:
        return QStringLiteral("Eine Datei oder ein Ordner dieses Namens existiert schon.");
    case EXDEV:
        return QStringLiteral("Die Datei liegt auf einem anderen Datenträger.");
    default:
        break;
    }
    // Codes without a text of their own show the system's message, which comes in the locale's
    // encoding and not necessarily in UTF-8.
    return QStringLiteral("Fehlermeldung des Systems: %1").arg(QString::fromLocal8Bit(std::strerror(error)));
}

bool homeFolder(QString &folder, QString *error)
{
    if (!qEnvironmentVariableIsSet("HOME")) {
        if (error)
            *error = QStringLiteral("Die Umgebungsvariable HOME ist nicht definiert.");
        return false;
    }
    folder = qEnvironmentVariable("HOME");
    // The loop stops at one character, so "/home/user//" becomes "/home/user" and "//" becomes
    // "/". The root is then emptied below, so that adding "/" and a name gives "/name" and not
    // "//name".
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    if (folder == QStringLiteral("/"))
        folder.clear();
    return true;
}

QString localBaseFolder()
{
    // Unlike homeFolder(), this does not fail without HOME: QDir::homePath() then falls back to
    // the root folder.
    return QDir::homePath();
}

QString programFileName(const QString &name)
{
    return name;
}

} // namespace FileSystem
