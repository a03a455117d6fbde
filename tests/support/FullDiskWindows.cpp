// A full disk on Windows: neither a file size limit for a process nor a small file system of its
// own can be had there without a driver or an administrator, so the tests that need one skip.
#include "tests/support/FullDisk.h"

#include <QDir>

FileSizeLimit::FileSizeLimit(qint64 bytes)
{
    Q_UNUSED(bytes);
}

FileSizeLimit::~FileSizeLimit() = default;

void FileSizeLimit::applyInChild(qint64 bytes)
{
    Q_UNUSED(bytes);
}

bool FileSizeLimit::isAvailable()
{
    return false;
}

QString FileSizeLimit::whyNot()
{
    return QStringLiteral("Windows sets no limit on the size of a process's files: no full disk to write on");
}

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
    Q_UNUSED(bytes);
    m_whyNot = QStringLiteral("Windows mounts no small file system of its own without a driver: no full disk to fill");
}

SmallFileSystem::~SmallFileSystem() = default;

QString SmallFileSystem::filePath(const QString &name) const
{
    return QDir(m_folder).filePath(name);
}

bool SmallFileSystem::fill()
{
    return false;
}
