// Making written bytes and changed names durable: the syncs every save shares (POSIX only).
#pragma once

#include <QByteArray>

namespace FileSync {

// Syncs the data of the open file fd and what is needed to read it back (its size). A file system
// without a sync of its own has nothing more to write and counts as synced. False with the system
// error number otherwise.
bool syncData(int fd, int &errorNumber);

// Opens the folder at path for syncFolder(); -1 with errno set when it cannot be opened. Opened
// before the names in it change, the sync reports every write-back error since then.
int openFolder(const QByteArray &path);

// Syncs the names in the folder open as handle (files created, renamed or removed in it), so that a
// renamed file is found under its new name after a power cut. A file system that cannot sync a
// folder on its own wrote its names with the data and counts as synced.
bool syncFolder(int handle, int &errorNumber);

// Renames from to to unless to is taken (by anything, a link or a folder included): the kernel
// refuses a taken name where the file system can; elsewhere the name is looked at first. False with
// errno set (EEXIST for a taken name).
bool renameNoReplace(const QByteArray &from, const QByteArray &to);

} // namespace FileSync
