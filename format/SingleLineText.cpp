// What a one-line text field keeps of the text it receives: one line, no control characters.
#include "format/SingleLineText.h"

namespace SingleLineText {

namespace {

bool isControl(char16_t ch)
{
    return ch < 0x20 || (ch >= 0x7F && ch <= 0x9F) || ch == 0x2028 || ch == 0x2029;
}

bool becomesBlank(char16_t ch)
{
    return ch == u'\r' || ch == u'\n' || ch == u'\t' || ch == 0x0085 || ch == 0x2028 || ch == 0x2029;
}

} // namespace

bool needsCleaning(const QString &text)
{
    for (const QChar ch : text) {
        if (isControl(ch.unicode()))
            return true;
    }
    return false;
}

QString cleaned(const QString &text, int *cursor)
{
    if (!needsCleaning(text))
        return text;
    QString result;
    result.reserve(text.size());
    int newCursor = cursor ? *cursor : 0;
    for (int i = 0; i < text.size(); ++i) {
        const char16_t ch = text.at(i).unicode();
        const bool atCursorSide = cursor && i < *cursor;
        if (!isControl(ch)) {
            result += text.at(i);
            continue;
        }
        // CR LF is one line break: the CR gives the blank, the LF nothing.
        const bool secondHalfOfCrLf = ch == u'\n' && i > 0 && text.at(i - 1) == u'\r';
        if (becomesBlank(ch) && !secondHalfOfCrLf) {
            result += QLatin1Char(' ');
        } else if (atCursorSide) {
            --newCursor;
        }
    }
    if (cursor)
        *cursor = newCursor;
    return result;
}

} // namespace SingleLineText
