// The evaluation run of the worker window ("Punkteauswertung") and its result list ("Ergebnis save").
#include "EvaluationRun.h"

#include "Dialogs.h"
#include "EvaluationFolder.h"
#include "Form1.h"
#include "Form2.h"
#include "Form3.h"
#include "GridFile.h"
#include "SafePath.h"
#include "SaveFile.h"
#include "Scoring.h"
#include "Scrambler.h"
#include "Shell.h"
#include "TeacherApp.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>

namespace {

const QString EvaluatedBeforeText = QStringLiteral(
    "Diese Dateien scheinen schon mal ausgewertet zu sein.\rWenn ich weitermache entstehen verschachtelte Ordner");
const QString NoFeedbackText = QStringLiteral("kann Datei nicht erstellen");
const QString OpenFailedText = QStringLiteral("Es ist ein Fehler aufgetreten, speichere als *.html");
const QString DoneQuestionText = QStringLiteral("Auswertung erfolgt! Soll ich den Ordner öffnen?");
const QString FinishedCaption = QStringLiteral("            fertig!");

} // namespace

EvaluationRun::EvaluationRun(TeacherApp &app)
    : m_app(app)
{
}

void EvaluationRun::run()
{
    Form1 *form1 = m_app.form1();
    Form2 *form2 = m_app.form2();
    TeacherState &state = m_app.state;
    Dialogs &dialogs = Dialogs::instance();
    const QLocale locale = this->locale();
    m_results.clear();

    // The key is checked before anything is created or moved, so a bad threshold stops nothing halfway.
    const Evaluation::GradeKey key = m_app.form3()->gradeKey();
    QString error;
    const std::optional<Evaluation::GradeLadder> ladder = Evaluation::GradeLadder::fromKey(key, locale, &error);
    if (!ladder) {
        dialogs.message(error);
        m_app.form3()->show();
        return;
    }

    FileDialogRequest request;
    request.title = QStringLiteral("Wähle alle Testdateien auf einmal!");
    request.initialFolder = state.currentFolder;
    request.fileName = form2->openDialogFileName;
    request.defaultExtension = QStringLiteral(".done");
    request.filter = QStringLiteral(".done| *.done");
    request.multiSelect = true;
    const QStringList files = dialogs.openFiles(request);
    if (!files.isEmpty())
        form2->openDialogFileName = files.first();

    // A cancelled dialog evaluates no file, in the folder of the dialog's last file name.
    const QString answerFolder = form2->openDialogFileName.isEmpty()
        ? QDir::currentPath()
        : QFileInfo(form2->openDialogFileName).absolutePath();
    state.currentFolder = QDir::toNativeSeparators(answerFolder);
    if (!state.currentFolder.endsWith(QDir::separator()))
        state.currentFolder += QDir::separator();

    for (int i = 0; i < Evaluation::existingResultLists(answerFolder).size(); ++i) {
        if (!dialogs.confirm(EvaluatedBeforeText))
            return;
    }

    const QString dateText = Evaluation::shortDate(today(), locale);
    const QString folder = Evaluation::chooseEvaluationFolder(answerFolder, dateText);
    if (!QDir().mkpath(folder)) {
        dialogs.error(QStringLiteral("Der Ordner „%1“ konnte nicht angelegt werden. Es wurde nichts ausgewertet.")
                          .arg(QDir::toNativeSeparators(folder)));
        return;
    }
    m_evaluationFolder = folder;
    state.currentFolder = folder;

    for (const QString &file : files) {
        const QFileInfo info(file);
        const QString name = info.completeBaseName();

        form1->Panel2->show();
        form1->ProgressBar1->setMaximum(5 * static_cast<int>(files.size()));
        form1->ProgressBar1->setValue(form1->ProgressBar1->value() + 5);
        form1->ProgressBar1->repaint(); // the run holds the event loop until it ends

        form2->StringGrid1.clear();
        form2->StringGrid2.clear();
        form2->StringGrid4.clear();
        GridFile::read(file, form2->StringGrid2); // an unreadable file is scored from the emptied grids

        // A file of that name already in the evaluation folder keeps this one where it is.
        QFile::rename(file, SafePath::join(folder, info.fileName()));

        Scrambler::decodeAll(form2->StringGrid2, form2->StringGrid1);
        const Evaluation::FileResult result = Evaluation::evaluateAnswers(
            form2->StringGrid1, form2->StringGrid2.rowCount(), name, *ladder, locale);
        form1->CheckBox15->setChecked(result.score.singleChoice);
        m_results << Evaluation::resultRowOf(result);

        form1->Label2->setText(FinishedCaption);
        QPalette palette = form1->Label2->palette();
        palette.setColor(QPalette::Window, Qt::green); // lime
        form1->Label2->setPalette(palette);
        form1->Label2->setAutoFillBackground(true);

        if (form1->CheckBox11->isChecked()) {
            const QString page = SafePath::join(folder, Evaluation::feedbackFileName(name));
            if (!SaveFile::write(page, Evaluation::pageBytes(Evaluation::feedbackPageLines(form2->StringGrid1, result)),
                                 &error)) {
                stopProgress();
                dialogs.error(error);
                return;
            }
        } else {
            dialogs.message(NoFeedbackText);
        }
    }

    stopProgress();
    writeResultList(m_app.form3()->gradeKey(), dateText);
}

void EvaluationRun::stopProgress()
{
    m_app.form1()->Panel2->hide();
    m_app.form1()->ProgressBar1->setValue(0);
}

bool EvaluationRun::writeResultList(const Evaluation::GradeKey &key, const QString &dateText)
{
    Form1 *form1 = m_app.form1();
    TeacherState &state = m_app.state;
    Dialogs &dialogs = Dialogs::instance();

    const QString path = SafePath::join(m_evaluationFolder, Evaluation::resultListName());
    QString error;
    if (!SaveFile::write(path, Evaluation::pageBytes(Evaluation::resultListLines(m_results, key, dateText)), &error)) {
        dialogs.error(error);
        return false;
    }
    state.saved = true;

    const QString shown = SafePath::join(state.currentFolder, Evaluation::resultListName());
    if (form1->CheckBox12->isChecked())
        Shell::instance().print(shown);
    if (form1->CheckBox13->isChecked() && !Shell::instance().open(shown))
        dialogs.message(OpenFailedText);

    m_results.clear();
    form1->hide();
    if (dialogs.confirm(DoneQuestionText))
        Shell::instance().showFolder(state.currentFolder);
    // Closing the main window ends the program; its close guard finds nothing unsaved.
    form1->close();
    return true;
}
