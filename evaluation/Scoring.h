// Scoring an answer grid: points by the multiple-choice or single-choice rule, percentage and result text.
#pragma once

#include "evaluation/GradeKey.h"

#include <QLocale>
#include <QString>

class Grid;

namespace Evaluation {

class AnswerSheet;

struct Score
{
    int questions = 0;     // blocks above the end marker
    int points = 0;
    int maximum = 0;
    int fullyRight = 0;    // questions in which every counted answer row is right
    bool singleChoice = false;
    bool endMarkerFound = false;
};

// The first row from row 1 below rowLimit whose text cell is the end marker; -1 when there is none.
int findEndRow(const Grid &testGrid, int rowLimit);

// One question by the rule: an answer row counts when its text is neither empty nor one blank and
// its choice and key cells are both filled; it is right when they are equal.
struct QuestionScore
{
    int counted = 0;
    int errors = 0;
    // No points when the errors outnumber the right rows, otherwise one for each right row less one
    // for each error.
    int points() const { return errors > counted - errors ? 0 : counted - errors; }
    bool fullyRight() const { return errors == 0; }
};

// Scores the decoded answer grid. Only rows below rowLimit (the file's row count) are searched for
// the end marker; a grid without one scores as a test without questions.
Score scoreAnswers(const Grid &testGrid, int rowLimit);
// The same rule on the cells read straight from an answer file.
Score scoreAnswers(const AnswerSheet &sheet);
// The end marker's row in the answer file, searched from row 1; -1 when there is none.
int endRowOf(const AnswerSheet &sheet);
// Question number (from 1) of the answer file by the multiple-choice rule.
QuestionScore scoreQuestion(const AnswerSheet &sheet, int question);

// points ÷ maximum × 100 in ten-thousandths, rounded to four places with ties to even; 0 when the
// maximum is 0.
Fixed4 percentage(int points, int maximum);

// A percentage with two decimal places and the locale's decimal separator, without grouping.
QString formatPercent(Fixed4 percent, const QLocale &locale);

// "17 von 20 Pkt.  => 85,00%" (multiple choice) or "3 von 4 Aufgaben => 75,00%" (single choice).
QString resultText(const Score &score, Fixed4 percent, const QLocale &locale);

// One evaluated answer file: what its line in the result list and its feedback page show.
struct FileResult
{
    QString name;       // the file's name without folder and extension
    Score score;
    Fixed4 percent = 0;
    QString percentText; // two decimal places, e.g. "85,00"
    QString resultText;
    QString grade;
    int gradeIndex = 0; // the grade's row of the key (0 … 14), or ZeroPointsGrade
};

FileResult evaluateAnswers(const Grid &testGrid, int rowLimit, const QString &name, const GradeLadder &ladder,
                           const QLocale &locale);
FileResult evaluateAnswers(const AnswerSheet &sheet, const QString &name, const GradeLadder &ladder, const QLocale &locale);

} // namespace Evaluation
