// Memory for the large pictures a window draws for itself at start.
#pragma once

#include <QImage>
#include <QSize>

namespace PictureMemory {

// A picture of size to draw into, its pixels zero, in the format an opaque QPixmap has on this
// display, so QPixmap::fromImage takes it over without a copy and draws exactly what a painter on
// such a pixmap draws. Taking the memory of a picture the
// size of a window page by page costs more than drawing it (about a thousand page faults, each
// far dearer than the pixels it holds), so on Linux a large picture lies in huge pages where the
// system grants them, and a middling one has its pages taken at once; small pictures and other
// systems get an ordinary image. Either way the picture is an ordinary QImage to its users.
QImage opaqueImage(QSize size);

} // namespace PictureMemory
