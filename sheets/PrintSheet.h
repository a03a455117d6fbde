// The printed test and solution sheets: the sheet's own copy of the test grid and its print HTML.
#pragma once

#include "format/Grid.h"

#include <QByteArray>
#include <QStringList>

namespace PrintSheet {

// A test sheet for the examinees, or a solution sheet with an "X" beside every correct answer.
enum class Kind { Test, Solution };

// The sheet's copy of a test grid; the test grid itself never changes for a sheet. The copy is
// trimmed of its trailing rows whose text, choice and key cells are all empty (row 0 always
// stays), its picture column loses every variant marker "red" (rows 1 on) and gets the marks of
// the kind: a test sheet has no "x" or "X" there, a solution sheet an "X" in every row whose key
// cell is "wahr". Its last row is the one printed last, normally the end marker's.
Grid sheetGrid(const Grid &testGrid, Kind kind);

// Why a test grid cannot be printed, or an empty text when it can: a cell longer than the editor
// writes (TestLayout::MaxCellLength) was not written by the programs, and laying out a sheet with
// such a cell would keep the printing busy for minutes. The German reason names the cell.
QString unprintableReason(const Grid &testGrid);

// The print HTML of a sheet grid, one line per entry: a two-column table of the picture column
// and the text column below a header row, every cell text escaped.
QStringList htmlLines(const Grid &sheet);

// The lines as the print file holds them: Windows-1252, every line followed by CR LF.
QByteArray fileBytes(const QStringList &lines);

// The print file of a test grid as a sheet of the kind.
QByteArray sheetFileBytes(const Grid &testGrid, Kind kind);

} // namespace PrintSheet
