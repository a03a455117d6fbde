// The small rules of the review: how a key cell is shown, the notes of marked lines, the answer line size.
#pragma once

#include <QString>

namespace Review {

// How a key cell is read for its box: after opening a file and after a step back, keys 2 to 5
// count as set unless they say "falsch"; a step forward reads every key as set only on "wahr".
enum class KeyRule { AsOpened, Forward };
bool keyTicked(KeyRule rule, int answer, const QString &keyCell);

// The notes a marking button writes into an empty line.
QString extraPointNote();      // [r] on line 1: a point for an answer in the lines below
QString additionalPointNote(); // [r] on lines 2 to 5: a point for an answer in the lines above
QString missingAnswerNote();   // [f] on any line
// The note of [r] on line 1 … 5.
QString rightNote(int line);

// The text of an answer line after its button with note was pressed: the note goes when it
// stands there, comes into an empty line or one of a single blank, and any other text stays.
QString lineWithNoteToggled(const QString &line, const QString &note);

// The font size in points of the answer lines for the size bar's position 0 … 3.
int answerLinePoints(int position);

} // namespace Review
