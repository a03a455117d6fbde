// The programs' style: the platform's look with a focus frame a keyboard user sees at a glance.
#include "FocusFrameStyle.h"

#include <QAbstractButton>
#include <QPainter>
#include <QStyleOption>

namespace {

void drawFocusFrame(const QStyleOption *option, QPainter *painter)
{
    if (!(option->state & QStyle::State_HasFocus) || !(option->state & QStyle::State_Enabled))
        return;
    const int half = FocusFrameStyle::FrameWidth / 2;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setBrush(Qt::NoBrush);
    QPen pen(FocusFrameStyle::frameColour(), FocusFrameStyle::FrameWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter->setPen(pen);
    // The pen is centred on the line: the rectangle half a pen inside keeps the whole frame in.
    painter->drawRect(QRectF(option->rect).adjusted(half, half, -half, -half));
    painter->restore();
}

} // namespace

FocusFrameStyle::FocusFrameStyle(QStyle *base)
    : QProxyStyle(base)
{
}

QColor FocusFrameStyle::frameColour()
{
    // Dark navy: over 10:1 on white and the light button faces, over 5:1 on the window's blue-grey.
    return QColor(0x0A, 0x24, 0x5C);
}

void FocusFrameStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                  const QWidget *widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    switch (element) {
    case CE_PushButton:
    case CE_CheckBox:
    case CE_RadioButton:
        drawFocusFrame(option, painter);
        break;
    default:
        break;
    }
}

void FocusFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                    const QWidget *widget) const
{
    // On buttons, tick boxes and options the frame replaces the platform's faint focus mark; lists
    // and tables keep theirs, which marks their current row.
    if (element == PE_FrameFocusRect && qobject_cast<const QAbstractButton *>(widget))
        return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (element == PE_PanelLineEdit)
        drawFocusFrame(option, painter);
}

void FocusFrameStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                         const QWidget *widget) const
{
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (control == CC_ToolButton || control == CC_Slider || control == CC_ComboBox || control == CC_SpinBox)
        drawFocusFrame(option, painter);
}
