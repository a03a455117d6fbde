// Pictures the examinee program draws itself: the two backgrounds, the start picture, arrows.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace Examinee::Pictures {

QPixmap blueBackground(QSize size);  // the normal test: light to dark blue
QPixmap greenBackground(QSize size); // the variant: light to dark green
QPixmap startPicture();              // a landscape
QIcon forwardArrow();
QIcon backwardArrow();

} // namespace Examinee::Pictures
