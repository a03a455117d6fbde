// The size a question's picture is shown at.
#pragma once

#include <QSize>

// A picture wider than 500 pixels is shown 500 wide and 500 / (W / 100) · (H / 100) high,
// rounded halves to even, but at least 1 high; a narrower one at its natural size.
QSize fittedPictureSize(QSize natural);
