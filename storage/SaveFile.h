// The one way files are written: atomically, so a failure leaves an earlier file whole.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace SaveFile {

// What a save does to a file that already stands under the name.
enum class Existing {
    Replace, // an existing regular file is replaced
    Keep,    // an existing file of any kind is kept and the save fails
};

// Writes a file in pieces, as large as it may be, through a temporary file beside it that takes
// the file's name only when commit() found every byte written and on the disk:
//
//     SaveFile::Writer writer(path);
//     bool ok = writer.open(&error);
//     while (ok && more)
//         ok = writer.append(nextPiece(), &error);
//     ok = ok && writer.commit(&error);
//
// open() refuses a name that must not be written: one that is no regular file (a folder, a FIFO,
// a device), a symbolic link (the save would change the file it leads to, maybe the test itself),
// and a write-protected file (no write permission for anyone, as a read-only file on Windows; the
// mode bits decide, so this holds for root too). commit() syncs the temporary file, renames it onto
// the name, and syncs the folder, so that the new name survives a power cut; only then it reports
// success. A writer that is cancelled, fails or is destroyed before commit() leaves nothing behind
// and the earlier file byte for byte as it was. Every error is German and names the file.
//
// The writer may be used from a worker thread (one thread at a time); it never shows anything.
class Writer
{
public:
    explicit Writer(const QString &path, Existing existing = Existing::Replace);
    ~Writer();
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    // Checks the name and creates the temporary file.
    bool open(QString *error = nullptr);
    // Appends bytes; a short or failed write (a full disk, a pulled stick) fails at once.
    bool append(const char *data, qint64 size, QString *error = nullptr);
    bool append(const QByteArray &bytes, QString *error = nullptr);
    // Makes the file whole under its name: sync, rename, folder sync. The name is checked again
    // first, since a long write gives others time to put something there.
    bool commit(QString *error = nullptr);
    // Removes the temporary file; the name keeps what it held. Nothing happens after commit().
    void cancel();

    QString path() const;
    bool isOpen() const;
    // The bytes appended so far.
    qint64 size() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Writes bytes to path in one go, as a Writer does; an existing regular file is replaced.
bool write(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// True when both names lead to one existing file (links followed, case-insensitive names and hard
// links included). A command that writes refuses an output that is its own input by this.
bool sameFile(const QString &a, const QString &b);

// The German refusal for an output that is the input itself, naming both names.
QString sameFileText(const QString &input, const QString &output);

// A German sentence for a system error number: no space (ENOSPC, EDQUOT, EFBIG), no permission
// (EACCES, EPERM), a read-only file system (EROFS), a missing file or folder (ENOENT, ENOTDIR),
// a name that is too long (ENAMETOOLONG), a failing medium (EIO); any other number gives the
// system's own text.
QString systemErrorText(int errnoValue);

} // namespace SaveFile
