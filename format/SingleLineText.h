// What a one-line text field keeps of the text it receives: one line, no control characters.
#pragma once

#include <QString>

namespace SingleLineText {

// True when text holds a line break or another control character.
bool needsCleaning(const QString &text);

// The text as one line: every line break (CR, LF, CR LF as one, NEL, U+2028, U+2029) and every
// tab becomes one blank, every other control character (U+0000–U+001F, U+007F–U+009F) is dropped.
// When cursor is given, it is moved to the same place in the result.
QString cleaned(const QString &text, int *cursor = nullptr);

} // namespace SingleLineText
