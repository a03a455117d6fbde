// The calls to the operating system that files on the disk need and that differ between systems:
// opening a file for reading without waiting, writing and flushing to the disk, renaming, syncing a
// folder, telling what stands under a name. One implementation per system (FileSystemPosix.cpp),
// chosen by the build; everything above works on these functions and on Qt only.
//
// Error numbers are the C library's (ENOSPC, EEXIST, ...), the ones errorText() turns into German;
// a system with codes of its own translates them to these.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QtGlobal>

class QFile;

namespace FileSystem {

// An open file or folder as the system hands it out; NoHandle when none is open.
using Handle = qintptr;
constexpr Handle NoHandle = -1;

// What stands under a name.
enum class Kind { Missing, RegularFile, Folder, Link, Fifo, Device, Other };

struct Entry
{
    Kind kind = Kind::Missing;
    // Nobody may write the file by its permissions (what the owner may override does not count).
    bool writeProtected = false;
    // The permissions as the system keeps them, for a file that replaces this one.
    quint32 permissions = 0;
};

// Looks at the name itself (a link is not followed). False with error when the name cannot be
// looked at; a name that does not exist is no error: its kind is Missing.
bool lookAt(const QString &path, Entry &entry, int &error);

// The permissions a new file gets when it replaces none (narrowed as the system narrows them).
quint32 newFilePermissions();

// Opens path for reading when it is a regular file (a link is followed to one), without waiting
// for anything: a FIFO or a device opened by mistake cannot hang the reader. On success the handle
// reads as usual (blocking) and size is the file's size. When something else stands there, the
// result is NoHandle with error 0 and kind tells what it is; when the name cannot be opened,
// NoHandle with error.
Handle openRegularForReading(const QString &path, Kind &kind, qint64 &size, int &error);

// Hands the open handle to file, which closes it from then on. False when file cannot take it;
// the handle is then closed as well.
bool adopt(QFile &file, Handle handle, QIODevice::OpenMode mode);

// Reads up to size bytes; the number read, 0 at the end, -1 with error.
qint64 read(Handle handle, char *data, qint64 size, int &error);

// Creates a new file under path for writing, failing with EEXIST when the name is taken.
Handle createNew(const QString &path, quint32 permissions, int &error);

// Gives the open file exactly these permissions (a file system without permissions ignores it).
void setPermissions(Handle handle, quint32 permissions);

// Writes all of data; false with error (ENOSPC when the system takes nothing more).
bool writeAll(Handle handle, const char *data, qint64 size, int &error);

// Syncs the data of the open file and what is needed to read it back (its size). A file system
// without a sync of its own has nothing more to write and counts as synced.
bool syncData(Handle handle, int &error);

// Syncs the data of the file at path the same way, opening it for that.
bool syncData(const QString &path, int &error);

// Closes handle. Some network file systems report a failed write only here: false with error.
bool close(Handle handle, int &error);

// Closes handle where nothing more can be done about an error.
void close(Handle handle);

// Opens the folder at path for syncFolder(). Opened before the names in it change, the sync
// reports every write-back error since then.
Handle openFolder(const QString &path, int &error);

// Syncs the names in the open folder (files created, renamed or removed in it), so that a renamed
// file is found under its new name after a power cut. A file system that cannot sync a folder on
// its own wrote its names with the data and counts as synced.
bool syncFolder(Handle folder, int &error);

enum class WholeSync { Synced, NotAvailable, Failed };

// Writes everything waiting for the file system that holds the open folder, in one go, and reports
// any write-back error since the folder was opened. NotAvailable where the system has no such call.
WholeSync syncFileSystem(Handle folder, int &error);

// Which file system holds the open handle, or the file at path (a link followed); false when the
// system cannot tell.
bool fileSystemOf(Handle handle, quint64 &id);
bool fileSystemOf(const QString &path, quint64 &id);

// Puts from in place of to at once, replacing a file to. A reader sees the old file or the new one.
bool replace(const QString &from, const QString &to, int &error);

// Renames from to to unless to is taken (by anything, a link or a folder included): the system
// refuses a taken name where the file system can; elsewhere the name is looked at first. False with
// error (EEXIST for a taken name).
bool renameNoReplace(const QString &from, const QString &to, int &error);

// Removes the file at path (a link itself, not what it leads to).
bool remove(const QString &path, int &error);

// Creates the folder at path (EEXIST when the name is taken).
bool createFolder(const QString &path, int &error);

// The same file under both names (a link, another case on a FAT stick), by what the system knows
// of the file, not by its name. False when either cannot be looked at.
bool sameFile(const QString &a, const QString &b);

// What went wrong, in German, for the error number.
QString errorText(int error);

// Where things are on this system.

// The user's home folder, to put a name after it with a separator: no separator at its end (the
// root folder is empty). False, with a German error naming the environment variable, when the
// system does not say where the home folder is.
bool homeFolder(QString &folder, QString *error);

// The folder a program puts its own folder below when nothing else is given and the home folder
// may be out of reach (the system drive on Windows, the home folder elsewhere), without a
// separator at its end, in Qt's separators.
QString localBaseFolder();

// The name of the program file for a program called name (".exe" added on Windows).
QString programFileName(const QString &name);

} // namespace FileSystem
