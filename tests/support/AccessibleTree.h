// What a screen reader meets in a window, read through Qt's accessibility interfaces (no AT-SPI
// needed): the nodes under a widget that are shown, and the controls among them without a name.
#pragma once

#include <QAccessible>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

struct AccessibleNode
{
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    QString description;
    QString value;
    QAccessible::State state;
    QObject *object = nullptr;   // the widget (or object) behind the node, if any
};

// Every node under root (root included) that is not invisible, depth first in the order the
// accessibility tree gives its children. Invisible nodes are left out with everything below them.
QList<AccessibleNode> shownAccessibleNodes(QWidget *root);

// The shown nodes a screen reader reads as a control (focusable, or a button, tick box, text field,
// picture, list …) whose name is empty or carries leading or trailing blanks; each as
// "role objectName 'name'" for a failure message. Empty when every control is named.
QStringList unnamedAccessibleControls(QWidget *root);

// The shown node for one widget; a default node when the widget has no interface.
AccessibleNode accessibleNodeOf(QWidget *widget);
