// Cell texts placed into an HTML page written in Windows-1252.
#include "sheets/HtmlText.h"

#include "format/Cp1252.h"

#include <algorithm>

namespace {

// Judges a single UTF-16 unit; plain ASCII is settled without asking the code page.
bool unencodable(QChar ch)
{
    return ch.unicode() >= 0x80 && !Cp1252::canEncode(ch);
}

// Has to match every character that escape changes or drops: a text without a match is returned
// untouched, so a case added only to the switch there would be missed.
bool needsEscape(QChar ch)
{
    const char16_t u = ch.unicode();
    return u == u'&' || u == u'<' || u == u'>' || u == u'"' || (HtmlText::isControl(u) && u != u'\t') || unencodable(ch);
}

} // namespace

namespace HtmlText {

QString escape(const QString &text)
{
    if (std::none_of(text.cbegin(), text.cend(), needsEscape))
        return text;
    QString out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        switch (ch.unicode()) {
        case u'&': out += QStringLiteral("&amp;"); break;
        case u'<': out += QStringLiteral("&lt;"); break;
        case u'>': out += QStringLiteral("&gt;"); break;
        case u'"': out += QStringLiteral("&quot;"); break;
        // A tab counts as a control character too, so without its own case the default would drop
        // it.
        case u'\t': out += ch; break;
        case u'\n':
        case u'\r': out += QLatin1Char(' '); break;
        default:
            if (HtmlText::isControl(ch.unicode()))
                break; // left out
            if (!unencodable(ch)) {
                out += ch;
            } else if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                // Both halves of the pair give one number: U+1F600, stored as D83D DE00, becomes
                // &#128512;. The extra step of i keeps the low half from being written a second
                // time.
                out += QStringLiteral("&#%1;").arg(QChar::surrogateToUcs4(ch, text.at(i + 1)));
                ++i;
            } else {
                out += QStringLiteral("&#%1;").arg(ch.unicode());
            }
        }
    }
    return out;
}

} // namespace HtmlText
