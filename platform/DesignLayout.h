// Placing controls at their design positions, with pixel fonts, as every window's layout does.
#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

// A font of the given size in pixels (design sizes are pixels, scaled later with the window).
inline QFont pixelFont(int pixels, bool bold = false)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Names a control (its objectName is its design name), puts it at its design geometry and
// sets its visibility. A width or height of 0 lets the control take its natural size.
template<typename T>
T *placed(T *widget, const char *name, int x, int y, int w, int h, bool visible)
{
    widget->setObjectName(QString::fromLatin1(name));
    if (w > 0 && h > 0) {
        widget->setGeometry(x, y, w, h);
    } else {
        widget->adjustSize();
        widget->move(x, y);
    }
    widget->setVisible(visible);
    return widget;
}
