// Making written bytes and changed names durable: the syncs every save shares (POSIX only).
#include "storage/FileSync.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileSync {

namespace {

// These codes mean the file system offers no sync for this descriptor, not that a write failed.
// ENOTSUP and EOPNOTSUPP share one value on Linux but may differ elsewhere, so both are tested.
bool nothingToSync(int errorNumber)
{
    return errorNumber == EINVAL || errorNumber == ENOTSUP || errorNumber == EOPNOTSUPP;
}

} // namespace

bool syncData(int fd, int &errorNumber)
{
    for (;;) {
#ifdef __linux__
        // Times need not be synced.
        if (::fdatasync(fd) == 0)
#else
        if (::fsync(fd) == 0)
#endif
            return true;
        // A signal cut the call short, so nothing is known yet about the disk; only a fresh call
        // can tell.
        if (errno == EINTR)
            continue;
        if (nothingToSync(errno))
            return true;
        errorNumber = errno;
        return false;
    }
}

int openFolder(const QByteArray &path)
{
    return ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

bool syncFolder(int handle, int &errorNumber)
{
    for (;;) {
        if (::fsync(handle) == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (nothingToSync(errno))
            return true;
        errorNumber = errno;
        return false;
    }
}

bool renameNoReplace(const QByteArray &from, const QByteArray &to)
{
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // These three codes mean the flag is not supported here and lead to the fallback below. Any
    // other code, EEXIST included, is final, and errno stays set for the caller.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return false;
#endif
    struct stat info;
    // lstat() does not follow links, so a dangling link counts as taken too; rename() would
    // silently replace it.
    if (::lstat(to.constData(), &info) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.constData(), to.constData()) == 0;
}

} // namespace FileSync
