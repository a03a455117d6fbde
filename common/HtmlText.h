// Cell texts placed into an HTML page written in Windows-1252.
#pragma once

#include <QString>

namespace HtmlText {

// &, <, > and " become entities, and a character Windows-1252 cannot hold becomes a numeric
// reference; any other text stays exactly as it is.
QString escape(const QString &text);

} // namespace HtmlText
