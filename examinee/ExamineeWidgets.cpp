// Small widgets of the examinee window.
#include "ExamineeWidgets.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace Examinee {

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
    QCheckBox::mouseReleaseEvent(event);
    emit mouseReleased();
}

void TickBox::keyReleaseEvent(QKeyEvent *event)
{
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
    if (y + height() > window->height())
        y = fieldTop.y() - height() - 2;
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
    event->accept();
}

void ClickPicture::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

CoverPanel::CoverPanel(QWidget *parent)
    : QWidget(parent)
{
}

} // namespace Examinee
