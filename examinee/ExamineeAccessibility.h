// The examinee window as a screen reader meets it: only the controls a pupil can see, and what
// changed announced.
#pragma once

#include <QList>

class QString;
class QWidget;

namespace Examinee {

// A window that shows a screen reader only some of its controls: its accessible children are the
// controls it names here, in stacking order.
class ExposedControls
{
public:
    virtual ~ExposedControls() = default;
    virtual QList<QWidget *> exposedControls() const = 0;
};

// Installs, once per program run, the interfaces that let a screen reader see in the examinee
// window (an ExposedControls) only its shown controls that no panel covers, and the pacing cover
// as an alert. Nothing
// is created until a screen reader (or a test) asks for the window's interface.
void installExamineeAccessibility();

// Tells a screen reader, if one listens, that source has something to say at once (its name).
void announce(QWidget *source);

// Tells a screen reader that the focused field shows something new, so it is read again.
void announceFocusAgain(QWidget *focused);

// Sets a widget's accessible name, and raises the change only when the name is new.
void nameControl(QWidget *widget, const QString &name);

} // namespace Examinee
