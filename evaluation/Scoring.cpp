// Scoring an answer grid: points by the multiple-choice or single-choice rule, percentage and result text.
#include "evaluation/Scoring.h"

#include "evaluation/AnswerSheet.h"
#include "format/Grid.h"
#include "format/TestLayout.h"

#include <algorithm>

namespace Evaluation {

using namespace TestLayout;

namespace {

// The scoring rule reads cells through one of these: the decoded grid, or the cells of an answer
// file read straight from its bytes.
struct GridCells
{
    // Held by reference: the reader is built for a single scoring call and must not outlive the
    // grid.
    const Grid &grid;
    int rowLimit;

    bool singleChoice() const { return grid.cellRef(SingleChoiceColumn, SingleChoiceRow) == singleChoiceMarker(); }
    int endRow() const { return findEndRow(grid, rowLimit); }
    // Must keep the same conditions as SheetCells::counted, or a file would score differently
    // depending on how it was read.
    bool counted(int row) const
    {
        const QString &text = grid.cellRef(TextColumn, row);
        return !(text.isEmpty() || text == QLatin1String(" ")) && !grid.cellRef(ChoiceColumn, row).isEmpty()
            && !grid.cellRef(KeyColumn, row).isEmpty();
    }
    // Compares the two cells as they stand, without checking which word they hold; counted has
    // already ruled out empty ones.
    bool right(int row) const { return grid.cellRef(ChoiceColumn, row) == grid.cellRef(KeyColumn, row); }
};

struct SheetCells
{
    const AnswerSheet &sheet;

    bool singleChoice() const { return sheet.singleChoice(); }
    int endRow() const
    {
        // The sheet's cells are raw bytes, so the marker is converted once before the loop instead
        // of every cell being decoded.
        const QByteArray marker = endMarker().toLatin1();
        for (int row = 1; row < sheet.rows(); ++row) {
            if (sheet.cell(TextColumn, row) == marker)
                return row;
        }
        return -1;
    }
    bool counted(int row) const
    {
        const QByteArrayView text = sheet.cell(TextColumn, row);
        return !(text.isEmpty() || text == " ") && !sheet.cell(ChoiceColumn, row).isEmpty()
            && !sheet.cell(KeyColumn, row).isEmpty();
    }
    bool right(int row) const { return sheet.cell(ChoiceColumn, row) == sheet.cell(KeyColumn, row); }
};

// Works on either cell reader through the same four methods, so the rule exists only once.
template<typename Cells>
QuestionScore questionScore(const Cells &cells, int question)
{
    QuestionScore score;
    const int first = blockRow(question);
    // The walk includes the block's question row; it counts only if its choice and key cells are
    // filled as well.
    for (int row = first; row < first + RowsPerBlock; ++row) {
        if (!cells.counted(row))
            continue;
        ++score.counted;
        // Errors are a subset of the counted rows, so counted - errors is the number of right
        // rows.
        if (!cells.right(row))
            ++score.errors;
    }
    return score;
}

template<typename Cells>
Score score(const Cells &cells)
{
    Score score;
    score.singleChoice = cells.singleChoice();
    const int endRow = cells.endRow();
    score.endMarkerFound = endRow >= 0;
    // Integer division drops the rest: with six rows to a block, an end marker in row 19 gives 19
    // / 6 = 3 questions.
    score.questions = score.endMarkerFound ? endRow / RowsPerBlock : 0;
    for (int question = 1; question <= score.questions; ++question) {
        const QuestionScore one = questionScore(cells, question);
        score.points += one.points();
        score.maximum += one.counted;
        // A question without any counted row has no errors and therefore counts as fully right.
        if (one.fullyRight())
            ++score.fullyRight;
    }
    // Single choice replaces the sums gathered above: one point per fully right question, out of
    // the number of questions.
    if (score.singleChoice) {
        score.points = score.fullyRight;
        score.maximum = score.questions;
    }
    return score;
}

// The percentage comes first because both text and grade derive from it. The grade is taken from
// the four-place value, not from the two places shown.
FileResult resultOf(const Score &score, const QString &name, const GradeLadder &ladder, const QLocale &locale)
{
    FileResult result;
    result.name = name;
    result.score = score;
    result.percent = percentage(result.score.points, result.score.maximum);
    result.percentText = formatPercent(result.percent, locale);
    result.resultText = resultText(result.score, result.percent, locale);
    result.gradeIndex = ladder.gradeIndex(result.percent);
    result.grade = ladder.gradeName(result.gradeIndex);
    return result;
}

} // namespace

int findEndRow(const Grid &testGrid, int rowLimit)
{
    // Rows beyond the last stored row are empty: the search never needs to walk past them.
    const int limit = std::min(rowLimit, testGrid.storedRows());
    const QString marker = endMarker();
    // Row 0 is not searched; a limit of 0 or 1 gives -1 without reading a cell.
    for (int row = 1; row < limit; ++row) {
        if (testGrid.cellRef(TextColumn, row) == marker)
            return row;
    }
    return -1;
}

Score scoreAnswers(const Grid &testGrid, int rowLimit)
{
    return score(GridCells{testGrid, rowLimit});
}

Score scoreAnswers(const AnswerSheet &sheet)
{
    return score(SheetCells{sheet});
}

int endRowOf(const AnswerSheet &sheet)
{
    return SheetCells{sheet}.endRow();
}

// Ignores the sheet's single-choice marker and does not compare the question with the end marker,
// so the caller has to pass a number within the test.
QuestionScore scoreQuestion(const AnswerSheet &sheet, int question)
{
    return questionScore(SheetCells{sheet}, question);
}

Fixed4 percentage(int points, int maximum)
{
    if (maximum <= 0)
        return 0;
    // Exact rational arithmetic: points × 100 × 10000 ÷ maximum, the remainder decides the rounding.
    const qint64 numerator = static_cast<qint64>(points) * 1000000;
    // 2 of 3 gives 2000000 / 3 = 666666, remainder 2; twice that is 4 > 3, so the result is
    // 666667, meaning 66.6667 %.
    qint64 quotient = numerator / maximum;
    const qint64 remainder = numerator % maximum;
    const qint64 twice = 2 * (remainder < 0 ? -remainder : remainder);
    // An exact half moves only an odd quotient: 1 of 128 is 7812.5 and stays 7812, 3 of 128 is
    // 23437.5 and becomes 23438. Division truncates towards zero, so the step goes away from zero.
    if (twice > maximum || (twice == maximum && quotient % 2 != 0))
        quotient += numerator < 0 ? -1 : 1;
    return quotient;
}

QString formatPercent(Fixed4 percent, const QLocale &locale)
{
    // The sign is taken off first so that division and remainder below work on a non-negative
    // number.
    const bool negative = percent < 0;
    qint64 magnitude = negative ? -percent : percent;
    // Four places to two, a half away from zero as number formatting does.
    qint64 hundredths = magnitude / 100;
    if (magnitude % 100 >= 50)
        ++hundredths;
    // Padding keeps the leading zero: 50500 gives 505 hundredths and "5,05", not "5,5".
    const QString fraction = QString::number(hundredths % 100).rightJustified(2, QLatin1Char('0'));
    return (negative ? QStringLiteral("-") : QString()) + QString::number(hundredths / 100) + locale.decimalPoint()
        + fraction;
}

QString resultText(const Score &score, Fixed4 percent, const QLocale &locale)
{
    return QString::number(score.points) + QStringLiteral(" von ") + QString::number(score.maximum)
        + (score.singleChoice ? QStringLiteral(" Aufgaben => ") : QStringLiteral(" Pkt.  => "))
        + formatPercent(percent, locale) + QStringLiteral("%");
}

FileResult evaluateAnswers(const Grid &testGrid, int rowLimit, const QString &name, const GradeLadder &ladder,
                           const QLocale &locale)
{
    return resultOf(scoreAnswers(testGrid, rowLimit), name, ladder, locale);
}

// Differs from the grid version only in how cells are read; the sheet brings its own row count, so
// no limit is passed.
FileResult evaluateAnswers(const AnswerSheet &sheet, const QString &name, const GradeLadder &ladder, const QLocale &locale)
{
    return resultOf(scoreAnswers(sheet), name, ladder, locale);
}

} // namespace Evaluation
