// The size a question's picture is shown at.
#include "PictureFit.h"

#include "Scaling.h"

// Caps the width at 500 and scales the height in proportion: 4000 x 3000 becomes 500 x 375.
// Narrower pictures stay unchanged, however tall.
QSize fittedPictureSize(QSize natural)
{
    constexpr int MaxWidth = 500;
    if (natural.width() <= MaxWidth)
        return natural;
    const long double w = natural.width();
    const long double h = natural.height();
    const long double height = MaxWidth / (w / 100.0L) * (h / 100.0L);
    return QSize(MaxWidth, static_cast<int>(roundHalfEven(height)));
}
