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

FocusRing::FocusRing(QWidget *window)
    : QWidget(window)
{
    setObjectName(QStringLiteral("focusRing"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { follow(now); });
    // Whether the pupil works with the keys or the mouse is seen on the way to any widget.
    qApp->installEventFilter(this);
}

bool FocusRing::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (!m_keyboardInUse) {
            m_keyboardInUse = true;
            follow(QApplication::focusWidget());
        }
        break;
    case QEvent::MouseButtonPress:
        if (m_keyboardInUse) {
            m_keyboardInUse = false;
            hide();
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        if (watched == m_target)
            place();
        break;
    default:
        break;
    }
    return false;
}

void FocusRing::follow(QWidget *focused)
{
    m_target = focused && focused->window() == window() && focused != window() ? focused : nullptr;
    place();
}

void FocusRing::place()
{
    if (!m_target || !m_keyboardInUse || !m_target->isVisible()) {
        hide();
        return;
    }
    const int margin = 2 * LineWidth;
    const QRect around(m_target->mapTo(window(), QPoint(0, 0)) - QPoint(margin, margin),
                       m_target->size() + QSize(2 * margin, 2 * margin));
    setGeometry(around);
    // Only the frame is part of the widget: the control inside it stays as it is drawn.
    setMask(QRegion(rect()).subtracted(QRegion(rect().adjusted(margin, margin, -margin, -margin))));
    show();
    raise();
    update();
}

void FocusRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.fillRect(rect().adjusted(LineWidth, LineWidth, -LineWidth, -LineWidth), Qt::black);
}

} // namespace Examinee
