// Controls that lie wholly under another control of their window: a mouse user never meets them,
// so the keyboard and a screen reader must not meet them either.
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Watches the direct children of one window. A child that lies wholly (give or take a sliver of
// two pixels) under a shown, opaque sibling stacked above it is hidden while it lies there, so it
// takes no focus, no typed text and is not in the accessibility tree; once uncovered it is shown
// again. Only children it hid itself are shown again: what the window hides stays hidden.
//
// A change of what the window shows (a child shown, hidden, raised, moved) is looked at once the
// current event is done; update() settles it at once, for a view switch whose focus depends on it.
class CoveredControls : public QObject
{
public:
    explicit CoveredControls(QWidget *window);

    void update();

    // Whether the watcher has hidden this child because it lies under another.
    static bool isCovered(const QWidget *child);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchChild(QObject *child);
    void scheduleUpdate();

    QPointer<QWidget> m_window;
    bool m_updating = false;
    bool m_scheduled = false;
};
