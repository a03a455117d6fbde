// The evaluation run ("Punkteauswertung") and its result list ("Ergebnis save").
#pragma once

#include "EvaluationHtml.h"
#include "GradeKey.h"

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

class TeacherApp;

// Scores every answer file the teacher chooses against the grade key window's key, writes the
// feedback pages and the result list into a new dated evaluation folder, moves the files there once
// all of it is on the disk, and ends the program. A failure on the way undoes the run.
class EvaluationRun
{
public:
    explicit EvaluationRun(TeacherApp &app);

    // Runs the whole evaluation from the file dialog to closing the main window.
    void run();

    // The locale for the short date and the decimal separator; the system's unless set.
    QLocale locale() const { return m_locale.value_or(QLocale::system()); }
    void setLocale(const QLocale &locale) { m_locale = locale; }
    // The date of the evaluation; today unless set.
    QDate today() const { return m_today.isValid() ? m_today : QDate::currentDate(); }
    void setToday(const QDate &date) { m_today = date; }

    // The lines of the result grid collected so far (empty again after the result list was written).
    const QList<Evaluation::ResultRow> &results() const { return m_results; }
    // The evaluation folder of the last run; empty before one was created.
    QString evaluationFolder() const { return m_evaluationFolder; }

private:
    // After the result list: print, open, the folder question, and the end of the program.
    void finish();
    void stopProgress();

    TeacherApp &m_app;
    std::optional<QLocale> m_locale;
    QDate m_today;
    QList<Evaluation::ResultRow> m_results;
    QString m_evaluationFolder;
};
