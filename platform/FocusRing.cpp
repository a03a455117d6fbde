// The frame round the control that has the keyboard focus.
#include "platform/FocusRing.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

namespace {

// Whether the keys are in use: one state for the whole program, so a dialog opened with a key
// shows its ring at once.
bool keyboardInUse = false;

} // namespace

FocusRing::FocusRing(QWidget *window)
    : QFocusFrame(window)
    , m_window(window)
{
    setObjectName(QStringLiteral("focusRing"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { follow(now); });
    // Whether the user works with the keys or the mouse is seen on the way to any widget.
    qApp->installEventFilter(this);
    follow(QApplication::focusWidget());
}

void FocusRing::frameEveryWindow()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget *, QWidget *now) {
        if (now && now != now->window() && !of(now->window()))
            new FocusRing(now->window());
    });
}

FocusRing *FocusRing::of(const QWidget *window)
{
    return window->findChild<FocusRing *>(QString(), Qt::FindDirectChildrenOnly);
}

bool FocusRing::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        keyboardInUse = true;
        if (isHidden())
            follow(QApplication::focusWidget());
        break;
    case QEvent::MouseButtonPress:
        keyboardInUse = false;
        hide();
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
    m_target = focused && m_window && focused->window() == m_window && focused != m_window ? focused : nullptr;
    place();
}

void FocusRing::place()
{
    if (!m_target || !keyboardInUse || !m_target->isVisible()) {
        hide();
        return;
    }
    const int margin = 2 * LineWidth;
    const QRect around(m_target->mapTo(m_window, QPoint(0, 0)) - QPoint(margin, margin),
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
