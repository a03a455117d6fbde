// The examinee window as a screen reader meets it.
#include "examinee/ExamineeAccessibility.h"

#include "examinee/ExamineeWidgets.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace Examinee {

namespace {

// The window lists only the controls exposedControls() names: what lies hidden or under the
// start panel or the pacing cover is neither read nor reached by a screen reader's review keys.
class ExamineeWindowInterface : public QAccessibleWidget
{
public:
    ExamineeWindowInterface(QWidget *window, const ExposedControls *exposed)
        : QAccessibleWidget(window, QAccessible::Window)
        , m_exposed(exposed)
    {
    }

    // The list is asked for anew on each call, so count, children and indices follow what the
    // window shows at that moment.
    int childCount() const override { return controls().size(); }

    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> list = controls();
        // The list may have shrunk since the caller asked for the count, so an index outside it
        // yields null.
        return index >= 0 && index < list.size() ? QAccessible::queryAccessibleInterface(list.at(index)) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // The check for a widget makes the static_cast below valid.
        if (!child || !child->object() || !child->object()->isWidgetType())
            return -1;
        // A widget the window does not expose gives -1, in agreement with child(), which never
        // returns it.
        return controls().indexOf(static_cast<QWidget *>(child->object()));
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        // The topmost control first: the later a control, the higher it lies.
        const QList<QWidget *> list = controls();
        for (auto it = list.crbegin(); it != list.crend(); ++it) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(*it);
            if (iface && iface->isValid() && iface->rect().contains(x, y))
                return iface;
        }
        return nullptr;
    }

private:
    QList<QWidget *> controls() const { return m_exposed->exposedControls(); }

    // Not owned: it is the window itself seen through its other base class, so both live equally
    // long.
    const ExposedControls *m_exposed;
};

// Qt calls this with a class name and the object, and takes null as "not handled here". The names
// compared are the meta-object's, namespace included, so renaming or moving one of these classes
// needs the same change here; otherwise the lookup silently stops matching.
QAccessibleInterface *examineeInterfaces(const QString &className, QObject *object)
{
    if (className == QLatin1String("Examinee::ExamineeWindow")) {
        // QObject and ExposedControls are unrelated types, so only a dynamic_cast can cross from
        // one to the other; it gives null for an object that lacks the second base.
        if (const auto *exposed = dynamic_cast<const ExposedControls *>(object))
            return new ExamineeWindowInterface(static_cast<QWidget *>(object), exposed);
    }
    if (className == QLatin1String("Examinee::CoverPanel"))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::AlertMessage);
    return nullptr;
}

} // namespace

void installExamineeAccessibility()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(examineeInterfaces);
}

// Sends an alert event for source; a name the reader is to speak must therefore be set before the
// call.
void announce(QWidget *source)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent alert(source, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void announceFocusAgain(QWidget *focused)
{
    // Without focus the event would point the reader at a field the keyboard is not in.
    if (!QAccessible::isActive() || !focused->hasFocus())
        return;
    QAccessibleEvent focus(focused, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

void nameControl(QWidget *widget, const QString &name)
{
    if (widget->accessibleName() != name)
        widget->setAccessibleName(name);
}

} // namespace Examinee
