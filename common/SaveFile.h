// The one way files are written: atomically, so a failure leaves an earlier file whole.
#pragma once

#include <QByteArray>
#include <QString>

namespace SaveFile {

// Writes bytes to path through a temporary file that replaces path only when complete.
// On failure returns false and a German error naming the file.
bool write(const QString &path, const QByteArray &bytes, QString *error = nullptr);

} // namespace SaveFile
