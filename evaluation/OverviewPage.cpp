// The class overview page "Notenspiegel.html": grade distribution with a bar chart, averages and the
// question analysis, in UTF-8, self-contained (no script, no file or network access), fit for one A4 page.
#include "evaluation/OverviewPage.h"

#include <algorithm>

namespace Evaluation {

namespace {

// Coordinates in the chart are written with a point, whatever the locale.
QString coordinate(double value)
{
    // QString::number() ignores the default locale; a decimal comma would break the SVG
    // attributes.
    return QString::number(value, 'f', 2);
}

// Only exactly one takes the singular; zero reads "0 Prüflinge".
QString pupilsText(int count)
{
    return count == 1 ? QStringLiteral("1 Prüfling") : QStringLiteral("%1 Prüflinge").arg(count);
}

// True when the share a of its maximum am is below the share b of bm (both maxima above 0).
bool lowerShare(qint64 a, qint64 am, qint64 b, qint64 bm)
{
    // Multiplying crosswise avoids division and rounding: 3 of 4 against 5 of 8 compares 24 with
    // 20, so the first is not lower. Equal shares give false both ways, as a sort comparison
    // requires.
    return a * bm < b * am;
}

// The class names here must match those written by gradeChartSvg() and overviewPageBytes(). The
// text is read as Latin-1 when it is put into the page, so other characters do not belong in it.
const char Style[] =
    "@page { size: A4 portrait; margin: 12mm; }\n"
    "body { font-family: Arial, Helvetica, sans-serif; font-size: 10pt; color: #000; background: #fff; margin: 12px; }\n"
    "h1 { font-size: 16pt; margin: 0 0 2pt 0; }\n"
    "h2 { font-size: 12pt; margin: 10pt 0 3pt 0; }\n"
    "p { margin: 2pt 0; }\n"
    "table { border-collapse: collapse; }\n"
    "th, td { border: 1px solid #999; padding: 1pt 4pt; vertical-align: top; }\n"
    "th { background: #eee; text-align: left; font-weight: bold; }\n"
    "td.n { text-align: right; white-space: nowrap; }\n"
    "table.grades td { text-align: center; min-width: 2.4em; }\n"
    "svg.chart { display: block; width: 100%; max-width: 170mm; height: auto; margin: 4pt 0; }\n"
    "div.text { max-width: 75mm; overflow: hidden; text-overflow: ellipsis; white-space: nowrap; }\n"
    "tr.hard td { background: #f9dcdc; }\n"
    "td.answers span { white-space: nowrap; margin-right: 0.7em; }\n"
    "td.answers span.right { font-weight: bold; }\n"
    // Printed, thirty questions with the chart fit one A4 page: one line per question.
    "@media print {\n"
    "  body { margin: 0; font-size: 8pt; }\n"
    "  th, td { padding: 0.5pt 3pt; }\n"
    "  div.text { max-width: 48mm; }\n"
    "  svg.chart { max-width: 130mm; }\n"
    "  td.answers span { margin-right: 0.4em; }\n"
    "  tr { break-inside: avoid; }\n"
    "  h2 { break-after: avoid; }\n"
    "  tr.hard td, th { -webkit-print-color-adjust: exact; print-color-adjust: exact; }\n"
    "}\n";

} // namespace

// Goes through the text once, character by character, so the & of an entity just written is not
// escaped again. Quotes are covered because the result also goes into title attributes. Escape
// each text once only, or the entities themselves become visible.
QString escapeMarkup(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        case '\'': out += QStringLiteral("&#39;"); break;
        default:
            // Control characters other than tab and line breaks are not allowed in XML.
            if (ch.unicode() < 0x20 && ch != QLatin1Char('\t') && ch != QLatin1Char('\n') && ch != QLatin1Char('\r'))
                out += QChar(0xFFFD);
            else
                out += ch;
        }
    }
    return out;
}

// Divides the width right of the left margin into equal slots, one per grade, with the bar centred
// on 60 % of its slot. For eight grades a slot is (680 - 30 - 10) / 8 = 80 wide and a bar 48; the
// first bar starts at x 46 and its labels are centred at 70.
QString gradeChartSvg(const ClassSummary &summary)
{
    using namespace GradeChart;
    // At least 1, so that the slot width is never divided by zero; without grades the chart is
    // just its base line.
    const int grades = std::max<int>(1, static_cast<int>(summary.grades.size()));
    int largest = 0;
    for (const GradeCount &grade : summary.grades)
        largest = std::max(largest, grade.pupils);
    const double left = 30;
    const double slot = (Width - left - 10) / grades;
    const double barWidth = slot * 0.6;

    QString svg;
    // Width and height each appear twice, as size and in the viewBox; arg() replaces both places.
    // The xmlns makes the element valid as a separate file too.
    svg += QStringLiteral("<svg class=\"chart\" xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\" "
                          "role=\"img\" aria-label=\"Notenverteilung\">\n")
               .arg(coordinate(Width), coordinate(Height));
    svg += QStringLiteral("<title>Notenverteilung</title>\n");
    svg += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%2\" stroke=\"#000\" stroke-width=\"1\"/>\n")
               .arg(coordinate(left - 4), coordinate(BaseLine), coordinate(Width - 6));
    for (int i = 0; i < summary.grades.size(); ++i) {
        const GradeCount &grade = summary.grades.at(i);
        // Scaled to the largest count, not to the number of pupils: with a largest count of 4, a
        // grade given 3 times gets 160 * 3 / 4 = 120. If no grade was given, the bars have no
        // height and nothing is divided by zero.
        const double height = largest > 0 ? BarSpan * grade.pupils / largest : 0;
        const double x = left + i * slot + (slot - barWidth) / 2;
        const double middle = left + i * slot + slot / 2;
        // A grade without a name gets a dash, so that its bar and table column still carry a
        // label.
        const QString name = escapeMarkup(grade.name.isEmpty() ? QStringLiteral("–") : grade.name);
        // SVG counts y downwards, so a bar of height 120 starts at 190 - 120 = 70 and ends on the
        // base line. The name goes in through the last arg() call, together with the other texts,
        // so a "%1" in a grade name is not taken for a place to fill.
        svg += QStringLiteral("<rect id=\"bar-%1\" x=\"%2\" y=\"%3\" width=\"%4\" height=\"%5\" fill=\"#3f6fae\">"
                              "<title>%6: %7</title></rect>\n")
                   .arg(i + 1)
                   .arg(coordinate(x), coordinate(BaseLine - height), coordinate(barWidth), coordinate(height), name,
                        pupilsText(grade.pupils));
        // The count stands 4 above its bar; for a bar without height it stands just above the base
        // line, so a zero is shown as well.
        svg += QStringLiteral("<text x=\"%1\" y=\"%2\" font-family=\"Arial, Helvetica, sans-serif\" font-size=\"12\" "
                              "text-anchor=\"middle\">%3</text>\n")
                   .arg(coordinate(middle), coordinate(BaseLine - height - 4))
                   .arg(grade.pupils);
        svg += QStringLiteral("<text x=\"%1\" y=\"%2\" font-family=\"Arial, Helvetica, sans-serif\" font-size=\"11\" "
                              "text-anchor=\"middle\">%3</text>\n")
                   .arg(coordinate(middle), coordinate(BaseLine + 16), name);
    }
    svg += QStringLiteral("</svg>\n");
    return svg;
}

// Returns positions, not question numbers; the caller looks the number up in the summary.
// Questions on which all points were reached are left out too, so the list may be shorter than
// count or empty.
QList<int> hardestQuestions(const ClassSummary &summary, int count)
{
    QList<int> positions;
    for (int i = 0; i < summary.questions.size(); ++i) {
        const QuestionTally &q = summary.questions.at(i);
        // The check for a maximum above 0 also meets the precondition of lowerShare().
        if (q.maximum > 0 && q.points < q.maximum)
            positions << i;
    }
    // The stable sort keeps questions with equal shares in the order of the summary, so the choice
    // at the cut below does not vary.
    std::stable_sort(positions.begin(), positions.end(), [&](int a, int b) {
        const QuestionTally &qa = summary.questions.at(a);
        const QuestionTally &qb = summary.questions.at(b);
        return lowerShare(qa.points, qa.maximum, qb.points, qb.maximum);
    });
    return positions.mid(0, count);
}

// Builds the page from top to bottom in one string. Names, notes, questions and answers come from
// outside and each pass through escapeMarkup() before they are inserted.
QByteArray overviewPageBytes(const ClassSummary &summary, const QLocale &locale, const QString &dateText)
{
    QString html;
    // The declared charset must agree with the toUtf8() at the end, or the umlauts would be shown
    // wrongly.
    html += QStringLiteral("<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n");
    html += QStringLiteral("<title>Notenspiegel vom %1</title>\n").arg(escapeMarkup(dateText));
    html += QStringLiteral("<style>\n") + QString::fromLatin1(Style) + QStringLiteral("</style>\n</head>\n<body>\n");
    html += QStringLiteral("<h1>Notenspiegel</h1>\n");
    html += QStringLiteral("<p>Auswertung vom %1 &middot; %2</p>\n").arg(escapeMarkup(dateText), pupilsText(summary.pupils));

    // What the check of the answer files found comes first: it changes how the rest is read.
    if (!summary.suspicious.isEmpty()) {
        html += QStringLiteral("<h2>Auffällige Antwortdateien</h2>\n<ul class=\"suspicious\" style=\"color: #a00000\">\n");
        // Name and finding go in with one arg() call: filled in one after the other, a "%2" in a
        // name would be replaced by the finding.
        for (const CheckNote &note : summary.suspicious)
            html += QStringLiteral("<li><b>%1</b>: %2</li>\n").arg(escapeMarkup(note.name), escapeMarkup(note.finding));
        html += QStringLiteral("</ul>\n<p>Eine Datei mit veränderter Lösung ist mit der Lösung der gespeicherten Kopie des "
                               "Tests bewertet.</p>\n");
    }

    if (!summary.checkNotes.isEmpty()) {
        html += QStringLiteral("<h2>Hinweise zur Lösung</h2>\n<ul class=\"notes\">\n");
        for (const QString &note : summary.checkNotes)
            html += QStringLiteral("<li>%1</li>\n").arg(escapeMarkup(note));
        html += QStringLiteral("</ul>\n");
    }

    // Grade distribution.
    html += QStringLiteral("<h2>Notenverteilung</h2>\n<table class=\"grades\">\n<tr><th>Note</th>");
    // This loop, the one for the counts and the chart run over the same list in the same order, so
    // columns and bars correspond.
    for (const GradeCount &grade : summary.grades)
        html += QStringLiteral("<td>%1</td>").arg(escapeMarkup(grade.name.isEmpty() ? QStringLiteral("–") : grade.name));
    html += QStringLiteral("</tr>\n<tr><th>Anzahl</th>");
    for (const GradeCount &grade : summary.grades)
        html += QStringLiteral("<td>%1</td>").arg(grade.pupils);
    html += QStringLiteral("</tr>\n</table>\n");
    // The chart is placed inline as an element, so the page needs no image file.
    html += gradeChartSvg(summary);

    // Divides only by the pupils whose grade contains a number; the others are named behind it so
    // that the average is not read as covering the whole class.
    html += QStringLiteral("<p><b>Notendurchschnitt: %1</b>")
                .arg(formatHundredths(summary.gradeNumberSum, summary.withGradeNumber, locale));
    const int withoutNumber = summary.pupils - summary.withGradeNumber;
    if (withoutNumber > 0)
        html += QStringLiteral(" (ohne %1, deren Note keine Zahl enthält)").arg(pupilsText(withoutNumber));
    // The divisor carries the factor 10000 because percentages are fixed-point numbers: 85.5 % and
    // 64.5 % add up to 1500000, and 1500000 / 20000 is 75. The conversion to qint64 comes before
    // the multiplication, which could overflow an int.
    html += QStringLiteral(" &middot; durchschnittlich erreicht: %1 %</p>\n")
                .arg(formatHundredths(summary.percentSum, qint64(summary.pupils) * 10000, locale));

    // Question analysis.
    html += QStringLiteral("<h2>Aufgabenanalyse</h2>\n");
    // Names at most UnmatchedNamed files and counts the rest: of 32 files, 30 are named, followed
    // by "und 2 weitere".
    if (!summary.unmatched.isEmpty()) {
        QStringList named;
        for (const QString &name : summary.unmatched.mid(0, UnmatchedNamed))
            named << escapeMarkup(name);
        QString list = named.join(QStringLiteral(", "));
        if (summary.unmatched.size() > UnmatchedNamed)
            list += QStringLiteral(" und %1 weitere").arg(summary.unmatched.size() - UnmatchedNamed);
        // arg() applies only to the last literal, not to the joined text, so a percent sign in a
        // file name stays untouched.
        html += QStringLiteral("<p class=\"unmatched\"><b>Zu keinem Test der Klasse passend:</b> ") + list
            + QStringLiteral(". Die Aufgabenanalyse erfasst höchstens %1 verschiedene Tests (ein Test und seine vertauschte "
                             "Fassung sind einer); die Aufgaben dieser Dateien sind darin nicht gezählt, ihre Noten oben "
                             "schon.</p>\n")
                  .arg(ClassOverview::MaxTests);
    }
    if (summary.questions.isEmpty()) {
        html += QStringLiteral("<p>Keine Aufgaben ausgewertet.</p>\n");
    } else {
        // Empty when there is no question on which points were lost; the sentence is then left
        // out.
        const QList<int> hardest = hardestQuestions(summary, HardestNamed);
        if (!hardest.isEmpty()) {
            QStringList named;
            for (const int position : hardest) {
                const QuestionTally &q = summary.questions.at(position);
                // Points times 100 over the maximum is the percentage: 3 of 8 gives 300 / 8 =
                // 37.5. The maximum is above 0 here because hardestQuestions() drops the others.
                named << QStringLiteral("Aufgabe %1 (%2 %)").arg(q.number).arg(formatHundredths(qint64(q.points) * 100, q.maximum, locale));
            }
            html += QStringLiteral("<p><b>Am schwersten:</b> %1.</p>\n").arg(named.join(QStringLiteral(", ")));
        }
        html += QStringLiteral("<p>Rot hinterlegt: weniger als %1 % der möglichen Punkte erreicht. Angekreuzt: wie viele "
                               "Prüflinge eine Antwort angekreuzt haben; &#10003; und fett: richtige Antwort.</p>\n")
                    .arg(HardBelowPercent);
        html += QStringLiteral("<table class=\"questions\">\n<tr><th>Nr.</th><th>Aufgabe</th><th>Punkte</th><th>erreicht</th>"
                               "<th>voll richtig</th><th>Angekreuzt</th></tr>\n");
        for (const QuestionTally &q : summary.questions) {
            // Compares without division, and strictly: 3 of 8 is hard (300 < 400), 4 of 8 is not
            // (400 < 400). A question without possible points is not marked.
            const bool hard = q.maximum > 0 && qint64(q.points) * 100 < qint64(HardBelowPercent) * q.maximum;
            html += hard ? QStringLiteral("<tr class=\"hard\">") : QStringLiteral("<tr>");
            // Used twice: the cell cuts a long text to one line through the div.text style, while
            // the title attribute keeps all of it for the mouse pointer. It is joined with +, so
            // percent signs in a question do no harm.
            const QString text = escapeMarkup(q.text);
            html += QStringLiteral("<td class=\"n\">") + QString::number(q.number) + QStringLiteral("</td><td><div class=\"text\" title=\"")
                + text + QStringLiteral("\">") + text + QStringLiteral("</div></td>");
            html += QStringLiteral("<td class=\"n\">%1 von %2</td><td class=\"n\">%3 %</td><td class=\"n\">%4 von %5</td>")
                        .arg(q.points)
                        .arg(q.maximum)
                        .arg(formatHundredths(qint64(q.points) * 100, q.maximum, locale))
                        .arg(q.fullyRight)
                        .arg(q.pupils);
            html += QStringLiteral("<td class=\"answers\">");
            // A free text question has no answers to tick, so the cell gives its kind instead of
            // counts.
            if (q.freeText) {
                html += QStringLiteral("Textaufgabe");
            } else {
                // Rows count from 1, so row 1 becomes "a" and row 3 "c".
                for (const AnswerTally &answer : q.answers) {
                    // Texts are joined, never put through arg(): a "%1" in an answer stays as it is.
                    const QString letter = QString(QChar(u'a' + answer.row - 1)) + QStringLiteral(") ");
                    // The cell shows only the letter and the count, such as "b) 12" with a check
                    // mark if correct; the answer's text is in the title. The blank after each
                    // span lets the line wrap between answers, as the style forbids it inside one.
                    html += (answer.correct ? QStringLiteral("<span class=\"right\" title=\"") : QStringLiteral("<span title=\""))
                        + letter + escapeMarkup(answer.text) + QStringLiteral("\">") + letter + QString::number(answer.ticks)
                        + (answer.correct ? QStringLiteral(" &#10003;") : QString()) + QStringLiteral("</span> ");
                }
            }
            html += QStringLiteral("</td></tr>\n");
        }
        html += QStringLiteral("</table>\n");
    }
    html += QStringLiteral("</body>\n</html>\n");
    return html.toUtf8();
}

} // namespace Evaluation
