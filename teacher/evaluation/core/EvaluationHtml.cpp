// The two pages an evaluation writes: the class's result list and one feedback page per examinee.
#include "EvaluationHtml.h"

#include "Cp1252.h"
#include "Grid.h"
#include "TestLayout.h"

#include <algorithm>

namespace Evaluation {

namespace {

// The grids' font: "MS Sans Serif" in the system colour for window text, neither bold, italic nor underlined.
const QString GridFontColour = QStringLiteral("80000008");
const QString GridFontName = QStringLiteral("MS Sans Serif");
constexpr int RowHeight = 24;
constexpr int ResultGridWidth = 700;
constexpr int ResultColumnWidth = 200;
constexpr int TestGridWidth = 673;
// Indexed by grid column, 1 to 3; element 0 is a filler so that no offset is needed.
constexpr int TestColumnWidths[] = {0, 347, 73, 66};
// Upper limit for the rows of a feedback page: rows 0 to 1199 are considered, however many the
// grid stores.
constexpr int FeedbackRows = 1200;

// Opens the single table of a page. The page builders add the closing tag themselves.
QString tableLine(int width)
{
    return QStringLiteral(" <table border= 1 style= border-collapse:collapse;border:none;mso-border-alt:solid windowtext "
                          ".5pt;mso-yfti-tbllook:480;mso-padding-alt:0cm 5.4pt 0cm 5.4pt;mso-border-insideh:.5pt solid "
                          "windowtext;mso-border-insidev:.5pt solid windowtext\"")
        + QStringLiteral("1") + QStringLiteral("\" width=98%\"") + QString::number(width) + QStringLiteral("\" height=\"")
        + QString::number(width) + QStringLiteral("\">");
}

// Both arguments go in unescaped, so pass fixed texts only. The width includes its own quotes
// where wanted: "80%" is written bare, while the result list passes quoted numbers.
QString headCell(const QString &width, const QString &text)
{
    return QStringLiteral("<td width=") + width
        + QStringLiteral(" height=\"20\"><div align=\"center\"><font color=\"#000000\" face=\"MS Sans Serif\"><b>") + text
        + QStringLiteral("</b></font></div></td>");
}

// For text that comes from names, grades or the test grid: escaped, with a single blank standing
// in for an empty cell.
QString cellText(const QString &text)
{
    return text.isEmpty() ? QStringLiteral(" ") : escapeHtml(text);
}

// The grade key is laid out three entries to a table row, so entries 1, 4, 7 and so on open a new
// row. Entry 1 differs only in its spacing.
QString gradeEntryStart(int n)
{
    if (n == 1)
        return QStringLiteral("<tr>  <td>");
    if (n % 3 == 1)
        return QStringLiteral("  <tr> <td>");
    return QStringLiteral("  <td>");
}

// The counterpart of gradeEntryStart: entries 3, 6, 9 and so on close the row. Name "2" with
// threshold "80" as entry 2 reads "2 ab 80 %".
QString gradeEntry(int n, const QString &name, const QString &threshold)
{
    return gradeEntryStart(n) + escapeHtml(name) + QStringLiteral(" ab ") + escapeHtml(threshold)
        + (n % 3 == 0 ? QStringLiteral(" %</td></tr>") : QStringLiteral(" %</td>"));
}

// Derives the number of grades from which thresholds are empty. The lowest grade has no threshold
// of its own and is described as "unter" the one before it. The order of the tests matters: an
// empty seventh or eighth threshold decides before sekII is looked at.
QStringList gradeKeyLines(const GradeKey &key)
{
    QStringList lines;
    const auto &names = key.names;
    const auto &limits = key.thresholds;
    // Seventh threshold empty: six grades. Five are written with "ab", the sixth as below the
    // fifth threshold; with limits[4] = "20" it ends in "unter 20 %".
    if (limits[6].isEmpty()) {
        for (int n = 1; n <= 5; ++n)
            lines << gradeEntry(n, names[n - 1], limits[n - 1]);
        lines << gradeEntryStart(6) + escapeHtml(names[5]) + QStringLiteral(" unter ") + escapeHtml(limits[4])
                + QStringLiteral(" %</td></tr>");
    } else if (limits[7].isEmpty()) {
        for (int n = 1; n <= 6; ++n)
            lines << gradeEntry(n, names[n - 1], limits[n - 1]);
        // Entry 7 opens a row and leaves it open; the "</tr>" that resultListLines adds after the
        // key closes it.
        lines << gradeEntryStart(7) + escapeHtml(names[6]) + QStringLiteral(" unter ") + escapeHtml(limits[5])
                + QStringLiteral(" %</td>");
    } else if (key.sekII) {
        // Fifteen point grades have a threshold each, and a sixteenth entry for 0 points covers
        // everything below the last one.
        for (int n = 1; n <= 15; ++n)
            lines << gradeEntry(n, names[n - 1], limits[n - 1]);
        lines << gradeEntryStart(16) + QStringLiteral("0 Pkt unter ") + escapeHtml(limits[14]) + QStringLiteral(" %</td>");
    } else {
        // Eight grades. The eighth threshold only selects this case and is not printed; the last
        // entry names the grade after the limit.
        for (int n = 1; n <= 7; ++n)
            lines << gradeEntry(n, names[n - 1], limits[n - 1]);
        lines << gradeEntryStart(8) + QStringLiteral(" unter ") + escapeHtml(limits[6]) + QStringLiteral(" %: ")
                + escapeHtml(names[7]) + QStringLiteral(" </td></tr>");
    }
    return lines;
}

} // namespace

namespace {

// ASCII is answered without asking the code page, which is identical to it below 0x80.
bool unencodable(QChar ch)
{
    return ch.unicode() >= 0x80 && !Cp1252::canEncode(ch);
}

// Must cover every character that escapeHtml changes, because escapeHtml returns a text unaltered
// when this finds nothing in it.
bool needsEscape(QChar ch)
{
    const char16_t u = ch.unicode();
    if (u == '&' || u == '<' || u == '>' || u == '"')
        return true;
    return unencodable(ch);
}

// Appends the character at i as the code page can hold it: itself, or a numeric reference (a
// surrogate pair as one reference, i then stands on its second half).
void appendHeld(QString &out, const QString &text, int &i)
{
    // i is passed by reference so that a surrogate pair can be consumed as one character; the
    // caller's loop then steps past its second half.
    const QChar ch = text.at(i);
    if (!unencodable(ch)) {
        out += ch;
    } else if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        // For example U+1F600, stored as D83D DE00, becomes the one reference &#128512; instead of
        // two meaningless halves.
        out += QStringLiteral("&#%1;").arg(QChar::surrogateToUcs4(ch, text.at(i + 1)));
        ++i;
    } else {
        // The decimal separator U+066B, for instance, becomes &#1643;.
        out += QStringLiteral("&#%1;").arg(ch.unicode());
    }
}

// The system's own text (the result text with its "=>"): markup characters stay as they are, only
// characters the code page cannot hold (such as a locale's decimal separator U+066B) become references.
QString heldText(const QString &text)
{
    // The usual case: nothing to replace, so the shared string is returned without building a new
    // one.
    if (std::none_of(text.cbegin(), text.cend(), unencodable))
        return text;
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i)
        appendHeld(out, text, i);
    return out;
}

} // namespace

// For text from outside the program, such as names, grades and grid cells. Unlike heldText it also
// replaces markup characters, so a name containing "<" cannot open a tag.
QString escapeHtml(const QString &text)
{
    // Skips the copy for plain text. A character added to the switch below must be added to
    // needsEscape too, or texts containing only that one would pass unchanged.
    if (std::none_of(text.cbegin(), text.cend(), needsEscape))
        return text;
    QString out;
    out.reserve(text.size());
    // One pass over the source, so the "&" of an inserted entity is not escaped again: a<b & c
    // becomes a&lt;b &amp; c.
    for (int i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        switch (ch.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        default:
            // May advance i by one over a surrogate pair.
            appendHeld(out, text, i);
        }
    }
    return out;
}

// Builds the class list as one table: header cells, a row per examinee, then the grade key in the
// same table. The lines still hold Unicode text and have no line ends; pageBytes adds those.
QStringList resultListLines(const QList<ResultRow> &rows, const GradeKey &key, const QString &dateText)
{
    QStringList lines;
    lines << QStringLiteral("<html>") << QStringLiteral("<body>") << tableLine(ResultGridWidth) << QStringLiteral("  <tr>");
    lines << QStringLiteral("<td width=\"220\" height=\"20\"><div align=\"center\"><font color=\"#000000\" face=\"MS Sans "
                            "Serif\"><b>")
            + escapeHtml(dateText) + QStringLiteral(",  Name: </b></font></div></td> ");
    lines << headCell(QStringLiteral("\"100\""), QStringLiteral("Ergebnis")) + QStringLiteral(" ");
    lines << headCell(QStringLiteral("\"80\""), QStringLiteral("Note"));
    lines << QStringLiteral("  </tr>");
    // An empty class still gets one row, made from a default ResultRow.
    const QList<ResultRow> shown = rows.isEmpty() ? QList<ResultRow>{ResultRow{}} : rows;
    // The same for all cells, so it is built once before the loop.
    const QString cellStart = QStringLiteral("<td width=\" ") + QString::number(ResultColumnWidth)
        + QStringLiteral("\" height=\"") + QString::number(RowHeight) + QStringLiteral("\"><div align=\"center\"><font color=\"#")
        + GridFontColour + QStringLiteral("\" face=\"") + GridFontName + QStringLiteral("\">");
    const QString cellEnd = QStringLiteral("</font></div></td>");
    for (const ResultRow &row : shown) {
        lines << QStringLiteral("  <tr>");
        // The result text is the system's own ("… Pkt.  => …%") and stands as it is.
        lines << cellStart + cellText(row.name) + cellEnd;
        lines << cellStart + (row.result.isEmpty() ? QStringLiteral(" ") : heldText(row.result)) + cellEnd;
        lines << cellStart + cellText(row.grade) + cellEnd;
    }
    lines << gradeKeyLines(key);
    lines << QStringLiteral("  </tr>") << QStringLiteral("  </table>") << QStringLiteral("</body>") << QStringLiteral("</html>");
    return lines;
}

// Finds how far the test reaches by searching upwards from the end, so blank rows between
// questions are kept and only trailing ones dropped. With 300 stored rows it starts at 299, with
// 5000 at 1199.
int feedbackLastRow(const Grid &testGrid)
{
    using namespace TestLayout;
    for (int row = std::min(FeedbackRows, testGrid.storedRows()) - 1; row > 0; --row) {
        if (!testGrid.cell(TextColumn, row).isEmpty() || !testGrid.cell(ChoiceColumn, row).isEmpty()
            || !testGrid.cell(KeyColumn, row).isEmpty())
            return row;
    }
    // Also the answer for an empty grid, since the loop then does not run; the page therefore has
    // at least row 0.
    return 0;
}

// Builds one examinee's page: the rows of the test with choice and key side by side, then a
// closing line with points, percentage and grade. Rows are compared as plain cell text, so any
// difference in the text counts as a deviation.
QStringList feedbackPageLines(const Grid &testGrid, const FileResult &result)
{
    using namespace TestLayout;
    // Selects the wording in two places, the heading and the closing sentence, which have to agree
    // on whether tasks or points are counted.
    const bool single = result.score.singleChoice;
    QStringList lines;
    lines << QStringLiteral("<html>") << QStringLiteral("<body>") << tableLine(TestGridWidth) << QStringLiteral("  <tr>");
    lines << headCell(QStringLiteral("80%"),
                      single ? QStringLiteral(" Jede richtig beantwortete Aufgabe ergibt einen Punkt. ")
                             : QStringLiteral(" Wenn die \"Deine Wahl\"-Spalte und die \"Richtig\"-Spalte nicht gleich "
                                              "sind, gibt es einen Fehlerpunkt! "))
            + QStringLiteral(" ");
    lines << headCell(QStringLiteral("10%"), QStringLiteral(" Deine Wahl: ")) + QStringLiteral(" ");
    lines << headCell(QStringLiteral("10%"), QStringLiteral("Richtig:"));
    lines << QStringLiteral("  </tr>");

    // Indexed by column like TestColumnWidths, with element 0 left empty. Built before the loop
    // because only the width differs between columns.
    QString cellStarts[4];
    for (int column = 1; column <= 3; ++column) {
        cellStarts[column] = QStringLiteral("<td ") + QString::number(TestColumnWidths[column]) + QStringLiteral("\" height=\"")
            + QString::number(RowHeight) + QStringLiteral("\"><div align=\"left\"><font color=\"#") + GridFontColour
            + QStringLiteral("\" face=\"") + GridFontName + QStringLiteral("\">");
    }
    const QString cellEnd = QStringLiteral("</font></div></td>");
    const int lastRow = feedbackLastRow(testGrid);
    for (int row = 0; row <= lastRow; ++row) {
        // A row where the examinee's choice differs from the key is bold in all three cells.
        const bool differs = testGrid.cell(ChoiceColumn, row) != testGrid.cell(KeyColumn, row);
        // Both tags come from the same flag, so they are either both present or both empty.
        const QString open = differs ? QStringLiteral("<b>") : QString();
        const QString close = differs ? QStringLiteral("</b>") : QString();
        lines << QStringLiteral("  <tr>");
        for (int column = 1; column <= 3; ++column)
            lines << cellStarts[column] + open + cellText(testGrid.cell(column, row)) + close + cellEnd;
        lines << QStringLiteral("  </tr>");
    }

    // For single choice with 12 of 15 points and the percent text "80" this reads "hat 12 von 15
    // Aufgaben richtig. ==> 80%." The percent sign is added here, so percentText must come without
    // one.
    lines << QStringLiteral("<td width=\"400\" height=\"20\"><div align=\"center\"><font color=\"#000000\" face=\"MS Sans "
                            "Serif\"><b> ")
            + escapeHtml(result.name) + QStringLiteral(" hat ") + QString::number(result.score.points)
            + QStringLiteral(" von ") + QString::number(result.score.maximum)
            + (single ? QStringLiteral(" Aufgaben richtig. ==> ") : QStringLiteral(" Punkten ==> "))
            + escapeHtml(result.percentText)
            + QStringLiteral("%.</b></font></div></td> ");
    lines << QStringLiteral("<td width=\"80\" height=\"20\"><div align=\"center\"><font color=\"#000000\" face=\"MS Sans "
                            "Serif\"><b> Note: </b></font></div></td> ");
    lines << QStringLiteral("<td width=\"80\" height=\"20\"><div align=\"center\"><font color=\"#000000\" face=\"MS Sans "
                            "Serif\"><b>")
            + escapeHtml(result.grade) + QStringLiteral("   </b></font></div></td> ");
    lines << QStringLiteral("  </table>") << QStringLiteral("</body>") << QStringLiteral("</html>");
    return lines;
}

// Turns the lines into the bytes of the page in Windows-1252, ending each line with CR LF. The
// lines must already have gone through escapeHtml or heldText wherever they hold foreign
// characters, because one byte is written per character.
QByteArray pageBytes(const QStringList &lines)
{
    // Counts the exact size first: one byte per character plus two for the line end. The lines
    // "ab" and "" give 2 + 2 + 0 + 2 = 6 bytes.
    qsizetype size = 0;
    for (const QString &line : lines)
        size += line.size() + 2;
    // Not cleared, because the loop below fills it completely. Writing any other number of bytes
    // per character would leave garbage or run past the end, so the two loops must stay in step.
    QByteArray bytes(size, Qt::Uninitialized);
    char *out = bytes.data();
    for (const QString &line : lines) {
        for (QChar ch : line) {
            const char16_t u = ch.unicode();
            // Up to 0xFF every character left here has its own code as its byte: the code page agrees
            // with Unicode below 0x80 and from 0xA0, its five undefined bytes map to themselves, and
            // escapeHtml and heldText turned every character it cannot hold into a reference.
            if (u <= 0xFF)
                *out++ = static_cast<char>(u);
            else
                *out++ = Cp1252::encode(QString(ch)).at(0);
        }
        *out++ = '\r';
        *out++ = '\n';
    }
    return bytes;
}

} // namespace Evaluation
