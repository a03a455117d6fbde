// Small widgets of the examinee window.
#include "ExamineeWidgets.h"

#include <QMouseEvent>
#include <QPainter>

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

} // namespace Examinee
