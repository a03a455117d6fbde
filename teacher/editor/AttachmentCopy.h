// Copying a chosen picture, sound or film into the project folder.
#pragma once

#include <QString>

namespace AttachmentCopy {

// Where a chosen file goes: the project folder and the file name part of chosen. A chosen name
// without a folder (a microphone recording) lies in the project folder already. Empty when
// chosen or the project folder is empty.
QString targetPath(const QString &projectFolder, const QString &chosen);
// The file a chosen name stands for: chosen itself, or a bare name inside the project folder.
QString sourcePath(const QString &projectFolder, const QString &chosen);

// True when both paths lead to the same existing file.
bool sameFile(const QString &a, const QString &b);

// Copies source to target, atomically. An existing target is replaced only with replace; a copy
// onto the file itself changes nothing and succeeds. False with a German reason naming the file
// when the source cannot be read or the target cannot be written (full stick, read-only folder).
bool copy(const QString &source, const QString &target, bool replace, QString *error);

} // namespace AttachmentCopy
