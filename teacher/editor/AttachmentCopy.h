// Copying a chosen picture, sound or film into the project folder.
#pragma once

#include <QString>

#include <functional>

namespace AttachmentCopy {

// Where a chosen file goes: the project folder and the file name part of chosen. A chosen name
// without a folder (a microphone recording) lies in the project folder already. Empty when
// chosen or the project folder is empty.
QString targetPath(const QString &projectFolder, const QString &chosen);
// The file a chosen name stands for: chosen itself, or a bare name inside the project folder.
QString sourcePath(const QString &projectFolder, const QString &chosen);

// True when both paths lead to the same existing file.
bool sameFile(const QString &a, const QString &b);

enum class Outcome { Copied, Failed, Cancelled };

// Told the bytes copied so far and the source's size after every piece; answering false cancels.
// Called on the thread that copies.
using Progress = std::function<bool(qint64 copied, qint64 total)>;

// The size of the pieces a copy reads and writes: what a copy holds in memory, however large the file.
constexpr qint64 PieceBytes = 1024 * 1024;

// Copies source to target piece by piece through the atomic save layer, so a film of gigabytes
// needs no more memory than one piece, and a failed or cancelled copy leaves nothing behind (an
// earlier target stays as it was). An existing target is replaced only with replace; a copy onto
// the file itself changes nothing and succeeds. Failed gives a German reason naming the file when
// the source cannot be read (or is no regular file, such as a FIFO) or the target cannot be written
// (full stick, read-only folder, a link under the target's name). Safe to run on a worker thread.
Outcome copy(const QString &source, const QString &target, bool replace, const Progress &progress, QString *error);

// The same without progress: true when copied.
bool copy(const QString &source, const QString &target, bool replace, QString *error);

} // namespace AttachmentCopy
