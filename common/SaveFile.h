// The one way files are written: atomically, so a failure leaves an earlier file whole.
#pragma once

#include <QByteArray>
#include <QString>

namespace SaveFile {

// Writes bytes to path through a temporary file beside it that replaces path only when every
// byte has been written and synced. An existing path that is not a regular file (a folder, a
// FIFO, a device) is never replaced. On failure returns false, leaves an earlier file at path
// byte for byte as it was, removes the temporary file and gives a German error naming the file.
bool write(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// A German sentence for a system error number: no space (ENOSPC, EDQUOT, EFBIG), no permission
// (EACCES, EPERM), a read-only file system (EROFS), a missing file or folder (ENOENT, ENOTDIR),
// a name that is too long (ENAMETOOLONG), a failing medium (EIO); any other number gives the
// system's own text.
QString systemErrorText(int errnoValue);

} // namespace SaveFile
