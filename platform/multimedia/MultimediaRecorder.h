// The media module's microphone recorder: QAudioSource on the default audio input, in the wave
// file's own format. The samples go to a temporary wave file as they come (see WaveRecording);
// save() copies it into place.
#pragma once

#include "platform/MediaModule.h"

#include <QAudio>

#include <memory>

#if defined(ANKRIX_MEDIA_MODULE_BUILTIN)
#define ANKRIX_MEDIA_BACKEND_EXPORT
#elif defined(ANKRIX_MEDIA_BACKEND_BUILD)
#define ANKRIX_MEDIA_BACKEND_EXPORT Q_DECL_EXPORT
#else
#define ANKRIX_MEDIA_BACKEND_EXPORT Q_DECL_IMPORT
#endif

class MultimediaRecorder : public RecorderBackend
{
public:
    // At most dataLimit bytes of sound per recording; 0 for the wave format's own limit.
    explicit MultimediaRecorder(qint64 dataLimit);
    ~MultimediaRecorder() override;

    bool start(QString *error) override;
    bool stop(QString *error, QString *cutShortNote) override;
    bool save(const QString &path, QString *error) override;
    void discard() override;
    bool isRecording() const override;
    qint64 recordedBytes() const override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Why a running recording ended when its audio source changed to state, with error, in German;
// empty while the source still delivers (the active state). Every other state ends a recording:
// a source that stops or goes idle delivers no more sound.
ANKRIX_MEDIA_BACKEND_EXPORT QString audioSourceEndCause(QAudio::State state, QAudio::Error error);
