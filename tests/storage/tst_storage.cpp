// Files on the disk: grid files read and written, regular-file reads that never wait, the atomic
// save layer's failures and their German texts, safe paths and file names.
#include "format/Grid.h"
#include "format/GridFile.h"
#include "format/Scrambler.h"
#include "storage/GridFileStorage.h"
#include "storage/RegularFile.h"
#include "storage/SafePath.h"
#include "storage/SaveFile.h"
#include "tests/support/FifoWatchdog.h"
#include "tests/support/FullDisk.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The kind of directory entry at path ('f' file, 'd' folder, 'p' FIFO, 'c' device, 'l' link), '-' for none.
char entryKind(const QString &path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return '-';
    if (S_ISREG(status.st_mode))
        return 'f';
    if (S_ISDIR(status.st_mode))
        return 'd';
    if (S_ISFIFO(status.st_mode))
        return 'p';
    if (S_ISCHR(status.st_mode))
        return 'c';
    if (S_ISLNK(status.st_mode))
        return 'l';
    return '?';
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Payloads around the 16 KiB a buffered writer keeps back until it is closed.
void addPayloadRows()
{
    QTest::addColumn<int>("payload");
    QTest::newRow("2 KiB, held in a write buffer") << 2 * 1024;
    QTest::newRow("16 KiB, exactly a write buffer") << 16 * 1024;
    QTest::newRow("17 KiB, beyond a write buffer") << 17 * 1024;
    QTest::newRow("1 MiB") << 1024 * 1024;
}

} // namespace

class TestStorage : public QObject
{
    Q_OBJECT

private slots:
    void gridFile_readRefusesLargeFilesBeforeReadingThem_data()
    {
        QTest::addColumn<QString>("path"); // empty: a sparse file made by the test from head and size
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("named");
        QTest::newRow("17 MB") << QString() << QByteArray("5\r\n1201\r\n") << qint64(17 * 1024 * 1024)
                               << QStringLiteral("höchstens 16 MB");
        QTest::newRow("16 MB announcing 999 999 999 rows")
            << QString() << QByteArray("5\r\n999999999\r\n") << qint64(GridFile::MaxFileBytes) << QStringLiteral("999999999 Zeilen");
        QTest::newRow("endless device") << QStringLiteral("/dev/zero") << QByteArray() << qint64(0) << QStringLiteral("Gerät");
    }

    void gridFile_readRefusesLargeFilesBeforeReadingThem()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, head);
        QFETCH(qint64, size);
        QFETCH(QString, named);
        QTemporaryDir dir;
        if (path.isEmpty()) {
            path = dir.filePath(QStringLiteral("riesig.done"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(head);
            QVERIFY(file.resize(size));
        }
        Grid grid;
        QString error;
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!GridFile::read(path, grid, &error));
        QVERIFY2(error.contains(QDir::toNativeSeparators(path)) && error.contains(named), qPrintable(error));
        QCOMPARE(grid.rowCount(), Grid::DefaultRows);
        QVERIFY2(timer.elapsed() < 50, qPrintable(QString::number(timer.elapsed())));
    }

    void gridFile_readRefusesWhatIsNoFileWithoutWaiting_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("told");
        QTest::newRow("FIFO") << "fifo" << "Pipe (FIFO)";
        QTest::newRow("link to a FIFO") << "link" << "Pipe (FIFO)";
        QTest::newRow("folder named like an answer file") << "folder" << "Ordner";
        QTest::newRow("device") << "device" << "Gerät";
    }

    // A FIFO opened for reading waits for a writer, for ever if none comes; a watchdog frees the
    // reader after a while, so a reader that waits fails here instead of hanging the test.
    void gridFile_readRefusesWhatIsNoFileWithoutWaiting()
    {
        QFETCH(QString, kind);
        QFETCH(QString, told);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.done"));
        const QString fifo = kind == QLatin1String("link") ? dir.filePath(QStringLiteral("rohr")) : path;
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(path));
        else if (kind == QLatin1String("device"))
            QVERIFY(QFile::link(QStringLiteral("/dev/null"), path));
        else
            QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0666), 0);
        if (kind == QLatin1String("link"))
            QVERIFY(QFile::link(fifo, path));
        Grid grid;
        grid.setCell(0, 0, QStringLiteral("bleibt"));
        QString error;
        QElapsedTimer timer;
        timer.start();
        bool read = true;
        {
            FifoWatchdog watchdog(fifo, 1000);
            read = GridFile::read(path, grid, &error);
            QVERIFY2(!watchdog.fired(), "the reader waited on the FIFO");
        }
        QVERIFY(!read);
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
        QVERIFY2(error.contains(QStringLiteral("„%1“").arg(QDir::toNativeSeparators(path))) && error.contains(told),
                 qPrintable(error));
        QVERIFY2(!error.contains(QLatin1String("directory"), Qt::CaseInsensitive), qPrintable(error));
        QCOMPARE(grid.cell(0, 0), QStringLiteral("bleibt"));
    }

    // The evaluation reads a class's files with one call each: a regular file whole, anything else
    // refused at once (a FIFO without waiting for a writer), a file above the limit not read.
    void regularFile_readAll_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("result");
        QTest::newRow("regular file") << "file" << int(RegularFile::ReadResult::Read);
        QTest::newRow("empty file") << "empty" << int(RegularFile::ReadResult::Read);
        QTest::newRow("above the limit") << "large" << int(RegularFile::ReadResult::TooLarge);
        QTest::newRow("FIFO") << "fifo" << int(RegularFile::ReadResult::CannotOpen);
        QTest::newRow("folder") << "folder" << int(RegularFile::ReadResult::CannotOpen);
        QTest::newRow("missing") << "missing" << int(RegularFile::ReadResult::CannotOpen);
    }

    void regularFile_readAll()
    {
        QFETCH(QString, kind);
        QFETCH(int, result);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Anna.done"));
        const QByteArray content = kind == QLatin1String("empty") ? QByteArray() : QByteArray("5\r\n1201\r\nInhalt", 16);
        if (kind == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0666), 0);
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(path));
        } else if (kind != QLatin1String("missing")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(content), content.size());
        }
        QByteArray bytes("vorher");
        QString cause;
        QElapsedTimer timer;
        timer.start();
        RegularFile::ReadResult got;
        {
            FifoWatchdog watchdog(path, 1000);
            got = RegularFile::readAll(path, bytes, kind == QLatin1String("large") ? 15 : 1 << 20, &cause);
            if (kind == QLatin1String("fifo"))
                QVERIFY2(!watchdog.fired(), "the reader waited on the FIFO");
        }
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(int(got), result);
        if (got == RegularFile::ReadResult::Read)
            QCOMPARE(bytes, content);
        if (got == RegularFile::ReadResult::CannotOpen) {
            QVERIFY2(!cause.isEmpty() && !cause.contains(QLatin1String("No such"), Qt::CaseInsensitive), qPrintable(cause));
        }
    }

    void gridFile_readErrorsAreGerman()
    {
        QTemporaryDir dir;
        Grid grid;
        QString error;
        QVERIFY(!GridFile::read(dir.filePath(QStringLiteral("fehlt.test")), grid, &error));
        QVERIFY2(error.contains(QStringLiteral("Die Datei oder der Ordner existiert nicht.")), qPrintable(error));
    }

    void gridFile_fileRoundTripAndOpenError()
    {
        QTemporaryDir dir;
        Grid grid;
        grid.setCell(1, 1, Scrambler::encode(QStringLiteral("Aufgabe 1: Hallo")));
        const QString path = dir.filePath(QStringLiteral("a.test"));
        QString error;
        QVERIFY2(GridFile::write(grid, path, &error), qPrintable(error));
        Grid back(1, 1);
        QVERIFY(GridFile::read(path, back, &error));
        QCOMPARE(back, grid);

        QVERIFY(!GridFile::read(dir.filePath(QStringLiteral("fehlt.test")), back, &error));
        QVERIFY(error.contains(QStringLiteral("fehlt.test")));
    }

    void saveFile_failedWriteKeepsEarlierFileWhole()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Test.test"));
        const QByteArray earlier(4096, 'a');
        QVERIFY(SaveFile::write(path, earlier));

        // A full disk: the process may not write more than 64 KiB into any file.
        struct rlimit old {};
        getrlimit(RLIMIT_FSIZE, &old);
        struct rlimit limited = old;
        limited.rlim_cur = 64 * 1024;
        auto previous = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &limited);
        QString error;
        const bool ok = SaveFile::write(path, QByteArray(1024 * 1024, 'b'), &error);
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previous);

        QVERIFY(!ok);
        QVERIFY2(error.contains(QStringLiteral("Test.test")), qPrintable(error));
        QCOMPARE(readAll(path), earlier);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Test.test")});
    }

    void saveFile_missingFolderIsReported()
    {
        QTemporaryDir dir;
        QString error;
        QVERIFY(!SaveFile::write(dir.filePath(QStringLiteral("weg/Test.test")), "x", &error));
        QVERIFY(error.contains(QStringLiteral("Test.test")));
    }

    void saveFile_fileSizeLimitKeepsEarlierFileWhole_data() { addPayloadRows(); }

    // The limit lets the earlier file stand but no new one of the payload's size.
    void saveFile_fileSizeLimitKeepsEarlierFileWhole()
    {
        QFETCH(int, payload);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Huber.done"));
        const QByteArray earlier(700, 'a');
        QVERIFY(SaveFile::write(path, earlier));
        QString error;
        bool ok = true;
        {
            FileSizeLimit limit(1024);
            ok = SaveFile::write(path, QByteArray(payload, 'b'), &error);
        }
        QVERIFY2(!ok, "a write cut off by the limit was reported as saved");
        QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("nicht genug Platz")), qPrintable(error));
        QCOMPARE(readAll(path), earlier);
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("Huber.done")});
    }

    void saveFile_fullFileSystemKeepsEarlierFileWhole_data() { addPayloadRows(); }

    void saveFile_fullFileSystemKeepsEarlierFileWhole()
    {
        QFETCH(int, payload);
        QTemporaryDir dir;
        SmallFileSystem stick(dir.path(), 64 * 1024);
        if (!stick.isMounted())
            QSKIP(qPrintable(stick.whyNot()));
        const QString path = dir.filePath(QStringLiteral("Huber.done"));
        const QByteArray earlier(700, 'a');
        QVERIFY(SaveFile::write(path, earlier));
        QVERIFY(stick.fill());
        QString error;
        QVERIFY2(!SaveFile::write(path, QByteArray(payload, 'b'), &error), "a write onto a full disk was reported as saved");
        QVERIFY2(error.contains(QStringLiteral("nicht genug Platz")), qPrintable(error));
        QCOMPARE(readAll(path), earlier);
        QCOMPARE(entries(dir.path()), (QStringList{QStringLiteral("Füllung"), QStringLiteral("Huber.done")}));
    }

    void saveFile_refusesToReplaceWhatIsNoRegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<char>("entry");
        QTest::newRow("folder") << QStringLiteral("folder") << 'd';
        QTest::newRow("FIFO") << QStringLiteral("fifo") << 'p';
        QTest::newRow("device") << QStringLiteral("device") << 'c';
        QTest::newRow("link to a FIFO") << QStringLiteral("link to fifo") << 'l';
        QTest::newRow("link to nothing") << QStringLiteral("dangling link") << 'l';
    }

    void saveFile_refusesToReplaceWhatIsNoRegularFile()
    {
        QFETCH(QString, kind);
        QFETCH(char, entry);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Ziel.test"));
        const QByteArray encoded = QFile::encodeName(path);
        const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("rohr")));
        if (kind == QStringLiteral("folder")) {
            QVERIFY(QDir().mkdir(path));
        } else if (kind == QStringLiteral("fifo")) {
            QCOMPARE(::mkfifo(encoded.constData(), 0644), 0);
        } else if (kind == QStringLiteral("device")) {
            if (::mknod(encoded.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                QSKIP("creating a device node (a copy of /dev/null) needs root");
        } else if (kind == QStringLiteral("link to fifo")) {
            QCOMPARE(::mkfifo(fifo.constData(), 0644), 0);
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("rohr")), path));
        } else {
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("fehlt")), path));
        }
        const QStringList before = entries(dir.path());
        QString error;
        QVERIFY(!SaveFile::write(path, QByteArray("5\r\n1\r\n"), &error));
        QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
        QCOMPARE(entryKind(path), entry);
        QCOMPARE(entries(dir.path()), before);
    }

    void saveFile_systemErrorText_data()
    {
        QTest::addColumn<int>("errorNumber");
        QTest::addColumn<QString>("text");
        const QString noSpace = QStringLiteral("Auf dem Datenträger ist nicht genug Platz frei.");
        const QString noPermission = QStringLiteral("Dafür fehlt die Berechtigung.");
        const QString missing = QStringLiteral("Die Datei oder der Ordner existiert nicht.");
        QTest::newRow("ENOSPC") << ENOSPC << noSpace;
        QTest::newRow("EDQUOT") << EDQUOT << noSpace;
        QTest::newRow("EFBIG") << EFBIG << noSpace;
        QTest::newRow("EACCES") << EACCES << noPermission;
        QTest::newRow("EPERM") << EPERM << noPermission;
        QTest::newRow("EROFS") << EROFS << QStringLiteral("Der Datenträger ist schreibgeschützt.");
        QTest::newRow("ENOENT") << ENOENT << missing;
        QTest::newRow("ENOTDIR") << ENOTDIR << missing;
        QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << QStringLiteral("Der Name ist zu lang.");
        QTest::newRow("EEXIST") << EEXIST << QStringLiteral("Eine Datei oder ein Ordner dieses Namens existiert schon.");
        QTest::newRow("EXDEV") << EXDEV << QStringLiteral("Die Datei liegt auf einem anderen Datenträger.");
        QTest::newRow("other: the system's text") << ETXTBSY
                                                  << QStringLiteral("Fehlermeldung des Systems: %1")
                                                         .arg(QString::fromLocal8Bit(std::strerror(ETXTBSY)));
    }

    void saveFile_systemErrorText()
    {
        QFETCH(int, errorNumber);
        QTEST(SaveFile::systemErrorText(errorNumber), "text");
    }

    void saveFile_missingFolderIsReportedInGerman()
    {
        QTemporaryDir dir;
        QString error;
        QVERIFY(!SaveFile::write(dir.filePath(QStringLiteral("weg/Test.test")), "x", &error));
        QVERIFY2(error.contains(QStringLiteral("Die Datei oder der Ordner existiert nicht.")), qPrintable(error));
        QVERIFY2(!error.contains(QStringLiteral("No such")), qPrintable(error));
    }

    void safePath_resolveInFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("resolves");
        QTest::newRow("bare name") << QStringLiteral("bild.jpg") << true;
        QTest::newRow("subfolder") << QStringLiteral("medien/ton.mp3") << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("absolute") << QStringLiteral("/etc/passwd") << false;
        QTest::newRow("climbs out") << QStringLiteral("../geheim.jpg") << false;
        QTest::newRow("climbs out with backslash") << QStringLiteral("..\\geheim.jpg") << false;
        QTest::newRow("drive letter") << QStringLiteral("C:\\bild.jpg") << false;
        QTest::newRow("inner climb") << QStringLiteral("a/../../b") << false;
        QTest::newRow("this folder") << QStringLiteral("./bild.jpg") << true;
        QTest::newRow("device name") << QStringLiteral("CON") << false;
        QTest::newRow("device name with an extension") << QStringLiteral("nul.wav") << false;
        QTest::newRow("device name as a folder") << QStringLiteral("medien/COM1/ton.mp3") << false;
        QTest::newRow("trailing dot") << QStringLiteral("bild.jpg.") << false;
        QTest::newRow("trailing blank") << QStringLiteral("bild.jpg ") << false;
        QTest::newRow("folder with a trailing dot") << QStringLiteral("medien./bild.jpg") << false;
        QTest::newRow("stream of a file") << QStringLiteral("bild.jpg:zweiter") << false;
    }

    void safePath_resolveInFolderFollowsLinks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("resolves");
        QTest::newRow("plain file") << QStringLiteral("bild.png") << true;
        QTest::newRow("link to a file inside") << QStringLiteral("auch.png") << true;
        QTest::newRow("link to a file outside") << QStringLiteral("geheim.png") << false;
        QTest::newRow("file in a linked folder outside") << QStringLiteral("medien/geheim.png") << false;
        QTest::newRow("file in a linked folder inside") << QStringLiteral("innen/bild.png") << true;
        QTest::newRow("link to nothing") << QStringLiteral("weg.png") << false;
        QTest::newRow("missing file stays a missing path") << QStringLiteral("fehlt.png") << true;
    }

    void safePath_resolveInFolderFollowsLinks()
    {
        QFETCH(QString, name);
        QFETCH(bool, resolves);
        QTemporaryDir dir;
        // The project folder is reached through a link itself, as a mounted stick may be.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("echt/projekt/unter")));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("echt")), dir.filePath(QStringLiteral("stick"))));
        const QString project = dir.filePath(QStringLiteral("stick/projekt/"));
        for (const QString &file : {dir.filePath(QStringLiteral("echt/geheim.png")), project + QStringLiteral("bild.png"),
                                    project + QStringLiteral("unter/bild.png")}) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QVERIFY(QFile::link(project + QStringLiteral("bild.png"), project + QStringLiteral("auch.png")));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("echt/geheim.png")), project + QStringLiteral("geheim.png")));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("echt")), project + QStringLiteral("medien")));
        QVERIFY(QFile::link(project + QStringLiteral("unter"), project + QStringLiteral("innen")));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("nichts")), project + QStringLiteral("weg.png")));
        const QString resolved = SafePath::resolveInFolder(project, name);
        QCOMPARE(!resolved.isEmpty(), resolves);
    }

    void safePath_resolveInFolder()
    {
        QFETCH(QString, name);
        QFETCH(bool, resolves);
        const QString resolved = SafePath::resolveInFolder(QStringLiteral("/tmp/projekt"), name);
        QCOMPARE(!resolved.isEmpty(), resolves);
        if (resolves)
            QVERIFY(resolved.startsWith(QStringLiteral("/tmp/projekt/")));
    }

    void safePath_fileNameProblem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("refused");
        QTest::newRow("plain") << QStringLiteral("Test_1") << false;
        QTest::newRow("umlauts and blanks") << QStringLiteral("Bio Klasse 7ä") << false;
        QTest::newRow("slash") << QStringLiteral("a/b") << true;
        QTest::newRow("backslash") << QStringLiteral("a\\b") << true;
        QTest::newRow("dot dot") << QStringLiteral("..") << true;
        QTest::newRow("dots inside") << QStringLiteral("a..b") << true;
        QTest::newRow("only dots") << QStringLiteral("...") << true;
        QTest::newRow("colon") << QStringLiteral("a:b") << true;
        QTest::newRow("star") << QStringLiteral("a*") << true;
        QTest::newRow("control") << QStringLiteral("a\tb") << true;
        QTest::newRow("device name") << QStringLiteral("CON") << true;
        QTest::newRow("device name in small letters") << QStringLiteral("prn") << true;
        QTest::newRow("device name with an extension") << QStringLiteral("aux.test") << true;
        QTest::newRow("device name, blank before the extension") << QStringLiteral("NUL .txt") << true;
        QTest::newRow("numbered devices") << QStringLiteral("COM1") << true;
        QTest::newRow("printer port 9") << QStringLiteral("lpt9.done") << true;
        QTest::newRow("port 0") << QStringLiteral("COM0") << true;
        QTest::newRow("superscript port") << (QStringLiteral("LPT") + QChar(0xB2)) << true;
        QTest::newRow("console") << QStringLiteral("conout$") << true;
        QTest::newRow("not a device: longer") << QStringLiteral("CONTRA") << false;
        QTest::newRow("not a device: port 10") << QStringLiteral("COM10") << false;
        QTest::newRow("not a device: device name inside") << QStringLiteral("Test CON") << false;
        QTest::newRow("trailing dot") << QStringLiteral("Test.") << true;
        QTest::newRow("trailing blank") << QStringLiteral("Test ") << true;
        QTest::newRow("leading blank") << QStringLiteral(" Test") << false;
        QTest::newRow("blanks only") << QStringLiteral("   ") << true;
        QTest::newRow("left-to-right embedding") << (QStringLiteral("a") + QChar(0x202A) + QStringLiteral("b")) << true;
        QTest::newRow("right-to-left override") << (QChar(0x202E) + QStringLiteral("tset.exe")) << true;
        QTest::newRow("first strong isolate") << (QStringLiteral("a") + QChar(0x2068)) << true;
        QTest::newRow("pop directional isolate") << (QStringLiteral("a") + QChar(0x2069)) << true;
        QTest::newRow("right-to-left text is fine") << QString::fromUtf8("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d") << false;
    }

    void safePath_fileNameProblem()
    {
        QFETCH(QString, name);
        QFETCH(bool, refused);
        QCOMPARE(!SafePath::fileNameProblem(name).isEmpty(), refused);
    }
};

QTEST_GUILESS_MAIN(TestStorage)
#include "tst_storage.moc"
