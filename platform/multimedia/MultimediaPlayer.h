// The media module's player: QMediaPlayer with QAudioOutput, a new pair for every file opened;
// films play in a separate video window. Playback errors, and a film that shows no picture within
// a few seconds, reach the user once per opened file as a German message.
#pragma once

#include "platform/MediaModule.h"

#include <memory>

class MultimediaPlayer : public MediaPlayerBackend
{
public:
    // tell shows a German message to the user; nullptr shows none.
    explicit MultimediaPlayer(void (*tell)(const QString &text));
    ~MultimediaPlayer() override;

    void play(const QString &path) override;
    void stop() override;
    void close() override;
    void playAgain() override;
    QString currentFile() const override;
    void pause() override;
    void resume() override;
    void rewind() override;
    void prepare() override;

    bool isPlaying() const override;
    bool hasFilm() const override;
    QString lastError() const override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
