// The result table "Ergebnisliste.csv": the result list with every question's points, for a spreadsheet.
#pragma once

#include "evaluation/ClassOverview.h"

#include <QByteArray>
#include <QString>

namespace Evaluation {

// One field by RFC 4180 with ";" as separator: quoted when it holds ";", a double quote or a line
// break, or has blanks at either end, its double quotes doubled. A text whose first character that
// is not a blank is "=", "+", "-" or "@" (or that begins with a tab or carriage return) gets a "'"
// in front and is quoted, so a spreadsheet shows it as text and never runs it as a formula.
QString csvTextField(const QString &text);

// UTF-8 with byte-order mark, lines ended by CR LF: a header line, then one line per pupil in the
// order of the result list: Name; Punkte; Maximum; Prozent (the locale's decimal separator); Note
// (without the blanks around it); then the points of every question of the overview, empty where the
// pupil's file lacks the question (all of them for a file that matches none of the class's tests).
QByteArray resultTableBytes(const ClassSummary &summary);

} // namespace Evaluation
