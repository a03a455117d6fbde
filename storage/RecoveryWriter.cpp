// Writes recovery copies on a thread of its own, so a window never waits for the disk.
#include "storage/RecoveryWriter.h"

#include "storage/RecoveryStore.h"
#include "storage/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Runs one worker thread that carries out the jobs write() and remove() leave in m_pending, keyed
// by path. run() takes a job out under m_mutex and passes it to carryOut() with the mutex
// released, so a caller waits only for the handover and not for the disk. carryOut() calls the
// producer, stores or deletes the file, and reports a finished write or a failure by signal.
// m_wake tells the worker of new work or of stopping; m_idle tells waitUntilIdle() that the map is
// empty and no job is running.
RecoveryWriter::RecoveryWriter(QObject *parent)
    : QObject(parent)
{
    m_thread = std::thread([this] { run(); });
}

RecoveryWriter::~RecoveryWriter()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the mutex, so the change cannot fall between run() testing its condition and
        // going to sleep, where the wake-up would be lost.
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void RecoveryWriter::write(const QString &path, Producer produce)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Job &job = m_pending[path];
        job.remove = false;
        job.produce = std::move(produce);
    }
    m_wake.notify_all();
}

void RecoveryWriter::remove(const QString &path)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Job &job = m_pending[path];
        job.remove = true;
        job.produce = nullptr;
    }
    m_wake.notify_all();
}

void RecoveryWriter::waitUntilIdle()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return m_pending.empty() && !m_busy; });
}

void RecoveryWriter::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_pending.empty(); });
        if (m_pending.empty()) {
            // Stopping, and everything handed over is done.
            m_idle.notify_all();
            return;
        }
        // The map is sorted by path, so waiting jobs run in that order and not in the order they
        // were handed over.
        const auto first = m_pending.begin();
        const QString path = first->first;
        const Job job = std::move(first->second);
        m_pending.erase(first);
        // Set before the mutex is released: the map may already be empty while this job still
        // runs, and waitUntilIdle() must not return then.
        m_busy = true;
        lock.unlock();
        carryOut(path, job);
        lock.lock();
        m_busy = false;
        if (m_pending.empty())
            m_idle.notify_all();
    }
}

void RecoveryWriter::carryOut(const QString &path, const Job &job)
{
    const auto removeFile = [this, &path] {
        if (QFileInfo::exists(path) && !QFile::remove(path)) {
            emit failed(path, QStringLiteral("Die Sicherungskopie „%1“ konnte nicht gelöscht werden.")
                                  .arg(QDir::toNativeSeparators(path)));
        }
    };
    if (job.remove) {
        removeFile();
        return;
    }
    QString error;
    QByteArray bytes;
    if (!job.produce(bytes, &error)) {
        emit failed(path, error);
        return;
    }
    if (bytes.isEmpty()) {
        removeFile();
        return;
    }
    if (!Recovery::ensureFolder(QFileInfo(path).absolutePath(), &error)
        || !SaveFile::write(path, bytes, &error)) {
        emit failed(path, error);
        return;
    }
    emit written(path);
}
