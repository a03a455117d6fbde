// The save layer's single files: what a power cut finds after a save, the names it refuses to
// write (links, write-protected files), and the writer that makes a file in pieces.
//
// This executable defines fsync() and fdatasync() itself, so the save layer linked into it calls
// these instead of the C library's: they note every sync (which file or folder, and what the
// folder held at that moment) and pass it on to the kernel, or fail it when a test asks.
#include "tests/support/FullDisk.h"
#include "storage/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// One sync as it was seen. The folder's entries and the watched bytes are copied on the spot,
// because a rename follows soon after and the finished state no longer shows what came first.
struct SyncCall
{
    QString path;          // what the synced descriptor names
    bool folder = false;
    QStringList entries;   // a synced folder's entries at that moment
    QByteArray watched;    // the watched file's bytes at that moment
};

// These are globals because fsync() has a fixed signature and cannot be handed a recorder. A null
// list records nothing, an empty name watches nothing, and an error number of 0 lets folder syncs
// through.
QList<SyncCall> *recordedSyncs = nullptr;
QString watchedFile;
int failFolderSyncWith = 0;

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Common to both sync functions; the number passed in says which kernel call to make at the end.
// It only reads files and folders on the way, as anything that synced would come back in here.
int observeSync(int fd, long call)
{
    struct stat status {};
    const bool folder = ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
    if (recordedSyncs) {
        SyncCall seen;
        // A descriptor does not carry its name, but on Linux the link /proc/self/fd/N leads to the
        // file it has open. The path found there is resolved, without symbolic links.
        seen.path = QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd));
        seen.folder = folder;
        if (folder)
            seen.entries = entries(seen.path);
        if (!watchedFile.isEmpty())
            seen.watched = readAll(watchedFile);
        recordedSyncs->append(seen);
    }
    // Comes after the recording, so a sync that is made to fail is still noted. Syncs of files
    // pass, which lets a save get as far as the folder before it meets the error.
    if (folder && failFolderSyncWith != 0) {
        errno = failFolderSyncWith;
        return -1;
    }
    // Goes straight to the kernel, since calling fsync() here would call this program's own
    // function again without end. On failure syscall() returns -1 and sets errno, just as the
    // caller expects.
    return static_cast<int>(::syscall(call, fd));
}

// Notes the syncs while it lives.
class SyncRecorder
{
public:
    // Points the globals at this object, so one recorder may live at a time: a second would take
    // over the recording, and its end would switch it off for the first.
    explicit SyncRecorder(const QString &watched = QString())
    {
        recordedSyncs = &calls;
        watchedFile = watched;
    }
    // Also clears the planned failure. A failed check leaves the test early, and without this the
    // next test's folder syncs would fail too.
    ~SyncRecorder()
    {
        recordedSyncs = nullptr;
        watchedFile.clear();
        failFolderSyncWith = 0;
    }
    // Not copyable, because the global pointer leads to the list inside this very object.
    SyncRecorder(const SyncRecorder &) = delete;
    SyncRecorder &operator=(const SyncRecorder &) = delete;

    QList<SyncCall> calls;
};

// Uses lstat(), so a link gives its own mode and not its target's. The type bits are included,
// which lets a comparison notice a link that was replaced by a plain file; 0 means there is
// nothing under the name.
mode_t modeOf(const QString &path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode : 0;
}

// Prepares files without the save layer, so the tests do not set up their starting state with the
// code they check.
bool writePlain(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// C linkage gives the function the very name that callers of the C library's fsync() are linked
// against. With C++ linkage it would be a separate function and see no calls.
extern "C" int fsync(int fd)
{
    return observeSync(fd, SYS_fsync);
}

extern "C" int fdatasync(int fd)
{
    return observeSync(fd, SYS_fdatasync);
}

class TestSaveFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    // --- a power cut right after a save ---

    void folderIsSyncedAfterTheRename_data()
    {
        QTest::addColumn<bool>("earlier");
        QTest::addColumn<bool>("inPieces");
        QTest::newRow("a new answer file") << false << false;
        QTest::newRow("a second save over the first") << true << false;
        QTest::newRow("a file written in pieces") << false << true;
    }

    // Without a sync of the folder after the rename, a power cut can leave only the temporary
    // name on the disk, and the evaluation, which takes "*.done" only, misses the pupil.
    void folderIsSyncedAfterTheRename()
    {
        QFETCH(bool, earlier);
        QFETCH(bool, inPieces);
        QTemporaryDir dir;
        // The paths read from /proc have their links resolved. If the temporary folder is itself
        // reached through a link, an unresolved path would not match them.
        const QString folder = QFileInfo(dir.path()).canonicalFilePath();
        const QString path = folder + QStringLiteral("/Schueler7.done");
        if (earlier)
            QVERIFY(writePlain(path, "erste Fassung"));
        const QByteArray bytes = "5\r\n1201\r\nzweite Fassung\r\n";
        bool ok = false;
        QString error;
        SyncRecorder syncs(path);
        if (inPieces) {
            SaveFile::Writer writer(path);
            // Split after four bytes, in the middle of the second line, so a piece need not end
            // where a line does. The chain stops at the first step that fails and keeps its error.
            ok = writer.open(&error) && writer.append(bytes.left(4), &error) && writer.append(bytes.mid(4), &error)
                && writer.commit(&error);
        } else {
            ok = SaveFile::write(path, bytes, &error);
        }
        QVERIFY2(ok, qPrintable(error));

        // -1 stands for not seen. The first sync of the temporary file and the last one of the
        // folder are kept, since a folder synced before the rename proves nothing about the new
        // name.
        int dataSync = -1;
        int folderSync = -1;
        for (int i = 0; i < syncs.calls.size(); ++i) {
            const SyncCall &call = syncs.calls.at(i);
            // The temporary file lies beside the target and carries its name plus a dot and an
            // ending, which is how it is recognised here.
            if (!call.folder && call.path.startsWith(path + QLatin1Char('.')) && dataSync < 0)
                dataSync = i;
            if (call.folder && call.path == folder)
                folderSync = i;
        }
        QVERIFY2(dataSync >= 0, "the temporary file was not synced");
        QVERIFY2(folderSync >= 0, "the folder was not synced: a power cut may lose the name");
        // The bytes must be on the disk before the name is. The other way round, a power cut could
        // leave the right name on a file without its content.
        QVERIFY(dataSync < folderSync);
        // At the folder's sync the rename was done: the name holds the new bytes, no temporary file is left.
        QCOMPARE(syncs.calls.at(folderSync).entries, QStringList{QStringLiteral("Schueler7.done")});
        // Read at the moment of the sync, so it cannot be satisfied by bytes that arrive under the
        // name afterwards.
        QCOMPARE(syncs.calls.at(folderSync).watched, bytes);
    }

    void failedFolderSyncIsReported()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Schueler7.done"));
        SyncRecorder syncs;
        // Set after the recorder is made, whose destructor sets it back. By the time the folder is
        // synced the new bytes are already under the name, yet the save must still report the
        // failure.
        failFolderSyncWith = EIO;
        QString error;
        QVERIFY2(!SaveFile::write(path, "5\r\n1\r\n", &error), "a save whose name may not survive was reported as done");
        QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("Lese- oder Schreibfehler")), qPrintable(error));
    }

    // --- names a save refuses ---

    void refusesLinksAndWriteProtectedFiles_data()
    {
        QTest::addColumn<QString>("planted"); // what stands under the name before the save
        QTest::addColumn<QStringList>("told");
        QTest::newRow("answer file linked to the test")
            << "link Klassentest.test" << QStringList{"Verknüpfung", "Klassentest.test"};
        QTest::newRow("link into another folder")
            << "link ../anderswo/Notizen.txt" << QStringList{"Verknüpfung", "anderswo/Notizen.txt"};
        QTest::newRow("link to nothing") << "link fehlt.test" << QStringList{"Verknüpfung", "fehlt.test"};
        QTest::newRow("write-protected for everyone (0444)") << "mode 0444" << QStringList{"schreibgeschützt"};
        QTest::newRow("read-only for its owner alone (0400)") << "mode 0400" << QStringList{"schreibgeschützt"};
    }

    // The link and its target stay as they were, and no temporary file is left. Whether the
    // process could write the file anyway (root can) does not matter: its mode says it is protected.
    void refusesLinksAndWriteProtectedFiles()
    {
        QFETCH(QString, planted);
        QFETCH(QStringList, told);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("Klasse 7a"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("anderswo"))));
        const QString test = folder + QStringLiteral("/Klassentest.test");
        const QByteArray testBytes = "5\r\n1201\r\nder Schlüssel\r\n";
        QVERIFY(writePlain(test, testBytes));
        QVERIFY(writePlain(dir.filePath(QStringLiteral("anderswo/Notizen.txt")), "Notizen"));
        const QString path = folder + QStringLiteral("/Schmidt.done");
        const QString argument = planted.section(QLatin1Char(' '), 1);
        QString linked;
        if (planted.startsWith(QLatin1String("link"))) {
            // A relative link is resolved from the folder it lies in, so the target is worked out
            // from there. The link itself is made with the relative text unchanged.
            linked = QDir(folder).absoluteFilePath(argument);
            QCOMPARE(::symlink(QFile::encodeName(argument).constData(), QFile::encodeName(path).constData()), 0);
        } else {
            QVERIFY(writePlain(path, "frühere Antworten"));
            // Read in base 8. Taken as a decimal number, 0444 would set quite different
            // permissions.
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), argument.toUInt(nullptr, 8)), 0);
        }
        const QStringList before = entries(folder);
        const mode_t modeBefore = modeOf(path);
        // Empty for the link to nothing. Read again at the end, it shows that the save did not
        // create the missing target through the link.
        const QByteArray linkedBefore = linked.isEmpty() ? QByteArray() : readAll(linked);

        QString error;
        QVERIFY2(!SaveFile::write(path, "5\r\n1\r\nneue Antworten\r\n", &error), "the save went through");
        QVERIFY2(error.contains(QStringLiteral("„%1“").arg(QDir::toNativeSeparators(path))), qPrintable(error));
        for (const QString &text : told)
            QVERIFY2(error.contains(text), qPrintable(error));
        // The message names the place the link really leads to, with the dots resolved: Klasse
        // 7a/../anderswo/Notizen.txt is told as anderswo/Notizen.txt below the temporary folder.
        if (!linked.isEmpty())
            QVERIFY2(error.contains(QDir::toNativeSeparators(QDir::cleanPath(linked))), qPrintable(error));
        QCOMPARE(entries(folder), before);
        QCOMPARE(modeOf(path), modeBefore);
        QCOMPARE(readAll(test), testBytes);
        if (!linked.isEmpty())
            QCOMPARE(readAll(linked), linkedBefore);
        else
            QCOMPARE(readAll(path), QByteArray("frühere Antworten"));
    }

    // A file that may be written keeps its permissions when it is replaced, even ones the umask
    // would not give a new file.
    void replacedFileKeepsItsPermissions_data()
    {
        // With the usual umask of 022 a new file asked for as 0666 would get 0644, so the mode has
        // to be set explicitly. 0200 rules out any way of replacing that first reads the old file.
        QTest::addColumn<uint>("mode");
        QTest::newRow("0640") << 0640u;
        QTest::newRow("0200, written but not read by its owner") << 0200u;
        QTest::newRow("0666") << 0666u;
    }

    void replacedFileKeepsItsPermissions()
    {
        QFETCH(uint, mode);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Bio.test"));
        QVERIFY(SaveFile::write(path, "alt"));
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode), 0);
        QString error;
        QVERIFY2(SaveFile::write(path, "neu", &error), qPrintable(error));
        // The mask drops the type bits that modeOf() includes and leaves the permissions.
        QCOMPARE(modeOf(path) & 07777, mode);
        // In the 0200 row the file could not be read by its owner, and readAll() would return
        // empty bytes. The permissions have been checked by now and may be changed.
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0600), 0);
        QCOMPARE(readAll(path), QByteArray("neu"));
    }

    // --- the writer ---

    void writer_showsNothingUnderTheNameBeforeCommit()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Film.wmv"));
        QVERIFY(writePlain(path, "alter Film"));
        SaveFile::Writer writer(path);
        QString error;
        QVERIFY2(writer.open(&error), qPrintable(error));
        QByteArray expected;
        for (int piece = 0; piece < 5; ++piece) {
            // Each piece has its own letter and length, from 100000 to 100004 bytes, so a piece
            // that is lost, repeated or out of place changes the result. The total is 500010.
            const QByteArray bytes(100000 + piece, static_cast<char>('a' + piece));
            QVERIFY2(writer.append(bytes, &error), qPrintable(error));
            expected += bytes;
            QCOMPARE(readAll(path), QByteArray("alter Film"));
        }
        QCOMPARE(writer.size(), expected.size());
        QCOMPARE(entries(dir.path()).size(), 2); // the name and the temporary file beside it
        QVERIFY2(writer.commit(&error), qPrintable(error));
        QCOMPARE(readAll(path), expected);
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("Film.wmv")});
    }

    // Three ways to end without a commit, each once with a file already under the name and once
    // without, six rows in all.
    void writer_leavesNothingWithoutCommit_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("earlier");
        for (const bool earlier : {false, true}) {
            const char *which = earlier ? ", earlier file" : ", new name";
            QTest::newRow(qPrintable(QStringLiteral("cancelled%1").arg(QLatin1String(which)))) << "cancel" << earlier;
            QTest::newRow(qPrintable(QStringLiteral("destroyed%1").arg(QLatin1String(which)))) << "destroy" << earlier;
            QTest::newRow(qPrintable(QStringLiteral("disk full while appending%1").arg(QLatin1String(which)))) << "full" << earlier;
        }
    }

    void writer_leavesNothingWithoutCommit()
    {
        QFETCH(QString, end);
        QFETCH(bool, earlier);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Film.wmv"));
        if (earlier)
            QVERIFY(writePlain(path, "alter Film"));
        const QStringList before = entries(dir.path());
        {
            // The inner scope destroys the writer before the last two checks. In the row named
            // destroy that is the only thing that ends it.
            SaveFile::Writer writer(path);
            QString error;
            QVERIFY2(writer.open(&error), qPrintable(error));
            QVERIFY2(writer.append(QByteArray(4096, 'x'), &error), qPrintable(error));
            if (end == QLatin1String("cancel")) {
                writer.cancel();
                QVERIFY(!writer.isOpen());
                // Committing after a cancel is refused with an error naming the file, so a caller
                // that missed the cancel does not take the file for saved.
                QVERIFY(!writer.commit(&error));
                QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
            } else if (end == QLatin1String("full")) {
                // The 4096 bytes already written fit below 64 KiB, and the next 1 MiB does not.
                // The failed append closes the writer, so no cancel is needed after it.
                FileSizeLimit limit(64 * 1024);
                QVERIFY(!writer.append(QByteArray(1024 * 1024, 'y'), &error));
                QVERIFY2(error.contains(QDir::toNativeSeparators(path)) && error.contains(QStringLiteral("nicht genug Platz")),
                         qPrintable(error));
                QVERIFY(!writer.isOpen());
            }
            // Still inside the scope: cancelling and the full disk have removed the temporary file
            // at once, and only the row named destroy has one entry more until the destructor
            // runs.
            QCOMPARE(entries(dir.path()).size(), before.size() + (end == QLatin1String("destroy") ? 1 : 0));
        }
        QCOMPARE(entries(dir.path()), before);
        QCOMPARE(readAll(path), earlier ? QByteArray("alter Film") : QByteArray());
    }

    // With Existing::Keep the name is checked twice. open() refuses a name that is taken, which
    // spares a long write for nothing, and commit() refuses one that was taken in the meantime.
    void writer_keepNeverReplaces()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Ton.wav"));
        QVERIFY(writePlain(path, "alt"));
        QString error;
        {
            SaveFile::Writer writer(path, SaveFile::Existing::Keep);
            QVERIFY(!writer.open(&error));
            QVERIFY2(error.contains(QStringLiteral("existiert schon")), qPrintable(error));
        }
        // A file that turns up under the name while the writer writes is kept as well.
        const QString later = dir.filePath(QStringLiteral("Film.wmv"));
        SaveFile::Writer writer(later, SaveFile::Existing::Keep);
        QVERIFY2(writer.open(&error), qPrintable(error));
        QVERIFY(writer.append("neu", &error));
        QVERIFY(writePlain(later, "schneller"));
        QVERIFY(!writer.commit(&error));
        QVERIFY2(error.contains(QDir::toNativeSeparators(later)) && error.contains(QStringLiteral("existiert schon")),
                 qPrintable(error));
        QCOMPARE(readAll(later), QByteArray("schneller"));
        QCOMPARE(readAll(path), QByteArray("alt"));
        // The writer is still alive here, so it was the refused commit that removed the temporary
        // file and not the destructor.
        QCOMPARE(entries(dir.path()), (QStringList{QStringLiteral("Film.wmv"), QStringLiteral("Ton.wav")}));
    }

    // A long write gives a pupil time to plant a link or protect the file: the name is looked at again.
    void writer_checksTheNameAgainAtCommit_data()
    {
        QTest::addColumn<QString>("planted");
        QTest::addColumn<QString>("told");
        QTest::newRow("a link to the test") << "link" << "Verknüpfung";
        QTest::newRow("write-protected") << "mode" << "schreibgeschützt";
    }

    void writer_checksTheNameAgainAtCommit()
    {
        QFETCH(QString, planted);
        QFETCH(QString, told);
        QTemporaryDir dir;
        const QString test = dir.filePath(QStringLiteral("Klassentest.test"));
        QVERIFY(writePlain(test, "der Test"));
        const QString path = dir.filePath(QStringLiteral("Film.wmv"));
        QVERIFY(writePlain(path, "alter Film"));
        SaveFile::Writer writer(path);
        QString error;
        QVERIFY2(writer.open(&error), qPrintable(error));
        QVERIFY(writer.append("neuer Film", &error));
        if (planted == QLatin1String("link")) {
            // The link takes the place of the old film and leads to the test. A commit that wrote
            // through it would overwrite the test itself.
            QVERIFY(QFile::remove(path));
            QVERIFY(QFile::link(test, path));
        } else {
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0444), 0);
        }
        QVERIFY(!writer.commit(&error));
        QVERIFY2(error.contains(told), qPrintable(error));
        QCOMPARE(readAll(test), QByteArray("der Test"));
        // Reading follows the link, so in that row the test's bytes come back under the film's
        // name.
        QCOMPARE(readAll(path), planted == QLatin1String("link") ? QByteArray("der Test") : QByteArray("alter Film"));
        QCOMPARE(entries(dir.path()), (QStringList{QStringLiteral("Film.wmv"), QStringLiteral("Klassentest.test")}));
    }

    // --- one file under two names ---

    void sameFile_data()
    {
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("same");
        QTest::newRow("the same name") << "T.html" << true;
        QTest::newRow("the same name spelt another way") << "./unter/../T.html" << true;
        QTest::newRow("a link to it") << "Verknüpfung.pdf" << true;
        QTest::newRow("a hard link to it") << "hart.html" << true;
        QTest::newRow("another file with the same bytes") << "Kopie.html" << false;
        QTest::newRow("a name that does not exist") << "fehlt.html" << false;
    }

    void sameFile()
    {
        QFETCH(QString, second);
        QFETCH(bool, same);
        QTemporaryDir dir;
        // The row ./unter/../T.html passes through this folder. Without it the system could not
        // resolve the path, although the two parts cancel out on paper.
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("unter"))));
        const QString first = dir.filePath(QStringLiteral("T.html"));
        QVERIFY(writePlain(first, "5\r\n1\r\n"));
        QVERIFY(writePlain(dir.filePath(QStringLiteral("Kopie.html")), "5\r\n1\r\n"));
        QVERIFY(QFile::link(first, dir.filePath(QStringLiteral("Verknüpfung.pdf"))));
        QCOMPARE(::link(QFile::encodeName(first).constData(), QFile::encodeName(dir.filePath(QStringLiteral("hart.html"))).constData()), 0);
        QCOMPARE(SaveFile::sameFile(first, dir.filePath(second)), same);
        // Asked both ways round, so the name that does not exist is also tried as the first
        // argument.
        QCOMPARE(SaveFile::sameFile(dir.filePath(second), first), same);
    }
};

QTEST_GUILESS_MAIN(TestSaveFile)
#include "tst_save_file.moc"
