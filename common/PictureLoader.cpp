// Loading a question's picture at the size it is shown at.
#include "PictureLoader.h"

#include "PictureFit.h"

#include <QCache>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImageIOHandler>
#include <QImageReader>

namespace {

QString cannotLoad(const QString &path, const QString &reason)
{
    return QStringLiteral("Die Grafik „%1“ kann nicht geladen werden.\r%2").arg(QDir::toNativeSeparators(path), reason);
}

// Fitted pictures are at most 500 pixels wide: a few of them cost a few megabytes.
constexpr int KeptPictures = 8;

// Each entry is inserted at the default cost of 1, so the limit counts pictures, not bytes. When
// it is exceeded, the least recently used picture is deleted.
QCache<QString, LoadedPicture> &keptPictures()
{
    static QCache<QString, LoadedPicture> cache(KeptPictures);
    return cache;
}

// Size and modification time are part of the key, so a changed file misses the cache. Its old
// entry is not removed but stays until it is pushed out.
QString cacheKey(const QFileInfo &file)
{
    return file.absoluteFilePath() + QLatin1Char('|') + QString::number(file.size()) + QLatin1Char('|')
           + QString::number(file.lastModified().toMSecsSinceEpoch());
}

// The 90 degree flag is also set in the 270 degree turn and in the mirrored quarter turns, so this
// one test covers every case that swaps width and height.
bool turnedSideways(QImageIOHandler::Transformations transformation)
{
    return transformation & QImageIOHandler::TransformationRotate90;
}

LoadedPicture readFittedPicture(const QString &path);

} // namespace

void clearPictureCache()
{
    keptPictures().clear();
}

LoadedPicture loadFittedPicture(const QString &path)
{
    const QFileInfo file(path);
    // Without a file there is no size or time to build a key from; the reader supplies the error
    // text.
    if (!file.isFile())
        return readFittedPicture(path);
    const QString key = cacheKey(file);
    if (const LoadedPicture *kept = keptPictures().object(key))
        return *kept;
    LoadedPicture loaded = readFittedPicture(path);
    // Failures are not kept, so the next call tries the file again. The cache owns the new copy,
    // which shares its pixels with the returned one.
    if (!loaded.isNull())
        keptPictures().insert(key, new LoadedPicture(loaded));
    return loaded;
}

namespace {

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
    if (!QFileInfo(path).isFile()) {
        loaded.error = cannotLoad(path, QStringLiteral("Die Datei gibt es nicht."));
        return loaded;
    }

    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QString damaged = cannotLoad(path, QStringLiteral("Die Datei ist beschädigt oder keine Grafik, die dieses "
                                                            "Programm kennt (JPG, PNG, BMP, ICO, GIF)."));
    if (!reader.canRead()) {
        loaded.error = damaged;
        return loaded;
    }
    const QSize stored = reader.size();
    if (stored.isValid()) {
        // Decoded at the shown size: a phone's photo is never decoded whole only to be shrunk.
        const bool sideways = turnedSideways(reader.transformation());
        // The reader reports and scales the size as stored, before the turn. Stored 4000 x 3000
        // with a quarter turn gives natural 3000 x 4000 and shown 500 x 667, so the reader is
        // asked for 667 x 500 and read() turns that upright.
        loaded.natural = sideways ? stored.transposed() : stored;
        const QSize shown = fittedPictureSize(loaded.natural);
        if (shown != loaded.natural)
            reader.setScaledSize(sideways ? shown.transposed() : shown);
        loaded.image = reader.read();
    } else {
        // A format that tells its size only when it is read (such as ICO).
        loaded.image = reader.read();
        // read() has already applied the turn, so this size needs no transposing.
        loaded.natural = loaded.image.size();
        const QSize shown = fittedPictureSize(loaded.natural);
        if (!loaded.image.isNull() && shown != loaded.natural)
            loaded.image = loaded.image.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // The header can be readable while the pixels are not; natural may then be set already and is
    // emptied again.
    if (loaded.image.isNull()) {
        loaded.error = damaged;
        loaded.natural = QSize();
    }
    return loaded;
}

} // namespace
