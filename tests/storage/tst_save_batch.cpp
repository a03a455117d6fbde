// The save layer's batch: new files whole under their names, one flush, and undoing all of it.
#include "tests/support/FullDisk.h"
#include "storage/SaveBatch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Stops the whole run on failure. QVERIFY in a helper would return from the helper only, and the
// test would go on without the file it relies on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Every entry of the folder, hidden temporary files included.
QStringList everything(const QString &folder)
{
    // The System flag makes QDir list links that lead nowhere as well. Sorting by name gives a
    // fixed order that can be compared with a written list.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// A batch collects new folders, files and moves, flushes them with commit() and makes them final
// with keep(). Without keep() its destructor takes everything back; discard() does the same on
// request and returns what it could not undo.
class TestSaveBatch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    void batch_writesFoldersAndFilesAndKeepsThem()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("Auswertung 1"));
        {
            // The inner scope ends the batch before the folder is looked at, so the checks below
            // also show that its destructor left the kept files alone.
            SaveBatch batch;
            QString error;
            QVERIFY2(batch.createFolder(folder, &error), qPrintable(error));
            QVERIFY2(batch.write(folder + QStringLiteral("/a.html"), "erste Seite", &error), qPrintable(error));
            QVERIFY2(batch.write(folder + QStringLiteral("/b.html"), QByteArray(100000, 'b'), &error), qPrintable(error));
            QVERIFY2(batch.write(folder + QStringLiteral("/leer.html"), QByteArray(), &error), qPrintable(error));
            QVERIFY2(batch.commit(&error), qPrintable(error));
            // Listed in the order of creation, the folder before its files. Undoing has to go the
            // other way, as a folder can be removed only once it is empty.
            QCOMPARE(batch.created(), QStringList({folder, folder + "/a.html", folder + "/b.html", folder + "/leer.html"}));
            batch.keep();
        }
        QCOMPARE(everything(folder), QStringList({"a.html", "b.html", "leer.html"}));
        QCOMPARE(readAll(folder + "/a.html"), QByteArray("erste Seite"));
        QCOMPARE(readAll(folder + "/b.html"), QByteArray(100000, 'b'));
    }

    void batch_neverReplacesAnExistingFileOrFolder()
    {
        QTemporaryDir dir;
        const QString earlier = dir.filePath(QStringLiteral("Ergebnisliste.html"));
        writeFile(earlier, "frühere Auswertung");
        SaveBatch batch;
        QString error;
        QVERIFY(!batch.write(earlier, "neu", &error));
        QVERIFY2(error.contains(QStringLiteral("Ergebnisliste.html")) && error.contains(QStringLiteral("existiert schon")),
                 qPrintable(error));
        QCOMPARE(readAll(earlier), QByteArray("frühere Auswertung"));

        // Tells the two refusals apart: a folder of that name is there, or it could not be made
        // for another reason. A caller can try another name in the first case only.
        bool existed = false;
        QVERIFY(!batch.createFolder(dir.path(), &error, &existed));
        QVERIFY(existed);
        QVERIFY(!batch.createFolder(dir.filePath(QStringLiteral("fehlt/neu")), &error, &existed));
        // The flag still held true from the call before, so this shows that it is written on each
        // failure and not just set when the folder exists.
        QVERIFY(!existed);
        QVERIFY2(error.contains(QStringLiteral("existiert nicht")), qPrintable(error));
        QCOMPARE(everything(dir.path()), QStringList{"Ergebnisliste.html"});
    }

    void batch_undoneUnlessKept()
    {
        QTemporaryDir dir;
        const QString answers = dir.filePath(QStringLiteral("Klasse"));
        QDir().mkpath(answers);
        writeFile(answers + "/Anna.done", "Anna");
        writeFile(answers + "/Ben.done", "Ben");
        const QString folder = answers + QStringLiteral("/Auswertung 1");
        {
            SaveBatch batch;
            QString error;
            QVERIFY(batch.createFolder(folder, &error));
            QVERIFY(batch.write(folder + "/feedback_Anna.html", "Seite", &error));
            // The new page is flushed before the first answer file moves, so a failure up to here
            // has not touched the pupils' files.
            QVERIFY(batch.commit(&error));
            QVERIFY2(batch.move(answers + "/Anna.done", folder + "/Anna.done", &error), qPrintable(error));
            QVERIFY2(batch.move(answers + "/Ben.done", folder + "/Ben.done", &error), qPrintable(error));
            QCOMPARE(everything(folder), QStringList({"Anna.done", "Ben.done", "feedback_Anna.html"}));
            // Not kept: leaving the scope undoes everything.
        }
        // The moved files must be out of the folder before it can go. That both are back under
        // their old names and the folder is gone shows the undo did this in the right order.
        QCOMPARE(everything(answers), QStringList({"Anna.done", "Ben.done"}));
        QCOMPARE(readAll(answers + "/Anna.done"), QByteArray("Anna"));
        QCOMPARE(readAll(answers + "/Ben.done"), QByteArray("Ben"));
    }

    void batch_discardSaysWhatCouldNotBeUndone()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("Anna.done"), "Anna");
        const QString folder = dir.filePath(QStringLiteral("Auswertung 1"));
        SaveBatch batch;
        QString error;
        QVERIFY(batch.createFolder(folder, &error));
        QVERIFY(batch.move(dir.filePath("Anna.done"), folder + "/Anna.done", &error));
        // Someone put a file of that name back meanwhile: the moved file must not replace it.
        writeFile(dir.filePath("Anna.done"), "eine andere");
        // The answer file stays in the new folder, and so the folder stays too. The text returned
        // is the only sign of it, as nothing is thrown and no result says so.
        const QString problems = batch.discard();
        QVERIFY2(problems.contains(QStringLiteral("„Anna.done“ liegt noch in")), qPrintable(problems));
        QCOMPARE(readAll(dir.filePath("Anna.done")), QByteArray("eine andere"));
        QCOMPARE(readAll(folder + "/Anna.done"), QByteArray("Anna"));
    }

    void batch_moveNeverReplaces()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("a.done"), "a");
        writeFile(dir.filePath("b.done"), "b");
        SaveBatch batch;
        QString error;
        // A plain POSIX rename would replace b.done without a word, so the move has to refuse a
        // taken name itself. Both files keep their bytes.
        QVERIFY(!batch.move(dir.filePath("a.done"), dir.filePath("b.done"), &error));
        QVERIFY2(error.contains(QStringLiteral("a.done")), qPrintable(error));
        QCOMPARE(readAll(dir.filePath("a.done")), QByteArray("a"));
        QCOMPARE(readAll(dir.filePath("b.done")), QByteArray("b"));
    }

    // A write that cannot complete leaves neither the file nor its temporary file, and says why in German.
    void batch_fullDiskLeavesNothing_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("2 KiB") << 2 * 1024;
        QTest::newRow("16 KiB") << 16 * 1024;
        QTest::newRow("17 KiB") << 17 * 1024;
        QTest::newRow("1 MiB") << 1024 * 1024;
    }

    void batch_fullDiskLeavesNothing()
    {
        QFETCH(int, size);
        if (!FileSizeLimit::isAvailable())
            QSKIP(qPrintable(FileSizeLimit::whyNot()));
        QTemporaryDir dir;
        SaveBatch batch;
        QString error;
        QVERIFY(batch.write(dir.filePath("klein.html"), "x", &error));
        bool ok = true;
        {
            // The limit ends with this scope, before the checks run. The file written earlier is
            // not affected and stays, since a failed write clears away only what it began itself.
            FileSizeLimit limit(1024);
            ok = batch.write(dir.filePath("feedback_Anna.html"), QByteArray(size, 'p'), &error);
        }
        QVERIFY(!ok);
        QVERIFY2(error.startsWith(QStringLiteral("Die Datei „")) && error.contains(QStringLiteral("feedback_Anna.html"))
                     && error.contains(QStringLiteral("nicht genug Platz frei")),
                 qPrintable(error));
        QCOMPARE(everything(dir.path()), QStringList{"klein.html"});
    }

    void batch_realFullFileSystem()
    {
        // The disk holds 64 KiB in all: the first file takes 16, and the second would need 256,
        // four times the whole disk. It therefore runs out partway through and not at the start.
        SmallFileSystem disk(64 * 1024);
        if (!disk.isMounted())
            QSKIP(qPrintable(disk.whyNot()));
        SaveBatch batch;
        QString error;
        QVERIFY(batch.write(disk.filePath("a.html"), QByteArray(16 * 1024, 'a'), &error));
        QVERIFY(!batch.write(disk.filePath("b.html"), QByteArray(256 * 1024, 'b'), &error));
        QVERIFY2(error.contains(QStringLiteral("nicht genug Platz frei")), qPrintable(error));
        QCOMPARE(everything(disk.path()), QStringList{"a.html"});
        // An empty text means that everything was undone. Deleting must work on a disk that has
        // just been full.
        QCOMPARE(batch.discard(), QString());
        QCOMPARE(everything(disk.path()), QStringList());
    }

    void sameFileSystem_tellsFileSystemsApart()
    {
        QTemporaryDir dir;
        // QTemporaryDir makes its folder below the system's temporary folder by default, so the
        // two share a file system. This half is checked even where the small disk cannot be
        // mounted.
        QVERIFY(SaveBatch::sameFileSystem(dir.path(), QDir::tempPath()));
        SmallFileSystem disk(64 * 1024);
        if (!disk.isMounted())
            QSKIP(qPrintable(disk.whyNot()));
        QVERIFY(!SaveBatch::sameFileSystem(dir.path(), disk.path()));
    }
};

QTEST_GUILESS_MAIN(TestSaveBatch)
#include "tst_save_batch.moc"
