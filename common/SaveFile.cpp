// The one way files are written: atomically, so a failure leaves an earlier file whole.
#include "SaveFile.h"

#include <QDir>
#include <QSaveFile>

namespace SaveFile {

bool write(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    bool ok = file.open(QIODevice::WriteOnly);
    if (ok)
        ok = file.write(bytes) == bytes.size();
    if (ok)
        ok = file.commit();
    if (!ok) {
        if (error) {
            *error = QStringLiteral("Die Datei „%1“ konnte nicht geschrieben werden: %2")
                         .arg(QDir::toNativeSeparators(path), file.errorString());
        }
        file.cancelWriting();
        return false;
    }
    return true;
}

} // namespace SaveFile
