// Many new files written as one batch: each whole under its name, all made durable by one flush.
#pragma once

#include "storage/FileSystem.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A batch only adds: it creates folders and files that did not exist and moves files to names that
// are free, so undoing it loses nothing. Every file is written unbuffered into a temporary file in
// its folder, each write checked, and renamed to its name when complete: a crash leaves no half
// file under a real name. commit() then flushes everything in one go (one file-system flush where
// the platform has one, otherwise each file in one pass) together with the folders' directory
// entries. Until keep() is called, the destructor undoes the batch.
class SaveBatch
{
public:
    SaveBatch() = default;
    SaveBatch(const SaveBatch &) = delete;
    SaveBatch &operator=(const SaveBatch &) = delete;
    ~SaveBatch();

    // Creates a new folder (its parent must exist). Fails, with *existed set, when the name is taken.
    bool createFolder(const QString &path, QString *error, bool *existed = nullptr);

    // Writes a new file; a file of that name is never replaced. On failure nothing of it is left.
    bool write(const QString &path, const QByteArray &bytes, QString *error);

    // Flushes every file and folder the batch created to the disk, then the directory entries.
    bool commit(QString *error);

    // Moves a file to a free name on the same file system (after commit, so the pages it belongs to
    // are on the disk first). Undoing the batch moves it back.
    bool move(const QString &from, const QString &to, QString *error);

    // Removes a file the batch does not own (the original of a file it copied); cannot be undone,
    // so it comes last.
    bool removeOriginal(const QString &path, QString *error);

    // Flushes the directory entries that moves and removals changed.
    bool flushMoves(QString *error);

    // Undoes the batch: moves files back, removes its files and folders. Returns a German text of
    // what could not be undone (empty when everything was).
    QString discard();

    // The batch stays; the destructor leaves everything as it is.
    void keep() { m_kept = true; }

    // Files and folders the batch created, in the order it created them.
    QStringList created() const;

    // True when both paths lie on one file system, so a file can be moved between them by renaming.
    static bool sameFileSystem(const QString &a, const QString &b);

private:
    struct Entry
    {
        enum Kind { Folder, File, Move } kind;
        QString path;
        QString from; // a move's old place
    };

    // A folder whose directory entries the batch changed, held open from the first change on so
    // that the flush reports every write-back error since then.
    struct Folder
    {
        QString path;
        FileSystem::Handle handle = FileSystem::NoHandle;
        bool changedByMoves = false;
    };

    Folder *folder(const QString &path);
    bool flushFolders(bool movesOnly, QString *error);

    QList<Entry> m_entries;
    QList<Folder> m_folders;
    bool m_kept = false;
};
