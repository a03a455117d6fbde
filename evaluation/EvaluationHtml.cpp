// The two pages an evaluation writes: the class's result list and one feedback page per examinee.
#include "evaluation/EvaluationHtml.h"

#include "evaluation/AnswerSheet.h"
#include "format/Cp1252.h"
#include "sheets/HtmlText.h"
#include "format/TestLayout.h"

#include <algorithm>
#include <cstring>

namespace Evaluation {

namespace {

// A page is built twice by the same code: once into a Counter for its exact size, then into a
// Writer over a buffer of that size. Its lines go straight in as Windows-1252 bytes, each ended by CR LF.
struct Counter
{
    qsizetype size = 0;
    void raw(const char *, qsizetype length) { size += length; }
    void byte(char) { ++size; }
};

struct Writer
{
    char *at;
    void raw(const char *bytes, qsizetype length)
    {
        std::memcpy(at, bytes, static_cast<size_t>(length));
        at += length;
    }
    void byte(char c) { *at++ = c; }
};

template<typename Out, size_t N>
void put(Out &out, const char (&text)[N])
{
    out.raw(text, N - 1);
}

template<typename Out>
void put(Out &out, const QByteArray &bytes)
{
    out.raw(bytes.constData(), bytes.size());
}

template<typename Out>
void endLine(Out &out)
{
    put(out, "\r\n");
}

template<typename Out>
void putNumber(Out &out, qint64 number)
{
    char digits[24];
    char *end = digits + sizeof digits;
    char *at = end;
    const bool negative = number < 0;
    quint64 magnitude = negative ? 0 - static_cast<quint64>(number) : static_cast<quint64>(number);
    do {
        *--at = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative)
        *--at = '-';
    out.raw(at, end - at);
}

bool unencodable(QChar ch)
{
    return ch.unicode() >= 0x80 && !Cp1252::canEncode(ch);
}

// The byte of a character the code page holds: up to 0xFF its own code (the code page agrees with
// Unicode below 0x80 and from 0xA0, and its five undefined bytes map to themselves).
char byteOf(char16_t u)
{
    if (u <= 0xFF)
        return static_cast<char>(u);
    return Cp1252::encode(QString(QChar(u))).at(0);
}

// Text of this system or of the user as the page holds it: every character the code page cannot
// hold becomes a numeric reference (a surrogate pair one reference), control characters go as
// HtmlText::escape has them go; with markup, &, <, > and " become entities too.
template<typename Out>
void putText(Out &out, QStringView text, bool markup)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        const char16_t u = ch.unicode();
        if (HtmlText::isControl(u)) {
            if (u == u'\t')
                out.byte('\t');
            else if (u == u'\n' || u == u'\r')
                out.byte(' ');
        } else if (u < 0x80) {
            if (markup) {
                switch (u) {
                case '&': put(out, "&amp;"); continue;
                case '<': put(out, "&lt;"); continue;
                case '>': put(out, "&gt;"); continue;
                case '"': put(out, "&quot;"); continue;
                default: break;
                }
            }
            out.byte(static_cast<char>(u));
        } else if (!unencodable(ch)) {
            out.byte(byteOf(u));
        } else {
            put(out, "&#");
            if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                putNumber(out, QChar::surrogateToUcs4(ch, text.at(i + 1)));
                ++i;
            } else {
                putNumber(out, u);
            }
            out.byte(';');
        }
    }
}

template<typename Out>
void putEscaped(Out &out, QStringView text)
{
    putText(out, text, true);
}

// A cell's text, or a single blank for an empty cell.
template<typename Out>
void putCell(Out &out, QStringView text)
{
    if (text.isEmpty())
        put(out, " ");
    else
        putEscaped(out, text);
}

// The same for a decoded cell of an answer file, whose bytes are all the code page's own: its
// characters go as putText() has them go.
void putSheetCell(Counter &out, const AnswerSheet &sheet, int column, int row)
{
    const qsizetype size = sheet.escapedSize(column, row);
    out.size += size == 0 ? 1 : size;
}

void putSheetCell(Writer &out, const AnswerSheet &sheet, int column, int row)
{
    const QByteArrayView cell = sheet.cell(column, row);
    if (sheet.escapedSize(column, row) == 0) { // empty, or nothing but control characters
        out.byte(' ');
        return;
    }
    if (sheet.verbatim(column, row)) {
        out.raw(cell.data(), cell.size());
        return;
    }
    for (const char c : cell) {
        switch (c) {
        case '&': put(out, "&amp;"); break;
        case '<': put(out, "&lt;"); break;
        case '>': put(out, "&gt;"); break;
        case '"': put(out, "&quot;"); break;
        case '\t': out.byte(c); break;
        case '\n':
        case '\r': out.byte(' '); break;
        default:
            if (!AnswerSheet::isControlByte(static_cast<unsigned char>(c)))
                out.byte(c);
        }
    }
}

// The grids' font: "MS Sans Serif" in the system colour for window text (80000008), neither bold,
// italic nor underlined; rows 24 pixels high.
#define ANKRIX_GRID_FONT "<font color=\"#80000008\" face=\"MS Sans Serif\">"
#define ANKRIX_HEAD_CELL_START " height=\"20\"><div align=\"center\"><font color=\"#000000\" face=\"MS Sans Serif\"><b>"
#define ANKRIX_HEAD_CELL_END "</b></font></div></td>"

const char CellEnd[] = "</font></div></td>";

template<typename Out>
void putTableLine(Out &out, int width)
{
    put(out, " <table border= 1 style= border-collapse:collapse;border:none;mso-border-alt:solid windowtext "
             ".5pt;mso-yfti-tbllook:480;mso-padding-alt:0cm 5.4pt 0cm 5.4pt;mso-border-insideh:.5pt solid "
             "windowtext;mso-border-insidev:.5pt solid windowtext\"1\" width=98%\"");
    putNumber(out, width);
    put(out, "\" height=\"");
    putNumber(out, width);
    put(out, "\">");
    endLine(out);
}

template<typename Out>
void putPageStart(Out &out, int tableWidth)
{
    put(out, "<html>\r\n<body>\r\n");
    putTableLine(out, tableWidth);
    put(out, "  <tr>\r\n");
}

template<typename Out>
void putPageEnd(Out &out)
{
    put(out, "  </table>\r\n</body>\r\n</html>\r\n");
}

// Entry n (from 1) of the grade key table, three to a table row.
template<typename Out>
void putGradeEntryStart(Out &out, int n)
{
    if (n == 1)
        put(out, "<tr>  <td>");
    else if (n % 3 == 1)
        put(out, "  <tr> <td>");
    else
        put(out, "  <td>");
}

template<typename Out>
void putGradeEntry(Out &out, int n, const QString &name, const QString &threshold)
{
    putGradeEntryStart(out, n);
    putEscaped(out, name);
    put(out, " ab ");
    putEscaped(out, threshold);
    if (n % 3 == 0)
        put(out, " %</td></tr>");
    else
        put(out, " %</td>");
    endLine(out);
}

template<typename Out>
void putGradeKey(Out &out, const GradeKey &key)
{
    const auto &names = key.names;
    const auto &limits = key.thresholds;
    if (limits[6].isEmpty()) {
        for (int n = 1; n <= 5; ++n)
            putGradeEntry(out, n, names[n - 1], limits[n - 1]);
        putGradeEntryStart(out, 6);
        putEscaped(out, names[5]);
        put(out, " unter ");
        putEscaped(out, limits[4]);
        put(out, " %</td></tr>");
    } else if (limits[7].isEmpty()) {
        for (int n = 1; n <= 6; ++n)
            putGradeEntry(out, n, names[n - 1], limits[n - 1]);
        putGradeEntryStart(out, 7);
        putEscaped(out, names[6]);
        put(out, " unter ");
        putEscaped(out, limits[5]);
        put(out, " %</td>");
    } else if (key.sekII) {
        for (int n = 1; n <= 15; ++n)
            putGradeEntry(out, n, names[n - 1], limits[n - 1]);
        putGradeEntryStart(out, 16);
        put(out, "0 Pkt unter ");
        putEscaped(out, limits[14]);
        put(out, " %</td>");
    } else {
        for (int n = 1; n <= 7; ++n)
            putGradeEntry(out, n, names[n - 1], limits[n - 1]);
        putGradeEntryStart(out, 8);
        put(out, " unter ");
        putEscaped(out, limits[6]);
        put(out, " %: ");
        putEscaped(out, names[7]);
        put(out, " </td></tr>");
    }
    endLine(out);
}

template<typename Out>
void putResultList(Out &out, const QList<ResultRow> &rows, const GradeKey &key, const QString &dateText)
{
    constexpr int ResultGridWidth = 700;
    putPageStart(out, ResultGridWidth);
    put(out, "<td width=\"220\"" ANKRIX_HEAD_CELL_START);
    putEscaped(out, dateText);
    put(out, ",  Name: " ANKRIX_HEAD_CELL_END " \r\n");
    put(out, "<td width=\"100\"" ANKRIX_HEAD_CELL_START "Ergebnis" ANKRIX_HEAD_CELL_END " \r\n");
    put(out, "<td width=\"80\"" ANKRIX_HEAD_CELL_START "Note" ANKRIX_HEAD_CELL_END "\r\n");
    put(out, "  </tr>\r\n");
    // Every column of the result grid is 200 pixels wide.
    const char cellStart[] = "<td width=\" 200\" height=\"24\"><div align=\"center\">" ANKRIX_GRID_FONT;
    const ResultRow blank;
    const qsizetype count = std::max<qsizetype>(rows.size(), 1);
    for (qsizetype i = 0; i < count; ++i) {
        const ResultRow &row = rows.isEmpty() ? blank : rows.at(i);
        put(out, "  <tr>\r\n");
        put(out, cellStart);
        putCell(out, row.name);
        put(out, CellEnd);
        endLine(out);
        // The result text is the system's own ("… Pkt.  => …%") and stands as it is.
        put(out, cellStart);
        if (row.result.isEmpty())
            put(out, " ");
        else
            putText(out, row.result, false);
        put(out, CellEnd);
        endLine(out);
        put(out, cellStart);
        putCell(out, row.grade);
        put(out, CellEnd);
        endLine(out);
    }
    putGradeKey(out, key);
    put(out, "  </tr>\r\n");
    putPageEnd(out);
}

template<typename Out>
void putFeedbackPage(Out &out, const AnswerSheet &sheet, const FileResult &result)
{
    using namespace TestLayout;
    constexpr int TestGridWidth = 673;
    const bool single = result.score.singleChoice;
    putPageStart(out, TestGridWidth);
    if (single) {
        put(out, "<td width=80%" ANKRIX_HEAD_CELL_START " Jede richtig beantwortete Aufgabe ergibt einen Punkt. "
                 ANKRIX_HEAD_CELL_END " \r\n");
    } else {
        put(out, "<td width=80%" ANKRIX_HEAD_CELL_START " Wenn die \"Deine Wahl\"-Spalte und die \"Richtig\"-Spalte nicht "
                 "gleich sind, gibt es einen Fehlerpunkt! " ANKRIX_HEAD_CELL_END " \r\n");
    }
    put(out, "<td width=10%" ANKRIX_HEAD_CELL_START " Deine Wahl: " ANKRIX_HEAD_CELL_END " \r\n");
    put(out, "<td width=10%" ANKRIX_HEAD_CELL_START "Richtig:" ANKRIX_HEAD_CELL_END "\r\n");
    put(out, "  </tr>\r\n");

    // The test grid's columns 1, 2 and 3 are 347, 73 and 66 pixels wide (the cell line names no attribute).
    static const char *const cellStarts[] = {
        nullptr,
        "<td 347\" height=\"24\"><div align=\"left\">" ANKRIX_GRID_FONT,
        "<td 73\" height=\"24\"><div align=\"left\">" ANKRIX_GRID_FONT,
        "<td 66\" height=\"24\"><div align=\"left\">" ANKRIX_GRID_FONT,
    };
    static const qsizetype cellStartSizes[] = {0, qsizetype(std::strlen(cellStarts[1])), qsizetype(std::strlen(cellStarts[2])),
                                               qsizetype(std::strlen(cellStarts[3]))};
    const int lastRow = feedbackLastRow(sheet);
    for (int row = 0; row <= lastRow; ++row) {
        // A row where the examinee's choice differs from the key is bold in all three cells.
        const bool differs = sheet.cell(ChoiceColumn, row) != sheet.cell(KeyColumn, row);
        put(out, "  <tr>\r\n");
        for (int column = TextColumn; column <= KeyColumn; ++column) {
            out.raw(cellStarts[column], cellStartSizes[column]);
            if (differs)
                put(out, "<b>");
            putSheetCell(out, sheet, column, row);
            if (differs)
                put(out, "</b>");
            put(out, CellEnd);
            endLine(out);
        }
        put(out, "  </tr>\r\n");
    }

    put(out, "<td width=\"400\"" ANKRIX_HEAD_CELL_START " ");
    putEscaped(out, result.name);
    put(out, " hat ");
    putNumber(out, result.score.points);
    put(out, " von ");
    putNumber(out, result.score.maximum);
    if (single)
        put(out, " Aufgaben richtig. ==> ");
    else
        put(out, " Punkten ==> ");
    putEscaped(out, result.percentText);
    put(out, "%." ANKRIX_HEAD_CELL_END " \r\n");
    put(out, "<td width=\"80\"" ANKRIX_HEAD_CELL_START " Note: " ANKRIX_HEAD_CELL_END " \r\n");
    put(out, "<td width=\"80\"" ANKRIX_HEAD_CELL_START);
    putEscaped(out, result.grade);
    put(out, "   " ANKRIX_HEAD_CELL_END " \r\n");
    putPageEnd(out);
}

#undef ANKRIX_GRID_FONT
#undef ANKRIX_HEAD_CELL_START
#undef ANKRIX_HEAD_CELL_END

// Sizes the buffer exactly, then fills it.
template<typename Build>
void buildInto(QByteArray &bytes, Build build)
{
    Counter counter;
    build(counter);
    bytes.resize(counter.size);
    Writer writer{bytes.data()};
    build(writer);
    Q_ASSERT(writer.at == bytes.data() + bytes.size());
}

} // namespace

QString escapeHtml(const QString &text)
{
    return HtmlText::escape(text);
}

QByteArray resultListBytes(const QList<ResultRow> &rows, const GradeKey &key, const QString &dateText)
{
    QByteArray bytes;
    buildInto(bytes, [&](auto &out) { putResultList(out, rows, key, dateText); });
    return bytes;
}

int feedbackLastRow(const AnswerSheet &sheet)
{
    using namespace TestLayout;
    constexpr int FeedbackRows = 1200;
    for (int row = std::min(FeedbackRows, sheet.rows()) - 1; row > 0; --row) {
        if (!sheet.cell(TextColumn, row).isEmpty() || !sheet.cell(ChoiceColumn, row).isEmpty()
            || !sheet.cell(KeyColumn, row).isEmpty())
            return row;
    }
    return 0;
}

void feedbackPageBytes(const AnswerSheet &sheet, const FileResult &result, QByteArray &page)
{
    buildInto(page, [&](auto &out) { putFeedbackPage(out, sheet, result); });
}

QByteArray feedbackPageBytes(const AnswerSheet &sheet, const FileResult &result)
{
    QByteArray page;
    feedbackPageBytes(sheet, result, page);
    return page;
}

} // namespace Evaluation
