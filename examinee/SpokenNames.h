// What a screen reader says for the examinee window's controls: names that follow the shown question.
#pragma once

#include <QString>

class Grid;

namespace Examinee {

// The number of questions before the end marker (the end marker's own block is not counted).
// A test without an end marker counts its blocks up to the last one with a question.
int questionCount(const Grid &grid);

// The question field: "Frage n von N", "Testende" on the end block, "Frage" before a test is open.
QString questionFieldName(int blockRow, const Grid &grid, bool endBlockShown);

// Tick box i (1 … 5): "Antwort i: <the answer's text>", "Antwort i" when the answer is empty.
QString tickBoxName(int answer, const QString &answerText);

} // namespace Examinee
