// Controls that lie wholly under another control of their window.
#include "platform/CoveredControls.h"

#include <QAbstractScrollArea>
#include <QChildEvent>
#include <QEvent>
#include <QFocusFrame>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

namespace {

const char CoveredProperty[] = "ankrixCovered";

// A sibling hides what lies under it only where it paints its whole rectangle.
bool opaque(const QWidget *widget)
{
    return widget->autoFillBackground() || qobject_cast<const QPushButton *>(widget)
        || qobject_cast<const QToolButton *>(widget) || qobject_cast<const QAbstractScrollArea *>(widget);
}

// A focus frame is drawn round the focused control and shown or hidden with the focus alone: it
// neither covers a control nor is one, so the watcher leaves it be.
bool watched(const QWidget *child)
{
    return !child->isWindow() && !qobject_cast<const QFocusFrame *>(child);
}

// The window's children in stacking order, the lowest first.
QList<QWidget *> stackedChildren(const QWidget *window)
{
    QList<QWidget *> children;
    for (QObject *object : window->children()) {
        auto *child = qobject_cast<QWidget *>(object);
        if (child && watched(child))
            children.append(child);
    }
    return children;
}

} // namespace

CoveredControls::CoveredControls(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    window->installEventFilter(this);
    for (QObject *child : window->children())
        watchChild(child);
    update();
}

bool CoveredControls::isCovered(const QWidget *child)
{
    return child->property(CoveredProperty).toBool();
}

void CoveredControls::watchChild(QObject *child)
{
    auto *widget = qobject_cast<QWidget *>(child);
    if (widget && watched(widget))
        widget->installEventFilter(this);
}

void CoveredControls::update()
{
    if (!m_window || m_updating)
        return;
    m_updating = true;
    m_scheduled = false;
    const QList<QWidget *> children = stackedChildren(m_window);
    // From the top down: whether a child is covered depends only on those above it, settled first.
    for (int i = children.size() - 1; i >= 0; --i) {
        QWidget *child = children.at(i);
        const bool hiddenHere = isCovered(child);
        // Neither shown by the window nor hidden by the watcher: nothing to look at.
        if (child->isHidden() && !hiddenHere)
            continue;
        const QRect place = child->geometry();
        bool covered = false;
        for (int j = i + 1; j < children.size() && !covered; ++j) {
            const QWidget *above = children.at(j);
            covered = !above->isHidden() && opaque(above)
                && above->geometry().adjusted(-2, -2, 2, 2).contains(place);
        }
        if (covered && !hiddenHere) {
            child->setProperty(CoveredProperty, true);
            child->hide();
        } else if (!covered && hiddenHere) {
            child->setProperty(CoveredProperty, QVariant());
            child->show();
        }
    }
    m_updating = false;
}

void CoveredControls::scheduleUpdate()
{
    if (m_scheduled || m_updating)
        return;
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        if (m_scheduled)
            update();
    });
}

bool CoveredControls::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        if (event->type() == QEvent::ChildAdded)
            watchChild(static_cast<QChildEvent *>(event)->child());
        return false;
    }
    switch (event->type()) {
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        // The window showed a child the watcher had hidden: it is the window's again, to be
        // looked at anew.
        if (!m_updating && event->type() == QEvent::ShowToParent && isCovered(static_cast<QWidget *>(watched)))
            static_cast<QWidget *>(watched)->setProperty(CoveredProperty, QVariant());
        scheduleUpdate();
        break;
    case QEvent::ZOrderChange:
    case QEvent::Move:
    case QEvent::Resize:
        scheduleUpdate();
        break;
    default:
        break;
    }
    return false;
}
