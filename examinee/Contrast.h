// Text contrast as the WCAG measure it, and the least change of a colour that makes text readable.
#pragma once

#include <QColor>

namespace Examinee {

// Text this much brighter than its background (or darker) is readable for most pupils with low vision.
constexpr double ReadableContrast = 4.5;

// The relative luminance of a colour (0 black … 1 white), from its sRGB channels.
double relativeLuminance(const QColor &colour);

// The contrast ratio of two colours, 1 (the same) … 21 (black on white), whichever is lighter.
double contrastRatio(const QColor &a, const QColor &b);

// The background as it is when text on it reaches minimum already; otherwise the background
// darkened (for light text) or lightened (for dark text) by the fewest steps of lightness that
// reach minimum. The hue and saturation stay, so the design's colour is still recognised.
QColor readableBackground(const QColor &background, const QColor &text, double minimum = ReadableContrast);

} // namespace Examinee
