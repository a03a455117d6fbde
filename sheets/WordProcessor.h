// The calls that lay out a printed sheet in a word processor; whatever formats the sheet takes them.
#pragma once

#include <QString>

// A word processor as the sheet printing drives it: it opens the print file, whose one table holds
// the sheet, and formats it call by call. Rows and columns of the table count from 1; a selection
// is what the next formatting call works on. A call that fails returns false and leaves its reason
// in errorText(); the caller stops there.
class WordProcessor
{
public:
    enum class PageSide { Left, Right, Top, Bottom };
    enum class ViewType { PrintLayout = 3 };
    enum class AutoFit { FitToWindow = 2 };
    // A cell border's number in the border collection.
    enum class Border { Top = 1, Left = 2, Bottom = 3, Right = 4 };
    enum class LineStyle { None = 0 };
    enum class BreakType { Page = 7 };

    virtual ~WordProcessor();

    // Starts the word processor; false when it is not at hand.
    virtual bool start() = 0;
    virtual bool openDocument(const QString &fileName) = 0;
    // A page margin of the open document, in points.
    virtual bool setPageMargin(PageSide side, double points) = 0;
    virtual bool setViewType(ViewType type) = 0;
    virtual bool autoFitTable(AutoFit behaviour) = 0;
    // Selects the content of the first table's cell (row, column).
    virtual bool selectCell(int row, int column) = 0;
    virtual bool setSelectionBold(bool bold) = 0;
    // Inserts one empty row above the selection's row; the new row is selected.
    virtual bool insertRowsAbove() = 0;
    virtual bool setCellBorder(int row, int column, Border border, LineStyle style) = 0;
    // Inserts a break before the selection.
    virtual bool insertBreak(BreakType type) = 0;
    virtual bool setVisible(bool visible) = 0;

    // Why the last call failed.
    virtual QString errorText() const = 0;
};
