// The one way files are written: atomically, so a failure leaves an earlier file whole.
//
// Every step is checked and reports its system error number: a buffered writer that flushes
// only when it is closed could report success for a file it left empty on a full disk.
#include "storage/SaveFile.h"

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
#include "storage/FileSync.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace SaveFile {

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

void setError(QString *error, const QString &path, const QString &cause)
{
    if (error)
        *error = QStringLiteral("Die Datei „%1“ konnte nicht gespeichert werden. %2").arg(native(path), cause);
}

QString notRegularText()
{
    return QStringLiteral("An dieser Stelle steht keine gewöhnliche Datei (sondern z. B. ein Ordner oder ein Gerät); "
                          "sie wird nicht ersetzt.");
}

// A link in the project folder may have been planted to make a save overwrite another file (the
// test itself); what the link leads to is named, so the user sees which file was at stake.
QString linkText(const QString &path)
{
    const QString target = QFileInfo(path).symLinkTarget();
    return QStringLiteral("Unter diesem Namen steht eine Verknüpfung auf „%1“. Durch eine Verknüpfung wird nicht "
                          "gespeichert, damit keine andere Datei überschrieben wird.")
        .arg(native(target.isEmpty() ? QFile::symLinkTarget(path) : target));
}

QString writeProtectedText()
{
    return QStringLiteral("Die Datei ist schreibgeschützt; sie wird nicht ersetzt.");
}

QString takenText()
{
    return QStringLiteral("Eine Datei oder ein Ordner dieses Namens existiert schon.");
}

QString notOpenText()
{
    return QStringLiteral("Das Schreiben wurde abgebrochen.");
}

#ifndef Q_OS_WIN

// What stands under the name a save writes: nothing, or a regular file that may be replaced.
// Anything else is refused with the German cause. mode receives the permissions the new file keeps.
bool checkTarget(const QString &path, const QByteArray &name, Existing existing, mode_t &mode, bool &existed,
                 QString &cause)
{
    existed = false;
    mode = 0666; // narrowed by the umask when the file is created
    struct stat status {};
    if (::lstat(name.constData(), &status) != 0) {
        if (errno == ENOENT)
            return true; // a new file; a missing folder shows when the folder is opened
        cause = systemErrorText(errno);
        return false;
    }
    if (S_ISLNK(status.st_mode)) {
        cause = linkText(path);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        cause = notRegularText();
        return false;
    }
    if (existing == Existing::Keep) {
        cause = takenText();
        return false;
    }
    // The bits, not access(): root may write anything, yet a file nobody may write is meant to stay.
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        cause = writeProtectedText();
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

bool writeAll(int fd, const char *data, qint64 size, int &errorNumber)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(std::min<qint64>(size, 1 << 30)));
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
        size -= written;
    }
    return true;
}

#endif

} // namespace

#ifndef Q_OS_WIN

struct Writer::Private
{
    QString path;
    QByteArray name; // path as the system takes it
    Existing existing = Existing::Replace;
    QByteArray temporary;
    int fd = -1;
    int folder = -1;
    qint64 size = 0;
    bool committed = false;

    void closeAll()
    {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
            ::unlink(temporary.constData());
        }
        if (folder >= 0) {
            ::close(folder);
            folder = -1;
        }
    }

    bool fail(QString *error, const QString &cause)
    {
        closeAll();
        setError(error, path, cause);
        return false;
    }
};

Writer::Writer(const QString &path, Existing existing)
    : d(std::make_unique<Private>())
{
    d->path = path;
    d->name = QFile::encodeName(path);
    d->existing = existing;
}

Writer::~Writer()
{
    cancel();
}

bool Writer::open(QString *error)
{
    if (d->fd >= 0 || d->committed)
        return d->fail(error, notOpenText());
    mode_t mode = 0666;
    bool existed = false;
    QString cause;
    if (!checkTarget(d->path, d->name, d->existing, mode, existed, cause))
        return d->fail(error, cause);
    // Held open from now on, so that its sync after the rename reports what went wrong meanwhile.
    d->folder = FileSync::openFolder(QFile::encodeName(QFileInfo(d->path).absolutePath()));
    if (d->folder < 0)
        return d->fail(error, systemErrorText(errno));
    for (int attempt = 0; attempt < 100 && d->fd < 0; ++attempt) {
        d->temporary = temporaryName(d->name);
        d->fd = ::open(d->temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (d->fd < 0 && errno != EEXIST)
            break;
    }
    if (d->fd < 0)
        return d->fail(error, systemErrorText(errno));
    if (existed)
        ::fchmod(d->fd, mode); // the replaced file's permissions, not the umask's; may fail on FAT, which has none
    d->size = 0;
    return true;
}

bool Writer::append(const char *data, qint64 size, QString *error)
{
    if (d->fd < 0)
        return d->fail(error, notOpenText());
    int errorNumber = 0;
    if (!writeAll(d->fd, data, size, errorNumber))
        return d->fail(error, systemErrorText(errorNumber));
    d->size += size;
    return true;
}

bool Writer::append(const QByteArray &bytes, QString *error)
{
    return append(bytes.constData(), bytes.size(), error);
}

bool Writer::commit(QString *error)
{
    if (d->fd < 0)
        return d->fail(error, notOpenText());
    int errorNumber = 0;
    if (!FileSync::syncData(d->fd, errorNumber))
        return d->fail(error, systemErrorText(errorNumber));
    // Some network file systems report a failed write only when the file is closed.
    const int fd = d->fd;
    d->fd = -1;
    if (::close(fd) != 0 && errno != EINTR) {
        errorNumber = errno;
        ::unlink(d->temporary.constData());
        return d->fail(error, systemErrorText(errorNumber));
    }
    mode_t mode = 0666;
    bool existed = false;
    QString cause;
    bool renamed = checkTarget(d->path, d->name, d->existing, mode, existed, cause);
    if (renamed) {
        renamed = d->existing == Existing::Keep ? FileSync::renameNoReplace(d->temporary, d->name)
                                                : ::rename(d->temporary.constData(), d->name.constData()) == 0;
        if (!renamed)
            cause = systemErrorText(errno);
    }
    if (!renamed) {
        ::unlink(d->temporary.constData());
        return d->fail(error, cause);
    }
    // Until the folder is synced, a power cut may bring back the old name, or only the temporary one.
    const bool synced = FileSync::syncFolder(d->folder, errorNumber);
    ::close(d->folder);
    d->folder = -1;
    d->committed = true;
    if (!synced) {
        setError(error, d->path,
                 QStringLiteral("Der Ordner „%1“ konnte nicht vollständig auf den Datenträger geschrieben werden: %2")
                     .arg(native(QFileInfo(d->path).absolutePath()), systemErrorText(errorNumber)));
        return false;
    }
    return true;
}

void Writer::cancel()
{
    if (!d->committed)
        d->closeAll();
}

bool Writer::isOpen() const
{
    return d->fd >= 0;
}

#else

// Windows: QSaveFile unbuffered, so a failed write fails at once and never reaches commit().
struct Writer::Private
{
    QString path;
    Existing existing = Existing::Replace;
    std::unique_ptr<QSaveFile> file;
    qint64 size = 0;
    bool committed = false;

    bool fail(QString *error, const QString &cause)
    {
        if (file)
            file->cancelWriting();
        file.reset();
        setError(error, path, cause);
        return false;
    }

    bool check(QString &cause) const
    {
        const QFileInfo info(path);
        if (info.isSymLink() || info.isShortcut()) {
            cause = linkText(path);
            return false;
        }
        if (!info.exists())
            return true;
        if (!info.isFile()) {
            cause = notRegularText();
            return false;
        }
        if (existing == Existing::Keep) {
            cause = takenText();
            return false;
        }
        if (!info.isWritable()) {
            cause = writeProtectedText();
            return false;
        }
        return true;
    }
};

Writer::Writer(const QString &path, Existing existing)
    : d(std::make_unique<Private>())
{
    d->path = path;
    d->existing = existing;
}

Writer::~Writer()
{
    cancel();
}

bool Writer::open(QString *error)
{
    QString cause;
    if (d->file || d->committed)
        return d->fail(error, notOpenText());
    if (!d->check(cause))
        return d->fail(error, cause);
    d->file = std::make_unique<QSaveFile>(d->path);
    d->file->setDirectWriteFallback(false);
    if (!d->file->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return d->fail(error, QStringLiteral("Fehlermeldung des Systems: %1").arg(d->file->errorString()));
    d->size = 0;
    return true;
}

bool Writer::append(const char *data, qint64 size, QString *error)
{
    if (!d->file)
        return d->fail(error, notOpenText());
    if (d->file->write(data, size) != size || d->file->error() != QFileDevice::NoError)
        return d->fail(error, QStringLiteral("Fehlermeldung des Systems: %1").arg(d->file->errorString()));
    d->size += size;
    return true;
}

bool Writer::append(const QByteArray &bytes, QString *error)
{
    return append(bytes.constData(), bytes.size(), error);
}

bool Writer::commit(QString *error)
{
    if (!d->file)
        return d->fail(error, notOpenText());
    QString cause;
    if (!d->check(cause))
        return d->fail(error, cause);
    if (!d->file->flush() || !d->file->commit())
        return d->fail(error, QStringLiteral("Fehlermeldung des Systems: %1").arg(d->file->errorString()));
    d->file.reset();
    d->committed = true;
    return true;
}

void Writer::cancel()
{
    if (d->file)
        d->file->cancelWriting();
    d->file.reset();
}

bool Writer::isOpen() const
{
    return d->file != nullptr;
}

#endif

QString Writer::path() const
{
    return d->path;
}

qint64 Writer::size() const
{
    return d->size;
}

bool write(const QString &path, const QByteArray &bytes, QString *error)
{
    Writer writer(path);
    return writer.open(error) && writer.append(bytes, error) && writer.commit(error);
}

bool sameFile(const QString &a, const QString &b)
{
#ifdef Q_OS_WIN
    const QString first = QFileInfo(a).canonicalFilePath();
    return !first.isEmpty() && first.compare(QFileInfo(b).canonicalFilePath(), Qt::CaseInsensitive) == 0;
#else
    // The same device and inode: one file, whatever the names (a link, another case on a FAT stick).
    struct stat first {};
    struct stat second {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 && ::stat(QFile::encodeName(b).constData(), &second) == 0
        && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
#endif
}

QString sameFileText(const QString &input, const QString &output)
{
    return QStringLiteral("„%1“ ist dieselbe Datei wie „%2“: Die Ausgabe würde ihre eigene Eingabe überschreiben. "
                          "Bitte einen anderen Namen für die Ausgabe wählen.")
        .arg(native(output), native(input));
}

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
        return takenText();
    case EXDEV:
        return QStringLiteral("Die Datei liegt auf einem anderen Datenträger.");
    default:
        break;
    }
    return QStringLiteral("Fehlermeldung des Systems: %1").arg(QString::fromLocal8Bit(std::strerror(errnoValue)));
}

} // namespace SaveFile
