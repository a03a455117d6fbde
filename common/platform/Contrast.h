// Contrast between a text colour and its background, as the WCAG measure it.
#pragma once

#include <QColor>

namespace Contrast {

// The relative luminance of an sRGB colour, 0 (black) … 1 (white).
double relativeLuminance(const QColor &colour);

// (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on white. Normal text needs
// 4.5, large text and the edges of controls 3.
double ratio(const QColor &a, const QColor &b);

} // namespace Contrast
