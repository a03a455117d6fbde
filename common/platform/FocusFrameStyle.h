// The programs' style: the platform's look with a focus frame a keyboard user sees at a glance.
#pragma once

#include <QColor>
#include <QProxyStyle>

// Draws a two-pixel frame just inside every button, tick box, option, text field, tool button and
// slider that has the keyboard focus, in a colour that stands out from the light faces and fields
// of both programs (at least 3:1 against each). The platform style's own focus mark (a one-pixel
// colour change, or a dotted edge shown only after a key press) is too faint on the designs'
// colours. Everything else is drawn by the platform style.
class FocusFrameStyle : public QProxyStyle
{
public:
    explicit FocusFrameStyle(QStyle *base = nullptr);

    static QColor frameColour();
    static constexpr int FrameWidth = 2;

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override;
};
