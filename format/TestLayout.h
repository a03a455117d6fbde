// Where things stand in a test grid: blocks of six rows, markers and truth words.
#pragma once

#include <QString>

namespace TestLayout {

constexpr int PictureColumn = 0;
constexpr int TextColumn = 1;
constexpr int ChoiceColumn = 2;
constexpr int KeyColumn = 3;
constexpr int MediaColumn = 4;

constexpr int RowsPerBlock = 6;
constexpr int MaxQuestions = 199;
// The longest text a field of the editor takes (a line edit's own limit), and so the longest cell
// the programs write.
constexpr int MaxCellLength = 32767;

inline QString endMarker() { return QStringLiteral("Testende!"); }
inline QString singleChoiceMarker() { return QStringLiteral("Single"); }
inline QString variantRed() { return QStringLiteral("red"); }
inline QString variantYellow() { return QStringLiteral("yellow"); }
inline QString textMarker() { return QStringLiteral("Text"); }
inline QString trueWord() { return QStringLiteral("wahr"); }
inline QString falseWord() { return QStringLiteral("falsch"); }
inline QString truthWord(bool set) { return set ? trueWord() : falseWord(); }

// The single-choice marker cell (4, 0) and the variant marker cell (0, 3).
constexpr int SingleChoiceColumn = MediaColumn;
constexpr int SingleChoiceRow = 0;
constexpr int VariantColumn = PictureColumn;
constexpr int VariantRow = 3;

constexpr int blockRow(int question) { return RowsPerBlock * question - 5; }
constexpr int questionOfBlockRow(int row) { return (row + 5) / RowsPerBlock; }
constexpr int answerRow(int blockRow, int answer) { return blockRow + answer; }
// The text marker cell's row of the block: (0, r + 4).
constexpr int textMarkerRow(int blockRow) { return blockRow + 4; }

} // namespace TestLayout
