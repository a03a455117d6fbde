// Copying a chosen picture, sound or film into the project folder.
#include "AttachmentCopy.h"

#include "SafePath.h"
#include "SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace AttachmentCopy {

QString targetPath(const QString &projectFolder, const QString &chosen)
{
    const QString name = QFileInfo(QDir::fromNativeSeparators(chosen)).fileName();
    if (projectFolder.isEmpty() || name.isEmpty())
        return QString();
    return SafePath::join(projectFolder, name);
}

QString sourcePath(const QString &projectFolder, const QString &chosen)
{
    if (chosen.isEmpty() || QFileInfo(chosen).isAbsolute() || projectFolder.isEmpty())
        return chosen;
    return SafePath::join(projectFolder, chosen);
}

bool sameFile(const QString &a, const QString &b)
{
    const QString first = QFileInfo(a).canonicalFilePath();
    return !first.isEmpty() && first == QFileInfo(b).canonicalFilePath();
}

bool copy(const QString &source, const QString &target, bool replace, QString *error)
{
    if (sameFile(source, target))
        return true;
    const auto fail = [&](const QString &cause) {
        if (error) {
            *error = QStringLiteral("Die Datei „%1“ konnte nicht in den Projektordner kopiert werden. %2")
                         .arg(QDir::toNativeSeparators(source), cause);
        }
        return false;
    };
    if (!replace && QFileInfo::exists(target))
        return fail(QStringLiteral("Dort gibt es schon eine Datei mit diesem Namen."));
    QFile in(source);
    if (!QFileInfo(source).isFile() || !in.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Sie kann nicht gelesen werden."));
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return fail(QStringLiteral("Sie kann nicht gelesen werden."));
    QString writeError;
    if (!SaveFile::write(target, bytes, &writeError))
        return fail(writeError);
    return true;
}

} // namespace AttachmentCopy
