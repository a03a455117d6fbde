// Scaling a window's design geometry and fonts once at creation.
#include "WindowScaling.h"

#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>
#include <cmath>

namespace {

int scaled(int value, double factor)
{
    // Rounds to the nearest whole number, halves away from zero: 7 * 1.5 = 10.5 gives 11.
    return static_cast<int>(std::lround(value * factor));
}

void scaleFont(QWidget *widget, double factor)
{
    if (!widget->testAttribute(Qt::WA_SetFont))
        return; // inherits its parent's font, which is scaled already
    QFont font = widget->font();
    // Qt reports a pixel size of -1 for a font set in points, so just one of the two units is
    // scaled. A pixel size must stay above zero, hence the lower bound of 1.
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, scaled(font.pixelSize(), factor)));
    else if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    widget->setFont(font);
}

} // namespace

void scaleWindow(QWidget *window, double factor)
{
    if (std::abs(factor - 1.0) < 1e-9)
        return;
    const auto children = window->findChildren<QWidget *>();
    for (QWidget *child : children) {
        // The position of a separate window refers to the screen and not to this window, so it is
        // not scaled.
        if (child->isWindow())
            continue;
        // Geometry is relative to the parent, so scaling each child once is enough at any depth: a
        // button at 10 in a frame at 20 moves, with factor 2, to 20 in 40, which is twice its old
        // 30.
        const QRect g = child->geometry();
        child->setGeometry(scaled(g.x(), factor), scaled(g.y(), factor), scaled(g.width(), factor),
                           scaled(g.height(), factor));
        scaleFont(child, factor);
    }
    scaleFont(window, factor);
    const QSize fixedMin = window->minimumSize();
    const QSize fixedMax = window->maximumSize();
    const QSize size(scaled(window->width(), factor), scaled(window->height(), factor));
    // Equal minimum and maximum sizes mean a fixed window. resize() could not get past these
    // bounds, so they are replaced.
    if (fixedMin == fixedMax && !fixedMin.isEmpty())
        window->setFixedSize(size);
    else
        window->resize(size);
}

void shrinkButtonFontsToFit(QWidget *window)
{
    // Works from the current button widths, so any scaling of the window has to come first.
    const auto buttons = window->findChildren<QPushButton *>();
    for (QPushButton *button : buttons) {
        if (button->text().isEmpty())
            continue;
        QFont font = button->font();
        for (;;) {
            const QFontMetrics metrics(font);
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            option.icon = button->icon();
            option.iconSize = button->iconSize();
            QSize content(metrics.horizontalAdvance(button->text()), metrics.height());
            if (!button->icon().isNull())
                content.rwidth() += button->iconSize().width() + 4;
            // The style adds its own margins and frame to the content, so the result can be
            // compared with the button's full width.
            const QSize needed = button->style()->sizeFromContents(QStyle::CT_PushButton, &option, content, button);
            const int size = font.pixelSize() > 0 ? font.pixelSize() : qRound(font.pointSizeF());
            // Size 8 is the floor, even if the caption is still too wide. The size falls in each
            // round, so the loop ends: 10 points go through 9.5, 9 and 8.5 to 8.
            if (needed.width() <= button->width() || size <= 8)
                break;
            if (font.pixelSize() > 0)
                font.setPixelSize(size - 1);
            else
                font.setPointSizeF(font.pointSizeF() - 0.5);
        }
        // A button whose caption fits gets no font of its own and goes on inheriting its parent's.
        if (font != button->font())
            button->setFont(font);
    }
}
