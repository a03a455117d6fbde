// Writes that fail as on a full memory stick: a file size limit, or a small file system.
#include "tests/support/FullDisk.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

// The limit holds for the whole process, so other files written while this object lives are cut
// off as well.
FileSizeLimit::FileSizeLimit(qint64 bytes)
{
    getrlimit(RLIMIT_FSIZE, &m_old);
    // A write past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
    // the write fail with EFBIG instead, so this has to come before the limit is set.
    m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = m_old;
    // Only the soft limit goes down; with the hard limit untouched, the destructor may raise it
    // again without being root.
    limited.rlim_cur = static_cast<rlim_t>(bytes);
    setrlimit(RLIMIT_FSIZE, &limited);
}

FileSizeLimit::~FileSizeLimit()
{
    // The limit goes back first, so no write can meet it with the old handler in place.
    setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_previousHandler);
}

// Keeps nothing to restore: the limit and the ignored signal both outlast an exec and so hold for
// the program started.
void FileSizeLimit::applyInChild(qint64 bytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited {};
    getrlimit(RLIMIT_FSIZE, &limited);
    limited.rlim_cur = static_cast<rlim_t>(bytes);
    setrlimit(RLIMIT_FSIZE, &limited);
}

bool FileSizeLimit::isAvailable()
{
    return true;
}

QString FileSizeLimit::whyNot()
{
    return QString();
}

// m_folder is set from m_ownFolder, which must therefore be declared before it.
SmallFileSystem::SmallFileSystem(qint64 bytes)
    : m_folder(m_ownFolder.path())
{
    mount(bytes);
}

SmallFileSystem::SmallFileSystem(const QString &folder, qint64 bytes)
    : m_folder(folder)
{
    mount(bytes);
}

void SmallFileSystem::mount(qint64 bytes)
{
    if (geteuid() != 0) {
        m_whyNot = QStringLiteral("a small tmpfs can only be mounted as root; run the test as root to write onto a full file system");
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    if (::mount("tmpfs", QFile::encodeName(m_folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) != 0) {
        m_whyNot = QStringLiteral("mounting a tmpfs failed (%1); the container may not allow mounts")
                       .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_mounted = true;
}

SmallFileSystem::~SmallFileSystem()
{
    // Detaching works even while files on the file system are still open.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

QString SmallFileSystem::filePath(const QString &name) const
{
    return QDir(m_folder).filePath(name);
}

bool SmallFileSystem::fill()
{
    const QByteArray path = QFile::encodeName(filePath(QStringLiteral("Füllung")));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    // A file system with no room even for a new file already counts as full.
    if (fd < 0)
        return errno == ENOSPC;
    const QByteArray block(4096, 'f');
    bool full = false;
    for (;;) {
        const ssize_t written = ::write(fd, block.constData(), static_cast<size_t>(block.size()));
        if (written < 0) {
            // Other errors, such as EFBIG under a file size limit, end the loop too but do not
            // count as full.
            full = errno == ENOSPC;
            break;
        }
        // A short write took the last free bytes: the next write tells whether it is full.
    }
    ::close(fd);
    return full;
}
