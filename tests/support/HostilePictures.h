// Picture files as a pupil could plant them in the project folder: a few hundred bytes that declare
// a picture of billions of pixels, made at test time.
#pragma once

#include <QByteArray>
#include <QSize>

namespace HostilePictures {

enum class PngKind {
    Colour,      // 8-bit RGB, read row by row
    Interlaced,  // 8-bit RGB, interlaced: decoded whole
    Grey16,      // 16-bit grey: decoded whole
};

// A PNG declaring size, with black image data for its first dataRows rows only (all of them for
// a whole, loadable picture).
QByteArray png(QSize size, int dataRows, PngKind kind = PngKind::Colour);
// A JPEG of 16 x 16 pixels whose frame header is changed to declare size.
QByteArray jpegDeclaring(QSize size, bool progressive);
// A whole JPEG of size, progressive or baseline.
QByteArray jpeg(QSize size, bool progressive);

} // namespace HostilePictures
