// Laying out a printed sheet in a word processor: margins, bold questions, spacer rows, page breaks.
#include "sheets/SheetFormatting.h"

#include "sheets/WordProcessor.h"

namespace SheetFormatting {

namespace {

// The table has a header row and then a row per grid row; the grid's six rows of a question
// become seven table rows once each question has its spacer row.
constexpr int GridRowsPerQuestion = 6;
constexpr int TableRowsPerQuestion = 7;
// Five questions to a page.
constexpr int TableRowsPerPage = 5 * TableRowsPerQuestion;

using Border = WordProcessor::Border;
using LineStyle = WordProcessor::LineStyle;

bool steps(WordProcessor &w, const QString &fileName, int lastRow)
{
    if (!w.openDocument(fileName) || !w.setPageMargin(WordProcessor::PageSide::Left, LeftMargin)
        || !w.setPageMargin(WordProcessor::PageSide::Right, RightMargin)
        || !w.setPageMargin(WordProcessor::PageSide::Top, TopMargin)
        || !w.setPageMargin(WordProcessor::PageSide::Bottom, BottomMargin)
        || !w.setViewType(WordProcessor::ViewType::PrintLayout) || !w.autoFitTable(WordProcessor::AutoFit::FitToWindow))
        return false;

    // Row r is the question row of question k + 1: the header row and grid row 0 come first, and
    // every pass before this one has added a row.
    for (int k = 1; k <= lastRow / GridRowsPerQuestion; ++k) {
        const int r = TableRowsPerQuestion * k + 2;
        if (!w.selectCell(r, 2) || !w.setSelectionBold(true) || !w.insertRowsAbove()
            || !w.setCellBorder(r, 2, Border::Left, LineStyle::None) || !w.setCellBorder(r, 1, Border::Left, LineStyle::None)
            || !w.setCellBorder(r, 2, Border::Right, LineStyle::None))
            return false;
    }
    // From the last break to the first, so that the rows of the earlier breaks stay where they were.
    for (int j = lastRow / TableRowsPerPage; j >= 1; --j) {
        const int p = TableRowsPerPage * j;
        if (!w.selectCell(p + 3, 2) || !w.insertBreak(WordProcessor::BreakType::Page)
            || !w.setCellBorder(p + 2, 2, Border::Bottom, LineStyle::None)
            || !w.setCellBorder(p + 2, 1, Border::Bottom, LineStyle::None))
            return false;
    }
    return w.selectCell(3, 2) && w.setSelectionBold(true) && w.selectCell(2, 1) && w.setVisible(true);
}

} // namespace

bool format(WordProcessor &wordProcessor, const QString &fileName, int lastRow, QString *error)
{
    if (steps(wordProcessor, fileName, lastRow))
        return true;
    if (error)
        *error = wordProcessor.errorText();
    return false;
}

} // namespace SheetFormatting
