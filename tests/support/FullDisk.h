// Full disks for tests: a limit on the size of any file this process writes, and a small file system.
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <sys/resource.h>

// While it lives, no file the process writes may grow beyond the limit: writes past it fail with
// EFBIG as on a full disk (the signal the kernel sends for it is ignored meanwhile).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    // For a child process: sets the limit and ignores the signal there (QProcess::setChildProcessModifier).
    static void applyInChild(qint64 bytes);

private:
    struct rlimit m_old {};
    void (*m_previousHandler)(int) = nullptr;
};

// A file system of a few kilobytes that really fills up: a tmpfs mounted on a temporary folder.
// Mounting needs root; otherwise isValid() is false and reason() says why, for QSKIP.
class SmallFileSystem
{
public:
    explicit SmallFileSystem(qint64 bytes);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;

    bool isValid() const { return m_mounted; }
    QString reason() const { return m_reason; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_reason;
};
