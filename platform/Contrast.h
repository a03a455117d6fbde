// Contrast between a text colour and its background, as the WCAG measure it, and the least change
// of a colour that makes text on it readable.
#pragma once

#include <QColor>

namespace Contrast {

// Normal text this much brighter than its background (or darker) is readable for most readers with
// low vision; large text and the edges of controls need 3.
constexpr double Readable = 4.5;

// The relative luminance of an sRGB colour, 0 (black) … 1 (white).
double relativeLuminance(const QColor &colour);

// (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on white, in either order.
double ratio(const QColor &a, const QColor &b);

// The background as it is when text on it reaches minimum already; otherwise the background
// darkened (for light text) or lightened (for dark text) by the fewest steps of lightness that
// reach minimum. The hue and saturation stay, so the design's colour is still recognised.
QColor readableBackground(const QColor &background, const QColor &text, double minimum = Readable);

} // namespace Contrast
