// A short film the tests make themselves: Motion-JPEG frames in an AVI file.
#include "tests/support/FilmFixture.h"

#include "media/WaveFile.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QtEndian>

namespace {

// RIFF numbers are little-endian whatever the host's order: 1 becomes the bytes 01 00 00 00.
void put32(QByteArray &b, quint32 v)
{
    char raw[4];
    qToLittleEndian(v, raw);
    b.append(raw, 4);
}

void put16(QByteArray &b, quint16 v)
{
    char raw[2];
    qToLittleEndian(v, raw);
    b.append(raw, 2);
}

// The size field leaves out the eight header bytes and the padding that keeps chunks on even
// offsets: 5 bytes of data give the size 5 but take 14 bytes in the file. The id must have at
// least four characters.
QByteArray chunk(const char *id, const QByteArray &data)
{
    QByteArray b(id, 4);
    put32(b, static_cast<quint32>(data.size()));
    b.append(data);
    if (data.size() % 2)
        b.append('\0');
    return b;
}

// A list is a chunk whose data begins with its type, so the type counts in the size: 10 bytes of
// data give 14.
QByteArray list(const char *type, const QByteArray &data)
{
    QByteArray body(type, 4);
    body.append(data);
    return chunk("LIST", body);
}

// Each picture differs in colour and bar position, so frames can be told apart. With 10 frames of
// width 320 the hue moves by 30 and the 40 pixel bar by 32 per frame; the hue stays below 300, so
// the last colour does not come back to the first.
QByteArray frame(QSize size, int index, int frames)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(index * 300 / std::max(1, frames), 180, 220));
    QPainter painter(&image);
    painter.fillRect(index * size.width() / std::max(1, frames), 0, size.width() / 8, size.height(), Qt::black);
    painter.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 80);
    return jpeg;
}

} // namespace

bool writeMotionJpegFilm(const QString &path, QSize size, int frames, int fps, bool withSound)
{
    // The pictures are encoded before any header is built, because the headers carry the size of
    // the largest one.
    QList<QByteArray> jpegs;
    quint32 largest = 0;
    for (int i = 0; i < frames; ++i) {
        jpegs << frame(size, i, frames);
        largest = std::max<quint32>(largest, static_cast<quint32>(jpegs.last().size()));
    }

    QByteArray avih;
    // 25 frames per second give 40000; fps must not be 0, here and for the samples per frame
    // below.
    put32(avih, static_cast<quint32>(1000000 / fps)); // microseconds per frame
    put32(avih, largest * static_cast<quint32>(fps));
    put32(avih, 0);
    put32(avih, 0x10); // has an index
    put32(avih, static_cast<quint32>(frames));
    put32(avih, 0);
    put32(avih, withSound ? 2 : 1); // streams
    put32(avih, largest);
    put32(avih, static_cast<quint32>(size.width()));
    put32(avih, static_cast<quint32>(size.height()));
    for (int i = 0; i < 4; ++i)
        put32(avih, 0);

    QByteArray strh("vidsMJPG", 8);
    put32(strh, 0);
    put16(strh, 0);
    put16(strh, 0);
    put32(strh, 0);
    put32(strh, 1);                               // scale
    put32(strh, static_cast<quint32>(fps));       // rate
    put32(strh, 0);                               // start
    put32(strh, static_cast<quint32>(frames));    // length
    put32(strh, largest);
    put32(strh, 0xFFFFFFFF);                      // quality
    put32(strh, 0);                               // sample size
    // The picture's rectangle: left and top are 0, right and bottom are the width and height.
    put16(strh, 0);
    put16(strh, 0);
    put16(strh, static_cast<quint16>(size.width()));
    put16(strh, static_cast<quint16>(size.height()));

    QByteArray strf;
    // The length of this header itself, counted with these four bytes and the four zeros at its
    // end.
    put32(strf, 40);
    put32(strf, static_cast<quint32>(size.width()));
    put32(strf, static_cast<quint32>(size.height()));
    put16(strf, 1);
    put16(strf, 24);
    strf.append("MJPG", 4);
    // The size of one unpacked picture at 24 bits per pixel: 320 × 240 gives 230400.
    put32(strf, static_cast<quint32>(size.width() * size.height() * 3));
    for (int i = 0; i < 4; ++i)
        put32(strf, 0);

    QByteArray streams = list("strl", chunk("strh", strh) + chunk("strf", strf));

    // The sound: as many samples beside each picture as it lasts.
    const int samplesPerFrame = 8000 / fps;
    // At 25 frames per second each picture gets 320 samples, or 640 bytes. The division drops the
    // remainder: 30 frames per second give 266 samples each, so the sound ends slightly before the
    // pictures.
    if (withSound) {
        QByteArray audioHeader("auds", 4);
        put32(audioHeader, 0);                        // handler
        put32(audioHeader, 0);                        // flags
        put32(audioHeader, 0);                        // priority, language
        put32(audioHeader, 0);                        // initial frames
        // Rate divided by scale gives the samples per second: 16000 / 2 = 8000.
        put32(audioHeader, 2);                        // scale: bytes per sample
        put32(audioHeader, 16000);                    // rate: bytes per second
        put32(audioHeader, 0);                        // start
        put32(audioHeader, static_cast<quint32>(frames * samplesPerFrame)); // length in samples
        put32(audioHeader, static_cast<quint32>(samplesPerFrame * 2));
        put32(audioHeader, 0xFFFFFFFF);
        put32(audioHeader, 2);                        // sample size
        for (int i = 0; i < 4; ++i)
            put16(audioHeader, 0);
        QByteArray audioFormat;
        put16(audioFormat, 1);     // PCM
        put16(audioFormat, 1);     // mono
        put32(audioFormat, 8000);
        put32(audioFormat, 16000);
        put16(audioFormat, 2);
        put16(audioFormat, 16);
        // The sound's list has to come second: that makes it stream 1, the number its "01wb"
        // chunks carry.
        streams += list("strl", chunk("strh", audioHeader) + chunk("strf", audioFormat));
    }
    const QByteArray hdrl = list("hdrl", chunk("avih", avih) + streams);

    QByteArray movi;
    QByteArray idx1;
    // The index entry is made before the chunk is appended, while movi.size() is still the chunk's
    // start. Offsets count from the "movi" type, hence the 4: the first chunk is at 4, and after a
    // picture of 1001 bytes (8 header, 1 padding) the next is at 1014.
    auto add = [&](const char *id, const QByteArray &data, quint32 flags) {
        idx1.append(id, 4);
        put32(idx1, flags);
        put32(idx1, static_cast<quint32>(4 + movi.size()));
        put32(idx1, static_cast<quint32>(data.size()));
        movi.append(chunk(id, data));
    };
    // Counts on across the pictures, so the tone does not jump where one sound chunk meets the
    // next. The sign changes every 10 samples, which makes 400 Hz.
    int sample = 0;
    for (const QByteArray &jpeg : jpegs) {
        add("00dc", jpeg, 0x10); // key frame
        if (withSound) {
            QByteArray pcm;
            for (int i = 0; i < samplesPerFrame; ++i, ++sample)
                put16(pcm, static_cast<quint16>(static_cast<qint16>((sample / 10) % 2 ? 3000 : -3000)));
            add("01wb", pcm, 0x10);
        }
    }

    QByteArray riffBody("AVI ", 4);
    riffBody.append(hdrl);
    riffBody.append(list("movi", movi));
    riffBody.append(chunk("idx1", idx1));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // QFile buffers what it is given, so a full disk may show only when flush() fails.
    return file.write(chunk("RIFF", riffBody)) > 0 && file.flush();
}

bool writeToneWave(const QString &path, int milliseconds)
{
    // 250 ms give 2000 samples. The product is an int, so milliseconds may be at most 268435.
    const int samples = 8000 * milliseconds / 1000;
    QByteArray pcm;
    for (int i = 0; i < samples; ++i)
        put16(pcm, static_cast<quint16>(static_cast<qint16>((i / 10) % 2 ? 3000 : -3000)));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(waveFile(pcm, WaveFormat{8000, 1, 16})) > 0 && file.flush();
}
