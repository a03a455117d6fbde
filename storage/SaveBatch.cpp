// Many new files written as one batch: each whole under its name, all made durable by one flush.
#include "storage/SaveBatch.h"

#include "storage/FileSystem.h"
#include "storage/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>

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

} // namespace

SaveBatch::~SaveBatch()
{
    // Without keep() even a successfully committed batch is undone here. What could not be undone
    // goes unreported; a caller who needs that text calls discard() itself.
    if (!m_kept)
        discard();
    for (const Folder &folder : std::as_const(m_folders)) {
        if (folder.handle != FileSystem::NoHandle)
            FileSystem::close(folder.handle);
    }
}

// Finds the record of a folder or adds one, opening the folder at that moment. The pointer is good
// only until the next call, since adding to m_folders may move its elements. Paths are compared as
// text, so callers pass absolute ones.
SaveBatch::Folder *SaveBatch::folder(const QString &path)
{
    for (Folder &folder : m_folders) {
        if (folder.path == path)
            return &folder;
    }
    Folder added;
    added.path = path;
    int ignored = 0; // a folder that cannot be opened is reported when it is flushed
    added.handle = FileSystem::openFolder(path, ignored);
    m_folders << added;
    return &m_folders.last();
}

bool SaveBatch::createFolder(const QString &path, QString *error, bool *existed)
{
    if (existed)
        *existed = false;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Called for its side effect: the parent is open before its directory entry changes, and
    // commit() will flush it.
    folder(parentOf(absolute));
    int errorNumber = 0;
    if (!FileSystem::createFolder(absolute, errorNumber)) {
        if (existed)
            *existed = errorNumber == EEXIST;
        setError(error, QStringLiteral("Der Ordner „%1“ konnte nicht angelegt werden: %2")
                            .arg(native(absolute), systemErrorText(errorNumber)));
        return false;
    }
    // Recorded only once the folder really was created, so discard() never touches one that stood
    // there before. Its entry comes before those of the files later written into it, which the
    // undo relies on.
    m_entries << Entry{Entry::Folder, absolute, QString()};
    folder(absolute);
    return true;
}

bool SaveBatch::write(const QString &path, const QByteArray &bytes, QString *error)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const QString parent = parentOf(absolute);
    folder(parent);
    // A short name of its own, so a long target name still leaves room for it.
    QString temporary;
    FileSystem::Handle file = FileSystem::NoHandle;
    int saved = 0;
    // Only a name already taken (EEXIST) is worth another try with a new random number; other
    // errors end the loop at once. The number is padded to eight hex digits, so 0x2f gives
    // ".ankrix-0000002f.tmp", always 20 characters.
    for (int attempt = 0; attempt < 100 && file == FileSystem::NoHandle; ++attempt) {
        temporary = parent + QStringLiteral("/.ankrix-%1.tmp").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        file = FileSystem::createNew(temporary, FileSystem::newFilePermissions(), saved);
        if (file == FileSystem::NoHandle && saved != EEXIST)
            break;
    }
    if (file == FileSystem::NoHandle) {
        setError(error, writeFailed(absolute, saved));
        return false;
    }
    bool ok = FileSystem::writeAll(file, bytes.constData(), bytes.size(), saved);
    int closeError = 0;
    // close() stands first in the condition so that it runs even after a failed write. Its error
    // counts only when the write succeeded; otherwise the earlier cause is kept.
    if (!FileSystem::close(file, closeError) && ok) {
        ok = false;
        saved = closeError;
    }
    // The rename refuses a taken name, so a file that appeared there meanwhile survives and the
    // write fails instead.
    if (ok && !FileSystem::renameNoReplace(temporary, absolute, saved))
        ok = false;
    if (!ok) {
        int ignored = 0;
        FileSystem::remove(temporary, ignored);
        setError(error, writeFailed(absolute, saved));
        return false;
    }
    m_entries << Entry{Entry::File, absolute, QString()};
    return true;
}

// Works in three steps: whole file systems, then files these did not cover, then directory
// entries. It does not keep the batch; after success or failure the entries remain, so that
// discard() can still undo them.
bool SaveBatch::commit(QString *error)
{
    // One flush per file system: it writes every file of the batch (and whatever else waits for
    // that disk) and reports any write-back error since the folder was opened.
    QList<quint64> flushed;
    for (const Folder &folder : std::as_const(m_folders)) {
        quint64 fileSystem = 0;
        // A folder without a handle is passed over here, and flushFolders() reports it later.
        // Three folders on one file system cause a single flush, because its number is in flushed
        // after the first success.
        if (folder.handle == FileSystem::NoHandle || !FileSystem::fileSystemOf(folder.handle, fileSystem)
            || flushed.contains(fileSystem))
            continue;
        int errorNumber = 0;
        switch (FileSystem::syncFileSystem(folder.handle, errorNumber)) {
        case FileSystem::WholeSync::Synced:
            flushed << fileSystem;
            break;
        // The file system is not added to flushed, so its files are synced one by one below.
        case FileSystem::WholeSync::NotAvailable:
            break;
        case FileSystem::WholeSync::Failed:
            setError(error, QStringLiteral("Der Ordner „%1“ konnte nicht vollständig auf den Datenträger geschrieben werden: %2")
                                .arg(native(folder.path), systemErrorText(errorNumber)));
            return false;
        }
    }
    // Where no file-system flush was possible, each file is flushed, all in one pass.
    for (const Entry &entry : std::as_const(m_entries)) {
        if (entry.kind != Entry::File)
            continue;
        quint64 fileSystem = 0;
        // If the file system cannot be determined, the file is flushed on its own rather than
        // assumed to be covered.
        if (FileSystem::fileSystemOf(entry.path, fileSystem) && flushed.contains(fileSystem))
            continue;
        int errorNumber = 0;
        if (!FileSystem::syncData(entry.path, errorNumber)) {
            setError(error, writeFailed(entry.path, errorNumber));
            return false;
        }
    }
    return flushFolders(false, error);
}

// With movesOnly false it syncs every folder known to the batch, otherwise only those marked by
// move() or removeOriginal(). It stops at the first failure, leaving later folders unsynced.
bool SaveBatch::flushFolders(bool movesOnly, QString *error)
{
    for (const Folder &folder : std::as_const(m_folders)) {
        if (movesOnly && !folder.changedByMoves)
            continue;
        if (folder.handle == FileSystem::NoHandle) {
            setError(error, QStringLiteral("Der Ordner „%1“ konnte nicht geöffnet werden.").arg(native(folder.path)));
            return false;
        }
        int errorNumber = 0;
        if (!FileSystem::syncFolder(folder.handle, errorNumber)) {
            setError(error, QStringLiteral("Der Ordner „%1“ konnte nicht vollständig auf den Datenträger geschrieben werden: %2")
                                .arg(native(folder.path), systemErrorText(errorNumber)));
            return false;
        }
    }
    return true;
}

bool SaveBatch::move(const QString &from, const QString &to, QString *error)
{
    const QString source = QFileInfo(from).absoluteFilePath();
    const QString target = QFileInfo(to).absoluteFilePath();
    int saved = 0;
    if (!FileSystem::renameNoReplace(source, target, saved)) {
        setError(error, QStringLiteral("Die Datei „%1“ konnte nicht nach „%2“ verschoben werden: %3")
                            .arg(native(source), native(parentOf(target)), systemErrorText(saved)));
        return false;
    }
    // path holds the new place and from the old one, so discard() renames from path back to from.
    m_entries << Entry{Entry::Move, target, source};
    folder(parentOf(source))->changedByMoves = true;
    folder(parentOf(target))->changedByMoves = true;
    return true;
}

bool SaveBatch::removeOriginal(const QString &path, QString *error)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Opens and marks the folder before the file goes, so flushMoves() includes it. No entry is
    // recorded, which is why discard() cannot bring the file back.
    folder(parentOf(absolute))->changedByMoves = true;
    int errorNumber = 0;
    if (!FileSystem::remove(absolute, errorNumber)) {
        setError(error, QStringLiteral("Die Datei „%1“ konnte nicht entfernt werden: %2").arg(native(absolute), systemErrorText(errorNumber)));
        return false;
    }
    return true;
}

bool SaveBatch::flushMoves(QString *error)
{
    return flushFolders(true, error);
}

QString SaveBatch::discard()
{
    QStringList problems;
    // Undoes the newest entry first: for a folder, a file written into it and a file moved into
    // it, the move goes back, the file is deleted, and only then is the folder empty enough for
    // rmdir. Each entry is taken off the list even when its undo fails, so a second call does
    // nothing more.
    while (!m_entries.isEmpty()) {
        const Entry entry = m_entries.takeLast();
        switch (entry.kind) {
        case Entry::Move: {
            QString error;
            int ignored = 0;
            const bool back = FileSystem::renameNoReplace(entry.path, entry.from, ignored);
            if (!back)
                problems << QStringLiteral("Die Datei „%1“ liegt noch in „%2“.").arg(QFileInfo(entry.from).fileName(), native(parentOf(entry.path)));
            break;
        }
        case Entry::File:
            // A file that is already gone counts as undone; only one that still exists is
            // reported.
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
    quint64 first = 0;
    quint64 second = 0;
    // False also when either file system cannot be determined, so a caller does not count on a
    // rename that may fail.
    return FileSystem::fileSystemOf(a, first) && FileSystem::fileSystemOf(b, second) && first == second;
}
