// Many new files written as one batch: each whole under its name, all made durable by one flush.
#include "storage/SaveBatch.h"

#include "storage/SaveFile.h"
#ifdef Q_OS_UNIX
#include "storage/FileSync.h"
#endif

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QSaveFile>
#include <QStorageInfo>
#endif

namespace {

using SaveFile::systemErrorText;

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QString writeFailed(const QString &path, int errnoValue)
{
    return QStringLiteral("Die Datei „%1“ konnte nicht geschrieben werden: %2").arg(native(path), systemErrorText(errnoValue));
}

QString parentOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

#ifdef Q_OS_UNIX

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(std::min<qint64>(size, 1 << 30)));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0) {
            errno = EIO;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

using FileSync::renameNoReplace;

// Flushes a file the batch wrote and closed, by its name.
bool fsyncPath(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int errorNumber = 0;
    const bool ok = FileSync::syncData(fd, errorNumber);
    ::close(fd);
    errno = errorNumber;
    return ok;
}

#endif

} // namespace

SaveBatch::~SaveBatch()
{
    if (!m_kept)
        discard();
#ifdef Q_OS_UNIX
    for (const Folder &folder : std::as_const(m_folders)) {
        if (folder.handle >= 0)
            ::close(folder.handle);
    }
#endif
}

SaveBatch::Folder *SaveBatch::folder(const QString &path)
{
    for (Folder &folder : m_folders) {
        if (folder.path == path)
            return &folder;
    }
    Folder added;
    added.path = path;
#ifdef Q_OS_UNIX
    added.handle = FileSync::openFolder(encoded(path));
#endif
    m_folders << added;
    return &m_folders.last();
}

bool SaveBatch::createFolder(const QString &path, QString *error, bool *existed)
{
    if (existed)
        *existed = false;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    folder(parentOf(absolute));
#ifdef Q_OS_UNIX
    if (::mkdir(encoded(absolute).constData(), 0777) != 0) {
        const int saved = errno;
        if (existed)
            *existed = saved == EEXIST;
        setError(error, QStringLiteral("Der Ordner „%1“ konnte nicht angelegt werden: %2")
                            .arg(native(absolute), systemErrorText(saved)));
        return false;
    }
#else
    if (QFileInfo::exists(absolute) || !QDir().mkdir(absolute)) {
        if (existed)
            *existed = QFileInfo::exists(absolute);
        setError(error, QStringLiteral("Der Ordner „%1“ konnte nicht angelegt werden.").arg(native(absolute)));
        return false;
    }
#endif
    m_entries << Entry{Entry::Folder, absolute, QString()};
    folder(absolute);
    return true;
}

bool SaveBatch::write(const QString &path, const QByteArray &bytes, QString *error)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const QString parent = parentOf(absolute);
    folder(parent);
#ifdef Q_OS_UNIX
    // A short name of its own, so a long target name still leaves room for it.
    QString temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = parent + QStringLiteral("/.ankrix-%1.tmp").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        fd = ::open(encoded(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        setError(error, writeFailed(absolute, errno));
        return false;
    }
    const QByteArray temporaryName = encoded(temporary);
    bool ok = writeAll(fd, bytes.constData(), bytes.size());
    int saved = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (ok && !renameNoReplace(temporaryName, encoded(absolute))) {
        ok = false;
        saved = errno;
    }
    if (!ok) {
        ::unlink(temporaryName.constData());
        setError(error, writeFailed(absolute, saved));
        return false;
    }
#else
    if (QFileInfo::exists(absolute)) {
        setError(error, writeFailed(absolute, EEXIST));
        return false;
    }
    // Without a flush of the whole file system, each file is flushed as it is committed.
    QSaveFile file(absolute);
    file.setDirectWriteFallback(false);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (ok)
        ok = file.write(bytes) == bytes.size() && file.flush();
    if (ok)
        ok = file.commit();
    if (!ok) {
        file.cancelWriting();
        setError(error, QStringLiteral("Die Datei „%1“ konnte nicht geschrieben werden: %2").arg(native(absolute), file.errorString()));
        return false;
    }
#endif
    m_entries << Entry{Entry::File, absolute, QString()};
    return true;
}

bool SaveBatch::commit(QString *error)
{
#ifdef Q_OS_UNIX
    // One flush per file system: it writes every file of the batch (and whatever else waits for
    // that disk) and reports any write-back error since the folder was opened.
    QList<dev_t> flushed;
#ifdef Q_OS_LINUX
    for (const Folder &folder : std::as_const(m_folders)) {
        struct stat info;
        if (folder.handle < 0 || ::fstat(folder.handle, &info) != 0 || flushed.contains(info.st_dev))
            continue;
        if (::syncfs(folder.handle) == 0) {
            flushed << info.st_dev;
            continue;
        }
        if (errno != ENOSYS && errno != EINVAL) {
            setError(error, QStringLiteral("Der Ordner „%1“ konnte nicht vollständig auf den Datenträger geschrieben werden: %2")
                                .arg(native(folder.path), systemErrorText(errno)));
            return false;
        }
    }
#endif
    // Where no file-system flush was possible, each file is flushed, all in one pass.
    for (const Entry &entry : std::as_const(m_entries)) {
        if (entry.kind != Entry::File)
            continue;
        struct stat info;
        const QByteArray name = encoded(entry.path);
        if (::stat(name.constData(), &info) == 0 && flushed.contains(info.st_dev))
            continue;
        if (!fsyncPath(name)) {
            setError(error, writeFailed(entry.path, errno));
            return false;
        }
    }
#endif
    return flushFolders(false, error);
}

bool SaveBatch::flushFolders(bool movesOnly, QString *error)
{
#ifdef Q_OS_UNIX
    for (const Folder &folder : std::as_const(m_folders)) {
        if (movesOnly && !folder.changedByMoves)
            continue;
        if (folder.handle < 0) {
            setError(error, QStringLiteral("Der Ordner „%1“ konnte nicht geöffnet werden.").arg(native(folder.path)));
            return false;
        }
        int errorNumber = 0;
        if (!FileSync::syncFolder(folder.handle, errorNumber)) {
            setError(error, QStringLiteral("Der Ordner „%1“ konnte nicht vollständig auf den Datenträger geschrieben werden: %2")
                                .arg(native(folder.path), systemErrorText(errorNumber)));
            return false;
        }
    }
#else
    Q_UNUSED(movesOnly);
    Q_UNUSED(error);
#endif
    return true;
}

bool SaveBatch::move(const QString &from, const QString &to, QString *error)
{
    const QString source = QFileInfo(from).absoluteFilePath();
    const QString target = QFileInfo(to).absoluteFilePath();
    bool ok = false;
    int saved = 0;
#ifdef Q_OS_UNIX
    ok = renameNoReplace(encoded(source), encoded(target));
    saved = errno;
#else
    ok = !QFileInfo::exists(target) && QDir().rename(source, target);
    saved = EEXIST;
#endif
    if (!ok) {
        setError(error, QStringLiteral("Die Datei „%1“ konnte nicht nach „%2“ verschoben werden: %3")
                            .arg(native(source), native(parentOf(target)), systemErrorText(saved)));
        return false;
    }
    m_entries << Entry{Entry::Move, target, source};
    folder(parentOf(source))->changedByMoves = true;
    folder(parentOf(target))->changedByMoves = true;
    return true;
}

bool SaveBatch::removeOriginal(const QString &path, QString *error)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    folder(parentOf(absolute))->changedByMoves = true;
#ifdef Q_OS_UNIX
    if (::unlink(encoded(absolute).constData()) != 0) {
        setError(error, QStringLiteral("Die Datei „%1“ konnte nicht entfernt werden: %2").arg(native(absolute), systemErrorText(errno)));
        return false;
    }
#else
    if (!QFile::remove(absolute)) {
        setError(error, QStringLiteral("Die Datei „%1“ konnte nicht entfernt werden.").arg(native(absolute)));
        return false;
    }
#endif
    return true;
}

bool SaveBatch::flushMoves(QString *error)
{
    return flushFolders(true, error);
}

QString SaveBatch::discard()
{
    QStringList problems;
    while (!m_entries.isEmpty()) {
        const Entry entry = m_entries.takeLast();
        switch (entry.kind) {
        case Entry::Move: {
            QString error;
#ifdef Q_OS_UNIX
            const bool back = renameNoReplace(encoded(entry.path), encoded(entry.from));
#else
            const bool back = !QFileInfo::exists(entry.from) && QDir().rename(entry.path, entry.from);
#endif
            if (!back)
                problems << QStringLiteral("Die Datei „%1“ liegt noch in „%2“.").arg(QFileInfo(entry.from).fileName(), native(parentOf(entry.path)));
            break;
        }
        case Entry::File:
            if (!QFile::remove(entry.path) && QFileInfo::exists(entry.path))
                problems << QStringLiteral("Die Datei „%1“ konnte nicht entfernt werden.").arg(native(entry.path));
            break;
        case Entry::Folder:
            if (!QDir().rmdir(entry.path) && QFileInfo::exists(entry.path))
                problems << QStringLiteral("Der Ordner „%1“ konnte nicht entfernt werden.").arg(native(entry.path));
            break;
        }
    }
    return problems.join(QLatin1Char(' '));
}

QStringList SaveBatch::created() const
{
    QStringList paths;
    for (const Entry &entry : m_entries) {
        if (entry.kind != Entry::Move)
            paths << entry.path;
    }
    return paths;
}

bool SaveBatch::sameFileSystem(const QString &a, const QString &b)
{
#ifdef Q_OS_UNIX
    struct stat first;
    struct stat second;
    return ::stat(encoded(a).constData(), &first) == 0 && ::stat(encoded(b).constData(), &second) == 0
        && first.st_dev == second.st_dev;
#else
    return QStorageInfo(a).rootPath() == QStorageInfo(b).rootPath();
#endif
}
