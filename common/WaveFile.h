// The bytes of a wave file (RIFF, uncompressed PCM) around recorded samples.
#pragma once

#include <QByteArray>

struct WaveFormat
{
    int sampleRate = 8000;
    int channels = 2;
    int bitsPerSample = 16;
};

// A complete wave file: the 44-byte header for format and pcm, then pcm itself. An odd byte
// left over from a partly delivered sample frame is dropped so the data holds whole frames.
QByteArray waveFile(const QByteArray &pcm, const WaveFormat &format);
