// Texts of a quiz made plain. Quiz texts are short fragments written by a question editor, so a
// small scanner does: tags are recognised, never interpreted beyond line breaks and pictures.
#include "exchange/PlainText.h"

#include <QHash>
#include <QRegularExpression>

namespace PlainText {

namespace {

// Stand-ins (private use) for characters escaped by a backslash in Markdown, while marks are removed.
constexpr char16_t EscapeBase = 0xF700;

const QHash<QString, char16_t> &namedEntities()
{
    static const QHash<QString, char16_t> entities = {
        {QStringLiteral("amp"), u'&'},     {QStringLiteral("lt"), u'<'},      {QStringLiteral("gt"), u'>'},
        {QStringLiteral("quot"), u'"'},    {QStringLiteral("apos"), u'\''},   {QStringLiteral("nbsp"), u'\u00A0'},
        {QStringLiteral("auml"), u'ä'},    {QStringLiteral("ouml"), u'ö'},    {QStringLiteral("uuml"), u'ü'},
        {QStringLiteral("Auml"), u'Ä'},    {QStringLiteral("Ouml"), u'Ö'},    {QStringLiteral("Uuml"), u'Ü'},
        {QStringLiteral("szlig"), u'ß'},   {QStringLiteral("euro"), u'€'},    {QStringLiteral("ndash"), u'–'},
        {QStringLiteral("mdash"), u'—'},   {QStringLiteral("bdquo"), u'„'},   {QStringLiteral("ldquo"), u'“'},
        {QStringLiteral("rdquo"), u'”'},   {QStringLiteral("lsquo"), u'‘'},   {QStringLiteral("rsquo"), u'’'},
        {QStringLiteral("sbquo"), u'‚'},   {QStringLiteral("laquo"), u'«'},   {QStringLiteral("raquo"), u'»'},
        {QStringLiteral("hellip"), u'…'},  {QStringLiteral("deg"), u'°'},     {QStringLiteral("sup2"), u'²'},
        {QStringLiteral("sup3"), u'³'},    {QStringLiteral("times"), u'×'},   {QStringLiteral("divide"), u'÷'},
        {QStringLiteral("middot"), u'·'},  {QStringLiteral("copy"), u'©'},    {QStringLiteral("reg"), u'®'},
        {QStringLiteral("sect"), u'§'},    {QStringLiteral("para"), u'¶'},    {QStringLiteral("plusmn"), u'±'},
        {QStringLiteral("frac12"), u'½'},  {QStringLiteral("frac14"), u'¼'},  {QStringLiteral("frac34"), u'¾'},
        {QStringLiteral("eacute"), u'é'},  {QStringLiteral("egrave"), u'è'},  {QStringLiteral("agrave"), u'à'},
        {QStringLiteral("aacute"), u'á'},  {QStringLiteral("ccedil"), u'ç'},  {QStringLiteral("micro"), u'µ'},
        {QStringLiteral("shy"), u'\u00AD'},
    };
    return entities;
}

// Resolves the entity that starts at text[at] ('&'); appends its character and returns the index
// after it, or appends '&' and returns at + 1 when it is no entity.
int appendEntity(const QString &text, int at, QString &out)
{
    // The longest entity name is short: the ';' is looked for only that far, so that a text of
    // countless '&' costs no search through all the rest of it for each.
    constexpr int LongestEntity = 12;
    int semicolon = -1;
    for (int i = at + 1; i < text.size() && i - at <= LongestEntity; ++i) {
        if (text.at(i) == QLatin1Char(';')) {
            semicolon = i;
            break;
        }
    }
    if (semicolon > at + 1) {
        const QString name = text.mid(at + 1, semicolon - at - 1);
        if (name.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            const uint code = name.size() > 1 && (name.at(1) == QLatin1Char('x') || name.at(1) == QLatin1Char('X'))
                                  ? name.mid(2).toUInt(&ok, 16)
                                  : name.mid(1).toUInt(&ok, 10);
            if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
                const char32_t c = code;
                out += QString::fromUcs4(&c, 1);
                return semicolon + 1;
            }
        } else if (const auto it = namedEntities().constFind(name); it != namedEntities().constEnd()) {
            out += QChar(*it);
            return semicolon + 1;
        }
    }
    out += QLatin1Char('&');
    return at + 1;
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
        || c == QLatin1Char('\f');
}

// Builds a text of words, blanks and line breaks: runs of blanks become one, blanks next to a line
// break and at both ends go, and a paragraph break counts only between two pieces of text.
class Collector
{
public:
    void addText(QChar c)
    {
        if (c.unicode() == 0x00A0) { // a blank that is never collapsed
            addLiteral(c);
            return;
        }
        if (isBlank(c)) {
            m_blank = true;
            return;
        }
        flushPending();
        m_out += c;
    }
    // A character that stands as it is, also a blank (written as an entity, it is never collapsed).
    void addLiteral(QChar c)
    {
        flushPending();
        m_out += c;
    }
    // A paragraph's end breaks the line once however many end there; each <br> breaks it once more.
    void lineBreak() { m_breaks = std::max(m_breaks, 1); m_blank = false; }
    void hardBreak() { ++m_breaks; m_blank = false; }
    QString result() const { return m_out; }

private:
    void flushPending()
    {
        if (m_out.isEmpty()) {
            m_breaks = 0;
            m_blank = false;
            return;
        }
        if (m_breaks > 0)
            m_out += QString(m_breaks, QLatin1Char('\n'));
        else if (m_blank)
            m_out += QLatin1Char(' ');
        m_breaks = 0;
        m_blank = false;
    }

    QString m_out;
    int m_breaks = 0;
    bool m_blank = false;
};

bool breaksLine(const QString &tag)
{
    static const QStringList tags = {
        QStringLiteral("br"), QStringLiteral("p"), QStringLiteral("div"), QStringLiteral("li"),
        QStringLiteral("tr"), QStringLiteral("h1"), QStringLiteral("h2"), QStringLiteral("h3"),
        QStringLiteral("h4"), QStringLiteral("h5"), QStringLiteral("h6"), QStringLiteral("ul"),
        QStringLiteral("ol"), QStringLiteral("table"), QStringLiteral("blockquote"), QStringLiteral("pre"),
        QStringLiteral("hr"),
    };
    return tags.contains(tag);
}

// The src attribute of an <img> tag's inside.
QString sourceAttribute(const QString &tag)
{
    static const QRegularExpression pattern(QStringLiteral("\\bsrc\\s*=\\s*(\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(tag);
    if (!match.hasMatch())
        return QString();
    for (int group = 2; group <= 4; ++group) {
        if (match.capturedLength(group) > 0)
            return match.captured(group);
    }
    return QString();
}

QString decodeEntities(const QString &text)
{
    QString out;
    for (int i = 0; i < text.size();) {
        if (text.at(i) == QLatin1Char('&'))
            i = appendEntity(text, i, out);
        else
            out += text.at(i++);
    }
    return out;
}

} // namespace

QString fromHtml(const QString &html, QStringList *images)
{
    Collector collector;
    const int size = html.size();
    // The next '>' at or after a position, found once and kept: a text of countless '<' that close
    // no tag is searched through once, not once for each of them.
    int nextClose = -1;
    auto closeAfter = [&](int from) {
        if (nextClose != size && nextClose < from) {
            nextClose = html.indexOf(QLatin1Char('>'), from);
            if (nextClose < 0)
                nextClose = size;
        }
        return nextClose == size ? -1 : nextClose;
    };
    int i = 0;
    while (i < size) {
        const QChar c = html.at(i);
        if (c == QLatin1Char('<')) {
            if (QStringView(html).mid(i, 4) == QLatin1String("<!--")) {
                const int end = html.indexOf(QLatin1String("-->"), i + 4);
                i = end < 0 ? size : end + 3;
                continue;
            }
            const int end = closeAfter(i + 1);
            if (end < 0) { // a lone '<' is text
                collector.addText(c);
                ++i;
                continue;
            }
            // A view, not a copy: "a < b < c … >" must not copy the rest of the text for each '<'.
            const QStringView tag = QStringView(html).mid(i + 1, end - i - 1);
            int nameStart = tag.startsWith(QLatin1Char('/')) ? 1 : 0;
            int nameEnd = nameStart;
            while (nameEnd < tag.size() && tag.at(nameEnd).isLetterOrNumber())
                ++nameEnd;
            const QString name = tag.mid(nameStart, nameEnd - nameStart).toString().toLower();
            if (name.isEmpty() && nameStart == 0 && !tag.startsWith(QLatin1Char('!'))) {
                collector.addText(c); // "a < b" is text
                ++i;
                continue;
            }
            i = end + 1;
            if (name == QLatin1String("script") || name == QLatin1String("style")) {
                if (nameStart == 0) {
                    const int close = html.indexOf(QStringLiteral("</%1").arg(name), i, Qt::CaseInsensitive);
                    i = close < 0 ? size : close;
                }
                continue;
            }
            if (name == QLatin1String("img") && images) {
                const QString source = decodeEntities(sourceAttribute(tag.toString()));
                if (!source.isEmpty())
                    images->append(source);
            }
            if (name == QLatin1String("br"))
                collector.hardBreak();
            else if (breaksLine(name))
                collector.lineBreak();
            else if (name == QLatin1String("td") || name == QLatin1String("th"))
                collector.addText(QLatin1Char(' '));
            continue;
        }
        if (c == QLatin1Char('&')) {
            QString entity;
            i = appendEntity(html, i, entity);
            for (QChar e : entity)
                collector.addLiteral(e);
            continue;
        }
        collector.addText(c);
        ++i;
    }
    return collector.result();
}

QString fromMarkdown(const QString &markdown, QStringList *images)
{
    QString text = markdown;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Backslash escapes are set aside first, so that an escaped mark stays text.
    QString protectedText;
    for (int i = 0; i < text.size(); ++i) {
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
        if (text.at(i) == QLatin1Char('\\') && next.unicode() < 0x80 && (next.isPunct() || next.isSymbol())) {
            protectedText += QChar(EscapeBase + next.unicode());
            ++i;
        } else {
            protectedText += text.at(i);
        }
    }
    text = protectedText;
    static const QRegularExpression picture(QStringLiteral("!\\[([^\\]]*)\\]\\(([^)\\s]*)[^)]*\\)"));
    for (auto it = picture.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (images && !match.captured(2).isEmpty())
            images->append(match.captured(2));
    }
    text.replace(picture, QString());
    static const QRegularExpression link(QStringLiteral("\\[([^\\]]*)\\]\\([^)]*\\)"));
    text.replace(link, QStringLiteral("\\1"));
    static const QRegularExpression heading(QStringLiteral("(^|\\n)[ \\t]{0,3}#{1,6}[ \\t]+"));
    text.replace(heading, QStringLiteral("\\1"));
    static const QRegularExpression bullet(QStringLiteral("(^|\\n)[ \\t]*[-*+][ \\t]+"));
    text.replace(bullet, QStringLiteral("\\1"));
    static const QRegularExpression strong(QStringLiteral("(\\*\\*|__)(?=\\S)(.+?)(?<=\\S)\\1"));
    text.replace(strong, QStringLiteral("\\2"));
    static const QRegularExpression emphasis(QStringLiteral("(\\*|\\b_)(?=\\S)(.+?)(?<=\\S)(\\*|_\\b)"));
    text.replace(emphasis, QStringLiteral("\\2"));
    static const QRegularExpression code(QStringLiteral("`+([^`]*)`+"));
    text.replace(code, QStringLiteral("\\1"));
    // Lines: a single line end joins, an empty line breaks.
    Collector collector;
    const QStringList paragraphs = text.split(QRegularExpression(QStringLiteral("\\n[ \\t]*\\n")));
    for (const QString &paragraph : paragraphs) {
        collector.lineBreak();
        // Two blanks at a line's end break it.
        QString lines = paragraph;
        lines.replace(QRegularExpression(QStringLiteral("  +\\n")), QString(QChar(0xF8F0)));
        for (QChar c : lines) {
            if (c.unicode() == 0xF8F0)
                collector.lineBreak();
            else if (c.unicode() >= EscapeBase && c.unicode() < EscapeBase + 0x80)
                collector.addText(QChar(c.unicode() - EscapeBase));
            else
                collector.addText(c);
        }
    }
    return collector.result();
}

QString toHtml(const QString &text)
{
    // Blanks that a page would collapse are written as entities, which stay.
    const QString escaped = text.toHtmlEscaped();
    QString out;
    out.reserve(escaped.size());
    for (int i = 0; i < escaped.size(); ++i) {
        const bool blank = escaped.at(i) == QLatin1Char(' ');
        if (blank && (i == 0 || i + 1 == escaped.size() || escaped.at(i - 1) == QLatin1Char(' ')))
            out += QLatin1String("&#32;");
        else
            out += escaped.at(i);
    }
    return out;
}

} // namespace PlainText
