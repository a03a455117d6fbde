// The class overview page "Notenspiegel.html": grade distribution with a bar chart, averages and the
// question analysis, in UTF-8, self-contained (no script, no file or network access), fit for one A4 page.
#pragma once

#include "evaluation/ClassOverview.h"

#include <QByteArray>
#include <QLocale>
#include <QString>

namespace Evaluation {

// Text for HTML and XML: &, <, >, " and ' become entities.
QString escapeMarkup(const QString &text);

// The bar chart of the grade distribution as an SVG element (valid XML on its own): one bar per grade,
// id "bar-1", "bar-2", … from the best grade on, its height proportional to the grade's count.
QString gradeChartSvg(const ClassSummary &summary);

// Geometry of the chart, for whoever reads it back: bars stand on the base line, the tallest bar
// (the largest count) is BarSpan high.
namespace GradeChart {
constexpr double Width = 680;
constexpr double Height = 220;
constexpr double BaseLine = 190;
constexpr double BarSpan = 160;
} // namespace GradeChart

// Question analysis: questions below this share of the points possible are marked as hard.
constexpr int HardBelowPercent = 50;
// How many of the hardest questions the page names.
constexpr int HardestNamed = 3;
// How many of the files that match none of the class's tests the page names (the rest are counted).
constexpr int UnmatchedNamed = 30;

// The hardest questions as positions in summary.questions, the lowest share of points first (ties by
// number); questions without possible points are left out.
QList<int> hardestQuestions(const ClassSummary &summary, int count);

// The whole page as written to disk.
QByteArray overviewPageBytes(const ClassSummary &summary, const QLocale &locale, const QString &dateText);

} // namespace Evaluation
