// Recording speech from the microphone into a wave file: one small interface, a Qt Multimedia
// implementation.
#pragma once

#include <QString>
#include <memory>

class Recorder
{
public:
    virtual ~Recorder();

    // Starts recording from the default microphone. False, with a German reason, when there is
    // no microphone or it cannot be opened; nothing is recording then.
    virtual bool start(QString *error) = 0;
    // Ends the recording. False, with a German reason, when it failed while it ran or brought
    // no sound data at all; the recording is then discarded.
    virtual bool stop(QString *error) = 0;
    // Writes the stopped recording to path as a wave file (16-bit samples, 2 channels, 8000
    // samples per second), atomically. False, with a German reason naming the file, on failure.
    virtual bool save(const QString &path, QString *error) = 0;
    // Forgets the stopped recording.
    virtual void discard() = 0;
    virtual bool isRecording() const = 0;

    // The implementation every window uses; the Qt one unless a test installed another.
    static Recorder &instance();
    // Installs an implementation (not owned); nullptr restores the Qt one.
    static void install(Recorder *recorder);
};

// QAudioSource on the default audio input, in the wave file's own format.
class QtRecorder : public Recorder
{
public:
    QtRecorder();
    ~QtRecorder() override;

    bool start(QString *error) override;
    bool stop(QString *error) override;
    bool save(const QString &path, QString *error) override;
    void discard() override;
    bool isRecording() const override;

    // Bytes of sound recorded so far.
    qint64 recordedBytes() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
