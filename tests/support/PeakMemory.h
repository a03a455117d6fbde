// How much this process's memory grows while a test step runs.
#pragma once

#include <QtGlobal>

#include <atomic>
#include <thread>

// Watches the resident memory of this process from its construction: a thread of its own reads
// it every millisecond (a decoder filling gigabytes takes far longer than that), and the kernel's
// peak (getrusage) is compared before and after, so that neither a short peak nor one between
// two readings is missed.
class PeakMemory
{
public:
    PeakMemory();
    ~PeakMemory();
    PeakMemory(const PeakMemory &) = delete;
    PeakMemory &operator=(const PeakMemory &) = delete;

    // Whether this system tells the resident memory (Linux /proc); a test skips otherwise.
    static bool available();
    // Stops watching; the most the memory grew above its size at the start, in megabytes.
    qint64 growthMegabytes();

private:
    qint64 m_startBytes = 0;
    qint64 m_startPeakBytes = 0;
    std::atomic<qint64> m_highestBytes{0};
    std::atomic<bool> m_stop{false};
    std::thread m_watcher;
};
