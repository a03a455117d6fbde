// Writes that fail as on a full memory stick: a file size limit for this process (or a child),
// or a small file system of its own (tmpfs) that a test fills.
#pragma once

#include <QString>
#include <QTemporaryDir>

#ifndef _WIN32
#include <sys/resource.h>
#endif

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

    // Whether the system limits the process's files at all (Windows does not); whyNot() says why
    // not, for QSKIP.
    static bool isAvailable();
    static QString whyNot();

private:
#ifndef _WIN32
    struct rlimit m_old {};
    void (*m_previousHandler)(int) = nullptr;
#endif
};

// A file system of a few kilobytes that really fills up: a tmpfs mounted on a temporary folder of
// its own, or on an existing empty folder, and unmounted again at the end. Mounting needs root (or
// the mount capability); isMounted() says whether it worked and whyNot() why it did not, for QSKIP.
class SmallFileSystem
{
public:
    explicit SmallFileSystem(qint64 bytes);
    SmallFileSystem(const QString &folder, qint64 bytes);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;

    bool isMounted() const { return m_mounted; }
    QString whyNot() const { return m_whyNot; }
    QString path() const { return m_folder; }
    QString filePath(const QString &name) const;
    // Fills every byte left with a file named "Füllung"; true when the file system is full then.
    bool fill();

private:
    void mount(qint64 bytes);

    QTemporaryDir m_ownFolder;
    QString m_folder;
    bool m_mounted = false;
    QString m_whyNot;
};
