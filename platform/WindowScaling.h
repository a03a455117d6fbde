// Scaling a window's design geometry and fonts once at creation.
#pragma once

#include <QStringList>

class QFont;
class QPlainTextEdit;
class QSize;
class QWidget;

// Scales the geometry, fixed sizes, icon sizes and font of every child widget of window, and
// the window's own size, by factor. Fonts given in pixels stay in pixels. Tick squares are
// scaled too (see scaleTickBoxes), also at factor 1.
void scaleWindow(QWidget *window, double factor);

// Gives every check box and radio button of window a tick square of the style's own size times
// factor, and lets a click anywhere on a check box's area count, not only on its square.
void scaleTickBoxes(QWidget *window, double factor);

// Lowers the font of every push button of window whose caption would not fit its width,
// so no German caption is cut off whatever font the desktop offers.
void shrinkButtonFontsToFit(QWidget *window);

// The largest pixel size, at most largest and at least smallest, at which font shows every one
// of lines whole on a line of its own inside a text area of the given size (document margin
// on every side); smallest when none fits.
int largestFittingPixelSize(const QFont &font, const QStringList &lines, const QSize &area, double documentMargin,
                            int largest, int smallest = 6);

// The largest pixel size, at most largest and at least smallest, at which font shows text whole
// inside area when it is wrapped at its blanks as a word-wrapping label wraps it (flags as the
// label draws it): no word wider than the area, no line below it. smallest when none fits.
int largestWrappedPixelSize(const QFont &font, const QString &text, const QSize &area, int flags, int largest, int smallest = 6);

// Lowers the font of a multi-line text box until each of its lines shows whole and unbroken,
// all of them at once, without scrolling.
void fitTextBoxFont(QPlainTextEdit *box);
// The same, done when the box is first shown (at once when it shows already): measuring a font
// at several sizes costs a start more than it does a click.
void fitTextBoxFontWhenShown(QPlainTextEdit *box);
