/*
 * Walks the accessibility interfaces below a widget and copies what each one reports into plain
 * AccessibleNode values. The check for unnamed controls runs on that flat list, so it judges just
 * the nodes the walk kept. A node holds a bare pointer to its object, so the list must be used
 * while the widgets still live.
 */
#include "tests/support/AccessibleTree.h"

#include <QWidget>

namespace {

AccessibleNode nodeOf(QAccessibleInterface *iface)
{
    AccessibleNode node;
    node.role = iface->role();
    node.name = iface->text(QAccessible::Name);
    node.description = iface->text(QAccessible::Description);
    node.value = iface->text(QAccessible::Value);
    node.state = iface->state();
    node.object = iface->object();
    return node;
}

// A node at depth 64 is still kept but its children are not, which ends the walk should a tree
// lead back into itself.
void collect(QAccessibleInterface *iface, QList<AccessibleNode> &out, int depth)
{
    if (!iface || !iface->isValid() || iface->state().invisible || depth > 64)
        return;
    out.append(nodeOf(iface));
    const int count = iface->childCount();
    for (int i = 0; i < count; ++i)
        collect(iface->child(i), out, depth + 1);
}

// Focus alone makes a node a control, whatever its role; the listed roles count even without
// focus, as a picture does.
bool readAsControl(const AccessibleNode &node)
{
    if (node.state.focusable)
        return true;
    switch (node.role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::Graphic:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::ProgressBar:
        return true;
    default:
        return false;
    }
}

} // namespace

QList<AccessibleNode> shownAccessibleNodes(QWidget *root)
{
    QList<AccessibleNode> out;
    collect(QAccessible::queryAccessibleInterface(root), out, 0);
    return out;
}

QStringList unnamedAccessibleControls(QWidget *root)
{
    QStringList faults;
    for (const AccessibleNode &node : shownAccessibleNodes(root)) {
        if (!readAsControl(node))
            continue;
        // "Save " is not blank but differs from its trimmed form, so it is reported too.
        if (!node.name.trimmed().isEmpty() && node.name == node.name.trimmed())
            continue;
        const QString objectName = node.object ? node.object->objectName() : QString();
        const QString className = node.object ? QString::fromLatin1(node.object->metaObject()->className())
                                              : QStringLiteral("?");
        // The last two texts go in with one call, so a "%4" inside an object name is not taken for
        // a place to fill.
        faults << QStringLiteral("%1 role %2 %3 '%4'")
                      .arg(className)
                      .arg(int(node.role))
                      .arg(objectName.isEmpty() ? QStringLiteral("(no object name)") : objectName, node.name);
    }
    return faults;
}

AccessibleNode accessibleNodeOf(QWidget *widget)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    return iface && iface->isValid() ? nodeOf(iface) : AccessibleNode{};
}
