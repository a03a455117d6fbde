// Loading a question's picture at the size it is shown at.
#include "media/PictureLoader.h"

#include "media/PictureFit.h"
#include "storage/FileSystem.h"

#include <QByteArray>
#include <QCache>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageIOHandler>
#include <QImageReader>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <vector>


namespace {

QString cannotLoad(const QString &path, const QString &reason)
{
    return QStringLiteral("Die Grafik „%1“ kann nicht geladen werden.\r%2").arg(QDir::toNativeSeparators(path), reason);
}

// Fitted pictures are at most 500 pixels wide: a few of them cost a few megabytes.
constexpr int KeptPictures = 8;

// Pictures are loaded on worker threads and looked up on the window thread.
QMutex &keptPicturesLock()
{
    static QMutex lock;
    return lock;
}

QCache<QString, LoadedPicture> &keptPictures()
{
    static QCache<QString, LoadedPicture> cache(KeptPictures);
    return cache;
}

QString cacheKey(const QFileInfo &file)
{
    return file.absoluteFilePath() + QLatin1Char('|') + QString::number(file.size()) + QLatin1Char('|')
           + QString::number(file.lastModified().toMSecsSinceEpoch());
}

bool turnedSideways(QImageIOHandler::Transformations transformation)
{
    return transformation & QImageIOHandler::TransformationRotate90;
}

LoadedPicture readFittedPicture(const QString &path);

} // namespace

void clearPictureCache()
{
    const QMutexLocker locker(&keptPicturesLock());
    keptPictures().clear();
}

bool keptFittedPicture(const QString &path, LoadedPicture *kept)
{
    const QFileInfo file(path);
    if (!file.isFile())
        return false;
    const QMutexLocker locker(&keptPicturesLock());
    const LoadedPicture *found = keptPictures().object(cacheKey(file));
    if (found && kept)
        *kept = *found;
    return found;
}

LoadedPicture loadFittedPicture(const QString &path)
{
    const QFileInfo file(path);
    if (!file.isFile())
        return readFittedPicture(path);
    const QString key = cacheKey(file);
    LoadedPicture loaded;
    if (keptFittedPicture(path, &loaded))
        return loaded;
    loaded = readFittedPicture(path);
    if (!loaded.isNull()) {
        const QMutexLocker locker(&keptPicturesLock());
        keptPictures().insert(key, new LoadedPicture(loaded));
    }
    return loaded;
}

namespace {

constexpr qint64 Megabyte = 1024 * 1024;

// Opens path for reading only when it is a regular file: a pipe or a device named like a
// picture would stop the reading thread for good, and a folder is no picture.
bool openRegularFile(QFile &file, const QString &path)
{
    FileSystem::Kind kind = FileSystem::Kind::Missing;
    qint64 size = 0;
    int error = 0;
    const FileSystem::Handle handle = FileSystem::openRegularForReading(path, kind, size, error);
    return handle != FileSystem::NoHandle && FileSystem::adopt(file, handle, QIODevice::ReadOnly);
}

quint32 bigEndian(const QByteArray &bytes, int at, int length)
{
    quint32 value = 0;
    for (int i = 0; i < length; ++i)
        value = value << 8 | quint8(bytes.at(at + i));
    return value;
}

// The memory libjpeg takes for a JPEG's coefficients before it puts out the first line: a
// progressive picture, or one whose first scan carries only some of its colours, is held whole
// (two bytes a coefficient, 64 to a block), whatever size it is shown at. A baseline photo is
// decoded a strip at a time and takes none of this (0). Reads the markers up to the first scan.
qint64 jpegWholePictureBytes(QIODevice &file)
{
    file.seek(0);
    if (file.read(2) != QByteArrayLiteral("\xFF\xD8"))
        return 0;
    struct Component
    {
        int h;
        int v;
    };
    std::vector<Component> components;
    bool progressive = false;
    qint64 width = 0;
    qint64 height = 0;
    int firstScanComponents = -1;
    // The file is below the size cap, so the walk ends at its end at the latest.
    while (firstScanComponents < 0) {
        char c = 0;
        do {
            if (!file.getChar(&c))
                return 0;
        } while (quint8(c) != 0xFF);
        do {
            if (!file.getChar(&c))
                return 0;
        } while (quint8(c) == 0xFF);
        const quint8 marker = quint8(c);
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
            continue; // markers without a length
        if (marker == 0xD9)
            break;
        const QByteArray length = file.read(2);
        if (length.size() != 2 || bigEndian(length, 0, 2) < 2)
            return 0;
        const QByteArray segment = file.read(bigEndian(length, 0, 2) - 2);
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame && segment.size() >= 6) {
            progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
            height = bigEndian(segment, 1, 2);
            width = bigEndian(segment, 3, 2);
            const int count = quint8(segment.at(5));
            components.clear();
            for (int i = 0; i < count && 6 + 3 * i + 2 < segment.size(); ++i) {
                const quint8 factors = quint8(segment.at(6 + 3 * i + 1));
                components.push_back({factors >> 4, factors & 0x0F});
            }
        } else if (marker == 0xDA && !segment.isEmpty()) {
            firstScanComponents = quint8(segment.at(0));
        }
    }
    const bool wholePicture = progressive
                              || (firstScanComponents >= 0 && firstScanComponents < int(components.size()));
    if (components.empty() || !wholePicture)
        return 0;
    int hMax = 1;
    int vMax = 1;
    for (const Component &component : components) {
        if (component.h < 1 || component.h > 4 || component.v < 1 || component.v > 4)
            return 0; // libjpeg refuses it before it allocates anything
        hMax = std::max(hMax, component.h);
        vMax = std::max(vMax, component.v);
    }
    const auto roundUp = [](qint64 value, qint64 step) { return (value + step - 1) / step * step; };
    qint64 bytes = 0;
    for (const Component &component : components) {
        const qint64 blocksWide = (width * component.h + hMax * 8 - 1) / (hMax * 8);
        const qint64 blocksHigh = (height * component.v + vMax * 8 - 1) / (vMax * 8);
        bytes += roundUp(blocksWide, component.h) * roundUp(blocksHigh, component.v) * 64 * 2;
    }
    return bytes;
}

// What the header of a picture file says about the memory its decoding takes, read before the
// picture reader starts on the file.
struct DecodingNeeds
{
    qint64 wholeJpegBytes = 0; // see jpegWholePictureBytes
    // Qt's PNG reader shrinks 8-bit colour pictures row by row as they are read; grey, palette,
    // 16-bit and interlaced pictures are decoded whole first, at up to eight bytes a pixel.
    bool pngRowByRow = false;
    int pngBytesPerPixel = 4;
};

DecodingNeeds readDecodingNeeds(QIODevice &file)
{
    DecodingNeeds needs;
    needs.wholeJpegBytes = jpegWholePictureBytes(file);
    file.seek(0);
    const QByteArray png = file.read(29);
    if (png.size() == 29 && png.startsWith(QByteArrayLiteral("\x89PNG\r\n\x1A\n")) && png.mid(12, 4) == "IHDR") {
        const int depth = quint8(png.at(24));
        const int colourType = quint8(png.at(25));
        const bool interlaced = png.at(28) != 0;
        needs.pngRowByRow = depth == 8 && (colourType == 2 || colourType == 4 || colourType == 6) && !interlaced;
        needs.pngBytesPerPixel = depth == 16 ? 8 : 4;
    }
    file.seek(0);
    return needs;
}

// The memory decoding a picture of the stored size takes beyond its shown size.
qint64 decodingBytes(const DecodingNeeds &needs, const QByteArray &format, QSize stored)
{
    const qint64 pixels = qint64(stored.width()) * stored.height();
    if (format == "jpeg" || format == "jpg")
        return needs.wholeJpegBytes;
    if (format == "png")
        return needs.pngRowByRow && fittedPictureSize(stored) != stored ? 0 : pixels * needs.pngBytesPerPixel;
    return pixels * 4; // BMP, GIF and ICO are decoded whole
}

// Why a picture of the stored size is not decoded; empty when it may be.
QString refusalBySize(QSize stored, qint64 decodeBytes)
{
    using namespace PictureLimits;
    if (stored.width() > MaxSide || stored.height() > MaxSide || qint64(stored.width()) * stored.height() > MaxPixels) {
        return QStringLiteral("Sie ist mit %1 × %2 Bildpunkten zu groß: erlaubt sind höchstens %3 je Seite und "
                              "%4 Millionen insgesamt.\rBitte speichere sie kleiner.")
            .arg(stored.width())
            .arg(stored.height())
            .arg(MaxSide)
            .arg(MaxPixels / 1'000'000);
    }
    if (decodeBytes > DecodeMegabytes * Megabyte) {
        return QStringLiteral("Sie ist mit %1 × %2 Bildpunkten in dieser Form zu groß zum Laden.\r"
                              "Bitte speichere sie kleiner.")
            .arg(stored.width())
            .arg(stored.height());
    }
    return QString();
}

bool knownFormat(const QByteArray &format)
{
    return format == "jpeg" || format == "jpg" || format == "png" || format == "bmp" || format == "ico"
           || format == "gif";
}

LoadedPicture readFittedPicture(const QString &path)
{
    LoadedPicture loaded;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("emf") || suffix == QLatin1String("wmf")) {
        loaded.error = cannotLoad(path, QStringLiteral("Grafiken vom Typ %1 können auf diesem Computer nicht angezeigt "
                                                       "werden. Bitte speichere sie als JPG oder PNG.")
                                            .arg(suffix.toUpper()));
        return loaded;
    }
    QFile file;
    if (!openRegularFile(file, path)) {
        loaded.error = cannotLoad(path, QStringLiteral("Die Datei gibt es nicht."));
        return loaded;
    }
    if (file.size() > PictureLimits::MaxFileBytes) {
        loaded.error = cannotLoad(path, QStringLiteral("Die Datei ist mit %1 MB zu groß: erlaubt sind %2 MB.\r"
                                                       "Bitte speichere die Grafik kleiner.")
                                            .arg((file.size() + Megabyte - 1) / Megabyte)
                                            .arg(PictureLimits::MaxFileBytes / Megabyte));
        return loaded;
    }
    // Also bounds what the decoders allocate for pictures that tell their size only when read.
    static const bool limited = [] {
        QImageReader::setAllocationLimit(PictureLimits::DecodeMegabytes);
        return true;
    }();
    Q_UNUSED(limited);

    // The format is told by the bytes, never by the name: only the formats named here are read.
    const DecodingNeeds needs = readDecodingNeeds(file);
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    const QString damaged = cannotLoad(path, QStringLiteral("Die Datei ist beschädigt oder keine Grafik, die dieses "
                                                            "Programm kennt (JPG, PNG, BMP, ICO, GIF)."));
    if (!reader.canRead() || !knownFormat(reader.format())) {
        loaded.error = damaged;
        return loaded;
    }
    const QSize stored = reader.size();
    if (stored.isValid()) {
        const QString refusal = refusalBySize(stored, decodingBytes(needs, reader.format(), stored));
        if (!refusal.isEmpty()) {
            loaded.error = cannotLoad(path, refusal);
            return loaded;
        }
        // Decoded at the shown size: a phone's photo is never decoded whole only to be shrunk.
        const bool sideways = turnedSideways(reader.transformation());
        loaded.natural = sideways ? stored.transposed() : stored;
        const QSize shown = fittedPictureSize(loaded.natural);
        if (shown != loaded.natural)
            reader.setScaledSize(sideways ? shown.transposed() : shown);
        loaded.image = reader.read();
    } else {
        // A format that tells its size only when it is read (such as ICO); the allocation limit
        // bounds it.
        loaded.image = reader.read();
        loaded.natural = loaded.image.size();
        const QSize shown = fittedPictureSize(loaded.natural);
        if (!loaded.image.isNull() && shown != loaded.natural)
            loaded.image = loaded.image.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (loaded.image.isNull()) {
        loaded.error = damaged;
        loaded.natural = QSize();
    }
    return loaded;
}

} // namespace
