// One-line text fields keep one line: pasted or typed line breaks become a blank, other
// control characters are dropped as the field receives them.
#pragma once

class QLineEdit;
class QWidget;

namespace SingleLineFields {

// Cleans what the user puts into field (typing, pasting, dropping, QLineEdit::insert);
// text the program sets is left as it is.
void keep(QLineEdit *field);

// keep() for every one-line field inside window.
void keepAll(QWidget *window);

} // namespace SingleLineFields
