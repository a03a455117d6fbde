// The size a question's picture is shown at.
#include "media/PictureFit.h"

#include "media/Scaling.h"

#include <algorithm>

QSize fittedPictureSize(QSize natural)
{
    constexpr int MaxWidth = 500;
    if (natural.width() <= MaxWidth)
        return natural;
    const long double w = natural.width();
    const long double h = natural.height();
    const long double height = MaxWidth / (w / 100.0L) * (h / 100.0L);
    // A line of a picture stays a line: a height of 0 would be no picture at all.
    return QSize(MaxWidth, std::max(1, static_cast<int>(roundHalfEven(height))));
}
