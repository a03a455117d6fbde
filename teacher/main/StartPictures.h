// Pictures the teacher program draws itself: background, start picture and button icons.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace StartPictures {

QPixmap background(QSize size);
// The start picture, drawn for its design size of 900 × 449 pixels or scaled to another size.
QSize startPictureSize();
QPixmap startPicture(QSize size = startPictureSize());
QIcon infoIcon();     // a blue letter i
QIcon forwardIcon();  // a green arrow to the right

} // namespace StartPictures
