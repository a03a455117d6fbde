// Recovery copies: their folder, their bytes, their names, and keeping the folder tidy.
#include "storage/RecoveryStore.h"

#include "format/Grid.h"
#include "format/GridFile.h"
#include "storage/GridFileStorage.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QStandardPaths>

#include <algorithm>
#include <cstdlib>

namespace Recovery {

namespace {

// Turns the state of unsaved work into the bytes of a recovery copy and back, and looks after the
// folder that holds the copies. compose joins format line, JSON line and grid; parse takes them
// apart in the same order, and read adds what only the path can tell. list rests on read, and
// findLive and findOffered rest on list, so a copy that cannot be read drops out of all three.
// Whether a copy is live or put aside is recorded only in its file name ending, and a lock file
// beside it marks it as in use.
const QByteArray FormatLine = QByteArrayLiteral("Ankrix-Wiederherstellung 1\n");

// These names serve both as folder names and as the "program" value in the JSON. Changing one
// would hide the existing folder and make parse refuse the copies already written.
QString programName(Program program)
{
    return program == Program::Examinee ? QStringLiteral("Pupitra") : QStringLiteral("Ankrix");
}

// A part of a file name made from a name that comes from a project folder: letters, digits, '-'
// and '_' only, so no character can lead elsewhere or trouble any file system.
QString safeNamePart(const QString &name)
{
    // Letters means ASCII letters: "Mathe 7b.Übung" becomes "Mathe_7b__bung". Different names can
    // end up the same ("a b" and "a_b"), so fileName relies on its hash to tell copies apart.
    QString part;
    for (const QChar c : name) {
        if (part.size() >= 40)
            break;
        const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                           || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') || c == QLatin1Char('_');
        part += plain ? c : QLatin1Char('_');
    }
    return part.isEmpty() ? QStringLiteral("Test") : part;
}

// The milliseconds matter: this text also goes into the hash of fileName, so changing the format
// changes the name computed for the same header.
QString isoTime(const QDateTime &time)
{
    return time.toString(Qt::ISODateWithMs);
}

} // namespace

QString folder(Program program)
{
    // The generic location carries no application name, which is why the fixed program name is
    // added by hand.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir::cleanPath(data + QLatin1Char('/') + programName(program) + QStringLiteral("/Wiederherstellung"));
}

bool ensureFolder(const QString &folder, QString *error)
{
    // Permissions are set only on a folder created here; an existing one keeps its own. Parents
    // made by mkpath are not restricted, and a system that refuses the permissions does not make
    // the call fail.
    const QFileInfo info(folder);
    if (!info.isDir()) {
        if (!QDir().mkpath(folder)) {
            if (error) {
                *error = QStringLiteral("Der Ordner „%1“ für Sicherungskopien konnte nicht angelegt werden.")
                             .arg(QDir::toNativeSeparators(folder));
            }
            return false;
        }
        // Answers of pupils: other users of the computer have no business in here.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return true;
}

QByteArray compose(const Header &header, const QByteArray &gridBytes)
{
    QJsonObject json;
    json.insert(QStringLiteral("program"), programName(header.program));
    json.insert(QStringLiteral("test"), header.testFile);
    // An empty value is left out; parse reads a missing key as empty, so both forms come back
    // alike.
    if (!header.projectFolder.isEmpty())
        json.insert(QStringLiteral("projectFolder"), header.projectFolder);
    if (!header.testSha256.isEmpty())
        json.insert(QStringLiteral("testSha256"), QString::fromLatin1(header.testSha256));
    json.insert(QStringLiteral("started"), isoTime(header.started));
    json.insert(QStringLiteral("updated"), isoTime(header.updated));
    json.insert(QStringLiteral("blockRow"), header.blockRow);
    json.insert(QStringLiteral("question"), header.question);
    json.insert(QStringLiteral("atEnd"), header.atEnd);
    json.insert(QStringLiteral("questions"), header.questions);
    json.insert(QStringLiteral("savedName"), header.savedName);
    json.insert(QStringLiteral("savedFile"), header.savedFile);
    if (header.program == Program::Examinee)
        json.insert(QStringLiteral("shownByForwardStep"), header.shownByForwardStep);
    // Compact JSON escapes every line end, so the description stays one line whatever the paths hold.
    return FormatLine + QJsonDocument(json).toJson(QJsonDocument::Compact) + '\n' + gridBytes;
}

// copy is assigned only after the last check, so a failure leaves it as it was. path and setAside
// are not touched here; read fills them in.
bool parse(const QByteArray &bytes, Copy &copy, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!bytes.startsWith(FormatLine))
        return fail(QStringLiteral("Die Datei ist keine Sicherungskopie von Ankrix."));
    // FormatLine includes its own line end, so the search starts behind it and finds the end of
    // the JSON line. Later line ends belong to the grid and are never looked at.
    const qsizetype lineEnd = bytes.indexOf('\n', FormatLine.size());
    if (lineEnd < 0)
        return fail(QStringLiteral("Die Sicherungskopie ist unvollständig."));
    QJsonParseError jsonError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes.mid(FormatLine.size(), lineEnd - FormatLine.size()), &jsonError);
    if (jsonError.error != QJsonParseError::NoError || !document.isObject())
        return fail(QStringLiteral("Die Beschreibung in der Sicherungskopie ist beschädigt."));
    const QJsonObject json = document.object();
    Header header;
    const QString program = json.value(QStringLiteral("program")).toString();
    if (program == programName(Program::Examinee))
        header.program = Program::Examinee;
    else if (program == programName(Program::Teacher))
        header.program = Program::Teacher;
    else
        return fail(QStringLiteral("Die Sicherungskopie stammt von keinem bekannten Programm."));
    header.testFile = json.value(QStringLiteral("test")).toString();
    header.projectFolder = json.value(QStringLiteral("projectFolder")).toString();
    header.testSha256 = json.value(QStringLiteral("testSha256")).toString().toLatin1();
    header.started = QDateTime::fromString(json.value(QStringLiteral("started")).toString(), Qt::ISODateWithMs);
    header.updated = QDateTime::fromString(json.value(QStringLiteral("updated")).toString(), Qt::ISODateWithMs);
    // A missing or non-numeric value becomes 1, the first row, while a stored 0 stays 0 and is
    // refused by the range check below.
    header.blockRow = json.value(QStringLiteral("blockRow")).toInt(1);
    header.question = json.value(QStringLiteral("question")).toInt(1);
    header.atEnd = json.value(QStringLiteral("atEnd")).toBool();
    header.questions = json.value(QStringLiteral("questions")).toInt();
    header.savedName = json.value(QStringLiteral("savedName")).toString();
    header.savedFile = json.value(QStringLiteral("savedFile")).toString();
    // Missing in the copies of earlier versions: the block is shown as after opening, as they did.
    header.shownByForwardStep = json.value(QStringLiteral("shownByForwardStep")).toBool();
    // started must be valid because the file name and the age check may depend on it. updated may
    // be missing: isRecent then falls back to started.
    if (!header.started.isValid() || header.blockRow < 1 || header.blockRow > GridFile::MaxRows)
        return fail(QStringLiteral("Die Beschreibung in der Sicherungskopie ist beschädigt."));
    const QByteArray gridBytes = bytes.mid(lineEnd + 1);
    // The grid is parsed only as proof that it can be read; the copy keeps the original bytes, not
    // the parsed grid.
    Grid grid;
    QString gridError;
    if (!GridFile::parse(gridBytes, grid, &gridError))
        return fail(QStringLiteral("Die Antworten in der Sicherungskopie sind beschädigt. %1").arg(gridError));
    copy.header = header;
    copy.gridBytes = gridBytes;
    return true;
}

bool read(const QString &path, Copy &copy, QString *error)
{
    QByteArray bytes;
    if (!GridFile::readBytes(path, bytes, error))
        return false;
    QString why;
    if (!parse(bytes, copy, &why)) {
        if (error)
            *error = QStringLiteral("„%1“: %2").arg(QDir::toNativeSeparators(path), why);
        return false;
    }
    // Reached only when parse succeeded, so a path is never paired with a refused copy.
    copy.path = path;
    copy.setAside = path.endsWith(asideSuffix());
    return true;
}

// updated is deliberately not part of the name: every rewrite for the same attempt gets the same
// name and replaces the earlier copy, while a new start time gives a new one.
QString fileName(const Header &header)
{
    // Only the last ending is dropped: "Bio.7b.csv" gives "Bio.7b", which safeNamePart turns into
    // "Bio_7b".
    const QString base = header.testFile.isEmpty() ? QStringLiteral("Test") : QFileInfo(header.testFile).completeBaseName();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(header.testFile.toUtf8());
    // The separators keep neighbouring fields apart; without them "ab" followed by "c" would hash
    // like "a" followed by "bc".
    hash.addData(QByteArrayLiteral("\n"));
    hash.addData(header.projectFolder.toUtf8());
    hash.addData(QByteArrayLiteral("\n"));
    hash.addData(header.testSha256);
    hash.addData(QByteArrayLiteral("\n"));
    hash.addData(isoTime(header.started).toUtf8());
    // Twelve hex digits keep 48 bits of the hash.
    const QString shortHash = QString::fromLatin1(hash.result().toHex().left(12));
    return QStringLiteral("%1_%2_%3%4")
        .arg(safeNamePart(base), header.started.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")), shortHash, liveSuffix());
}

QString liveSuffix()
{
    return QStringLiteral(".wiederherstellung");
}

QString asideSuffix()
{
    return QStringLiteral(".beiseite");
}

QList<Copy> list(const QString &folder)
{
    QList<Copy> copies;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        // A lock file ends in lockSuffix() after the copy's whole name, so it is passed over here
        // too.
        if (!name.endsWith(liveSuffix()) && !name.endsWith(asideSuffix()))
            continue;
        Copy copy;
        if (read(entry.filePath(), copy))
            copies.append(copy);
    }
    // The entries arrive sorted by name and the sort is stable, so copies with equal times keep
    // their name order.
    std::stable_sort(copies.begin(), copies.end(),
                     [](const Copy &a, const Copy &b) { return a.header.updated > b.header.updated; });
    return copies;
}

bool findLive(const QString &folder, const QByteArray &testSha256, Copy &copy)
{
    if (!QFileInfo(folder).isDir())
        return false;
    // list puts the newest first, so the first match is the newest. Unlike findOffered, neither
    // age nor lock is considered.
    for (const Copy &candidate : list(folder)) {
        if (!candidate.setAside && candidate.header.program == Program::Examinee && candidate.header.testSha256 == testSha256) {
            copy = candidate;
            return true;
        }
    }
    return false;
}

// Constructing takes no lock yet; that needs tryLock.
CopyLock::CopyLock(const QString &copyPath)
    : m_copyPath(copyPath)
    , m_file(std::make_unique<QLockFile>(copyPath + lockSuffix()))
{
    // Only a process that is gone makes a lock stale, never its age: a test may run all morning.
    m_file->setStaleLockTime(0);
}

// Defined here because the header only forward-declares QLockFile, and unique_ptr needs the
// complete type to delete it. QLockFile's destructor releases a lock still held.
CopyLock::~CopyLock() = default;

// When this object already holds the lock, heldElsewhere is not written, so callers should start
// it at false as findOffered does.
bool CopyLock::tryLock(bool *heldElsewhere)
{
    if (m_file->isLocked())
        return true;
    // A timeout of 0 means one attempt without waiting.
    const bool locked = m_file->tryLock(0);
    if (heldElsewhere)
        *heldElsewhere = !locked && m_file->error() == QLockFile::LockFailedError;
    return locked;
}

void CopyLock::unlock()
{
    m_file->unlock();
}

bool CopyLock::isLocked() const
{
    return m_file->isLocked();
}

QString lockSuffix()
{
    return QStringLiteral(".lock");
}

int removeOrphanLocks(const QString &folder)
{
    int removed = 0;
    const QFileInfoList entries = QDir(folder).entryInfoList({QLatin1Char('*') + lockSuffix()}, QDir::Files | QDir::Hidden);
    for (const QFileInfo &entry : entries) {
        // "x.wiederherstellung.lock" gives back "x.wiederherstellung", the path the lock was made
        // from.
        const QString copyPath = entry.filePath().chopped(lockSuffix().size());
        if (QFileInfo::exists(copyPath))
            continue; // offered with its copy, or its copy's program runs
        CopyLock lock(copyPath);
        // Getting the lock proves that no running program holds it; unlock then deletes the file.
        if (lock.tryLock()) {
            lock.unlock();
            ++removed;
        }
    }
    return removed;
}

bool isRecent(const Header &header, const QDateTime &now)
{
    const QDateTime changed = header.updated.isValid() ? header.updated : header.started;
    // 90 minutes are 5400 seconds: a difference of 5400 still counts as recent, 5401 does not, in
    // either direction.
    return changed.isValid() && std::abs(changed.secsTo(now)) <= qint64(OfferMinutes) * 60;
}

bool findOffered(const QString &folder, const QByteArray &testSha256, const QDateTime &now, Copy &copy,
                 std::unique_ptr<CopyLock> &lock)
{
    if (!QFileInfo(folder).isDir())
        return false;
    for (const Copy &candidate : list(folder)) {
        // The cheap tests come first, so no lock file is created beside a copy that would not be
        // offered anyway.
        if (candidate.setAside || candidate.header.program != Program::Examinee || candidate.header.testSha256 != testSha256
            || !isRecent(candidate.header, now))
            continue;
        auto candidateLock = std::make_unique<CopyLock>(candidate.path);
        bool heldElsewhere = false;
        if (!candidateLock->tryLock(&heldElsewhere) && heldElsewhere)
            continue; // the attempt of a program that still runs
        // A copy whose lock file cannot be made (a folder that became read-only) is offered
        // unlocked: nothing else could write it either.
        copy = candidate;
        // A CopyLock the caller already had in lock is destroyed by this, which releases it.
        // Success does not prove the lock is held; isLocked() tells.
        lock = std::move(candidateLock);
        return true;
    }
    return false;
}

bool setAside(const QString &path, QString *error)
{
    // "x.wiederherstellung" becomes "x.beiseite"; the changed ending alone makes read report the
    // copy as put aside.
    QString target = path;
    if (target.endsWith(liveSuffix()))
        target.chop(liveSuffix().size());
    target += asideSuffix();
    // QFile::rename does not overwrite, so an older file of that name has to go first.
    if (QFileInfo::exists(target))
        QFile::remove(target);
    if (!QFile::rename(path, target)) {
        if (error) {
            *error = QStringLiteral("Die Sicherungskopie „%1“ konnte nicht beiseitegelegt werden.")
                         .arg(QDir::toNativeSeparators(path));
        }
        return false;
    }
    return true;
}

int removeExpired(const QString &folder, const QDateTime &now)
{
    int removed = 0;
    // The file's modification time decides, not the header, so files that cannot be parsed expire
    // as well. One exactly KeepDays old stays, and one that cannot be deleted is not counted.
    const QDateTime limit = now.addDays(-KeepDays);
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
    for (const QFileInfo &entry : entries) {
        if (entry.lastModified() < limit && QFile::remove(entry.filePath()))
            ++removed;
    }
    return removed;
}

QByteArray sha256Hex(const QByteArray &bytes)
{
    // toHex writes 64 lowercase digits. findLive and findOffered compare byte by byte, so a hash
    // in capitals would not match.
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

} // namespace Recovery
