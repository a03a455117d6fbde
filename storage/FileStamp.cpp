// What a file held when this program last read or wrote it.
#include "storage/FileStamp.h"

#include "format/GridFile.h"
#include "storage/GridFileStorage.h"
#include "storage/SaveFile.h"

#include <QDir>
#include <QFileInfo>

FileStamp::FileStamp(const QString &path, const QByteArray &bytes)
    : m_path(QFileInfo(path).absoluteFilePath())
    , m_bytes(bytes)
{
}

FileStamp::State FileStamp::checkAt(const QString &path) const
{
    if (isNull())
        return State::Changed;
    const QFileInfo info(path);
    // A dangling link is something in the way, not a file that went.
    if (!info.exists() && !info.isSymLink())
        return State::Missing;
    if (!info.isFile() || info.size() != m_bytes.size())
        return State::Changed;
    // The same size says little: ticks swapped between answers keep it. Only the bytes tell.
    QByteArray bytes;
    if (!GridFile::readBytes(path, bytes))
        return QFileInfo::exists(path) ? State::Changed : State::Missing;
    return bytes == m_bytes ? State::Unchanged : State::Changed;
}

bool readStampedGridFile(const QString &path, Grid &grid, FileStamp &stamp, QString *error)
{
    QByteArray bytes;
    if (!GridFile::readBytes(path, bytes, error))
        return false;
    QString reason;
    if (!GridFile::parse(bytes, grid, &reason)) {
        if (error) {
            *error = QStringLiteral("Die Datei „%1“ ist keine lesbare Test- oder Antwortdatei. %2")
                         .arg(QDir::toNativeSeparators(path), reason);
        }
        return false;
    }
    stamp = FileStamp(path, bytes);
    return true;
}

bool writeStampedGridFile(const Grid &grid, const QString &path, FileStamp &stamp, QString *error)
{
    QByteArray bytes;
    if (!GridFile::serialize(grid, bytes, error))
        return false;
    const FileStamp written(path, bytes);
    if (!SaveFile::write(path, bytes, error)) {
        // A failure after the file was replaced (the folder could not be synced) leaves the new
        // bytes in place: the stamp follows them, so the next save is not refused as a stranger's.
        if (written.check() == FileStamp::State::Unchanged)
            stamp = written;
        return false;
    }
    stamp = written;
    return true;
}
