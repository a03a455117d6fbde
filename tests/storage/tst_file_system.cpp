// What the system layer under the save layer tells about a name: the kind of thing standing there,
// whether it may be written, and whether it can be opened for reading without waiting.
#include "storage/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

#include <sys/stat.h>

// Lets the enum be a column of test data and be fetched again with QFETCH. It has to stand at
// global scope, outside the unnamed namespace, and before the first use.
Q_DECLARE_METATYPE(FileSystem::Kind)

namespace {

// Ends the program when the file cannot be written in full, so that no test judges a missing or
// shortened fixture.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace

// initTestCase() puts one entry of nearly every kind into a shared folder, and the tests only look
// at them. kindOfName() asks two functions about the same path, one that reports a link as a link
// and one that follows it.
class TestFileSystem : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QDir dir(m_dir.path());
        writeFile(dir.filePath(QStringLiteral("Datei.txt")), "12345");
        writeFile(dir.filePath(QStringLiteral("Geschützt.txt")), "abc");
        // Leaves no write permission for anyone, which the row "write-protected file" expects to
        // be reported.
        QVERIFY(QFile::setPermissions(dir.filePath(QStringLiteral("Geschützt.txt")), QFile::ReadOwner | QFile::ReadGroup));
        QVERIFY(dir.mkdir(QStringLiteral("Ordner")));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("Datei.txt")), dir.filePath(QStringLiteral("Verknüpfung.txt"))));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("fehlt")), dir.filePath(QStringLiteral("Verwaist.txt"))));
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("Pipe.txt"))).constData(), 0600), 0);
    }

    // The name itself, a link not followed; what is open for reading, a link followed.
    void kindOfName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<FileSystem::Kind>("kind");
        QTest::addColumn<bool>("writeProtected");
        QTest::addColumn<FileSystem::Kind>("openedKind");
        QTest::addColumn<int>("openError");

        using K = FileSystem::Kind;
        QTest::newRow("missing") << QStringLiteral("fehlt") << K::Missing << false << K::Missing << int(ENOENT);
        QTest::newRow("regular file") << QStringLiteral("Datei.txt") << K::RegularFile << false << K::RegularFile << 0;
        QTest::newRow("write-protected file") << QStringLiteral("Geschützt.txt") << K::RegularFile << true << K::RegularFile << 0;
        // A folder, a FIFO and a device give no handle although the error stays 0: the reported
        // kind is then the only reason for the refusal. An error number appears only where nothing
        // is found.
        QTest::newRow("folder") << QStringLiteral("Ordner") << K::Folder << false << K::Folder << 0;
        QTest::newRow("link to a file") << QStringLiteral("Verknüpfung.txt") << K::Link << false << K::RegularFile << 0;
        QTest::newRow("dangling link") << QStringLiteral("Verwaist.txt") << K::Link << false << K::Missing << int(ENOENT);
        QTest::newRow("FIFO") << QStringLiteral("Pipe.txt") << K::Fifo << false << K::Fifo << 0;
        // QDir::filePath() returns an absolute name unchanged, so this row leaves the temporary
        // folder and looks at the real device.
        QTest::newRow("device") << QStringLiteral("/dev/null") << K::Device << false << K::Device << 0;
    }

    void kindOfName()
    {
        QFETCH(QString, name);
        QFETCH(FileSystem::Kind, kind);
        QFETCH(bool, writeProtected);
        QFETCH(FileSystem::Kind, openedKind);
        QFETCH(int, openError);
        const QString path = QDir(m_dir.path()).filePath(name);

        FileSystem::Entry entry;
        int error = 0;
        // True is expected for a missing name as well: "nothing there" is an answer, told by the
        // kind, and not a failure of the call.
        QVERIFY(FileSystem::lookAt(path, entry, error));
        QCOMPARE(entry.kind, kind);
        // The other rows carry false in "writeProtected" only as a filler.
        if (kind == FileSystem::Kind::RegularFile)
            QCOMPARE(entry.writeProtected, writeProtected);

        // No row expects Other, and no file has the size -1, so a call that left these untouched
        // would be noticed.
        FileSystem::Kind opened = FileSystem::Kind::Other;
        qint64 size = -1;
        error = 0;
        const FileSystem::Handle handle = FileSystem::openRegularForReading(path, opened, size, error);
        QCOMPARE(opened, openedKind);
        QCOMPARE(error, openError);
        QCOMPARE(handle != FileSystem::NoHandle, openedKind == FileSystem::Kind::RegularFile);
        if (handle != FileSystem::NoHandle) {
            // QFileInfo follows links too, so for "Verknüpfung.txt" both sides give the 5 bytes of
            // "Datei.txt".
            QCOMPARE(size, QFileInfo(path).size());
            // An open handle belongs to the caller, who has to close it.
            FileSystem::close(handle);
        }
    }

    // One file system for two names in one folder; none told for a name that is not there.
    void fileSystemOfNames()
    {
        const QDir dir(m_dir.path());
        quint64 first = 0;
        quint64 second = 0;
        QVERIFY(FileSystem::fileSystemOf(dir.filePath(QStringLiteral("Datei.txt")), first));
        QVERIFY(FileSystem::fileSystemOf(dir.filePath(QStringLiteral("Ordner")), second));
        QCOMPARE(first, second);
        // "first" may be overwritten here, since its value was already compared above.
        QVERIFY(!FileSystem::fileSystemOf(dir.filePath(QStringLiteral("fehlt")), first));
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestFileSystem)
#include "tst_file_system.moc"
