// Whether a file is still the one a program read or wrote: the check every save makes before it
// replaces a file someone else may have written since.
#include "storage/FileStamp.h"
#include "format/Grid.h"
#include "format/GridFile.h"
#include "storage/GridFileStorage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// Replaces whatever the file held. A failure ends the whole program through qFatal(), because a
// QVERIFY in a helper would only leave the helper and let the test go on with a wrong file. The
// file is closed on return, so the bytes are there for the check that follows.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// A file that cannot be opened gives the same empty result as an empty one, so a comparison with
// it means something only when the expected bytes are not empty.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QByteArray Original = "5\r\n2\r\nAufgabe\r\nwahr\r\n";

} // namespace

// Each test works in a temporary folder of its own, so what one does to its file cannot reach
// another. check() covers the answers of a stamp made by hand, while readStamped() and
// writeStamped() cover the functions that read or write a grid and set the stamp along with it.
class TestFileStamp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    // "change" is a keyword for the chain of branches in check(). "none" has no branch there, and
    // a misspelt keyword would likewise leave the file untouched, so a new row needs its own
    // branch.
    void check_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<FileStamp::State>("state");
        QTest::newRow("untouched") << "none" << FileStamp::State::Unchanged;
        QTest::newRow("written again with the same bytes") << "same" << FileStamp::State::Unchanged;
        QTest::newRow("same size, other bytes (ticks swapped)") << "swap" << FileStamp::State::Changed;
        QTest::newRow("longer") << "longer" << FileStamp::State::Changed;
        QTest::newRow("emptied") << "empty" << FileStamp::State::Changed;
        QTest::newRow("deleted") << "delete" << FileStamp::State::Missing;
        QTest::newRow("moved into another folder") << "move" << FileStamp::State::Missing;
        QTest::newRow("a folder of its name") << "folder" << FileStamp::State::Changed;
        // Changed and not Missing: the target is not there, but the name is still taken by the
        // link.
        QTest::newRow("a link to nowhere") << "dangling" << FileStamp::State::Changed;
        QTest::newRow("a pipe, which is not read") << "pipe" << FileStamp::State::Changed;
    }

    void check()
    {
        QFETCH(QString, change);
        QFETCH(FileStamp::State, state);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Huber.done"));
        writeFile(path, Original);
        // The stamp gets the bytes handed to it, which are those just written, so every later
        // difference comes from the branch below.
        const FileStamp stamp(path, Original);
        QCOMPARE(stamp.path(), QFileInfo(path).absoluteFilePath());

        QByteArray other = Original;
        if (change == QLatin1String("same")) {
            // Removing the file first makes the next one a new file and not the old one rewritten;
            // equal bytes must still count as Unchanged.
            QVERIFY(QFile::remove(path));
            writeFile(path, Original);
        } else if (change == QLatin1String("swap")) {
            // Positions 9 and 10 are the "g" and "a" of "Aufgabe", so the text becomes "Aufagbe"
            // while the length stays at 21 bytes. A comparison of sizes alone would miss it.
            std::swap(other[9], other[10]);
            writeFile(path, other);
        } else if (change == QLatin1String("longer")) {
            writeFile(path, Original + "falsch\r\n");
        } else if (change == QLatin1String("empty")) {
            writeFile(path, QByteArray());
        } else if (change == QLatin1String("delete")) {
            QVERIFY(QFile::remove(path));
        } else if (change == QLatin1String("move")) {
            // rename() does not create folders, so the target folder has to exist first.
            QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("Auswertung"))));
            QVERIFY(QFile::rename(path, dir.filePath(QStringLiteral("Auswertung/Huber.done"))));
        } else if (change == QLatin1String("folder")) {
            QVERIFY(QFile::remove(path));
            QVERIFY(QDir().mkpath(path));
        } else if (change == QLatin1String("dangling")) {
            QVERIFY(QFile::remove(path));
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("weg.done")), path));
        } else if (change == QLatin1String("pipe")) {
#ifdef Q_OS_UNIX
            QVERIFY(QFile::remove(path));
            // No one ever writes to this pipe, so a check that opened it in the usual way to
            // compare bytes would wait for ever.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
#else
            QSKIP("named pipes of this kind exist on Unix only");
#endif
        }
        QCOMPARE(stamp.check(), state);
    }

    void nullStamp_noFileIsItsOwn()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.test"));
        writeFile(path, Original);
        const FileStamp none;
        QVERIFY(none.isNull());
        // A stamp that knows no file answers Changed, so it never passes an existing file off as
        // the caller's own.
        QCOMPARE(none.check(), FileStamp::State::Changed);
    }

    // Reading stamps the very bytes it parsed; a file that cannot be read leaves grid and stamp.
    void readStamped()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Huber.done"));
        Grid written(5, 3);
        written.setCell(1, 2, QStringLiteral("Grüße"));
        QVERIFY(GridFile::write(written, path));
        Grid grid;
        FileStamp stamp;
        QString error;
        QVERIFY2(readStampedGridFile(path, grid, stamp, &error), qPrintable(error));
        QCOMPARE(grid.cell(1, 2), QStringLiteral("Grüße"));
        QCOMPARE(stamp.check(), FileStamp::State::Unchanged);

        const QString broken = dir.filePath(QStringLiteral("Kaputt.done"));
        // The text has "abc" where a good file such as Original starts with a number, so the file
        // can be read but not parsed.
        writeFile(broken, "abc\r\n");
        // Grid and stamp still hold the good read from above and are passed in again on purpose:
        // only so can the next lines show that a failed read overwrites neither.
        QVERIFY(!readStampedGridFile(broken, grid, stamp, &error));
        QVERIFY2(error.contains(QDir::toNativeSeparators(broken)), qPrintable(error));
        QCOMPARE(grid.cell(1, 2), QStringLiteral("Grüße"));
        QCOMPARE(stamp.path(), QFileInfo(path).absoluteFilePath());
        QVERIFY(!readStampedGridFile(dir.filePath(QStringLiteral("fehlt.done")), grid, stamp, &error));
        QCOMPARE(stamp.path(), QFileInfo(path).absoluteFilePath());
    }

    // Writing stamps what was written, so the writer's next save finds its own file; a write
    // that fails leaves the stamp of what the file still holds.
    void writeStamped()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Huber.done"));
        Grid grid(5, 2);
        grid.setCell(1, 1, QStringLiteral("eins"));
        FileStamp stamp;
        QString error;
        QVERIFY2(writeStampedGridFile(grid, path, stamp, &error), qPrintable(error));
        QCOMPARE(stamp.check(), FileStamp::State::Unchanged);
        grid.setCell(1, 1, QStringLiteral("zwei"));
        // The file now holds "zwei" in place of "eins". Had the second write not renewed the
        // stamp, the check below would find Changed.
        QVERIFY2(writeStampedGridFile(grid, path, stamp, &error), qPrintable(error));
        QCOMPARE(stamp.check(), FileStamp::State::Unchanged);
        // Kept before the write that must fail, to show afterwards that the file still holds every
        // byte of the last good one.
        const QByteArray second = readAll(path);

        grid.setCell(1, 1, QStringLiteral("\u4e09")); // no Windows-1252 character: not written
        QVERIFY(!writeStampedGridFile(grid, path, stamp, &error));
        QCOMPARE(readAll(path), second);
        QCOMPARE(stamp.check(), FileStamp::State::Unchanged);
    }
};

QTEST_GUILESS_MAIN(TestFileStamp)
#include "tst_file_stamp.moc"
