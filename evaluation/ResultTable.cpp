// The result table "Ergebnisliste.csv": the result list with every question's points, for a spreadsheet.
#include "evaluation/ResultTable.h"

namespace Evaluation {

namespace {

// Builds the whole table as one string and encodes it once at the end. Names, question texts,
// grades and check texts pass through csvTextField, which first looks for a formula start and then
// decides on quoting; numbers and the percentage are joined as they are. The point columns follow
// the order of questionPoints, which has to match summary.questions for header and values to line
// up.
bool startsFormula(const QString &text)
{
    if (text.startsWith(QLatin1Char('\t')) || text.startsWith(QLatin1Char('\r')))
        return true;
    // Only spaces are skipped, so "  =1" counts as a formula and "a=1" does not.
    for (const QChar ch : text) {
        if (ch == QLatin1Char(' '))
            continue;
        return ch == QLatin1Char('=') || ch == QLatin1Char('+') || ch == QLatin1Char('-') || ch == QLatin1Char('@');
    }
    return false;
}

bool isBlank(QChar ch)
{
    return ch == QLatin1Char(' ') || ch == QLatin1Char('\t');
}

} // namespace

QString csvTextField(const QString &text)
{
    const bool formula = startsFormula(text);
    const QString field = formula ? QLatin1Char('\'') + text : text;
    const bool quoted = formula || field.contains(QLatin1Char(';')) || field.contains(QLatin1Char('"'))
        || field.contains(QLatin1Char('\r')) || field.contains(QLatin1Char('\n'))
        || (!field.isEmpty() && (isBlank(field.front()) || isBlank(field.back())));
    if (!quoted)
        return field;
    QString out = field;
    // Doubling comes before the outer quotes are added, or those would be doubled too: a"b becomes
    // "a""b".
    out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

QByteArray resultTableBytes(const ClassSummary &summary)
{
    const QString separator = QStringLiteral(";");
    const QString lineEnd = QStringLiteral("\r\n");
    QString table;
    QStringList header = {QStringLiteral("Name"), QStringLiteral("Punkte"), QStringLiteral("Maximum"),
                          QStringLiteral("Prozent"), QStringLiteral("Note"), QStringLiteral("Prüfung")};
    // The question's text is appended after arg has run, so a "%1" inside it stays as written.
    for (const QuestionTally &question : summary.questions)
        header << csvTextField(QStringLiteral("Aufgabe %1: ").arg(question.number) + question.text);
    table += header.join(separator) + lineEnd;
    for (const PupilLine &line : summary.lines) {
        QStringList fields = {csvTextField(line.name), QString::number(line.points), QString::number(line.maximum),
                              line.percentText, csvTextField(line.grade.trimmed()), csvTextField(line.check)};
        // Negative points mark a question the pupil's file lacks; the empty field keeps it apart
        // from a real 0.
        for (const int points : line.questionPoints)
            fields << (points < 0 ? QString() : QString::number(points));
        table += fields.join(separator) + lineEnd;
    }
    return QByteArrayLiteral("\xEF\xBB\xBF") + table.toUtf8();
}

} // namespace Evaluation
