// The one way files are written: atomically, so a failure leaves an earlier file whole.
//
// Every step is checked and reports its system error number: a buffered writer that flushes
// only when it is closed could report success for a file it left empty on a full disk.
#include "SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_WIN
#include <QSaveFile>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace SaveFile {

namespace {

void setError(QString *error, const QString &path, const QString &cause)
{
    if (error) {
        *error = QStringLiteral("Die Datei „%1“ konnte nicht gespeichert werden. %2")
                     .arg(QDir::toNativeSeparators(path), cause);
    }
}

QString notRegularText()
{
    return QStringLiteral("An dieser Stelle steht keine gewöhnliche Datei (sondern z. B. ein Ordner oder ein Gerät); "
                          "sie wird nicht ersetzt.");
}

#ifndef Q_OS_WIN

// The file a write to path replaces, symbolic links followed; path itself when nothing is there.
// Fails for anything but a regular file. mode receives the permissions the new file keeps.
bool resolveTarget(const QString &path, QByteArray &target, mode_t &mode, bool &existed, QString &cause)
{
    target = QFile::encodeName(path);
    existed = false;
    mode = 0666; // narrowed by the umask when the file is created
    struct stat status {};
    if (::lstat(target.constData(), &status) != 0) {
        if (errno == ENOENT)
            return true; // a new file; a missing folder shows when the temporary file is created
        cause = systemErrorText(errno);
        return false;
    }
    if (S_ISLNK(status.st_mode)) {
        // A link stays a link: the file it points to is the one replaced.
        const QString linked = QFileInfo(path).canonicalFilePath();
        if (linked.isEmpty()) {
            cause = QStringLiteral("Der Name ist eine Verknüpfung auf eine Datei, die es nicht gibt.");
            return false;
        }
        target = QFile::encodeName(linked);
        if (::stat(target.constData(), &status) != 0) {
            cause = systemErrorText(errno);
            return false;
        }
    }
    if (!S_ISREG(status.st_mode)) {
        cause = notRegularText();
        return false;
    }
    existed = true;
    mode = status.st_mode & 07777;
    return true;
}

// A name beside target for the temporary file; short enough when target's own name is long.
QByteArray temporaryName(const QByteArray &target)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray suffix(".");
    for (int i = 0; i < 6; ++i)
        suffix += letters[QRandomGenerator::global()->bounded(static_cast<int>(sizeof letters - 1))];
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = target.left(slash + 1);
    const QByteArray name = target.mid(slash + 1);
    if (name.size() + suffix.size() > 255)
        return folder + "ankrix-speichern" + suffix;
    return target + suffix;
}

bool writeAll(int fd, const QByteArray &bytes, int &errorNumber)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(std::min<qsizetype>(left, 1 << 30)));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            errorNumber = errno;
            return false;
        }
        if (written == 0) {
            errorNumber = ENOSPC;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

bool syncFile(int fd, int &errorNumber)
{
    for (;;) {
        // The data and what is needed to read it back (its size); times need not be synced.
#ifdef Q_OS_LINUX
        if (::fdatasync(fd) == 0)
#else
        if (::fsync(fd) == 0)
#endif
            return true;
        if (errno == EINTR)
            continue;
        // File systems without a sync of their own have nothing more to write.
        if (errno == EINVAL || errno == ENOTSUP || errno == EOPNOTSUPP)
            return true;
        errorNumber = errno;
        return false;
    }
}

#endif

} // namespace

QString systemErrorText(int errnoValue)
{
    switch (errnoValue) {
    case ENOSPC:
#ifdef EDQUOT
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
    return QStringLiteral("Fehlermeldung des Systems: %1").arg(QString::fromLocal8Bit(std::strerror(errnoValue)));
}

#ifndef Q_OS_WIN

bool write(const QString &path, const QByteArray &bytes, QString *error)
{
    QByteArray target;
    mode_t mode = 0666;
    bool existed = false;
    QString cause;
    if (!resolveTarget(path, target, mode, existed, cause)) {
        setError(error, path, cause);
        return false;
    }

    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = temporaryName(target);
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        setError(error, path, systemErrorText(errno));
        return false;
    }
    if (existed)
        ::fchmod(fd, mode); // the replaced file's permissions, not the umask's; may fail on FAT, which has none

    int errorNumber = 0;
    bool ok = writeAll(fd, bytes, errorNumber) && syncFile(fd, errorNumber);
    // Some network file systems report a failed write only when the file is closed.
    if (::close(fd) != 0 && errno != EINTR && ok) {
        errorNumber = errno;
        ok = false;
    }
    if (ok && ::rename(temporary.constData(), target.constData()) != 0) {
        errorNumber = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(temporary.constData());
        setError(error, path, systemErrorText(errorNumber));
        return false;
    }
    return true;
}

#else

// Windows: QSaveFile unbuffered, so a failed write fails at once and never reaches commit().
bool write(const QString &path, const QByteArray &bytes, QString *error)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        setError(error, path, notRegularText());
        return false;
    }
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (ok)
        ok = file.write(bytes) == bytes.size();
    if (ok)
        ok = file.flush() && file.error() == QFileDevice::NoError;
    if (ok)
        ok = file.commit();
    if (!ok) {
        setError(error, path, QStringLiteral("Fehlermeldung des Systems: %1").arg(file.errorString()));
        file.cancelWriting();
        return false;
    }
    return true;
}

#endif

} // namespace SaveFile
