// Cell texts placed into an HTML page written in Windows-1252.
#pragma once

#include <QString>

namespace HtmlText {

// True for a control character: U+0000–U+001F and U+007F–U+009F.
inline bool isControl(char16_t ch)
{
    return ch < 0x20 || (ch >= 0x7F && ch <= 0x9F);
}

// &, <, > and " become entities, and a character Windows-1252 cannot hold becomes a numeric
// reference. Of the control characters a tab stays, a line break (CR or LF) becomes a blank, as a
// page shows it anyway, so that every element of a page keeps its one line, and every other one is
// left out: it means nothing on a page, and the programs that show pages stumble over some. Any other
// text stays exactly as it is.
QString escape(const QString &text);

} // namespace HtmlText
