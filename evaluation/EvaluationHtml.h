// The two pages an evaluation writes: the class's result list and one feedback page per examinee.
#pragma once

#include "evaluation/GradeKey.h"
#include "evaluation/Scoring.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace Evaluation {

class AnswerSheet;

// One line of the result list: name, result text, grade.
struct ResultRow
{
    QString name;
    QString result;
    QString grade;
};

inline ResultRow resultRowOf(const FileResult &file)
{
    return {file.name, file.resultText, file.grade};
}

// Text placed into a page, escaped as every page of the program escapes it (HtmlText::escape): &, <,
// > and " become entities, a character Windows-1252 cannot hold a numeric reference.
QString escapeHtml(const QString &text);

// The result list as written to disk: its lines each followed by CR LF, in Windows-1252. An empty
// list of rows gives one row of three blank cells.
QByteArray resultListBytes(const QList<ResultRow> &rows, const GradeKey &key, const QString &dateText);

// The rows of the answer file a feedback page shows: 0 up to the last row (below 1200) whose text,
// choice or key cell holds something; at least row 0.
int feedbackLastRow(const AnswerSheet &sheet);

// The feedback page for the answer file's cells and its result, as written to disk, into page
// (whose storage is reused from page to page).
void feedbackPageBytes(const AnswerSheet &sheet, const FileResult &result, QByteArray &page);
QByteArray feedbackPageBytes(const AnswerSheet &sheet, const FileResult &result);

} // namespace Evaluation
