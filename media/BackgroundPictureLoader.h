// Loading question pictures away from the window thread.
#pragma once

#include "media/PictureLoader.h"

#include <QObject>
#include <QThreadPool>

#include <chrono>
#include <functional>
#include <memory>

// Loads one window's pictures (loadFittedPicture) on a worker thread of its own, so that no
// picture, however large or slow to read, stops the window. A picture that is ready within a
// moment is handed over before load() returns, exactly as a picture loaded on the window thread;
// a slower one is handed over later from the event loop, and the window goes on meanwhile. Only
// the newest request counts: load() and cancel() drop the result of the load before, which is
// then never handed over. One picture is decoded at a time, so the memory stays that of one.
class BackgroundPictureLoader : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(const LoadedPicture &loaded)>;

    explicit BackgroundPictureLoader(QObject *parent = nullptr);
    // Waits for a decode that is running (the decoder cannot be stopped halfway).
    ~BackgroundPictureLoader() override;

    // Loads the picture at path and hands it to done on this object's thread.
    void load(const QString &path, Done done);
    // Drops the request made last: its picture is not handed over.
    void cancel();
    // Whether a picture was asked for and has not been handed over yet.
    bool isLoading() const { return static_cast<bool>(m_pending); }

    // Waits up to timeout until the worker has done all it was given, then hands over a picture
    // that came meanwhile. False when the worker is still busy.
    bool waitUntilIdle(std::chrono::milliseconds timeout);

    // How long load() waits for a picture before it goes on without it. No wait (zero) hands
    // every picture over from the event loop, as a slow one; the windows' tests use it.
    static std::chrono::milliseconds promptWait();
    static void setPromptWait(std::chrono::milliseconds wait);

private:
    struct Request;
    struct Receiver;
    void arrived(quint64 serial);

    QThreadPool m_pool;
    std::shared_ptr<Receiver> m_receiver;
    std::shared_ptr<Request> m_pending;
    Done m_done;
    quint64 m_serial = 0;
};
