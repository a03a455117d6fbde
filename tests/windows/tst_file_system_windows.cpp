// The system layer under the save layer on Windows: what it tells about a name (a write-protected
// file, a link, a device), renaming onto a name and refusing a taken one, a file another program
// holds open, names past 260 characters, and where the user's folders are. Run under Windows, or
// under Wine from the cross build (CTest's emulator); what Wine cannot show skips, saying why.
#include "storage/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <thread>

#include <windows.h>

Q_DECLARE_METATYPE(FileSystem::Kind)

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// What the file at path holds, read through the layer itself (long names included).
QByteArray readThrough(const QString &path)
{
    FileSystem::Kind kind = FileSystem::Kind::Missing;
    qint64 size = 0;
    int error = 0;
    const FileSystem::Handle handle = FileSystem::openRegularForReading(path, kind, size, error);
    if (handle == FileSystem::NoHandle)
        return QByteArray("<nicht lesbar>");
    QByteArray bytes(size, '\0');
    const qint64 got = FileSystem::read(handle, bytes.data(), size, error);
    FileSystem::close(handle);
    bytes.resize(qMax<qint64>(got, 0));
    return bytes;
}

// Writes a new file through the layer, as the save layer does.
bool createThrough(const QString &path, const QByteArray &bytes, int &error)
{
    const FileSystem::Handle handle = FileSystem::createNew(path, FileSystem::newFilePermissions(), error);
    if (handle == FileSystem::NoHandle)
        return false;
    const bool written = FileSystem::writeAll(handle, bytes.constData(), bytes.size(), error)
        && FileSystem::syncData(handle, error);
    return FileSystem::close(handle, error) && written;
}

std::wstring wide(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

// The reparse data of a junction (a mount point), as FSCTL_SET_REPARSE_POINT takes it.
struct MountPointData
{
    DWORD tag;
    WORD dataLength;
    WORD reserved;
    WORD substituteNameOffset;
    WORD substituteNameLength;
    WORD printNameOffset;
    WORD printNameLength;
    wchar_t names[1024];
};

// Turns the empty folder at folder into a junction to target; false with the reason for QSKIP.
bool makeJunction(const QString &folder, const QString &target, QString &why)
{
    const std::wstring substitute = L"\\??\\" + wide(target);
    const std::wstring print = wide(target);
    MountPointData data{};
    data.tag = IO_REPARSE_TAG_MOUNT_POINT;
    const WORD substituteBytes = WORD(substitute.size() * sizeof(wchar_t));
    const WORD printBytes = WORD(print.size() * sizeof(wchar_t));
    data.substituteNameOffset = 0;
    data.substituteNameLength = substituteBytes;
    data.printNameOffset = WORD(substituteBytes + sizeof(wchar_t));
    data.printNameLength = printBytes;
    std::copy(substitute.begin(), substitute.end(), data.names);
    std::copy(print.begin(), print.end(), data.names + substitute.size() + 1);
    data.dataLength = WORD(4 * sizeof(WORD) + substituteBytes + printBytes + 2 * sizeof(wchar_t));
    const HANDLE handle = CreateFileW(wide(folder).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        why = QStringLiteral("The folder for the junction cannot be opened (error %1)").arg(GetLastError());
        return false;
    }
    DWORD returned = 0;
    const bool made = DeviceIoControl(handle, FSCTL_SET_REPARSE_POINT, &data, 8 + data.dataLength, nullptr, 0,
                                      &returned, nullptr);
    const DWORD code = GetLastError();
    CloseHandle(handle);
    if (!made && code == ERROR_NOT_SUPPORTED)
        why = QStringLiteral("This file system keeps no reparse points (Wine's does not)");
    else if (!made)
        why = QStringLiteral("This system makes no junction here (error %1)").arg(code);
    return made;
}

} // namespace

class TestFileSystemWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        writeFile(path(QStringLiteral("Datei.txt")), "12345");
        writeFile(path(QStringLiteral("Geschützt.txt")), "abc");
        QVERIFY(SetFileAttributesW(wide(path(QStringLiteral("Geschützt.txt"))).c_str(), FILE_ATTRIBUTE_READONLY));
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("Ordner")));
    }

    void cleanupTestCase()
    {
        SetFileAttributesW(wide(path(QStringLiteral("Geschützt.txt"))).c_str(), FILE_ATTRIBUTE_NORMAL);
    }

    // The name itself; what is open for reading.
    void kindOfName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<FileSystem::Kind>("kind");
        QTest::addColumn<bool>("writeProtected");
        QTest::addColumn<FileSystem::Kind>("openedKind");
        QTest::addColumn<int>("openError");

        using K = FileSystem::Kind;
        QTest::newRow("missing") << QStringLiteral("fehlt") << K::Missing << false << K::Missing << int(ENOENT);
        QTest::newRow("in a missing folder") << QStringLiteral("fehlt/Datei.txt") << K::Missing << false << K::Missing
                                             << int(ENOENT);
        QTest::newRow("regular file") << QStringLiteral("Datei.txt") << K::RegularFile << false << K::RegularFile << 0;
        QTest::newRow("write-protected file") << QStringLiteral("Geschützt.txt") << K::RegularFile << true
                                              << K::RegularFile << 0;
        QTest::newRow("folder") << QStringLiteral("Ordner") << K::Folder << false << K::Folder << 0;
        // A device's name inside a folder is only a name there (the long form reaches no device).
        QTest::newRow("device name in a folder") << QStringLiteral("NUL") << K::Missing << false << K::Missing << int(ENOENT);
        QTest::newRow("device name with an extension") << QStringLiteral("Ordner/con.txt") << K::Missing << false
                                                       << K::Missing << int(ENOENT);
    }

    void kindOfName()
    {
        QFETCH(QString, name);
        QFETCH(FileSystem::Kind, kind);
        QFETCH(bool, writeProtected);
        QFETCH(FileSystem::Kind, openedKind);
        QFETCH(int, openError);

        FileSystem::Entry entry;
        int error = 0;
        QVERIFY(FileSystem::lookAt(path(name), entry, error));
        QCOMPARE(entry.kind, kind);
        QCOMPARE(entry.writeProtected, writeProtected);

        FileSystem::Kind opened = FileSystem::Kind::Other;
        qint64 size = -1;
        error = 0;
        const FileSystem::Handle handle = FileSystem::openRegularForReading(path(name), opened, size, error);
        QCOMPARE(opened, openedKind);
        QCOMPARE(error, openError);
        QCOMPARE(handle != FileSystem::NoHandle, openedKind == FileSystem::Kind::RegularFile);
        if (handle != FileSystem::NoHandle) {
            QCOMPARE(size, QFileInfo(path(name)).size());
            FileSystem::close(handle);
        }
    }

    // A device opened by its name is no file to read, and opening it does not wait.
    void deviceIsNotRead()
    {
        FileSystem::Kind opened = FileSystem::Kind::Other;
        qint64 size = -1;
        int error = 0;
        const FileSystem::Handle handle = FileSystem::openRegularForReading(QStringLiteral("\\\\.\\NUL"), opened, size, error);
        QCOMPARE(handle, FileSystem::NoHandle);
        QCOMPARE(opened, FileSystem::Kind::Device);
    }

    // A symbolic link counts as a link, whether it leads to a file, a folder or nowhere: a save
    // never writes through one.
    void symbolicLinks_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("folder");
        QTest::newRow("to a file") << QStringLiteral("Datei.txt") << false;
        QTest::newRow("to a folder") << QStringLiteral("Ordner") << true;
        QTest::newRow("to nothing") << QStringLiteral("fehlt.txt") << false;
    }

    void symbolicLinks()
    {
        QFETCH(QString, target);
        QFETCH(bool, folder);
        const QString link = path(QStringLiteral("Link-") + QString::fromLatin1(QTest::currentDataTag()));
        // Unprivileged links need Windows 10's developer mode; an administrator may always make them.
        const DWORD flags = (folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) | 0x2 /* ALLOW_UNPRIVILEGED_CREATE */;
        if (!CreateSymbolicLinkW(wide(link).c_str(), wide(path(target)).c_str(), flags))
            QSKIP(qPrintable(QStringLiteral("This system makes no symbolic link here (error %1): developer mode or "
                                            "an administrator is needed").arg(GetLastError())));
        if (GetFileAttributesW(wide(link).c_str()) == INVALID_FILE_ATTRIBUTES)
            QSKIP("This system reports a symbolic link made, yet none stands there (Wine's CreateSymbolicLinkW "
                  "does nothing)");
        FileSystem::Entry entry;
        int error = 0;
        QVERIFY(FileSystem::lookAt(link, entry, error));
        QCOMPARE(entry.kind, FileSystem::Kind::Link);
        // The link goes, what it leads to stays.
        QVERIFY2(FileSystem::remove(link, error), qPrintable(FileSystem::errorText(error)));
        QVERIFY(FileSystem::lookAt(link, entry, error));
        QCOMPARE(entry.kind, FileSystem::Kind::Missing);
        if (target != QStringLiteral("fehlt.txt"))
            QVERIFY(QFileInfo::exists(path(target)));
    }

    // A junction (a folder standing for another, which anyone may make) counts as a link too.
    void junction()
    {
        const QString junction = path(QStringLiteral("Verbindung"));
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("Verbindung")));
        QString why;
        if (!makeJunction(junction, path(QStringLiteral("Ordner")), why))
            QSKIP(qPrintable(why));
        FileSystem::Entry entry;
        int error = 0;
        QVERIFY(FileSystem::lookAt(junction, entry, error));
        QCOMPARE(entry.kind, FileSystem::Kind::Link);
        QVERIFY2(FileSystem::remove(junction, error), qPrintable(FileSystem::errorText(error)));
        QVERIFY(FileSystem::lookAt(junction, entry, error));
        QCOMPARE(entry.kind, FileSystem::Kind::Missing);
        QVERIFY(QFileInfo(path(QStringLiteral("Ordner"))).isDir());
    }

    // Replacing puts the new file in place of the old one; a rename that must not replace refuses
    // every taken name with EEXIST and leaves both files as they were.
    void renameOntoNames_data()
    {
        QTest::addColumn<bool>("replacing");
        QTest::addColumn<QString>("taken");
        QTest::addColumn<int>("expectedError");
        QTest::newRow("replace a file") << true << QStringLiteral("file") << 0;
        QTest::newRow("replace onto a free name") << true << QString() << 0;
        QTest::newRow("no replace onto a file") << false << QStringLiteral("file") << int(EEXIST);
        QTest::newRow("no replace onto a folder") << false << QStringLiteral("folder") << int(EEXIST);
        QTest::newRow("no replace onto a free name") << false << QString() << 0;
    }

    void renameOntoNames()
    {
        QFETCH(bool, replacing);
        QFETCH(QString, taken);
        QFETCH(int, expectedError);
        QTemporaryDir dir;
        const QString from = dir.filePath(QStringLiteral("neu.tmp"));
        const QString to = dir.filePath(QStringLiteral("Ziel.done"));
        writeFile(from, "neu");
        if (taken == QStringLiteral("file"))
            writeFile(to, "alt");
        else if (taken == QStringLiteral("folder"))
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Ziel.done")));
        int error = 0;
        const bool renamed = replacing ? FileSystem::replace(from, to, error) : FileSystem::renameNoReplace(from, to, error);
        QCOMPARE(renamed, expectedError == 0);
        if (renamed) {
            QCOMPARE(readThrough(to), QByteArray("neu"));
            QVERIFY(!QFileInfo::exists(from));
        } else {
            QCOMPARE(error, expectedError);
            QCOMPARE(readThrough(from), QByteArray("neu"));
            if (taken == QStringLiteral("file"))
                QCOMPARE(readThrough(to), QByteArray("alt"));
        }
    }

    void createNewRefusesATakenName()
    {
        int error = 0;
        QVERIFY(!createThrough(path(QStringLiteral("Datei.txt")), "x", error));
        QCOMPARE(error, int(EEXIST));
        QCOMPARE(readThrough(path(QStringLiteral("Datei.txt"))), QByteArray("12345"));
    }

    // A file another program holds open without sharing it cannot be read or replaced; the
    // message says so in German.
    void fileHeldOpenElsewhere()
    {
        const QString held = path(QStringLiteral("Offen.done"));
        writeFile(held, "alt");
        const HANDLE other = CreateFileW(wide(held).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL, nullptr);
        QVERIFY(other != INVALID_HANDLE_VALUE);
        const auto closeOther = qScopeGuard([other] { CloseHandle(other); });

        FileSystem::Kind opened = FileSystem::Kind::Other;
        qint64 size = 0;
        int error = 0;
        QCOMPARE(FileSystem::openRegularForReading(held, opened, size, error), FileSystem::NoHandle);
        QCOMPARE(error, int(EBUSY));
        QVERIFY2(FileSystem::errorText(error).contains(QStringLiteral("anderes Programm")),
                 qPrintable(FileSystem::errorText(error)));

        const QString from = path(QStringLiteral("Offen.tmp"));
        writeFile(from, "neu");
        error = 0;
        QVERIFY(!FileSystem::replace(from, held, error));
        // Windows reports a file in use here as a sharing violation or as access denied.
        QVERIFY2(error == EBUSY || error == EACCES, qPrintable(FileSystem::errorText(error)));
        QVERIFY(QFileInfo::exists(from));
    }

    // A file that a virus scanner holds for a moment after it was written is replaced once it is
    // let go.
    void fileHeldForAMoment()
    {
        const QString held = path(QStringLiteral("Kurz.done"));
        writeFile(held, "alt");
        const QString from = path(QStringLiteral("Kurz.tmp"));
        writeFile(from, "neu");
        const HANDLE other = CreateFileW(wide(held).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL, nullptr);
        QVERIFY(other != INVALID_HANDLE_VALUE);
        std::thread letGo([other] {
            Sleep(150);
            CloseHandle(other);
        });
        int error = 0;
        const bool replaced = FileSystem::replace(from, held, error);
        letGo.join();
        QVERIFY2(replaced, qPrintable(FileSystem::errorText(error)));
        QCOMPARE(readThrough(held), QByteArray("neu"));
    }

    // A path past 260 characters is created, written, renamed, read and removed like any other.
    void longPath()
    {
        QString folder = m_dir.path();
        int error = 0;
        while (folder.size() < 300) {
            folder += QStringLiteral("/Ein_langer_Ordnername_für_Ankrix");
            QVERIFY2(FileSystem::createFolder(folder, error), qPrintable(FileSystem::errorText(error)));
        }
        const QString temporary = folder + QStringLiteral("/Mueller.done.abc123");
        const QString target = folder + QStringLiteral("/Mueller.done");
        QVERIFY2(createThrough(temporary, "Antworten", error), qPrintable(FileSystem::errorText(error)));
        QVERIFY2(FileSystem::renameNoReplace(temporary, target, error), qPrintable(FileSystem::errorText(error)));
        FileSystem::Entry entry;
        QVERIFY(FileSystem::lookAt(target, entry, error));
        QCOMPARE(entry.kind, FileSystem::Kind::RegularFile);
        QCOMPARE(readThrough(target), QByteArray("Antworten"));
        const FileSystem::Handle handle = FileSystem::openFolder(folder, error);
        QVERIFY2(handle != FileSystem::NoHandle, qPrintable(FileSystem::errorText(error)));
        QVERIFY(FileSystem::syncFolder(handle, error));
        FileSystem::close(handle);
        QVERIFY(FileSystem::remove(target, error));
        QVERIFY(FileSystem::lookAt(target, entry, error));
        QCOMPARE(entry.kind, FileSystem::Kind::Missing);
    }

    // One file under two names (another case), by the system's file index.
    void sameFileByIndex()
    {
        QVERIFY(FileSystem::sameFile(path(QStringLiteral("Datei.txt")), path(QStringLiteral("DATEI.TXT"))));
        QVERIFY(!FileSystem::sameFile(path(QStringLiteral("Datei.txt")), path(QStringLiteral("Geschützt.txt"))));
        QVERIFY(!FileSystem::sameFile(path(QStringLiteral("Datei.txt")), path(QStringLiteral("fehlt"))));
    }

    // The home folder from HOMEDRIVE and HOMEPATH, ready for a separator and a name after it; a
    // missing variable is named.
    void homeFolder_data()
    {
        QTest::addColumn<QString>("drive");
        QTest::addColumn<QString>("homePath");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("missing");
        QTest::newRow("user folder") << QStringLiteral("C:") << QStringLiteral("\\Users\\Lehrer") << QStringLiteral("C:\\Users\\Lehrer") << QString();
        QTest::newRow("separator at the end") << QStringLiteral("H:") << QStringLiteral("\\Lehrer\\") << QStringLiteral("H:\\Lehrer") << QString();
        QTest::newRow("root of a drive") << QStringLiteral("H:") << QStringLiteral("\\") << QStringLiteral("H:") << QString();
        QTest::newRow("no drive") << QString() << QStringLiteral("\\Users\\Lehrer") << QString() << QStringLiteral("HOMEDRIVE");
        QTest::newRow("no path") << QStringLiteral("C:") << QString() << QString() << QStringLiteral("HOMEPATH");
    }

    void homeFolder()
    {
        QFETCH(QString, drive);
        QFETCH(QString, homePath);
        QFETCH(QString, folder);
        QFETCH(QString, missing);
        const QByteArray oldDrive = qgetenv("HOMEDRIVE");
        const QByteArray oldPath = qgetenv("HOMEPATH");
        const auto restore = qScopeGuard([&] {
            qputenv("HOMEDRIVE", oldDrive);
            qputenv("HOMEPATH", oldPath);
        });
        if (drive.isEmpty())
            qunsetenv("HOMEDRIVE");
        else
            qputenv("HOMEDRIVE", drive.toLocal8Bit());
        if (homePath.isEmpty())
            qunsetenv("HOMEPATH");
        else
            qputenv("HOMEPATH", homePath.toLocal8Bit());
        QString home;
        QString error;
        QCOMPARE(FileSystem::homeFolder(home, &error), missing.isEmpty());
        if (missing.isEmpty())
            QCOMPARE(home, folder);
        else
            QVERIFY2(error.contains(missing), qPrintable(error));
    }

private:
    QString path(const QString &name) const { return QDir(m_dir.path()).filePath(name); }

    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestFileSystemWindows)
#include "tst_file_system_windows.moc"
