// Loading question pictures away from the window thread.
#include "media/BackgroundPictureLoader.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <utility>

namespace {

// Long enough for a phone's photo on a slow school computer, short enough that a pupil does not
// notice the wait when a picture takes longer.
std::atomic<long long> promptWaitMilliseconds{400};

} // namespace

// One picture asked for; filled in by the worker.
struct BackgroundPictureLoader::Request
{
    quint64 serial = 0;
    QString path;
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    LoadedPicture loaded;
};

// The worker's way back to the loader. It outlives the loader, so a worker that finishes after
// the loader is gone finds nobody to hand its picture to.
struct BackgroundPictureLoader::Receiver
{
    std::mutex mutex;
    BackgroundPictureLoader *loader = nullptr;
    // The request that counts; the worker skips any other that has not started yet.
    std::atomic<quint64> latest{0};
};

BackgroundPictureLoader::BackgroundPictureLoader(QObject *parent)
    : QObject(parent)
    , m_receiver(std::make_shared<Receiver>())
{
    m_receiver->loader = this;
    m_pool.setMaxThreadCount(1);
}

BackgroundPictureLoader::~BackgroundPictureLoader()
{
    {
        const std::lock_guard<std::mutex> lock(m_receiver->mutex);
        m_receiver->loader = nullptr;
    }
    m_receiver->latest = 0;
    m_pool.clear();
    m_pool.waitForDone();
}

std::chrono::milliseconds BackgroundPictureLoader::promptWait()
{
    return std::chrono::milliseconds(promptWaitMilliseconds.load());
}

void BackgroundPictureLoader::setPromptWait(std::chrono::milliseconds wait)
{
    promptWaitMilliseconds = wait.count();
}

void BackgroundPictureLoader::cancel()
{
    m_pending.reset();
    m_done = nullptr;
    m_receiver->latest = 0;
}

void BackgroundPictureLoader::load(const QString &path, Done done)
{
    cancel();
    const quint64 serial = ++m_serial;
    // A picture shown before is kept at its shown size: nothing to decode, nothing to wait for.
    LoadedPicture kept;
    if (keptFittedPicture(path, &kept)) {
        if (done)
            done(kept);
        return;
    }
    auto request = std::make_shared<Request>();
    request->serial = serial;
    request->path = path;
    m_pending = request;
    m_done = std::move(done);
    m_receiver->latest = serial;
    m_pool.start([request, receiver = m_receiver] {
        if (receiver->latest != request->serial)
            return; // asked for another picture before this one started
        LoadedPicture loaded = loadFittedPicture(request->path);
        {
            const std::lock_guard<std::mutex> lock(request->mutex);
            request->loaded = std::move(loaded);
            request->done = true;
        }
        request->finished.notify_all();
        const std::lock_guard<std::mutex> lock(receiver->mutex);
        if (BackgroundPictureLoader *loader = receiver->loader) {
            const quint64 serial = request->serial;
            QMetaObject::invokeMethod(loader, [loader, serial] { loader->arrived(serial); }, Qt::QueuedConnection);
        }
    });
    const std::chrono::milliseconds wait = promptWait();
    if (wait.count() <= 0)
        return;
    std::unique_lock<std::mutex> lock(request->mutex);
    if (request->finished.wait_for(lock, wait, [&request] { return request->done; })) {
        lock.unlock();
        arrived(serial);
    }
}

bool BackgroundPictureLoader::waitUntilIdle(std::chrono::milliseconds timeout)
{
    const bool idle = m_pool.waitForDone(int(timeout.count()));
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    return idle;
}

void BackgroundPictureLoader::arrived(quint64 serial)
{
    // Handed over already (within the moment), or dropped for a newer request.
    if (!m_pending || m_pending->serial != serial)
        return;
    LoadedPicture loaded;
    {
        const std::lock_guard<std::mutex> lock(m_pending->mutex);
        if (!m_pending->done)
            return;
        loaded = std::move(m_pending->loaded);
    }
    m_pending.reset();
    m_receiver->latest = 0;
    // The receiver may ask for the next picture at once.
    const Done done = std::exchange(m_done, nullptr);
    if (done)
        done(loaded);
}
