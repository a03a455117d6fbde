// Recording speech from the microphone into a wave file: one small interface, a Qt Multimedia
// implementation.
#pragma once

#include "media/RecordingWatch.h"

#include <QString>

#include <functional>
#include <memory>

class RecorderBackend;

class Recorder
{
public:
    virtual ~Recorder() = default;

    // Starts recording from the default microphone. False, with a German reason, when there is
    // no microphone or it cannot be opened; nothing is recording then.
    virtual bool start(QString *error) = 0;
    // Ends the recording, which covers the time up to this call: where the microphone has not yet
    // handed over that sound (one that delivers in blocks), it waits for it, a few seconds at
    // most, running the event loop with clicks and keys held back until afterwards. False, with a
    // German reason, when it brought no sound at all; nothing is held then. True when a recording is held for save(); when it had ended by itself before
    // (cut short: the microphone stopped, failed or went away, or the wave format's size limit
    // was reached), *cutShortNote says so in German, naming the cause; otherwise it is emptied.
    virtual bool stop(QString *error, QString *cutShortNote) = 0;
    // Writes the stopped recording to path as a wave file (16-bit samples, 2 channels, 8000
    // samples per second), atomically. False, with a German reason naming the file, on failure;
    // the recording is still held then.
    virtual bool save(const QString &path, QString *error) = 0;
    // Forgets the stopped recording.
    virtual void discard() = 0;
    // True while a recording runs and no stop() is under way.
    virtual bool isRecording() const = 0;

    // Called once from the event loop when a running recording ends by itself; whoever started it
    // then calls stop() as for an end of its own. Each call replaces the handler set before.
    void setEndedByItselfHandler(std::function<void()> handler) { m_endedByItself = std::move(handler); }

    // The implementation every window uses; the Qt one unless a test installed another.
    static Recorder &instance();
    // Installs an implementation (not owned); nullptr restores the Qt one.
    static void install(Recorder *recorder);

protected:
    // For implementations: the running recording has ended by itself. Call from the event loop,
    // never from inside the audio system's own signals (the handler stops and deletes the source).
    void notifyEndedByItself()
    {
        if (m_endedByItself)
            m_endedByItself();
    }

private:
    std::function<void()> m_endedByItself;
};

// QAudioSource on the default audio input, in the wave file's own format. The samples go to a
// temporary wave file as they come (see WaveRecording); save() copies it into place.
// The recorder itself is made by the media module (MediaModule.h), loaded when the first
// recording starts; when it cannot be loaded, start() says why in German.
class QtRecorder : public Recorder
{
public:
    QtRecorder();
    // At most dataLimit bytes of sound per recording instead of the wave format's own limit.
    explicit QtRecorder(qint64 dataLimit);
    ~QtRecorder() override;

    bool start(QString *error) override;
    bool stop(QString *error, QString *cutShortNote) override;
    bool save(const QString &path, QString *error) override;
    void discard() override;
    bool isRecording() const override;

    // Bytes of sound recorded so far.
    qint64 recordedBytes() const;

private:
    // The module's recorder, made on first use; nullptr, with the reason in *error, while the
    // module cannot be loaded.
    RecorderBackend *recorder(QString *error);

    std::unique_ptr<RecorderBackend> m_recorder;
    qint64 m_dataLimit = 0;
};
