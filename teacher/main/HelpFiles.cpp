// The help document and its pictures as the teacher program writes them out for a browser.
#include "teacher/main/HelpFiles.h"

#include "storage/SafePath.h"
#include "storage/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString ResourceFolder = QStringLiteral(":/help/Ankrix-Bilder");

// A file no larger than the picture it should equal, read only if it is a regular file.
bool holdsBytes(const QString &path, const QByteArray &bytes)
{
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile() || info.size() != bytes.size())
        return false;
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(bytes.size() + 1) == bytes;
}

} // namespace

namespace HelpFiles {

QString picturesFolderName()
{
    return QStringLiteral("Ankrix-Bilder");
}

QStringList pictureNames()
{
    return QDir(ResourceFolder).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
}

QByteArray picture(const QString &name)
{
    if (!pictureNames().contains(name))
        return {};
    QFile file(ResourceFolder + QLatin1Char('/') + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writePictures(const QString &helpFolder, QString *error)
{
    const QString folder = SafePath::join(helpFolder, picturesFolderName());
    const QFileInfo folderInfo(folder);
    if (folderInfo.isSymLink() || (folderInfo.exists() && !folderInfo.isDir()) || !QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("Der Ordner „%1“ für die Bilder der Hilfe kann nicht angelegt werden.")
                         .arg(QDir::toNativeSeparators(folder));
        return false;
    }
    for (const QString &name : pictureNames()) {
        const QByteArray bytes = picture(name);
        const QString path = SafePath::join(folder, name);
        if (!holdsBytes(path, bytes) && !SaveFile::write(path, bytes, error))
            return false;
    }
    return true;
}

} // namespace HelpFiles
