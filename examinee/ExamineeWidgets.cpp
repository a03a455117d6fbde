// Small widgets of the examinee window.
#include "examinee/ExamineeWidgets.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>

#include <algorithm>

namespace Examinee {

// Adapts Qt's stock controls where their painting or their mouse and key handling does not suit
// the test window. Tick boxes and clickable panels act on the release, once the base class or a
// bounds check has settled what it meant. The answer field decides anew at each paint whether its
// text wraps, from its font, size, read-only state and the values setWrapping stored. The note
// hides itself through a timer that each showing restarts.
TickBox::TickBox(QWidget *parent)
    : QCheckBox(parent)
{
}

bool TickBox::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}

void TickBox::mouseReleaseEvent(QMouseEvent *event)
{
    // The base class toggles the tick first, so a slot that reads isChecked() sees the new value.
    QCheckBox::mouseReleaseEvent(event);
    emit mouseReleased();
}

void TickBox::keyReleaseEvent(QKeyEvent *event)
{
    // Comparing the tick before and after the base call filters out releases of keys that change
    // nothing, such as Tab.
    const bool before = isChecked();
    QCheckBox::keyReleaseEvent(event);
    if (isChecked() != before)
        emit tickedByKey();
}

QuestionField::QuestionField(QWidget *parent)
    : QLineEdit(parent)
{
    setReadOnly(true);
    // A read-only field draws no cursor of its own; this one draws it, so it repaints when it moves.
    connect(this, &QLineEdit::cursorPositionChanged, this, qOverload<>(&QWidget::update));
}

void QuestionField::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    if (!hasFocus())
        return;
    const QRect around = cursorRect();
    QPainter painter(this);
    painter.fillRect(QRect(around.center().x(), around.top(), 2, around.height()), palette().text());
}

FieldNote::FieldNote(QWidget *parent)
    : QLabel(parent)
    , m_timer(new QTimer(this))
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    setFrameShape(QFrame::Box);
    setMargin(3);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::WindowText, colours.color(QPalette::ToolTipText));
    setPalette(colours);
    m_timer->setSingleShot(true);
    m_timer->setInterval(ShownMilliseconds);
    connect(m_timer, &QTimer::timeout, this, &QWidget::hide);
    hide();
}

void FieldNote::showBeside(const QWidget *field, const QString &text)
{
    setText(text);
    adjustSize();
    QWidget *window = parentWidget();
    const QPoint fieldTop = field->mapTo(window, QPoint(0, 0));
    int x = fieldTop.x() + field->height() / 2;
    int y = fieldTop.y() + field->height() + 2;
    // In a window 790 high, a 24 high note under a 32 high field at 740 would start at 774 and end
    // at 798, so it moves up to 714.
    if (y + height() > window->height())
        y = fieldTop.y() - height() - 2;
    // The outer max wins: a note wider than the window starts at 0 and loses its right end, not
    // its beginning.
    x = std::max(0, std::min(x, window->width() - width()));
    move(x, y);
    show();
    raise();
    m_timer->start();
}

ClickFrame::ClickFrame(QWidget *parent)
    : QFrame(parent)
{
}

void ClickFrame::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void ClickFrame::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

ClickPicture::ClickPicture(QWidget *parent)
    : QLabel(parent)
{
}

void ClickPicture::mousePressEvent(QMouseEvent *event)
{
    // An ignored press would pass to the parent widget, and the release would go there too instead
    // of to this picture.
    event->accept();
}

void ClickPicture::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

AnswerField::AnswerField(QWidget *parent)
    : QLineEdit(parent)
{
}

void AnswerField::setWrapping(bool on, int normalPixels)
{
    m_wrapping = on;
    m_normalPixels = normalPixels;
    update();
}

QRect AnswerField::textArea() const
{
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    // The line field's own inner margin of two pixels left and right, so wrapped text starts
    // where a single line does.
    return style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins()).adjusted(2, 1, -2, -1);
}

namespace {

bool fitsWrapped(const QFont &font, const QRect &area, const QString &text)
{
    // Word wrap cannot break a single long word, so the width is tested as well as the height.
    const QRect needed = QFontMetrics(font).boundingRect(area, Qt::TextWordWrap, text);
    return needed.width() <= area.width() && needed.height() <= area.height();
}

} // namespace

bool AnswerField::wraps() const
{
    return m_wrapping && isReadOnly() && QFontMetrics(font()).horizontalAdvance(text()) > textArea().width();
}

QFont AnswerField::shownFont() const
{
    QFont shown = font();
    if (!wraps())
        return shown;
    const QRect area = textArea();
    // With a normal size of 19 and a field font of 30, the loop tries 30, 29 and so on, and stops
    // at 19 even if the text still does not fit.
    const int smallest = std::max(1, std::min(m_normalPixels, shown.pixelSize()));
    while (shown.pixelSize() > smallest && !fitsWrapped(shown, area, text()))
        shown.setPixelSize(shown.pixelSize() - 1);
    return shown;
}

void AnswerField::paintEvent(QPaintEvent *event)
{
    if (!wraps()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    // The base paint is skipped for wrapped text, so the field's frame and background must be
    // drawn here before the text.
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    painter.setFont(shownFont());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.drawText(textArea(), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, text());
}

CoverPanel::CoverPanel(QWidget *parent)
    : QWidget(parent)
{
}

} // namespace Examinee
