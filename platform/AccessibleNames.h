// Accessible names where a control's caption does not serve as one.
#pragma once

#include <QString>

class QWidget;

namespace AccessibleNames {

// A caption as a screen reader should say it: without the "&" of a shortcut, without the blanks
// the design pads captions with, and with runs of blanks made one.
QString spokenCaption(const QString &caption);

// Names every button under root whose caption carries padding blanks, a shortcut "&" or double
// blanks by its spoken caption; buttons with a name of their own keep it. The captions stay.
void nameButtonsByCaption(QWidget *root);

} // namespace AccessibleNames
