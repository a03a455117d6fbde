// The watch over a running microphone recording.
#include "media/RecordingWatch.h"

// Judges a recording by whether its byte count changes from one tick to the next.
QString microphoneGoneCause()
{
    return QStringLiteral("Das Mikrofon ist nicht mehr angeschlossen.");
}

QString noMoreSoundCause()
{
    return QStringLiteral("Das Mikrofon liefert keinen Ton mehr.");
}

QString RecordingWatch::tick(qint64 recordedBytes, bool microphonePresent)
{
    if (!microphonePresent)
        return microphoneGoneCause();
    if (recordedBytes != m_bytes) {
        m_bytes = recordedBytes;
        m_quietTicks = 0;
        return QString();
    }
    // A first tick at 0 bytes already counts as quiet. The twentieth quiet tick in a row, after
    // about ten seconds, gives the cause.
    return ++m_quietTicks >= StallTicks ? noMoreSoundCause() : QString();
}
