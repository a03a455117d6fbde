// Frees a reader stuck on a FIFO, so a test that would hang fails on its time instead.
#pragma once

#include <QString>

#include <atomic>
#include <thread>

// After a grace period, opens the FIFO for writing and closes it again, over and over until it is
// destroyed: a reader waiting in open() or read() then gets the end of the file and returns. A
// reader that never waited is left alone; fired() says whether one was freed.
class FifoWatchdog
{
public:
    explicit FifoWatchdog(const QString &fifo, int graceMs = 2000);
    ~FifoWatchdog();
    FifoWatchdog(const FifoWatchdog &) = delete;
    FifoWatchdog &operator=(const FifoWatchdog &) = delete;

    bool fired() const { return m_fired; }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_fired{false};
    std::thread m_thread;
};
