// Pictures the teacher program draws itself: background, start picture and button icons.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace StartPictures {

QPixmap background(QSize size);
QPixmap startPicture();
QIcon infoIcon();     // a blue letter i
QIcon forwardIcon();  // a green arrow to the right

} // namespace StartPictures
