// The evaluation run ("Punkteauswertung") and its result list ("Ergebnis save").
#include "teacher/evaluation/EvaluationRun.h"

#include "evaluation/ClassEvaluation.h"
#include "platform/Dialogs.h"
#include "evaluation/EvaluationFolder.h"
#include "teacher/evaluation/EvaluationView.h"
#include "storage/SafePath.h"
#include "evaluation/Scoring.h"
#include "platform/Shell.h"
#include "teacher/main/TeacherState.h"
#include "teacher/files/TestDocument.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QWidget>

namespace {

const QString EvaluatedBeforeText = QStringLiteral(
    "Diese Dateien scheinen schon mal ausgewertet zu sein.\rWenn ich weitermache entstehen verschachtelte Ordner");
const QString NoFeedbackText = QStringLiteral("kann Datei nicht erstellen");
const QString OpenFailedText = QStringLiteral("Es ist ein Fehler aufgetreten, speichere als *.html");
const QString OverviewOpenFailedText = QStringLiteral("Der Notenspiegel „%1“ konnte nicht geöffnet werden.");
const QString DoneQuestionText = QStringLiteral("Auswertung erfolgt! Soll ich den Ordner öffnen?");
const QString SuspiciousText = QStringLiteral(
    "Beim Vergleich der Antwortdateien mit deinen gespeicherten Tests ist aufgefallen:\r%1\r"
    "Eine Datei mit veränderter Lösung ist mit der Lösung deines Tests bewertet.");
const QString NotesText = QStringLiteral("Beim Vergleich der Antwortdateien mit deinen gespeicherten Tests:\r%1");
const QString FinishedCaption = QStringLiteral("            fertig!");

} // namespace

EvaluationRun::EvaluationRun(TeacherState &state, QWidget &mainWindow, EvaluationView &view, QCheckBox &singleChoiceBox,
                             TestDocument &document, const QString &teacherCopiesFolder)
    : m_state(state)
    , m_mainWindow(mainWindow)
    , m_view(view)
    , m_singleChoiceBox(singleChoiceBox)
    , m_document(document)
    , m_teacherCopiesFolder(teacherCopiesFolder)
{
}

EvaluationRun::Outcome EvaluationRun::run(const Evaluation::GradeKey &key)
{
    EvaluationView &view = m_view;
    TestDocument *testDocument = &m_document;
    TeacherState &state = m_state;
    Dialogs &dialogs = Dialogs::instance();
    const QLocale locale = this->locale();
    m_results.clear();
    m_overviewPage.clear();

    // The key is checked before anything is created or moved, so a bad threshold stops nothing halfway.
    QString error;
    const std::optional<Evaluation::GradeLadder> ladder = Evaluation::GradeLadder::fromKey(key, locale, &error);
    if (!ladder) {
        dialogs.message(error);
        return Outcome::KeyRefused;
    }

    FileDialogRequest request;
    request.title = QStringLiteral("Wähle alle Testdateien auf einmal!");
    request.initialFolder = state.currentFolder;
    request.fileName = testDocument->openDialogFileName;
    request.defaultExtension = QStringLiteral(".done");
    // The second filter lets the teacher choose the test the class took with the answer files: its
    // key is then the one the class is scored by (see ClassEvaluation::Options::tests).
    request.filter = QStringLiteral(".done| *.done|Antwortdateien und Test| *.done;*.test");
    request.multiSelect = true;
    // A test chosen alone (the shared dialog proposes the last test opened) is refused as no answer file.
    QStringList files = dialogs.openFiles(request);
    QStringList chosenTests;
    QStringList answerFiles;
    for (const QString &file : std::as_const(files)) {
        if (QFileInfo(file).suffix().compare(QLatin1String("test"), Qt::CaseInsensitive) == 0)
            chosenTests << file;
        else
            answerFiles << file;
    }
    if (!answerFiles.isEmpty())
        files = answerFiles;
    else
        chosenTests.clear();

    // Only answer files are scored and moved: a test file proposed by the shared dialog and opened
    // by mistake is refused before anything happens.
    Evaluation::ClassEvaluation::Options options;
    options.feedbackPages = view.feedbackBox->isChecked();
    options.refuseUnreadable = false; // scored as a file without questions, and moved
    options.teacherCopies = m_teacherCopiesFolder;
    options.tests = chosenTests;
    testDocument->waitForTeacherCopies(); // the test saved a moment ago is among them
    Evaluation::ClassEvaluation evaluation(files, options);
    if (!evaluation.check(&error) || !evaluation.compareAnswerFiles(&error)) {
        dialogs.message(error);
        return Outcome::Ran;
    }
    if (!files.isEmpty())
        testDocument->openDialogFileName = files.first();

    // A cancelled dialog evaluates no file, in the folder of the dialog's last file name or, without
    // one, in the folder the dialog was opened in (never the program's working folder).
    const QString answerFolder = !testDocument->openDialogFileName.isEmpty() ? QFileInfo(testDocument->openDialogFileName).absolutePath()
                                                                       : request.initialFolder;
    if (answerFolder.isEmpty() || !QFileInfo(answerFolder).isDir()) {
        dialogs.message(QStringLiteral("Es ist kein Ordner für die Auswertung bekannt. Bitte wähle die Antwortdateien aus. ")
                        + Evaluation::ClassEvaluation::nothingDoneText());
        return Outcome::Ran;
    }
    state.currentFolder = QDir::toNativeSeparators(answerFolder);
    if (!state.currentFolder.endsWith(QDir::separator()))
        state.currentFolder += QDir::separator();

    for (int i = 0; i < Evaluation::existingResultLists(answerFolder).size(); ++i) {
        if (!dialogs.confirm(EvaluatedBeforeText))
            return Outcome::Ran;
    }

    const QString dateText = Evaluation::shortDate(today(), locale);
    if (!evaluation.createFolder(answerFolder, dateText, &error)) {
        dialogs.error(error);
        return Outcome::Ran;
    }
    m_evaluationFolder = evaluation.folder();
    const QString answerFolderState = state.currentFolder;
    state.currentFolder = m_evaluationFolder;
    // A run that fails is undone: nothing is left of it, and the folders are as before.
    const auto undone = [&](const QString &message) {
        stopProgress();
        dialogs.error(message);
        m_results.clear();
        m_evaluationFolder.clear();
        state.currentFolder = answerFolderState;
    };

    // Every page and the result list are written and on the disk before any answer file moves.
    for (int i = 0; i < files.size(); ++i) {
        view.progressPanel->show();
        view.progressBar->setMaximum(5 * static_cast<int>(files.size()));
        view.progressBar->setValue(view.progressBar->value() + 5);
        view.progressBar->repaint(); // the run holds the event loop until it ends

        Evaluation::FileResult result;
        if (!evaluation.evaluate(i, *ladder, locale, result, &error)) {
            undone(error);
            return Outcome::Ran;
        }
        m_singleChoiceBox.setChecked(result.score.singleChoice);
        m_results << Evaluation::resultRowOf(result);

        view.finishedLabel->setText(FinishedCaption);
        QPalette palette = view.finishedLabel->palette();
        palette.setColor(QPalette::Window, Qt::green); // lime
        view.finishedLabel->setPalette(palette);
        view.finishedLabel->setAutoFillBackground(true);

        if (!options.feedbackPages)
            dialogs.message(NoFeedbackText);
    }

    stopProgress();
    const QByteArray list = Evaluation::resultListBytes(m_results, key, dateText);
    if (!evaluation.writeResultList(list, &error)) {
        undone(error);
        return Outcome::Ran;
    }
    // The class overview is an extra: a failure to write it is told once the evaluation stands.
    QString overviewError;
    evaluation.writeOverview(key, locale, dateText, &overviewError);
    if (!evaluation.commit(&error) || !evaluation.moveAnswerFiles(&error)) {
        undone(error);
        return Outcome::Ran;
    }
    m_overviewPage = evaluation.overviewPage();
    if (!evaluation.leftovers().isEmpty())
        dialogs.message(evaluation.leftovers());
    if (!overviewError.isEmpty())
        dialogs.error(overviewError);
    QStringList suspicious;
    for (const Evaluation::ClassEvaluation::CheckLine &line : evaluation.suspicious())
        suspicious << line.text();
    const QStringList notes = evaluation.checkNotes();
    if (!suspicious.isEmpty()) {
        QString text = SuspiciousText.arg(suspicious.join(QLatin1Char('\r')));
        if (!notes.isEmpty())
            text += QStringLiteral("\r\r") + notes.join(QLatin1Char('\r'));
        dialogs.message(text);
    } else if (!notes.isEmpty()) {
        dialogs.message(NotesText.arg(notes.join(QLatin1Char('\r'))));
    }
    finish();
    return Outcome::Ran;
}

void EvaluationRun::stopProgress()
{
    m_view.progressPanel->hide();
    m_view.progressBar->setValue(0);
}

void EvaluationRun::finish()
{
    QWidget *mainWindow = &m_mainWindow;
    const EvaluationView &view = m_view;
    TeacherState &state = m_state;
    Dialogs &dialogs = Dialogs::instance();
    state.saved = true;

    const QString shown = SafePath::join(state.currentFolder, Evaluation::resultListName());
    if (view.printResultsBox->isChecked())
        Shell::instance().print(shown);
    if (view.openResultsBox->isChecked()) {
        if (!Shell::instance().open(shown))
            dialogs.message(OpenFailedText);
        // The class overview opens beside the result list.
        if (!m_overviewPage.isEmpty() && !Shell::instance().open(QDir::toNativeSeparators(m_overviewPage)))
            dialogs.message(OverviewOpenFailedText.arg(QDir::toNativeSeparators(m_overviewPage)));
    }

    m_results.clear();
    mainWindow->hide();
    if (dialogs.confirm(DoneQuestionText))
        Shell::instance().showFolder(state.currentFolder);
    // Closing the main window ends the program; its close guard finds nothing unsaved.
    mainWindow->close();
}
