// The evaluation run ("Punkteauswertung") and its result list ("Ergebnis save").
#pragma once

#include "evaluation/EvaluationHtml.h"
#include "evaluation/GradeKey.h"

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

class EvaluationView;
class QCheckBox;
class QWidget;
class TestDocument;
struct TeacherState;

// Scores every answer file the teacher chooses against a grade key, writes the feedback pages, the
// result list and the class overview into a new dated evaluation folder, moves the files there once all of it is on
// the disk, and ends the program. A failure on the way undoes the run. The grade key window starts
// the run with its key; the run knows nothing of the window.
class EvaluationRun
{
public:
    // Evaluates against the test in document with the options of the evaluation view, shows its
    // progress there, sets the editor's singleChoiceBox to each file's choice model and ends the
    // program by closing mainWindow; keeps a copy of the result list in teacherCopiesFolder (none
    // when it is empty).
    EvaluationRun(TeacherState &state, QWidget &mainWindow, EvaluationView &view, QCheckBox &singleChoiceBox,
                  TestDocument &document, const QString &teacherCopiesFolder);

    // KeyRefused: a threshold of the key is not a number; the teacher was told which, and nothing
    // else happened. Ran: the run went its way (done, cancelled or undone, as it told the teacher).
    enum class Outcome { KeyRefused, Ran };

    // Runs the whole evaluation with key, from the file dialog to closing the main window.
    Outcome run(const Evaluation::GradeKey &key);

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
    // The class overview page of the last run; empty when none was written.
    QString overviewPage() const { return m_overviewPage; }

private:
    // After the result list: print, open, the folder question, and the end of the program.
    void finish();
    void stopProgress();

    TeacherState &m_state;
    QWidget &m_mainWindow;
    EvaluationView &m_view;
    QCheckBox &m_singleChoiceBox;
    TestDocument &m_document;
    QString m_teacherCopiesFolder;
    std::optional<QLocale> m_locale;
    QDate m_today;
    QList<Evaluation::ResultRow> m_results;
    QString m_evaluationFolder;
    QString m_overviewPage;
};
