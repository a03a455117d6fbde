// The bytes of a wave file (RIFF, uncompressed PCM) around recorded samples.
#pragma once

#include <QByteArray>

struct WaveFormat
{
    int sampleRate = 8000;
    int channels = 2;
    int bitsPerSample = 16;

    int frameBytes() const { return channels * bitsPerSample / 8; }
};

// A complete wave file: the 44-byte header for format and pcm, then pcm itself. An odd byte
// left over from a partly delivered sample frame is dropped so the data holds whole frames.
QByteArray waveFile(const QByteArray &pcm, const WaveFormat &format);

// The 44 bytes in front of dataBytes bytes of samples (whole frames; see waveDataLimit()).
QByteArray waveHeader(qint64 dataBytes, const WaveFormat &format);

// The most bytes of samples one wave file can hold, in whole frames: the header counts them, and
// the whole file after its first 8 bytes, in 32 bits each (just under 4 GB).
qint64 waveDataLimit(const WaveFormat &format);

// How many of incoming bytes a recording that holds recorded bytes still takes when it may hold
// limit bytes at most: all of them below the limit, those up to it, none once it is reached.
qint64 bytesWithinLimit(qint64 recorded, qint64 incoming, qint64 limit);
