// Picture files as a pupil could plant them in the project folder, made at test time.
#include "tests/support/HostilePictures.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>

namespace HostilePictures {

namespace {

quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray bigEndian32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray chunk(const char *type, const QByteArray &data)
{
    const QByteArray typed = QByteArray(type) + data;
    return bigEndian32(quint32(data.size())) + typed + bigEndian32(crc32(typed));
}

} // namespace

QByteArray png(QSize size, int dataRows, PngKind kind)
{
    QByteArray header = bigEndian32(quint32(size.width())) + bigEndian32(quint32(size.height()));
    const bool grey = kind == PngKind::Grey16;
    header.append(char(grey ? 16 : 8));                             // bit depth
    header.append(char(grey ? 0 : 2));                              // colour type: grey or RGB
    header.append('\0').append('\0');                               // compression, filter
    header.append(char(kind == PngKind::Interlaced ? 1 : 0));       // interlace
    const qint64 rowBytes = 1 + qint64(size.width()) * (grey ? 2 : 3); // filter byte and pixels
    const QByteArray raw(int(rowBytes * dataRows), '\0');
    const QByteArray zlibStream = qCompress(raw, 9).mid(4); // without Qt's length prefix
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + chunk("IHDR", header) + chunk("IDAT", zlibStream)
           + chunk("IEND", QByteArray());
}

QByteArray jpeg(QSize size, bool progressive)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(0x30, 0x70, 0xB0));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    writer.setQuality(50);
    writer.write(picture);
    return buffer.data();
}

QByteArray jpegDeclaring(QSize size, bool progressive)
{
    QByteArray bytes = jpeg(QSize(16, 16), progressive);
    // Walks the markers to the frame header (SOF0 or SOF2) and puts the size there.
    int at = 2;
    while (at + 9 < bytes.size() && quint8(bytes.at(at)) == 0xFF) {
        const quint8 marker = quint8(bytes.at(at + 1));
        if (marker == 0xC0 || marker == 0xC2) {
            qToBigEndian(quint16(size.height()), bytes.data() + at + 5);
            qToBigEndian(quint16(size.width()), bytes.data() + at + 7);
            return bytes;
        }
        at += 2 + qFromBigEndian<quint16>(bytes.constData() + at + 2);
    }
    return QByteArray(); // the writer wrote no frame header: the test fails on an empty file
}

} // namespace HostilePictures
