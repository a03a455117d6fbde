// The bytes of a wave file (RIFF, uncompressed PCM) around recorded samples.
#include "WaveFile.h"

#include <QtEndian>

namespace {

// RIFF numbers are little-endian, so the value is converted explicitly and the file comes out the
// same on a host of either byte order.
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

QByteArray waveFile(const QByteArray &pcm, const WaveFormat &format)
{
    // Two channels of 16 bits give 2 * 16 / 8 = 4 bytes per frame.
    const int frameBytes = format.channels * format.bitsPerSample / 8;
    // With 4-byte frames, 10 bytes of pcm give 8. A frame size of zero gives an empty data chunk
    // instead of a division by zero.
    const qsizetype dataBytes = frameBytes > 0 ? pcm.size() - pcm.size() % frameBytes : 0;
    QByteArray bytes;
    bytes.reserve(44 + dataBytes);
    bytes.append("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file, so of the 44 header bytes 36 count.
    append32(bytes, static_cast<quint32>(36 + dataBytes));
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
    bytes.append(pcm.constData(), dataBytes);
    return bytes;
}
