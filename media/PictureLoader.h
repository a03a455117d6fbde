// Loading a question's picture at the size it is shown at.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

struct LoadedPicture
{
    QImage image;  // already at the shown size; null when the picture could not be loaded
    QSize natural; // the picture's own size (turned as the photo says), empty when unknown
    QString error; // German reason why it could not be loaded, naming the file
    bool isNull() const { return image.isNull(); }
};

// What a picture may ask of the programs. A picture lies in a folder that pupils can write into,
// so its file is read as a stranger's: a few hundred bytes can declare a picture of billions of
// pixels. Real photos and screenshots stay far below these.
namespace PictureLimits {
// The longest side a picture may declare, in pixels.
constexpr int MaxSide = 20000;
// The most pixels a picture may declare (100 megapixels).
constexpr qint64 MaxPixels = 100'000'000;
// The largest picture file that is read at all.
constexpr qint64 MaxFileBytes = 50 * 1024 * 1024;
// The most memory decoding one picture may take, in megabytes: the decoded image (also the
// image decoders allocate themselves) and a JPEG decoder's buffer of a whole progressive picture.
constexpr int DecodeMegabytes = 256;
} // namespace PictureLimits

// Reads the picture at path (JPEG, PNG, BMP, ICO, GIF) and decodes it at its fitted size
// (fittedPictureSize), so a large photo is never decoded whole only to be shrunk. A picture
// beyond PictureLimits is refused before it is decoded, saying that it is too large and how large
// it says it is. EMF and WMF cannot be read on this platform: the error says so. Anything but a
// regular file is never opened for reading. The last few pictures shown are kept, so showing one
// again (stepping back, "Zeig nochmal") decodes nothing; a file changed since is read anew.
// Safe to call from any thread; decoding a large picture takes a while, so windows load through
// BackgroundPictureLoader.
LoadedPicture loadFittedPicture(const QString &path);
// The kept picture of path, when it was loaded before and has not changed since; false otherwise.
bool keptFittedPicture(const QString &path, LoadedPicture *kept);
// Forgets the kept pictures.
void clearPictureCache();
