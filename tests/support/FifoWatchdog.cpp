// Frees a reader stuck on a FIFO, so a test that would hang fails on its time instead.
#include "tests/support/FifoWatchdog.h"

#include <QFile>

#include <chrono>
#include <fcntl.h>
#include <unistd.h>

FifoWatchdog::FifoWatchdog(const QString &fifo, int graceMs)
{
    const QByteArray name = QFile::encodeName(fifo);
    m_thread = std::thread([this, name, graceMs] {
        const auto start = std::chrono::steady_clock::now();
        while (!m_stop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(graceMs))
                continue;
            // Succeeds only while a reader has the FIFO open (or waits in open()).
            const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                ::close(fd);
                m_fired = true;
            }
        }
    });
}

FifoWatchdog::~FifoWatchdog()
{
    m_stop = true;
    m_thread.join();
}
