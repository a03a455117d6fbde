// The teacher's own copies of every test saved, kept outside the project folder where no pupil reaches them.
#include "storage/TeacherCopies.h"

#include "storage/RegularFile.h"
#include "storage/SafePath.h"
#include "storage/SaveFile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <algorithm>

namespace {

// The list is small (ten entries per test); a larger file is no list of ours.
constexpr qint64 MaxListBytes = 8 * 1024 * 1024;

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// A name part that every file system takes: no separators, no characters Windows refuses.
QString plainName(QString text)
{
    static const QString refused = QStringLiteral("\\/:*?\"<>|");
    for (QChar &ch : text) {
        if (refused.contains(ch) || ch.unicode() < 0x20)
            ch = QLatin1Char('_');
    }
    text = text.trimmed();
    // Windows drops dots at the end of a name, so a folder made with one would be found under
    // another name. "Kapitel 1..." becomes "Kapitel 1"; a name of nothing but dots, ".." among
    // them, ends up empty and gives "Test" below.
    while (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text.isEmpty() ? QStringLiteral("Test") : text;
}

// What readList() found. ok is false only for a list that is there but unusable; a missing list
// counts as an empty one, so the first save can start it. On false store() refuses to write, while
// copies() turns to the folder instead.
struct ListRead
{
    bool ok = true;
    QJsonArray entries;
};

ListRead readList(const QString &path)
{
    ListRead read;
    if (!QFileInfo::exists(path))
        return read;
    QFile file;
    QString cause;
    if (!RegularFile::open(file, path, &cause) || file.size() > MaxListBytes) {
        read.ok = false;
        return read;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        read.ok = false;
        return read;
    }
    read.entries = document.object().value(QStringLiteral("copies")).toArray();
    return read;
}

// A copy's place as the list holds it: a path inside the folder, never one that leaves it.
bool insideName(const QString &relative)
{
    // Whole parts are compared, so "a..b.test" passes while "../x.test" and "a/../../x.test" do
    // not. store() deletes files under names taken from the list, so it asks here before each of
    // them.
    return !relative.isEmpty() && !QDir::isAbsolutePath(relative) && !relative.split(QLatin1Char('/')).contains(QStringLiteral(".."));
}

} // namespace

TeacherCopies::TeacherCopies(const QString &folder)
    : m_folder(folder)
{
}

QString TeacherCopies::standardFolder()
{
    // The teacher program's data folder, also when `ankrix` asks: the folder follows the program name.
    const QString ownName = QCoreApplication::applicationName();
    const QString ownOrganization = QCoreApplication::organizationName();
    // Both names are process-wide and go into the path Qt builds; with an empty organization no
    // folder for one appears in it. They are put back before the first return, so the asking
    // program keeps its own.
    QCoreApplication::setApplicationName(QStringLiteral("Ankrix"));
    QCoreApplication::setOrganizationName(QString());
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QCoreApplication::setApplicationName(ownName);
    QCoreApplication::setOrganizationName(ownOrganization);
    if (data.isEmpty())
        return {};
    return SafePath::join(data, QStringLiteral("Kopien meiner Tests"));
}

// The order of the steps keeps the list true: the copy is written first, then the list that names
// it, and surplus files are deleted last. A failure part way leaves the earlier list and the files
// it names in place.
bool TeacherCopies::store(const QString &savedPath, const QByteArray &bytes, QString *error, const QDateTime &time)
{
    const QFileInfo saved(savedPath);
    // The list holds the folder in native form and sameTest() compares it as text, so both sides
    // must have gone through native().
    const QString projectFolder = native(saved.absolutePath());
    const QString fileName = saved.fileName();
    const QString listPath = SafePath::join(m_folder, listName());
    const auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };

    const ListRead list = readList(listPath);
    // Going on with an empty list here would overwrite the entries of the other tests.
    if (!list.ok) {
        return fail(QStringLiteral("Die Liste der Kopien „%1“ kann nicht gelesen werden; eine neue Kopie wurde nicht angelegt.")
                        .arg(native(listPath)));
    }
    const QString sha = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    const auto sameTest = [&](const QJsonValue &value) {
        const QJsonObject entry = value.toObject();
        return entry.value(QStringLiteral("folder")).toString() == projectFolder
            && entry.value(QStringLiteral("file")).toString() == fileName;
    };
    // The newest copy of this test (the list is kept oldest first).
    for (qsizetype i = list.entries.size() - 1; i >= 0; --i) {
        if (!sameTest(list.entries.at(i)))
            continue;
        const QJsonObject newest = list.entries.at(i).toObject();
        const QString relative = newest.value(QStringLiteral("path")).toString();
        // The file must still be there too: a copy deleted by hand is written again even when the
        // bytes have not changed.
        if (newest.value(QStringLiteral("sha256")).toString() == sha && insideName(relative)
            && QFileInfo(SafePath::join(m_folder, relative)).isFile())
            return true;
        // Only the newest entry of this test counts. Saving A, then B, then A again gives three
        // copies, so the newest one holds what was saved last.
        break;
    }

    // Two project folders with the same last part, say two called "Klasse 7a", can share this
    // folder; the list tells their copies apart by the full path.
    const QString testFolder = plainName(QStringLiteral("%1 (%2)").arg(saved.completeBaseName(), QFileInfo(projectFolder).fileName()));
    // copiesInFolder() cuts off the 19 characters of this stamp and parses them again, so both
    // formats must change together. Hyphens stand in the time because Windows refuses colons in
    // names.
    const QString stamp = time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    QString relative;
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? QStringLiteral("%1 %2").arg(stamp, plainName(fileName))
                                    : QStringLiteral("%1 (%2) %3").arg(stamp).arg(n).arg(plainName(fileName));
        // SaveFile::write() replaces an existing file, so a free name has to be found first. A
        // second save within one second becomes "2026-12-17 14-03-05 (2) Mathe.test", a third gets
        // "(3)".
        relative = testFolder + QLatin1Char('/') + name;
        if (!QFileInfo::exists(SafePath::join(m_folder, relative)))
            break;
    }
    const QString copyPath = SafePath::join(m_folder, relative);
    if (!QDir().mkpath(QFileInfo(copyPath).absolutePath()))
        return fail(QStringLiteral("Der Ordner „%1“ kann nicht angelegt werden.").arg(native(QFileInfo(copyPath).absolutePath())));
    QString writeError;
    if (!SaveFile::write(copyPath, bytes, &writeError))
        return fail(writeError);

    QJsonArray entries = list.entries;
    QJsonObject entry;
    entry.insert(QStringLiteral("path"), relative);
    entry.insert(QStringLiteral("folder"), projectFolder);
    entry.insert(QStringLiteral("file"), fileName);
    // UTC with milliseconds, finer than the local seconds in the file name, so copies() can order
    // saves made within one second.
    entry.insert(QStringLiteral("time"), time.toUTC().toString(Qt::ISODateWithMs));
    entry.insert(QStringLiteral("sha256"), sha);
    entries.append(entry);
    // The oldest versions of this test beyond the kept ones go, once the list no longer names them.
    QStringList dropped;
    // Counts from the newest entry, the one just appended, and only entries of this test. With
    // eleven of them the oldest brings versions to 11, more than KeptVersions, and goes. Walking
    // backwards keeps the indexes still to visit valid after removeAt(). An entry whose path fails
    // insideName() goes too, but no file is deleted for it.
    int versions = 0;
    for (qsizetype i = entries.size() - 1; i >= 0; --i) {
        if (!sameTest(entries.at(i)) || ++versions <= KeptVersions)
            continue;
        const QString oldRelative = entries.at(i).toObject().value(QStringLiteral("path")).toString();
        if (insideName(oldRelative))
            dropped << SafePath::join(m_folder, oldRelative);
        entries.removeAt(i);
    }
    QJsonObject root;
    root.insert(QStringLiteral("copies"), entries);
    if (!SaveFile::write(listPath, QJsonDocument(root).toJson(QJsonDocument::Indented), &writeError)) {
        QFile::remove(copyPath); // the list that stays does not name it
        return fail(writeError);
    }
    // Until the new list was written, the old one still named these files. One that cannot be
    // removed does not fail the save.
    for (const QString &path : std::as_const(dropped))
        QFile::remove(path);
    return true;
}

QList<TeacherCopies::Copy> TeacherCopies::copies(QString *problem) const
{
    QList<Copy> copies;
    const QString listPath = SafePath::join(m_folder, listName());
    const ListRead list = readList(listPath);
    if (!list.ok) {
        if (problem) {
            *problem = QStringLiteral("Die Liste deiner Testkopien „%1“ ist beschädigt. Verglichen wurde mit den Kopien, "
                                      "die sich im Ordner „%2“ noch finden.")
                           .arg(native(listPath), native(m_folder));
        }
        return copiesInFolder();
    }
    for (const QJsonValue &value : list.entries) {
        const QJsonObject entry = value.toObject();
        const QString relative = entry.value(QStringLiteral("path")).toString();
        if (!insideName(relative))
            continue;
        Copy copy;
        copy.path = SafePath::join(m_folder, relative);
        if (!QFileInfo(copy.path).isFile())
            continue;
        copy.projectFolder = entry.value(QStringLiteral("folder")).toString();
        copy.fileName = entry.value(QStringLiteral("file")).toString();
        copy.time = QDateTime::fromString(entry.value(QStringLiteral("time")).toString(), Qt::ISODateWithMs);
        copy.sha256 = entry.value(QStringLiteral("sha256")).toString().toLatin1();
        copies << copy;
    }
    // Entries are appended oldest first, so reversing them before the stable sort puts the later
    // save first among equal times.
    std::reverse(copies.begin(), copies.end());
    std::stable_sort(copies.begin(), copies.end(), [](const Copy &a, const Copy &b) { return a.time > b.time; });
    return copies;
}

// Relies on the layout store() writes: one folder per test with the files right inside it. Links
// are skipped, and sha256 stays empty because no name holds it.
QList<TeacherCopies::Copy> TeacherCopies::copiesInFolder() const
{
    QList<Copy> copies;
    const QFileInfoList folders = QDir(m_folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo &folder : folders) {
        const QFileInfoList files = QDir(folder.filePath()).entryInfoList({QStringLiteral("*.test")}, QDir::Files | QDir::NoSymLinks);
        for (const QFileInfo &file : files) {
            Copy copy;
            copy.path = file.filePath();
            // "2026-12-17 14-03-05 Mathe.test" or "2026-12-17 14-03-05 (2) Mathe.test"
            const QString name = file.fileName();
            QDateTime time = QDateTime::fromString(name.left(19), QStringLiteral("yyyy-MM-dd HH-mm-ss"));
            // Position 19 is the blank after the stamp. For the second name above, rest is "(2)
            // Mathe.test", close is 2, and mid(4) leaves "Mathe.test".
            QString rest = name.mid(20);
            if (rest.startsWith(QLatin1Char('('))) {
                const qsizetype close = rest.indexOf(QStringLiteral(") "));
                if (close > 0)
                    rest = rest.mid(close + 2);
            }
            // A file without a valid stamp is still listed, under its whole name and with its last
            // change as the time.
            copy.fileName = time.isValid() ? rest : name;
            copy.time = time.isValid() ? time.toUTC() : file.lastModified().toUTC();
            copies << copy;
        }
    }
    std::stable_sort(copies.begin(), copies.end(), [](const Copy &a, const Copy &b) { return a.time > b.time; });
    return copies;
}

bool TeacherCopies::contains(const QString &path) const
{
    if (m_folder.isEmpty())
        return false;
    const QString folder = QFileInfo(m_folder).canonicalFilePath();
    QFileInfo info(path);
    // canonicalFilePath() is empty for a path that does not exist, so a file yet to be written is
    // judged by its parent folder.
    const QString canonical = info.exists() ? info.canonicalFilePath() : QFileInfo(info.absolutePath()).canonicalFilePath();
    // With the folder of the copies or the parent missing, links cannot be resolved, and the
    // cleaned absolute paths are compared as text.
    if (folder.isEmpty() || canonical.isEmpty())
        return QDir::cleanPath(info.absoluteFilePath()).startsWith(QDir::cleanPath(QFileInfo(m_folder).absoluteFilePath()) + QLatin1Char('/'));
    // The added slash keeps a neighbour such as "Kopien meiner Tests alt" from matching. Equality
    // covers the folder itself and a new file right inside it.
    return canonical == folder || canonical.startsWith(folder + QLatin1Char('/'));
}
