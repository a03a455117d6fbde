// The system calls behind FileSystem on Windows (the Win32 API, wide-character names).
//
// Names go to the system in their long form (\\?\C:\..., \\?\UNC\server\share\...), so a path past
// 260 characters works and nothing in it is reinterpreted: the save layer's names stay what they are.
// Win32 error codes are translated to the C library's numbers that FileSystem.h names; a code
// without one keeps its own message (see errorText()).
#include "storage/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace FileSystem {

namespace {

// Win32 codes without a C library number of their own are kept above this, so errorText() can still
// show the system's own message for them.
constexpr int Win32CodeBase = 1 << 24;
// ERROR_DISK_QUOTA_EXCEEDED, which MinGW's headers lack.
constexpr DWORD DiskQuotaExceeded = 1295;

HANDLE handleOf(Handle handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

Handle toHandle(HANDLE handle)
{
    return handle == INVALID_HANDLE_VALUE ? NoHandle : reinterpret_cast<Handle>(handle);
}

// The long form of path for the wide-character calls: absolute, cleaned (the system does not clean
// a long name), backslashes, with \\?\ (a drive) or \\?\UNC\ (a share) in front. A device name
// (\\.\) and a name already in long form stay as they are.
std::wstring systemName(const QString &path)
{
    QString native = QDir::toNativeSeparators(path);
    if (native.startsWith(QStringLiteral("\\\\?\\")) || native.startsWith(QStringLiteral("\\\\.\\")))
        return native.toStdWString();
    native = QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    if (native.startsWith(QStringLiteral("\\\\")))
        native = QStringLiteral("\\\\?\\UNC\\") + native.mid(2);
    else if (native.size() >= 2 && native.at(1) == QLatin1Char(':'))
        native = QStringLiteral("\\\\?\\") + native;
    if (native.endsWith(QLatin1Char(':')))
        native += QLatin1Char('\\'); // the drive's root folder, not the drive itself
    return native.toStdWString();
}

int errorNumber(DWORD code)
{
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return ENOENT;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
    case ERROR_NETWORK_ACCESS_DENIED:
        return EACCES;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case DiskQuotaExceeded:
        return ENOSPC;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
        return EBUSY;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
        return EINVAL;
    case ERROR_DIR_NOT_EMPTY:
        return ENOTEMPTY;
    case ERROR_CRC:
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE:
    case ERROR_NOT_READY:
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_NETNAME_DELETED:
    case ERROR_UNEXP_NET_ERR:
    case ERROR_SEM_TIMEOUT:
        return EIO;
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
        return ENOTSUP;
    default:
        return Win32CodeBase + static_cast<int>(code);
    }
}

int lastError()
{
    return errorNumber(GetLastError());
}

// The file that a handle reads: a regular file, a folder, a pipe or a device.
Kind kindOfOpen(HANDLE handle)
{
    switch (GetFileType(handle)) {
    case FILE_TYPE_DISK: {
        BY_HANDLE_FILE_INFORMATION info{};
        if (GetFileInformationByHandle(handle, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            return Kind::Folder;
        return Kind::RegularFile;
    }
    case FILE_TYPE_PIPE:
        return Kind::Fifo;
    case FILE_TYPE_CHAR:
        return Kind::Device;
    default:
        return Kind::Other;
    }
}

// Whether a reparse point stands for another name (a symbolic link, a junction, a mount point):
// such a name counts as a link. Other reparse points (a cloud file's placeholder, a deduplicated
// file) are the file itself. Where the system cannot tell the tag, every reparse point counts as a
// link: a save then refuses rather than writing through one.
bool isNameSurrogate(const std::wstring &name)
{
    const HANDLE handle = CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return true;
    FILE_ATTRIBUTE_TAG_INFO tag{};
    const bool known = GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag);
    CloseHandle(handle);
    return !known || IsReparseTagNameSurrogate(tag.ReparseTag);
}

// Opens the file or folder at name to ask about it (a link followed); INVALID_HANDLE_VALUE on failure.
HANDLE openToAsk(const std::wstring &name)
{
    return CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

bool nothingToSync(DWORD code)
{
    return code == ERROR_INVALID_FUNCTION || code == ERROR_NOT_SUPPORTED;
}

} // namespace

bool lookAt(const QString &path, Entry &entry, int &error)
{
    entry = Entry();
    const std::wstring name = systemName(path);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(name.c_str(), GetFileExInfoStandard, &data)) {
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND)
            return true; // Missing; a missing folder shows when the folder is opened
        error = errorNumber(code);
        return false;
    }
    const DWORD attributes = data.dwFileAttributes;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) && isNameSurrogate(name))
        entry.kind = Kind::Link;
    else if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        entry.kind = Kind::Folder;
    else if (attributes & FILE_ATTRIBUTE_DEVICE)
        entry.kind = Kind::Device;
    else
        entry.kind = Kind::RegularFile;
    // "Schreibgeschützt" in the file's properties: nobody may write it, an administrator included.
    entry.writeProtected = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    entry.permissions = entry.writeProtected ? 0444 : 0666;
    return true;
}

quint32 newFilePermissions()
{
    return 0666;
}

Handle openRegularForReading(const QString &path, Kind &kind, qint64 &size, int &error)
{
    kind = Kind::Missing;
    size = 0;
    error = 0;
    const std::wstring name = systemName(path);
    // A folder is no file to read; opened without backup semantics it would only be refused.
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        kind = Kind::Folder;
        return NoHandle;
    }
    // Opening never waits here: a pipe without a free instance is refused at once (ERROR_PIPE_BUSY).
    // Others may go on reading, writing, renaming or removing the file meanwhile, as on Linux.
    const HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = lastError();
        return NoHandle;
    }
    kind = kindOfOpen(handle);
    LARGE_INTEGER length{};
    if (kind != Kind::RegularFile || !GetFileSizeEx(handle, &length)) {
        if (kind == Kind::RegularFile)
            error = lastError();
        CloseHandle(handle);
        return NoHandle;
    }
    size = length.QuadPart;
    return toHandle(handle);
}

bool adopt(QFile &file, Handle handle, QIODevice::OpenMode mode)
{
    // QFile takes a C library descriptor; the descriptor owns the handle from here on.
    int flags = _O_BINARY;
    if ((mode & QIODevice::ReadWrite) == QIODevice::ReadWrite)
        flags |= _O_RDWR;
    else if (mode & QIODevice::WriteOnly)
        flags |= _O_WRONLY;
    else
        flags |= _O_RDONLY;
    const int descriptor = _open_osfhandle(static_cast<intptr_t>(handle), flags);
    if (descriptor < 0) {
        CloseHandle(handleOf(handle));
        return false;
    }
    if (file.open(descriptor, mode, QFileDevice::AutoCloseHandle))
        return true;
    _close(descriptor);
    return false;
}

qint64 read(Handle handle, char *data, qint64 size, int &error)
{
    DWORD got = 0;
    const DWORD wanted = static_cast<DWORD>(std::min<qint64>(size, 1 << 30));
    if (ReadFile(handleOf(handle), data, wanted, &got, nullptr))
        return got;
    const DWORD code = GetLastError();
    if (code == ERROR_HANDLE_EOF || code == ERROR_BROKEN_PIPE)
        return 0;
    error = errorNumber(code);
    return -1;
}

Handle createNew(const QString &path, quint32 permissions, int &error)
{
    Q_UNUSED(permissions); // Windows keeps no permission bits; a new file may be written
    // Nobody else writes or removes the file while it is being written; reading it is allowed.
    const HANDLE handle = CreateFileW(systemName(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        error = lastError();
    return toHandle(handle);
}

void setPermissions(Handle handle, quint32 permissions)
{
    // The only permission Windows keeps with the file is "schreibgeschützt", and a save never
    // replaces a write-protected file: nothing to carry over.
    Q_UNUSED(handle);
    Q_UNUSED(permissions);
}

bool writeAll(Handle handle, const char *data, qint64 size, int &error)
{
    while (size > 0) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<qint64>(size, 1 << 30));
        if (!WriteFile(handleOf(handle), data, chunk, &written, nullptr)) {
            error = lastError();
            return false;
        }
        if (written == 0) {
            error = ENOSPC;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

bool syncData(Handle handle, int &error)
{
    // Writes the file's data and what is needed to read it back to the disk (a memory stick's too).
    if (FlushFileBuffers(handleOf(handle)))
        return true;
    const DWORD code = GetLastError();
    if (nothingToSync(code))
        return true;
    error = errorNumber(code);
    return false;
}

bool syncData(const QString &path, int &error)
{
    // FlushFileBuffers needs a handle that may write.
    const HANDLE handle = CreateFileW(systemName(path).c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = lastError();
        return false;
    }
    const bool ok = syncData(toHandle(handle), error);
    CloseHandle(handle);
    return ok;
}

bool close(Handle handle, int &error)
{
    if (CloseHandle(handleOf(handle)))
        return true;
    error = lastError();
    return false;
}

void close(Handle handle)
{
    CloseHandle(handleOf(handle));
}

Handle openFolder(const QString &path, int &error)
{
    // Held open while the names in it change: others may still create, rename and remove in it.
    const HANDLE handle = openToAsk(systemName(path));
    if (handle == INVALID_HANDLE_VALUE) {
        error = lastError();
        return NoHandle;
    }
    if (kindOfOpen(handle) != Kind::Folder) {
        CloseHandle(handle);
        error = ENOTDIR;
        return NoHandle;
    }
    return toHandle(handle);
}

bool syncFolder(Handle folder, int &error)
{
    // Windows has no sync of a folder's names: NTFS journals them, and a rename made with
    // MOVEFILE_WRITE_THROUGH (replace(), renameNoReplace()) returns only once it is on the disk.
    Q_UNUSED(folder);
    Q_UNUSED(error);
    return true;
}

WholeSync syncFileSystem(Handle folder, int &error)
{
    // Flushing a whole volume needs an administrator's handle on the volume itself.
    Q_UNUSED(folder);
    Q_UNUSED(error);
    return WholeSync::NotAvailable;
}

bool fileSystemOf(Handle handle, quint64 &id)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handleOf(handle), &info))
        return false;
    id = info.dwVolumeSerialNumber;
    return true;
}

bool fileSystemOf(const QString &path, quint64 &id)
{
    const HANDLE handle = openToAsk(systemName(path));
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    const bool ok = fileSystemOf(toHandle(handle), id);
    CloseHandle(handle);
    return ok;
}

namespace {

// Renames with MoveFileExW. A virus scanner or the search indexer opens a file just written for a
// moment, and a rename meanwhile fails as if another program held it: tried again for up to half a
// second before the failure counts.
bool move(const QString &from, const QString &to, DWORD flags, int &error)
{
    const std::wstring source = systemName(from);
    const std::wstring target = systemName(to);
    for (int attempt = 0;; ++attempt) {
        if (MoveFileExW(source.c_str(), target.c_str(), flags))
            return true;
        const DWORD code = GetLastError();
        const bool passing = code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION || code == ERROR_ACCESS_DENIED;
        if (!passing || attempt == 9) {
            error = errorNumber(code);
            return false;
        }
        Sleep(50);
    }
}

} // namespace

bool replace(const QString &from, const QString &to, int &error)
{
    return move(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH, error);
}

bool renameNoReplace(const QString &from, const QString &to, int &error)
{
    // Without MOVEFILE_REPLACE_EXISTING the system refuses any taken name itself (a link, a folder).
    return move(from, to, MOVEFILE_WRITE_THROUGH, error);
}

bool remove(const QString &path, int &error)
{
    const std::wstring name = systemName(path);
    // A link to a folder (or a junction) is removed as a folder; the folder it leads to stays.
    const DWORD attributes = GetFileAttributesW(name.c_str());
    const bool folderLink = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    if (folderLink ? RemoveDirectoryW(name.c_str()) : DeleteFileW(name.c_str()))
        return true;
    error = lastError();
    return false;
}

bool createFolder(const QString &path, int &error)
{
    if (CreateDirectoryW(systemName(path).c_str(), nullptr))
        return true;
    error = lastError();
    return false;
}

bool sameFile(const QString &a, const QString &b)
{
    // The same volume and file index: one file, whatever the names (a link, another case).
    const HANDLE first = openToAsk(systemName(a));
    if (first == INVALID_HANDLE_VALUE)
        return false;
    const HANDLE second = openToAsk(systemName(b));
    BY_HANDLE_FILE_INFORMATION one{};
    BY_HANDLE_FILE_INFORMATION two{};
    const bool same = second != INVALID_HANDLE_VALUE && GetFileInformationByHandle(first, &one)
        && GetFileInformationByHandle(second, &two) && one.dwVolumeSerialNumber == two.dwVolumeSerialNumber
        && one.nFileIndexHigh == two.nFileIndexHigh && one.nFileIndexLow == two.nFileIndexLow;
    CloseHandle(first);
    if (second != INVALID_HANDLE_VALUE)
        CloseHandle(second);
    return same;
}

QString errorText(int error)
{
    switch (error) {
    case ENOSPC:
    case EFBIG:
        return QStringLiteral("Auf dem Datenträger ist nicht genug Platz frei.");
    case EACCES:
    case EPERM:
        return QStringLiteral("Dafür fehlt die Berechtigung.");
    case EROFS:
        return QStringLiteral("Der Datenträger ist schreibgeschützt.");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("Die Datei oder der Ordner existiert nicht.");
    case ENAMETOOLONG:
        return QStringLiteral("Der Name ist zu lang.");
    case EIO:
        return QStringLiteral("Der Datenträger meldet einen Lese- oder Schreibfehler. Ist er noch angeschlossen?");
    case EEXIST:
        return QStringLiteral("Eine Datei oder ein Ordner dieses Namens existiert schon.");
    case EXDEV:
        return QStringLiteral("Die Datei liegt auf einem anderen Datenträger.");
    case EBUSY:
        return QStringLiteral("Ein anderes Programm hat die Datei geöffnet. Bitte schließen Sie die Datei dort und "
                              "versuchen Sie es noch einmal.");
    case EINVAL:
        return QStringLiteral("Windows nimmt diesen Namen nicht an.");
    default:
        break;
    }
    if (error >= Win32CodeBase) {
        wchar_t *message = nullptr;
        const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                                | FORMAT_MESSAGE_IGNORE_INSERTS,
                                            nullptr, static_cast<DWORD>(error - Win32CodeBase), 0,
                                            reinterpret_cast<wchar_t *>(&message), 0, nullptr);
        QString text = length ? QString::fromWCharArray(message, static_cast<qsizetype>(length)).trimmed()
                              : QStringLiteral("Fehler %1").arg(error - Win32CodeBase);
        LocalFree(message);
        return QStringLiteral("Fehlermeldung des Systems: %1").arg(text);
    }
    return QStringLiteral("Fehlermeldung des Systems: %1").arg(QString::fromLocal8Bit(std::strerror(error)));
}

bool homeFolder(QString &folder, QString *error)
{
    for (const char *variable : {"HOMEDRIVE", "HOMEPATH"}) {
        if (!qEnvironmentVariableIsSet(variable)) {
            if (error)
                *error = QStringLiteral("Die Umgebungsvariable %1 ist nicht definiert.").arg(QLatin1String(variable));
            return false;
        }
    }
    folder = qEnvironmentVariable("HOMEDRIVE") + qEnvironmentVariable("HOMEPATH");
    // "C:\" is the drive's root: "C:" with a separator after it names it again.
    while (folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return true;
}

QString localBaseFolder()
{
    // The system drive ("C:"), where a program's own folder stays reachable when the home folder
    // lies on a server that is away.
    QString drive = qEnvironmentVariable("SystemDrive");
    if (drive.size() != 2 || drive.at(1) != QLatin1Char(':'))
        drive = QStringLiteral("C:");
    return drive;
}

QString programFileName(const QString &name)
{
    return name + QStringLiteral(".exe");
}

} // namespace FileSystem
