// The main window's creation step, start page, folder choice, help, clock and close guard.
#include "teacher/main/MainWindow.h"

#include "platform/CoveredControls.h"
#include "platform/Dialogs.h"
#include "teacher/editor/EditorView.h"
#include "teacher/evaluation/EvaluationView.h"
#include "teacher/main/FolderChoicePage.h"
#include "teacher/main/HelpFiles.h"
#include "teacher/main/ProjectFolder.h"
#include "storage/SafePath.h"
#include "storage/SaveFile.h"
#include "media/Scaling.h"
#include "platform/Shell.h"
#include "teacher/main/StartPage.h"
#include "teacher/main/StartPictures.h"
#include "teacher/main/TeacherEnvironment.h"
#include "teacher/main/TeacherState.h"
#include "storage/TeacherCopies.h"
#include "teacher/files/TestDocument.h"
#include "platform/WindowScaling.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTime>
#include <QTimer>

namespace {

const QString ExamineeMissingText = QStringLiteral(
    "Ich kann das Schüler/-innenmodul Pupitra nicht finden. Kopiere es bitte selbst in den Projektordner: ");

const QString FolderExistsText = QStringLiteral(
    "Der Ordner existiert schon!\rDu kannst ihn weiterhin benutzen und mit dem Projekt fortfahren\r"
    "Für einen neuen Test eignet sich ein jedoch neuer Projektordner besser.\r"
    "In den Projektordner gehören alle Mediendateien, das Schüler/-innenmodul und die Testdatei!");

const QString NoBaseFolderText = QStringLiteral(
    "Es gibt keinen Basisordner für Projekte, weil der Benutzerordner unbekannt ist (die Umgebungsvariable "
    "HOME bzw. HOMEDRIVE und HOMEPATH fehlt).\rEin neuer Projektordner kann deshalb nicht angelegt werden; "
    "du kannst einen vorhandenen Test wählen.");

QString helpFileName()
{
    return QStringLiteral("Ankrix.html");
}

} // namespace

void MainWindow::adaptToScreen()
{
    const QSize screen = m_environment.screenSize;
    if (screen.height() < 720) {
        Dialogs::instance().message(QStringLiteral(
            "Sorry, \r die optimale Auflösung ist bei 1920 x 1080 Bildpunkten.\rBei der aktuellen Auflösung kann es "
            "zu Beeinträchtigungen in der Darstellung kommen,\rdie Funktionen des Programms sind jedoch voll verfügbar."));
    }
    const MainWindowScaling scaling = mainWindowScaling(screen.width(), m_environment.dotsPerInch);
    m_scalePercent = scaling.percent;
    m_maximise = scaling.maximise;
    scaleWindow(this, m_scalePercent / 100.0);
    shrinkButtonFontsToFit(this);
    // The status bar keeps to the bottom edge, whatever the rounding of its scaled position.
    statusBar->setGeometry(0, height() - statusBar->height(), width(), statusBar->height());
    // The start picture is drawn for its scaled place, so it fills it, centred in its panel.
    m_startPage->startPicture->setPixmap(StartPictures::startPicture(m_startPage->startPicture->size()));
    // The choice-model note shows all its lines whole with this desktop's font, from its first showing.
    fitTextBoxFontWhenShown(m_editorView->choiceModelNote);

    TeacherState &state = m_state;
    state.blockRow = 1;
    state.questionNumber = 1;
    state.saved = true;

    QString error;
    state.baseFolder = ProjectFolder::baseFolderFromEnvironment(&error);
    if (!error.isEmpty()) {
        Dialogs::instance().error(error);
        state.projectFolder.clear();
        return;
    }
    state.projectFolder = state.baseFolder;
    if (!QFileInfo(state.baseFolder).isDir() && !QDir().mkdir(state.baseFolder)) {
        Dialogs::instance().error(QStringLiteral("Der Ordner „%1“ konnte nicht angelegt werden.")
                                      .arg(QDir::toNativeSeparators(state.baseFolder)));
    }
}

void MainWindow::showAtStart()
{
    if (m_maximise) {
        showMaximized();
        return;
    }
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
}

void MainWindow::createTest()
{
    EditorView &editor = *m_editorView;
    EvaluationView &evaluation = *m_evaluationView;
    for (QWidget *w : {static_cast<QWidget *>(folderChoicePage), static_cast<QWidget *>(editor.recordPlainButton), static_cast<QWidget *>(editor.recordButton),
                       static_cast<QWidget *>(editor.pictureButton), static_cast<QWidget *>(editor.mediaButton),
                       static_cast<QWidget *>(editor.removeQuestionButton), static_cast<QWidget *>(editor.insertQuestionButton),
                       static_cast<QWidget *>(editor.choiceModelButton), static_cast<QWidget *>(editor.singleChoiceBox)})
        w->show();
    editor.removeQuestionButton->setEnabled(false);
    for (QWidget *w : {m_startPage->startPanel, evaluation.progressPanel, static_cast<QWidget *>(editor.startRecordingButton), static_cast<QWidget *>(evaluation.loadAndEvaluateButton),
                       static_cast<QWidget *>(evaluation.feedbackBox), static_cast<QWidget *>(m_startPage->createTestButton),
                       static_cast<QWidget *>(m_startPage->evaluateButton)})
        w->hide();
    folderChoicePage->raise();
    // The folder choice covers the editor until a folder is chosen: the keys go to its first button,
    // not into a field under it.
    coveredControls->update();
    folderChoicePage->newFolderButton->setFocus();
}

void MainWindow::showEvaluationView()
{
    const EditorView &editor = *m_editorView;
    EvaluationView &evaluation = *m_evaluationView;
    for (QWidget *w : {static_cast<QWidget *>(evaluation.feedbackBox), static_cast<QWidget *>(evaluation.printResultsBox),
                       static_cast<QWidget *>(evaluation.openResultsBox), m_startPage->startPanel, evaluation.printResultsPanel, evaluation.feedbackPanel, evaluation.openResultsPanel,
                       static_cast<QWidget *>(evaluation.loadAndEvaluateButton), static_cast<QWidget *>(evaluation.reviewButton),
                       static_cast<QWidget *>(editor.choiceBoxes[0]), static_cast<QWidget *>(editor.choiceBoxes[1]),
                       static_cast<QWidget *>(editor.choiceBoxes[2]), static_cast<QWidget *>(editor.choiceBoxes[3]),
                       static_cast<QWidget *>(editor.choiceBoxes[4]), static_cast<QWidget *>(editor.choiceModelButton),
                       static_cast<QWidget *>(editor.singleChoiceBox)})
        w->show();
    for (QCheckBox *c : {evaluation.feedbackBox, evaluation.printResultsBox, evaluation.openResultsBox})
        c->raise(); // the option boxes stand in front of their panels
    for (QWidget *w : {editor.saveButton, editor.backButton, m_startPage->createTestButton, m_startPage->evaluateButton, editor.printTestButton, editor.printKeyButton,
                       editor.pictureButton, editor.mediaButton})
        w->hide();
    coveredControls->update();
}

void MainWindow::provideExamineeProgram()
{
    TeacherState &state = m_state;
    state.examineeTarget = state.projectFolder + ProjectFolder::examineeProgramName();
    const QString source = m_environment.programFolder + ProjectFolder::examineeProgramName();
    QString error;
    const ProjectFolder::CopyResult copied = ProjectFolder::copyExamineeProgram(source, state.examineeTarget, &error);
    if (copied == ProjectFolder::CopyResult::SourceMissing)
        Dialogs::instance().message(ExamineeMissingText + state.projectFolder);
    else if (copied == ProjectFolder::CopyResult::CopyFailed)
        Dialogs::instance().error(ProjectFolder::copyFailedText(state.projectFolder, error));
}

void MainWindow::createProjectFolder()
{
    TeacherState &state = m_state;
    // Without a base folder a new folder would land at the root of the file system.
    if (state.baseFolder.isEmpty()) {
        Dialogs::instance().error(NoBaseFolderText);
        return;
    }
    QString name;
    for (;;) {
        // "Abbrechen" creates nothing: the folder choice stays as it was.
        const std::optional<QString> answer = Dialogs::instance().inputOrCancel(
            QStringLiteral("Eingabedialog"), QStringLiteral("Wie soll der Projektordner heißen?"), QStringLiteral("Test_1"));
        if (!answer)
            return;
        name = *answer;
        const QString problem = SafePath::fileNameProblem(name);
        if (problem.isEmpty())
            break;
        // The name must stay one folder inside the base folder.
        Dialogs::instance().message(QStringLiteral("Dieser Name eignet sich nicht für einen Projektordner.\r%1\r"
                                                   "Bitte gib einen anderen Namen ein.")
                                        .arg(problem));
    }

    const QString candidate = state.projectFolder + QDir::separator() + name;
    if (!QFileInfo(candidate).isDir()) {
        if (!QDir().mkdir(candidate)) {
            Dialogs::instance().error(QStringLiteral("Der Ordner „%1“ konnte nicht angelegt werden.")
                                          .arg(QDir::toNativeSeparators(candidate)));
            return;
        }
        state.projectFolder = candidate + QDir::separator();
        provideExamineeProgram();
    } else {
        state.projectFolder = candidate + QDir::separator();
        Dialogs::instance().message(FolderExistsText);
        provideExamineeProgram();
    }
    m_editorView->projectFolderButton->show();
    m_editorView->startRecordingButton->show();
    hideFolderChoice();
    setStatusText(0, QStringLiteral("Aktueller Projektordner: ") + state.projectFolder);
}

void MainWindow::showRestoredTest(const QString &testFile, int blockRow)
{
    createTest();
    folderChoicePage->hide();
    coveredControls->update();
    setStatusText(0, QStringLiteral("Aktueller Projektordner: ") + m_state.projectFolder);
    setWindowTitle(QStringLiteral("Ankrix - Lehrkraft Modul - ")
                   + (testFile.isEmpty() ? QStringLiteral("(wiederhergestellt)") : QDir::toNativeSeparators(testFile)));
    m_editorView->showRestoredTest(blockRow);
}

void MainWindow::hideFolderChoice()
{
    folderChoicePage->hide();
    coveredControls->update();
    // The panel's buttons had the focus. Hidden while a dialog had the window, they would keep
    // it where the window system does not move it back, and the next keys would press them.
    m_editorView->questionEdit->setFocus();
}

void MainWindow::chooseExistingTest(const QString &file)
{
    hideFolderChoice();
    m_editorView->openTestIntoEditor(file);
    setStatusText(0, QStringLiteral("Aktueller Projektordner: ") + m_state.projectFolder);
    m_editorView->projectFolderButton->show();
    // Without an opened test there is no project folder to copy the examinee program into, and a
    // copy of a test opened from the teacher's copies is no project pupils take a test from.
    const QString opened = m_document.openDialogFileName;
    if (!opened.isEmpty() && !TeacherCopies(m_environment.teacherCopiesFolder).contains(opened))
        provideExamineeProgram();
}

void MainWindow::showHelp()
{
    const QString programFolder = m_environment.programFolder;
    QString path = programFolder + helpFileName();
    // An installed program's folder is not writable: the help goes into the base folder.
    if (!QFileInfo::exists(path) && !QFileInfo(programFolder).isWritable() && !m_state.baseFolder.isEmpty())
        path = SafePath::join(m_state.baseFolder, helpFileName());
    if (!QFileInfo::exists(path)) {
        QFile resource(QStringLiteral(":/help/Ankrix.html"));
        QByteArray bytes;
        if (resource.open(QIODevice::ReadOnly))
            bytes = resource.readAll();
        QString error;
        if (!SaveFile::write(path, bytes, &error)) {
            Dialogs::instance().error(error);
            return;
        }
    }
    if (QFileInfo::exists(path)) {
        // The pictures go beside the help, renewed where an earlier version left others; without
        // them the help still reads, so a failure is said and the help opened all the same.
        QString error;
        if (!HelpFiles::writePictures(QFileInfo(path).absolutePath(), &error))
            Dialogs::instance().error(error);
        Shell::instance().open(path);
    }
    else
        Dialogs::instance().message(QStringLiteral("Hilfedatei konnte nicht geladen werden !"));
}

QString clockText(const QTime &time, const QLocale &locale)
{
    return locale.toString(time, QLocale::ShortFormat) + QStringLiteral(" Uhr   ");
}

void MainWindow::tickClock()
{
    setStatusText(1, clockText(QTime::currentTime(), QLocale::system()));
}

void MainWindow::endProgram()
{
    close();
}

bool MainWindow::confirmClose()
{
    TeacherState &state = m_state;
    if (state.saved)
        return true;
    if (Dialogs::instance().confirm(QStringLiteral("Änderungen speichern?"))) {
        // A save that was cancelled or failed keeps the window open: nothing is lost unasked.
        m_editorView->saveTest();
        return state.saved;
    }
    return true;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_closing) {
        event->accept();
        return;
    }
    if (!confirmClose()) {
        event->ignore();
        return;
    }
    m_closing = true;
    event->accept();
    emit programEnding();
    // Closing the main window ends the program, whatever other windows are open.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        showHelp();
        return;
    }
    QWidget::keyPressEvent(event);
}
