// Writes recovery copies on a thread of its own, so a window never waits for the disk.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

// Work handed over waits in one slot per file: a newer copy of the same file replaces one not yet
// written (only the newest state matters), and a removal replaces a pending write. Each file is
// written through the save layer, so a crash in the middle leaves the copy before it whole.
class RecoveryWriter : public QObject
{
    Q_OBJECT
public:
    // Runs on the writer's thread and gives the bytes to write, or false with a German reason.
    // No bytes (and true): nothing is left to keep, the file is removed.
    using Producer = std::function<bool(QByteArray &bytes, QString *error)>;

    explicit RecoveryWriter(QObject *parent = nullptr);
    // Finishes what was handed over, then stops the thread.
    ~RecoveryWriter() override;
    RecoveryWriter(const RecoveryWriter &) = delete;
    RecoveryWriter &operator=(const RecoveryWriter &) = delete;

    // Writes the bytes produce gives to path (its folder is created when missing).
    void write(const QString &path, Producer produce);
    // Removes path once everything handed over before has been done.
    void remove(const QString &path);
    // Returns when everything handed over so far has been done.
    void waitUntilIdle();

signals:
    // Emitted on the writer's thread; a receiver on another thread hears it through its event loop.
    void written(const QString &path);
    void failed(const QString &path, const QString &error);

private:
    struct Job
    {
        bool remove = false;
        Producer produce;
    };
    void run();
    void carryOut(const QString &path, const Job &job);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::map<QString, Job> m_pending;
    bool m_busy = false;
    bool m_stopping = false;
    std::thread m_thread;
};
