// The printed test and solution sheets: the sheet's own copy of the test grid and its print HTML.
#include "sheets/PrintSheet.h"

#include "format/Cp1252.h"
#include "sheets/HtmlText.h"
#include "format/TestLayout.h"

#include <QLocale>

#include <algorithm>

using namespace TestLayout;

namespace {

// The teacher's grid as it stands on the screen: the two printed columns' widths, the row
// height, the view's width, and its font ("MS Sans Serif", plain, in the system colour for
// window text, whose number is 80000008).
constexpr int PrintedColumnWidths[] = {71, 347};
constexpr int RowHeight = 24;
constexpr int GridViewWidth = 673;
// The number both sheets pass for the table's border.
constexpr int TableNumber = 1;

// Begins with the quote that closes the height attribute cellLine leaves open, so the two have to
// change together.
const QString CellStart = QStringLiteral("\"><div align=\"left\"><font color=\"#80000008\" face=\"MS Sans Serif\">");
const QString CellEnd = QStringLiteral("</font></div></td>");

// The picture column is not looked at, so a row holding nothing but a mark or a picture name still
// counts as empty.
bool rowIsEmpty(const Grid &grid, int row)
{
    return grid.cellRef(TextColumn, row).isEmpty() && grid.cellRef(ChoiceColumn, row).isEmpty()
        && grid.cellRef(KeyColumn, row).isEmpty();
}

QString cellLine(int width, const QString &text)
{
    // The blank for an empty cell is chosen after escaping, so a text made up only of dropped
    // control characters gets it as well.
    const QString escaped = HtmlText::escape(text);
    return QStringLiteral("<td width=\"") + QString::number(width) + QStringLiteral("\" height=\"")
        + QString::number(RowHeight) + CellStart + (escaped.isEmpty() ? QStringLiteral(" ") : escaped) + CellEnd;
}

} // namespace

namespace PrintSheet {

QString unprintableReason(const Grid &testGrid)
{
    // Looks only at cells that lie within the grid's counts and are also stored, hence the smaller
    // of the two numbers here and for the columns of each row.
    const int rows = std::min(testGrid.rowCount(), testGrid.storedRows());
    for (int row = 0; row < rows; ++row) {
        const int columns = std::min(testGrid.columnCount(), testGrid.storedColumns(row));
        for (int column = 0; column < columns; ++column) {
            const qsizetype length = testGrid.cellRef(column, row).size();
            if (length > MaxCellLength) {
                // Groups the digits the German way, so a length of 70000 reads "70.000" in the
                // message.
                const QLocale german(QLocale::German);
                return QStringLiteral("Zeile %1, Spalte %2 enthält %3 Zeichen, ein Feld des Editors aber höchstens %4: "
                                      "Dieser Test wurde nicht mit Ankrix geschrieben.")
                    .arg(row)
                    .arg(column)
                    .arg(german.toString(length), german.toString(MaxCellLength));
            }
        }
    }
    return QString();
}

// Works in three passes: trim the end, clear the variant markers, then set or clear the marks. The
// later passes use the row count left by the trimming.
Grid sheetGrid(const Grid &testGrid, Kind kind)
{
    Grid sheet = testGrid;
    // Stops at the first row from the end that holds something, so empty rows between filled ones
    // stay and the rows before them keep their numbers.
    while (sheet.rowCount() > 1 && rowIsEmpty(sheet, sheet.rowCount() - 1))
        sheet.setRowCount(sheet.rowCount() - 1);
    const int last = sheet.rowCount() - 1;

    for (int row = last; row >= 1; --row) {
        if (sheet.cellRef(PictureColumn, row) == variantRed())
            sheet.setCell(PictureColumn, row, QString());
    }
    for (int row = 0; row <= last; ++row) {
        // May refer to the cell inside the sheet itself, so it must not be read again once setCell
        // has changed that cell.
        const QString &picture = sheet.cellRef(PictureColumn, row);
        if (kind == Kind::Test) {
            // Only a cell that is exactly this one letter is cleared; a longer text, such as a
            // picture's name, stays.
            if (picture == QStringLiteral("x") || picture == QStringLiteral("X"))
                sheet.setCell(PictureColumn, row, QString());
        } else if (sheet.cellRef(KeyColumn, row) == trueWord()) {
            // Replaces whatever the cell held. Rows with any other key keep their picture cell as
            // it is.
            sheet.setCell(PictureColumn, row, QStringLiteral("X"));
        }
    }
    return sheet;
}

QStringList htmlLines(const Grid &sheet)
{
    const int last = sheet.rowCount() - 1;
    QStringList lines;
    // Four entries for each grid row (row start, two cells, row end) plus room for the fixed
    // lines: 13 rows reserve 11 + 52 = 63.
    lines.reserve(11 + 4 * (last + 1));
    lines << QStringLiteral("<html>") << QStringLiteral("<body>");
    lines << QStringLiteral(" <table border= 1 style= border-collapse:collapse;border:none;mso-border-alt:solid windowtext "
                            ".5pt;mso-yfti-tbllook:480;mso-padding-alt:0cm 5.4pt 0cm 5.4pt;mso-border-insideh:.5pt solid "
                            "windowtext;mso-border-insidev:.5pt solid windowtext\"")
                 + QString::number(TableNumber) + QStringLiteral("\" width=98%\"") + QString::number(GridViewWidth)
                 + QStringLiteral("\" height=\"") + QString::number(GridViewWidth) + QStringLiteral("\">");
    lines << QStringLiteral("  <tr>");
    lines << QStringLiteral("<td width=12% height=\"20\"><div align=\"center\"><font color=\"#000000\" face=\"MS Sans "
                            "Serif\"><b> X = richtig</b></font></div></td> ");
    lines << QStringLiteral("<td width=88% height=\"20\"><div align=\"left\"><font color=\"#000000\" face=\"MS Sans "
                            "Serif\"><b> Fragen: (angegebene Grafiken betrachten) Name: </b></font></div></td> ");
    lines << QStringLiteral("  </tr>");
    // Grid row 0 is printed too, directly below the header. Counted from 1, grid row n is
    // therefore table row n + 2, and SheetFormatting depends on this: its table row 3 is grid row
    // 1.
    for (int row = 0; row <= last; ++row) {
        lines << QStringLiteral("  <tr>");
        lines << cellLine(PrintedColumnWidths[0], sheet.cellRef(PictureColumn, row));
        lines << cellLine(PrintedColumnWidths[1], sheet.cellRef(TextColumn, row));
        lines << QStringLiteral("  </tr>");
    }
    lines << QStringLiteral("  </table>") << QStringLiteral("</body>") << QStringLiteral("</html>");
    return lines;
}

QByteArray fileBytes(const QStringList &lines)
{
    QByteArray bytes;
    qsizetype size = 0;
    // Windows-1252 takes one byte per character, and the 2 is for CR LF, so "<html>" counts as 8
    // bytes.
    for (const QString &line : lines)
        size += line.size() + 2;
    bytes.reserve(size);
    for (const QString &line : lines) {
        bytes += Cp1252::encode(line); // escaped text holds only characters the code page has
        bytes += "\r\n";
    }
    return bytes;
}

// Does not apply the cell length limit; a caller has to ask unprintableReason about the grid
// first.
QByteArray sheetFileBytes(const Grid &testGrid, Kind kind)
{
    return fileBytes(htmlLines(sheetGrid(testGrid, kind)));
}

} // namespace PrintSheet
