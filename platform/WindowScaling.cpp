// Scaling a window's design geometry and fonts once at creation.
#include "platform/WindowScaling.h"

#include <QAbstractButton>
#include <QEvent>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QWidget>
#include <cmath>

namespace {

// Rounds to the nearest whole pixel, halves away from zero: 5 at 1.5 is 7.5 and gives 8, -5 gives
// -8.
int scaled(int value, double factor)
{
    return static_cast<int>(std::lround(value * factor));
}

void scaleFont(QWidget *widget, double factor)
{
    if (!widget->testAttribute(Qt::WA_SetFont))
        return; // inherits its parent's font, which is scaled already
    QFont font = widget->font();
    // A font set in points reports a pixel size of -1 and takes the second branch, where fractions
    // are kept: 9 points at 1.25 become 11.25. Pixel sizes are whole and must stay above 0, hence
    // the lower bound of 1.
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, scaled(font.pixelSize(), factor)));
    else if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    widget->setFont(font);
}

// The application's style with tick squares scaled by a factor, and check boxes that take a
// click anywhere on their area.
class TickScaleStyle : public QProxyStyle
{
public:
    // QProxyStyle takes ownership of the style it wraps, so it gets a fresh one of the same name;
    // wrapping the application's own object would delete that along with this proxy.
    explicit TickScaleStyle(double factor)
        : QProxyStyle(QStyleFactory::create(QApplication::style()->name()))
        , m_factor(factor)
    {
    }

    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        const int size = QProxyStyle::pixelMetric(metric, option, widget);
        switch (metric) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
            // A 13 pixel square at 1.5 becomes 20; the bound of 1 keeps a small factor from making
            // it vanish.
            return std::max(1, scaled(size, m_factor));
        default:
            return size;
        }
    }

    QRect subElementRect(SubElement element, const QStyleOption *option, const QWidget *widget) const override
    {
        if (element == SE_CheckBoxClickRect)
            return option->rect;
        return QProxyStyle::subElementRect(element, option, widget);
    }

private:
    double m_factor;
};

// An unconstrained widget has minimum 0 and maximum QWIDGETSIZE_MAX. Equal limits count as a
// design size only strictly between those two values.
bool isFixed(int minimum, int maximum)
{
    return minimum == maximum && maximum > 0 && maximum < QWIDGETSIZE_MAX;
}

} // namespace

void scaleTickBoxes(QWidget *window, double factor)
{
    // One style serves all boxes and is made only when the first box turns up. It starts from the
    // application's style, not the box's present one, so a second call replaces the earlier factor
    // instead of multiplying it.
    QStyle *style = nullptr;
    const auto boxes = window->findChildren<QAbstractButton *>();
    for (QAbstractButton *box : boxes) {
        if (!qobject_cast<QCheckBox *>(box) && !qobject_cast<QRadioButton *>(box))
            continue;
        if (!style) {
            style = new TickScaleStyle(factor);
            // setStyle() does not take ownership, so without a parent nothing would delete the
            // style.
            style->setParent(window); // lives as long as the window's boxes
        }
        box->setStyle(style);
    }
}

// Call this once, after the child widgets exist: each call multiplies the current sizes, so 100 at
// 1.25 becomes 125 and then 156.
void scaleWindow(QWidget *window, double factor)
{
    // Comes before the early return because the larger click area of check boxes is wanted at
    // factor 1 too.
    scaleTickBoxes(window, factor);
    if (std::abs(factor - 1.0) < 1e-9)
        return;
    const auto children = window->findChildren<QWidget *>();
    for (QWidget *child : children) {
        // A dialog parented to the window is also found here, but its position is on the screen,
        // not within this window's design.
        if (child->isWindow())
            continue;
        // A width or height fixed at design (a status bar panel) is a design size too.
        if (isFixed(child->minimumWidth(), child->maximumWidth()))
            child->setFixedWidth(scaled(child->maximumWidth(), factor));
        if (isFixed(child->minimumHeight(), child->maximumHeight()))
            child->setFixedHeight(scaled(child->maximumHeight(), factor));
        if (auto *button = qobject_cast<QAbstractButton *>(child); button && !button->icon().isNull())
            button->setIconSize(QSize(scaled(button->iconSize().width(), factor),
                                      scaled(button->iconSize().height(), factor)));
        // The fixed limits above must be scaled first, since setGeometry() keeps within them: a
        // panel still fixed at 100 would stay 100 wide at 1.25 instead of growing to 125.
        const QRect g = child->geometry();
        child->setGeometry(scaled(g.x(), factor), scaled(g.y(), factor), scaled(g.width(), factor),
                           scaled(g.height(), factor));
        scaleFont(child, factor);
    }
    // The window's font comes after the children's: a child that sets only bold, say, takes its
    // size from the window and would otherwise read a scaled size and scale it again.
    scaleFont(window, factor);
    const QSize fixedMin = window->minimumSize();
    const QSize fixedMax = window->maximumSize();
    const QSize size(scaled(window->width(), factor), scaled(window->height(), factor));
    // resize() cannot leave equal minimum and maximum sizes, so a fixed window needs its limits
    // moved as well.
    if (fixedMin == fixedMax && !fixedMin.isEmpty())
        window->setFixedSize(size);
    else
        window->resize(size);
}

// Fits captions to the widths the buttons have at this moment, so it belongs after scaling and
// layout; a later change of width or text is not followed.
void shrinkButtonFontsToFit(QWidget *window)
{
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
            // The style adds its frame and padding to the bare caption and icon, so the comparison
            // is with the whole button, not just its text.
            const QSize needed = button->style()->sizeFromContents(QStyle::CT_PushButton, &option, content, button);
            const int size = font.pixelSize() > 0 ? font.pixelSize() : qRound(font.pointSizeF());
            // The size floor wins over the width: an 11 pixel font is tried at 11, 10, 9 and 8,
            // and stays at 8 even if the caption is still too wide. Points go down by halves, 9,
            // 8.5, 8, with 8.5 rounding to 9 and so getting one more step.
            if (needed.width() <= button->width() || size <= 8)
                break;
            if (font.pixelSize() > 0)
                font.setPixelSize(size - 1);
            else
                font.setPointSizeF(font.pointSizeF() - 0.5);
        }
        // Setting an unchanged font would still mark it as the button's own and cut it off from
        // later changes of its parent's font.
        if (font != button->font())
            button->setFont(font);
    }
}

int largestFittingPixelSize(const QFont &font, const QStringList &lines, const QSize &area, double documentMargin,
                            int largest, int smallest)
{
    QFont trial = font;
    // Goes down one pixel at a time, so the first size that fits is the largest. The smallest size
    // is returned without being measured.
    for (int pixels = largest; pixels > smallest; --pixels) {
        trial.setPixelSize(pixels);
        const QFontMetricsF metrics(trial);
        qreal widest = 0;
        for (const QString &line : lines)
            widest = std::max(widest, metrics.horizontalAdvance(line));
        // One pixel to spare each way: the layout rounds positions to whole pixels.
        const qreal width = widest + 2 * documentMargin + 1;
        // Line spacing is rounded up per line: three lines of 14.2 with a margin of 4 need 3 * 15
        // + 8 + 1 = 54 pixels.
        const qreal height = lines.size() * std::ceil(metrics.lineSpacing()) + 2 * documentMargin + 1;
        if (width <= area.width() && height <= area.height())
            return pixels;
    }
    return smallest;
}

int largestWrappedPixelSize(const QFont &font, const QString &text, const QSize &area, int flags, int largest, int smallest)
{
    QFont trial = font;
    // The rectangle measured below is made 1 << 20 high so that only the width steers the
    // wrapping; the height it then needs is compared with the area afterwards.
    for (int pixels = largest; pixels > smallest; --pixels) {
        trial.setPixelSize(pixels);
        // The measure a label itself takes of plain text: its lines as wide as their words need,
        // so a word that does not fit the width shows in a bounding rectangle wider than the area.
        const QRect needed = QFontMetrics(trial).boundingRect(QRect(0, 0, area.width(), 1 << 20), flags | Qt::TextWordWrap, text);
        if (needed.width() <= area.width() && needed.height() <= area.height())
            return pixels;
    }
    return smallest;
}

void fitTextBoxFont(QPlainTextEdit *box)
{
    QStringList lines;
    for (QTextBlock block = box->document()->firstBlock(); block.isValid(); block = block.next())
        lines << block.text();
    // The text area is the box inside its frame; the viewport takes its size only when shown.
    const QSize area = box->contentsRect().size();
    QFont font = box->font();
    // A font set in points has no pixel size of its own, so the size really used is asked for. It
    // is the upper limit of the search: the font is only ever lowered, and a second call starts
    // from the lowered size.
    const int designPixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    const int pixels = largestFittingPixelSize(font, lines, area, box->document()->documentMargin(), designPixels);
    if (pixels != designPixels) {
        font.setPixelSize(pixels);
        box->setFont(font);
    }
}

namespace {

// Fits its box's font on the box's first show, then goes.
class FitWhenShown : public QObject
{
public:
    // The box is the parent, so a box that is never shown still takes this object with it.
    explicit FitWhenShown(QPlainTextEdit *box)
        : QObject(box)
    {
        box->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *box = static_cast<QPlainTextEdit *>(watched);
            // Removed before fitting, so this happens on the first show only. The object is in the
            // middle of its own handler here, hence deleteLater() instead of delete.
            box->removeEventFilter(this);
            fitTextBoxFont(box);
            deleteLater();
        }
        // The event is only observed; returning true would keep it from the box.
        return false;
    }
};

} // namespace

void fitTextBoxFontWhenShown(QPlainTextEdit *box)
{
    // A box already visible may get no further show event, so waiting for one could leave its font
    // unfitted.
    if (box->isVisible())
        fitTextBoxFont(box);
    else
        new FitWhenShown(box);
}
