// The one way files are written: atomically, so a failure leaves an earlier file whole.
//
// Every step is checked and reports its system error number: a buffered writer that flushes
// only when it is closed could report success for a file it left empty on a full disk.
#include "storage/SaveFile.h"

#include "storage/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>

namespace SaveFile {

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

void setError(QString *error, const QString &path, const QString &cause)
{
    if (error)
        *error = QStringLiteral("Die Datei „%1“ konnte nicht gespeichert werden. %2").arg(native(path), cause);
}

QString notRegularText()
{
    return QStringLiteral("An dieser Stelle steht keine gewöhnliche Datei (sondern z. B. ein Ordner oder ein Gerät); "
                          "sie wird nicht ersetzt.");
}

// A link in the project folder may have been planted to make a save overwrite another file (the
// test itself); what the link leads to is named, so the user sees which file was at stake.
QString linkText(const QString &path)
{
    const QString target = QFileInfo(path).symLinkTarget();
    return QStringLiteral("Unter diesem Namen steht eine Verknüpfung auf „%1“. Durch eine Verknüpfung wird nicht "
                          "gespeichert, damit keine andere Datei überschrieben wird.")
        .arg(native(target.isEmpty() ? QFile::symLinkTarget(path) : target));
}

QString writeProtectedText()
{
    return QStringLiteral("Die Datei ist schreibgeschützt; sie wird nicht ersetzt.");
}

QString takenText()
{
    return FileSystem::errorText(EEXIST);
}

QString notOpenText()
{
    return QStringLiteral("Das Schreiben wurde abgebrochen.");
}

// What stands under the name a save writes: nothing, or a regular file that may be replaced.
// Anything else is refused with the German cause. permissions receives those the new file keeps.
bool checkTarget(const QString &path, Existing existing, quint32 &permissions, bool &existed, QString &cause)
{
    existed = false;
    permissions = FileSystem::newFilePermissions();
    FileSystem::Entry entry;
    int error = 0;
    if (!FileSystem::lookAt(path, entry, error)) {
        cause = systemErrorText(error);
        return false;
    }
    if (entry.kind == FileSystem::Kind::Missing)
        return true; // a new file; a missing folder shows when the folder is opened
    if (entry.kind == FileSystem::Kind::Link) {
        cause = linkText(path);
        return false;
    }
    if (entry.kind != FileSystem::Kind::RegularFile) {
        cause = notRegularText();
        return false;
    }
    if (existing == Existing::Keep) {
        cause = takenText();
        return false;
    }
    if (entry.writeProtected) {
        cause = writeProtectedText();
        return false;
    }
    existed = true;
    permissions = entry.permissions;
    return true;
}

// A name beside target for the temporary file; short enough when target's own name is long.
QString temporaryName(const QString &target)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString suffix(QLatin1Char('.'));
    for (int i = 0; i < 6; ++i)
        suffix += QLatin1Char(letters[QRandomGenerator::global()->bounded(static_cast<int>(sizeof letters - 1))]);
    const qsizetype slash = target.lastIndexOf(QLatin1Char('/'));
    const QString folder = target.left(slash + 1);
    const QString name = target.mid(slash + 1);
    // The limit holds for the name as the system stores it.
    if (QFile::encodeName(name).size() + suffix.size() > 255)
        return folder + QStringLiteral("ankrix-speichern") + suffix;
    return target + suffix;
}

} // namespace

struct Writer::Private
{
    QString path;
    Existing existing = Existing::Replace;
    QString temporary;
    FileSystem::Handle file = FileSystem::NoHandle;
    FileSystem::Handle folder = FileSystem::NoHandle;
    qint64 size = 0;
    bool committed = false;

    void removeTemporary()
    {
        int ignored = 0;
        FileSystem::remove(temporary, ignored);
    }

    void closeAll()
    {
        if (file != FileSystem::NoHandle) {
            FileSystem::close(file);
            file = FileSystem::NoHandle;
            removeTemporary();
        }
        if (folder != FileSystem::NoHandle) {
            FileSystem::close(folder);
            folder = FileSystem::NoHandle;
        }
    }

    bool fail(QString *error, const QString &cause)
    {
        closeAll();
        setError(error, path, cause);
        return false;
    }
};

Writer::Writer(const QString &path, Existing existing)
    : d(std::make_unique<Private>())
{
    d->path = path;
    d->existing = existing;
}

Writer::~Writer()
{
    cancel();
}

bool Writer::open(QString *error)
{
    if (d->file != FileSystem::NoHandle || d->committed)
        return d->fail(error, notOpenText());
    quint32 permissions = 0;
    bool existed = false;
    QString cause;
    if (!checkTarget(d->path, d->existing, permissions, existed, cause))
        return d->fail(error, cause);
    // Held open from now on, so that its sync after the rename reports what went wrong meanwhile.
    int errorNumber = 0;
    d->folder = FileSystem::openFolder(QFileInfo(d->path).absolutePath(), errorNumber);
    if (d->folder == FileSystem::NoHandle)
        return d->fail(error, systemErrorText(errorNumber));
    for (int attempt = 0; attempt < 100 && d->file == FileSystem::NoHandle; ++attempt) {
        d->temporary = temporaryName(d->path);
        d->file = FileSystem::createNew(d->temporary, permissions, errorNumber);
        if (d->file == FileSystem::NoHandle && errorNumber != EEXIST)
            break;
    }
    if (d->file == FileSystem::NoHandle)
        return d->fail(error, systemErrorText(errorNumber));
    if (existed)
        FileSystem::setPermissions(d->file, permissions); // the replaced file's, not narrowed
    d->size = 0;
    return true;
}

bool Writer::append(const char *data, qint64 size, QString *error)
{
    if (d->file == FileSystem::NoHandle)
        return d->fail(error, notOpenText());
    int errorNumber = 0;
    if (!FileSystem::writeAll(d->file, data, size, errorNumber))
        return d->fail(error, systemErrorText(errorNumber));
    d->size += size;
    return true;
}

bool Writer::append(const QByteArray &bytes, QString *error)
{
    return append(bytes.constData(), bytes.size(), error);
}

bool Writer::commit(QString *error)
{
    if (d->file == FileSystem::NoHandle)
        return d->fail(error, notOpenText());
    int errorNumber = 0;
    if (!FileSystem::syncData(d->file, errorNumber))
        return d->fail(error, systemErrorText(errorNumber));
    // Some network file systems report a failed write only when the file is closed.
    const FileSystem::Handle file = d->file;
    d->file = FileSystem::NoHandle;
    if (!FileSystem::close(file, errorNumber)) {
        d->removeTemporary();
        return d->fail(error, systemErrorText(errorNumber));
    }
    quint32 permissions = 0;
    bool existed = false;
    QString cause;
    bool renamed = checkTarget(d->path, d->existing, permissions, existed, cause);
    if (renamed) {
        renamed = d->existing == Existing::Keep ? FileSystem::renameNoReplace(d->temporary, d->path, errorNumber)
                                                : FileSystem::replace(d->temporary, d->path, errorNumber);
        if (!renamed)
            cause = systemErrorText(errorNumber);
    }
    if (!renamed) {
        d->removeTemporary();
        return d->fail(error, cause);
    }
    // Until the folder is synced, a power cut may bring back the old name, or only the temporary one.
    const bool synced = FileSystem::syncFolder(d->folder, errorNumber);
    FileSystem::close(d->folder);
    d->folder = FileSystem::NoHandle;
    d->committed = true;
    if (!synced) {
        setError(error, d->path,
                 QStringLiteral("Der Ordner „%1“ konnte nicht vollständig auf den Datenträger geschrieben werden: %2")
                     .arg(native(QFileInfo(d->path).absolutePath()), systemErrorText(errorNumber)));
        return false;
    }
    return true;
}

void Writer::cancel()
{
    if (!d->committed)
        d->closeAll();
}

bool Writer::isOpen() const
{
    return d->file != FileSystem::NoHandle;
}

QString Writer::path() const
{
    return d->path;
}

qint64 Writer::size() const
{
    return d->size;
}

bool write(const QString &path, const QByteArray &bytes, QString *error)
{
    Writer writer(path);
    return writer.open(error) && writer.append(bytes, error) && writer.commit(error);
}

bool sameFile(const QString &a, const QString &b)
{
    return FileSystem::sameFile(a, b);
}

QString sameFileText(const QString &input, const QString &output)
{
    return QStringLiteral("„%1“ ist dieselbe Datei wie „%2“: Die Ausgabe würde ihre eigene Eingabe überschreiben. "
                          "Bitte einen anderen Namen für die Ausgabe wählen.")
        .arg(native(output), native(input));
}

QString systemErrorText(int errnoValue)
{
    return FileSystem::errorText(errnoValue);
}

} // namespace SaveFile
