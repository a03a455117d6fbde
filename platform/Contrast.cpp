// Contrast between a text colour and its background, as the WCAG measure it.
#include "platform/Contrast.h"

#include <algorithm>
#include <cmath>

namespace Contrast {

namespace {

// Undoes the sRGB curve so channels can be summed as light: up to 10 (10 / 255 = 0.039) the
// straight part applies, from 11 on the power.
double linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

double relativeLuminance(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.red()) + 0.7152 * linear(rgb.green()) + 0.0722 * linear(rgb.blue());
}

double ratio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableBackground(const QColor &background, const QColor &text, double minimum)
{
    if (ratio(background, text) >= minimum)
        return background;
    // The background moves away from the text's luminance; equal luminances darken.
    const bool darken = relativeLuminance(text) >= relativeLuminance(background);
    const QColor hsl = background.toHsl();
    for (int lightness = hsl.lightness(); lightness >= 0 && lightness <= 255; lightness += darken ? -1 : 1) {
        // A grey has hue -1, which fromHsl() accepts, so it stays grey.
        const QColor candidate = QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), lightness, hsl.alpha()).toRgb();
        if (ratio(candidate, text) >= minimum)
            return candidate;
    }
    // Reached when even the end of the scale misses minimum: text of luminance 0.1 on black gives
    // only 0.15 / 0.05 = 3.
    return darken ? QColor(Qt::black) : QColor(Qt::white);
}

} // namespace Contrast
