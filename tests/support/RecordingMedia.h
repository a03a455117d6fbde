// A Media for tests that records every call instead of playing.
#pragma once

#include "platform/Media.h"

#include <QStringList>

class RecordingMedia : public Media
{
public:
    // Installs itself for its lifetime.
    RecordingMedia();
    ~RecordingMedia() override;

    void play(const QString &path) override;
    void stop() override;
    void close() override;
    void playAgain() override;
    QString currentFile() const override { return m_file; }
    void pause() override;
    void resume() override;
    void rewind() override;

    QStringList played;   // every file given to play, and again for playAgain
    int stops = 0;
    int closes = 0;
    int pauses = 0;
    int resumes = 0;
    int rewinds = 0;
    bool playing = false;

private:
    QString m_file;
};
