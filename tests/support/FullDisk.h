// Writes that fail as on a full memory stick: a file size limit for this process, or a small
// file system of its own (tmpfs) that a test fills.
#pragma once

#include <QString>

#include <sys/resource.h>

// While it lives, no file of this process may grow beyond the given size: a write past it
// fails with EFBIG instead of ending the process.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    struct rlimit m_old {};
    void (*m_oldHandler)(int) = nullptr;
};

// A tmpfs of the given size mounted on an existing empty folder, unmounted again at the end.
// Mounting needs root (or the mount capability); isMounted() says whether it worked and
// whyNot() why it did not, for a QSKIP.
class SmallFileSystem
{
public:
    SmallFileSystem(const QString &folder, qint64 bytes);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;

    bool isMounted() const { return m_mounted; }
    QString whyNot() const { return m_whyNot; }
    // Fills every byte left with a file named "Füllung"; true when the file system is full then.
    bool fill();

private:
    QString m_folder;
    bool m_mounted = false;
    QString m_whyNot;
};
