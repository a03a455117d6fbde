// Grid files read from and written to the disk: through the regular-file reader and the save layer.
#include "storage/GridFileStorage.h"

#include "format/GridFile.h"
#include "storage/RegularFile.h"
#include "storage/SaveFile.h"

#include <QDir>
#include <QFile>

#include <cerrno>

namespace GridFile {

namespace {

// Moves grid files between disk and memory, with German messages that name the path. readBytes
// opens a regular file, bounds its size and returns the raw bytes; read adds the parser, and write
// serializes before handing over to the save layer. A null error pointer drops the message, while
// the return value still tells of the failure.
void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QString systemErrorText()
{
    // errno is copied first, because later library calls may overwrite it.
    const int errorNumber = errno;
    return SaveFile::systemErrorText(errorNumber);
}

} // namespace

bool readBytes(const QString &path, QByteArray &bytes, QString *error)
{
    const QString shown = QDir::toNativeSeparators(path);
    QFile file;
    QString cause;
    if (!RegularFile::open(file, path, &cause)) {
        setError(error, QStringLiteral("Die Datei „%1“ kann nicht geöffnet werden. %2").arg(shown, cause));
        return false;
    }
    if (file.size() > MaxFileBytes) {
        setError(error, QStringLiteral("Die Datei „%1“ ist keine lesbare Test- oder Antwortdatei. %2")
                            .arg(shown, tooLargeText(file.size())));
        return false;
    }
    // Counts that are refused anyway are seen in the first bytes, so such a file is not read further.
    errno = 0;
    QByteArray read = file.read(64 * 1024);
    QString reason;
    // A file that ends within these 64 KiB skips this check; the caller's parser sees it whole.
    if (!file.atEnd() && file.error() == QFileDevice::NoError && headRefused(read, reason)) {
        setError(error, QStringLiteral("Die Datei „%1“ ist keine lesbare Test- oder Antwortdatei. %2").arg(shown, reason));
        return false;
    }
    // The limit plus one byte is enough to show that the file grew too large, however long it has
    // become.
    read += file.read(MaxFileBytes + 1 - read.size());
    if (file.error() != QFileDevice::NoError) {
        // errno was cleared before the first read; if it is still zero, Qt's own text gives the
        // cause.
        const QString cause = errno != 0 ? systemErrorText() : file.errorString();
        setError(error, QStringLiteral("Die Datei „%1“ kann nicht gelesen werden. %2").arg(shown, cause));
        return false;
    }
    // A file that grew while it was read.
    if (read.size() > MaxFileBytes) {
        setError(error, QStringLiteral("Die Datei „%1“ ist keine lesbare Test- oder Antwortdatei. %2")
                            .arg(shown, tooLargeText(read.size())));
        return false;
    }
    // bytes changes only on success.
    bytes = std::move(read);
    return true;
}

bool read(const QString &path, Grid &grid, QString *error)
{
    QByteArray bytes;
    if (!readBytes(path, bytes, error))
        return false;
    QString reason;
    if (!parse(bytes, grid, &reason)) {
        setError(error, QStringLiteral("Die Datei „%1“ ist keine lesbare Test- oder Antwortdatei. %2")
                            .arg(QDir::toNativeSeparators(path), reason));
        return false;
    }
    return true;
}

bool write(const Grid &grid, const QString &path, QString *error)
{
    QByteArray bytes;
    // Serializing comes first, so a grid that is refused here leaves the file on disk untouched.
    if (!serialize(grid, bytes, error))
        return false;
    return SaveFile::write(path, bytes, error);
}

} // namespace GridFile
