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

// Reads the picture at path (JPEG, PNG, BMP, ICO, GIF) and decodes it at its fitted size
// (fittedPictureSize), so a large photo is never decoded whole only to be shrunk. EMF and WMF
// cannot be read on this platform: the error says so. The last few pictures shown are kept, so
// showing one again (stepping back, "Zeig nochmal") decodes nothing; a file changed since is
// read anew.
LoadedPicture loadFittedPicture(const QString &path);
// Forgets the kept pictures.
void clearPictureCache();
