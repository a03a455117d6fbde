// The bytes of a wave file (RIFF, uncompressed PCM) around recorded samples.
#include "media/WaveFile.h"

#include <QtEndian>

#include <algorithm>
#include <limits>

namespace {

// Builds the 44-byte header of a wave file and puts it before the samples. waveDataLimit gives the
// largest data size the 32-bit size fields can state, and waveHeader clamps to it. waveFile first
// cuts the samples to whole frames, and bytesWithinLimit trims incoming data to a given limit.
constexpr qint64 HeaderBytes = 44;
// Header bytes the RIFF size counts besides the samples: all but "RIFF" and the size itself.
constexpr qint64 CountedHeaderBytes = HeaderBytes - 8;

void append32(QByteArray &bytes, quint32 value)
{
    char raw[4];
    qToLittleEndian(value, raw);
    bytes.append(raw, 4);
}

void append16(QByteArray &bytes, quint16 value)
{
    char raw[2];
    qToLittleEndian(value, raw);
    bytes.append(raw, 2);
}

} // namespace

QByteArray waveHeader(qint64 dataBytes, const WaveFormat &format)
{
    const int frameBytes = format.frameBytes();
    // Keeps the RIFF size, which is 36 more than the data, from wrapping in 32 bits; a negative
    // count becomes 0.
    dataBytes = std::clamp<qint64>(dataBytes, 0, waveDataLimit(format));
    QByteArray bytes;
    bytes.reserve(HeaderBytes);
    bytes.append("RIFF", 4);
    append32(bytes, static_cast<quint32>(CountedHeaderBytes + dataBytes));
    bytes.append("WAVEfmt ", 8);
    append32(bytes, 16); // size of the format chunk
    append16(bytes, 1);  // PCM
    append16(bytes, static_cast<quint16>(format.channels));
    append32(bytes, static_cast<quint32>(format.sampleRate));
    append32(bytes, static_cast<quint32>(format.sampleRate * frameBytes)); // bytes per second
    append16(bytes, static_cast<quint16>(frameBytes));                      // bytes per frame
    append16(bytes, static_cast<quint16>(format.bitsPerSample));
    bytes.append("data", 4);
    append32(bytes, static_cast<quint32>(dataBytes));
    return bytes;
}

QByteArray waveFile(const QByteArray &pcm, const WaveFormat &format)
{
    const int frameBytes = format.frameBytes();
    // A partial frame at the end is dropped: 10 bytes at 4 a frame leave 8. The test also keeps
    // the modulo from dividing by zero.
    const qsizetype dataBytes = frameBytes > 0 ? pcm.size() - pcm.size() % frameBytes : 0;
    QByteArray bytes = waveHeader(dataBytes, format);
    bytes.reserve(HeaderBytes + dataBytes);
    bytes.append(pcm.constData(), dataBytes);
    return bytes;
}

qint64 waveDataLimit(const WaveFormat &format)
{
    const qint64 most = qint64(std::numeric_limits<quint32>::max()) - CountedHeaderBytes;
    const int frameBytes = format.frameBytes();
    // At 4 bytes a frame, 4294967259 is cut to 4294967256, so the limit falls on a frame boundary.
    return frameBytes > 0 ? most - most % frameBytes : 0;
}

qint64 bytesWithinLimit(qint64 recorded, qint64 incoming, qint64 limit)
{
    if (incoming <= 0 || recorded >= limit)
        return 0;
    // With 96 of 100 bytes recorded, 4 of 10 incoming ones fit; the check above keeps the
    // difference positive.
    return std::min(incoming, limit - recorded);
}
