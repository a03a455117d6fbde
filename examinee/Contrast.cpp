// Text contrast as the WCAG measure it.
#include "Contrast.h"

#include <algorithm>
#include <cmath>

namespace Examinee {

namespace {

// Undoes the sRGB gamma curve for one channel in 0 … 1, since luminance can only be summed from
// linear light; near black the curve is a straight line.
double linearChannel(double value)
{
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

} // namespace

double relativeLuminance(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * linearChannel(rgb.redF()) + 0.7152 * linearChannel(rgb.greenF()) + 0.0722 * linearChannel(rgb.blueF());
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableBackground(const QColor &background, const QColor &text, double minimum)
{
    if (contrastRatio(background, text) >= minimum)
        return background;
    // Text exactly as bright as its background counts as light, so the background is darkened.
    const bool darken = relativeLuminance(text) >= relativeLuminance(background);
    const QColor hsl = background.toHsl();
    // Starts at the present lightness and moves one step a round, so the first candidate that
    // passes is the nearest; the bounds 0 and 255 end the search.
    for (int lightness = hsl.lightness(); lightness >= 0 && lightness <= 255; lightness += darken ? -1 : 1) {
        const QColor candidate = QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), lightness, hsl.alpha()).toRgb();
        if (contrastRatio(candidate, text) >= minimum)
            return candidate;
    }
    // Reached when even the end of the scale falls short: text of luminance 0.1 on black gives
    // only 0.15 / 0.05 = 3.
    return darken ? QColor(Qt::black) : QColor(Qt::white);
}

} // namespace Examinee
