// The watch over a running microphone recording: when it has ended without anyone stopping it.
#pragma once

#include <QString>

// Watches a running recording from the event loop, which calls tick() every TickMs milliseconds:
// it ends the recording when the microphone is no longer among the inputs, or when no sound came
// for StallTicks ticks in a row (a source whose stream the sound system killed can go on calling
// itself active, and Qt does not always announce a microphone that went away). Ticks, not the
// clock, measure the pause, so a window that was busy for a while takes no pause of its own for
// the microphone's.
class RecordingWatch
{
public:
    static constexpr int TickMs = 500;
    static constexpr int StallTicks = 20;

    // Why the recording ended, in German, or empty while it goes on.
    QString tick(qint64 recordedBytes, bool microphonePresent);

private:
    qint64 m_bytes = 0;
    int m_quietTicks = 0;
};

// What the recorder says when the microphone went away, and when it stopped delivering sound.
QString microphoneGoneCause();
QString noMoreSoundCause();
