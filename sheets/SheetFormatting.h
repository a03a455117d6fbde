// Laying out a printed sheet in a word processor: margins, bold questions, spacer rows, page breaks.
#pragma once

#include <QString>

class WordProcessor;

namespace SheetFormatting {

// The page margins in points: left, right, top, bottom.
constexpr double LeftMargin = 30;
constexpr double RightMargin = 10;
constexpr double TopMargin = 35;
constexpr double BottomMargin = 10;

// Opens the print file in a started word processor and formats its table for a sheet whose last
// grid row is lastRow: print layout on an A4 page with the margins above, the table fitted to
// the page, every question from the second on and the end marker bold with an unframed spacer
// row above it, a page break before questions 6, 11, 16 … (as far as lastRow / 35 reaches), the
// first question bold, the cursor on the sheet's top left cell, and the document shown. Stops at
// the first call that fails and returns false with its reason in error.
bool format(WordProcessor &wordProcessor, const QString &fileName, int lastRow, QString *error = nullptr);

} // namespace SheetFormatting
