// How much this process's memory grows while a test step runs.
#include "tests/support/PeakMemory.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// The resident memory now, from /proc/self/statm; -1 when it cannot be read.
qint64 residentBytes()
{
    FILE *statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return -1;
    long long size = 0;
    long long resident = 0;
    const int read = std::fscanf(statm, "%lld %lld", &size, &resident);
    std::fclose(statm);
    return read == 2 ? resident * qint64(sysconf(_SC_PAGESIZE)) : -1;
}

// The highest resident memory of this process so far.
qint64 peakBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024; // kilobytes on Linux
}

} // namespace

PeakMemory::PeakMemory()
    : m_startBytes(residentBytes())
    , m_startPeakBytes(peakBytes())
    , m_highestBytes(m_startBytes)
{
    m_watcher = std::thread([this] {
        while (!m_stop) {
            const qint64 now = residentBytes();
            qint64 highest = m_highestBytes;
            while (now > highest && !m_highestBytes.compare_exchange_weak(highest, now)) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
}

PeakMemory::~PeakMemory()
{
    m_stop = true;
    if (m_watcher.joinable())
        m_watcher.join();
}

bool PeakMemory::available()
{
    return residentBytes() > 0;
}

qint64 PeakMemory::growthMegabytes()
{
    m_stop = true;
    if (m_watcher.joinable())
        m_watcher.join();
    const qint64 sampled = m_highestBytes - m_startBytes;
    const qint64 peak = peakBytes() - m_startPeakBytes;
    return std::max(sampled, peak) / (1024 * 1024);
}
