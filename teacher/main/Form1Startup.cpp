// The main window's creation step, start page, folder choice, help, clock and close guard.
#include "Form1.h"

#include "Dialogs.h"
#include "Form2.h"
#include "ProjectFolder.h"
#include "SafePath.h"
#include "SaveFile.h"
#include "Scaling.h"
#include "Shell.h"
#include "StartPictures.h"
#include "TeacherApp.h"
#include "WindowScaling.h"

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
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTime>
#include <QTimer>

namespace {

// Prepares the window once and then handles the start page, the folders, help, the clock and
// closing. FormCreate scales the controls and fills the shared TeacherState, whose folders and
// saved flag the later handlers read and change. Button9Click brings up the folder choice; from
// there Button22Click creates or reuses a folder, while Button23Click opens an existing test, and
// both see to the examinee program. A close request passes through closeEvent, which lets
// FormCloseQuery decide.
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

// Scaling comes first because the steps after it depend on final sizes: the status bar position,
// the start picture and the font of the note. The state is set up last, and without a base folder
// the method ends early with an empty project folder.
void Form1::FormCreate()
{
    const QSize screen = m_app.environment.screenSize;
    // A height of 719 brings the notice, 720 does not. It is information only; the start continues
    // either way.
    if (screen.height() < 720) {
        Dialogs::instance().message(QStringLiteral(
            "Sorry, \r die optimale Auflösung ist bei 1920 x 1080 Bildpunkten.\rBei der aktuellen Auflösung kann es "
            "zu Beeinträchtigungen in der Darstellung kommen,\rdie Funktionen des Programms sind jedoch voll verfügbar."));
    }
    const MainWindowScaling scaling = mainWindowScaling(screen.width(), m_app.environment.dotsPerInch);
    m_scalePercent = scaling.percent;
    m_maximise = scaling.maximise;
    // Dividing by 100.0 keeps the fraction: 125 percent becomes 1.25, where a whole-number
    // division would give 1.
    scaleWindow(this, m_scalePercent / 100.0);
    shrinkButtonFontsToFit(this);
    // The status bar keeps to the bottom edge, whatever the rounding of its scaled position.
    StatusBar1->setGeometry(0, height() - StatusBar1->height(), width(), StatusBar1->height());
    // The start picture is drawn for its scaled place, so it fills it, centred in its panel.
    Image1->setPixmap(StartPictures::startPicture(Image1->size()));
    // The choice-model note shows all its lines whole with this desktop's font.
    fitTextBoxFont(Memo1);

    TeacherState &state = m_app.state;
    state.blockRow = 1;
    state.questionNumber = 1;
    // A fresh window has nothing to save, so closing it straight away asks no question.
    state.saved = true;

    QString error;
    state.baseFolder = ProjectFolder::baseFolderFromEnvironment(&error);
    if (!error.isEmpty()) {
        Dialogs::instance().error(error);
        state.projectFolder.clear();
        return;
    }
    state.projectFolder = state.baseFolder;
    // The folder is checked first because mkdir also returns false for one that already exists.
    // mkdir creates a single level, so the parent folder must be there.
    if (!QFileInfo(state.baseFolder).isDir() && !QDir().mkdir(state.baseFolder)) {
        Dialogs::instance().error(QStringLiteral("Der Ordner „%1“ konnte nicht angelegt werden.")
                                      .arg(QDir::toNativeSeparators(state.baseFolder)));
    }
}

void Form1::showAtStart()
{
    if (m_maximise) {
        showMaximized();
        return;
    }
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        // Centres the window in the area left free by taskbars. With 1354 by 733 in a free area of
        // 1920 by 1040 at the origin, the top left corner lands at (283, 153).
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
}

void Form1::Button9Click()
{
    // The casts give the list a single element type, which the loop needs to deduce it; the
    // pointers are of different widget classes.
    for (QWidget *w : {Panel5, static_cast<QWidget *>(Button12), static_cast<QWidget *>(BitBtn2),
                       static_cast<QWidget *>(Button18), static_cast<QWidget *>(Button19),
                       static_cast<QWidget *>(Button25), static_cast<QWidget *>(Button26),
                       static_cast<QWidget *>(BitBtn1), static_cast<QWidget *>(CheckBox15)})
        w->show();
    Button25->setEnabled(false);
    for (QWidget *w : {Panel1, Panel2, static_cast<QWidget *>(Button4), static_cast<QWidget *>(Button7),
                       static_cast<QWidget *>(CheckBox11), static_cast<QWidget *>(Button9),
                       static_cast<QWidget *>(Button10)})
        w->hide();
    // The folder choice acts as a full page, so it must lie over its siblings. The editor controls
    // shown above are already in place behind it and appear when it is hidden.
    Panel5->raise();
    Edit1->setFocus();
}

void Form1::Button10Click()
{
    for (QWidget *w : {static_cast<QWidget *>(CheckBox11), static_cast<QWidget *>(CheckBox12),
                       static_cast<QWidget *>(CheckBox13), Panel1, Panel6, Panel7, Panel8,
                       static_cast<QWidget *>(Button7), static_cast<QWidget *>(Button27),
                       static_cast<QWidget *>(CheckBox1), static_cast<QWidget *>(CheckBox2),
                       static_cast<QWidget *>(CheckBox3), static_cast<QWidget *>(CheckBox4),
                       static_cast<QWidget *>(CheckBox5), static_cast<QWidget *>(BitBtn1),
                       static_cast<QWidget *>(CheckBox15)})
        w->show();
    for (QCheckBox *c : {CheckBox11, CheckBox12, CheckBox13})
        c->raise(); // the option boxes stand in front of their panels
    // Button6 and Button1 are left alone, so help and "Ende" stay available in the evaluation
    // view.
    for (QWidget *w : {Button3, Button8, Button9, Button10, Button13, Button16, Button18, Button19})
        w->hide();
}

// Both paths are made by plain joining, so the project folder and the program folder must already
// end with a separator. A missing source and a failed copy are reported differently; any other
// result passes without a message.
void Form1::provideExamineeProgram()
{
    TeacherState &state = m_app.state;
    state.examineeTarget = state.projectFolder + TeacherApp::examineeProgramName();
    const QString source = m_app.environment.programFolder + TeacherApp::examineeProgramName();
    QString error;
    const ProjectFolder::CopyResult copied = ProjectFolder::copyExamineeProgram(source, state.examineeTarget, &error);
    if (copied == ProjectFolder::CopyResult::SourceMissing)
        Dialogs::instance().message(ExamineeMissingText + state.projectFolder);
    else if (copied == ProjectFolder::CopyResult::CopyFailed)
        Dialogs::instance().error(ProjectFolder::copyFailedText(state.projectFolder, error));
}

void Form1::Button22Click()
{
    TeacherState &state = m_app.state;
    // Without a base folder a new folder would land at the root of the file system.
    if (state.baseFolder.isEmpty()) {
        Dialogs::instance().error(NoBaseFolderText);
        return;
    }
    QString name;
    // Repeats until the name is usable or the dialog is cancelled. fileNameProblem returns an
    // empty text for a usable name and otherwise the reason, which goes into the message.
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
        // A failure returns before the project folder is changed, so the state and the folder
        // choice stay as they were.
        if (!QDir().mkdir(candidate)) {
            Dialogs::instance().error(QStringLiteral("Der Ordner „%1“ konnte nicht angelegt werden.")
                                          .arg(QDir::toNativeSeparators(candidate)));
            return;
        }
        // The separator at the end is needed because provideExamineeProgram appends the program
        // name directly. The folder must be set before that call, which reads it from the state.
        state.projectFolder = candidate + QDir::separator();
        provideExamineeProgram();
    } else {
        // An existing folder is not an error: it becomes the project folder just like a new one,
        // with a note to the user.
        state.projectFolder = candidate + QDir::separator();
        Dialogs::instance().message(FolderExistsText);
        provideExamineeProgram();
    }
    Button24->show();
    Button4->show();
    hideFolderChoice();
    setStatusText(0, QStringLiteral("Aktueller Projektordner: ") + state.projectFolder);
}

void Form1::hideFolderChoice()
{
    Panel5->hide();
    // The panel's buttons had the focus. Hidden while a dialog had the window, they would keep
    // it where the window system does not move it back, and the next keys would press them.
    Edit1->setFocus();
}

void Form1::Button23Click()
{
    hideFolderChoice();
    // Opening the test comes before the status text, so the line shows the project folder as this
    // call left it.
    openTestIntoEditor();
    setStatusText(0, QStringLiteral("Aktueller Projektordner: ") + m_app.state.projectFolder);
    Button24->show();
    // Without an opened test there is no project folder to copy the examinee program into.
    if (!m_app.form2()->openDialogFileName.isEmpty())
        provideExamineeProgram();
}

void Form1::Button24Click()
{
    Shell::instance().showFolder(m_app.state.projectFolder);
}

// Looks for the help file beside the program first. If it is missing there and that folder cannot
// be written to, the base folder is used instead, provided there is one.
void Form1::Button6Click()
{
    const QString programFolder = m_app.environment.programFolder;
    QString path = programFolder + helpFileName();
    // An installed program's folder is not writable: the help goes into the base folder.
    if (!QFileInfo::exists(path) && !QFileInfo(programFolder).isWritable() && !m_app.state.baseFolder.isEmpty())
        path = SafePath::join(m_app.state.baseFolder, helpFileName());
    // The built-in help is written out only when no file exists at the chosen path, so a file
    // already there is not overwritten.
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
    if (QFileInfo::exists(path))
        Shell::instance().open(path);
    else
        Dialogs::instance().message(QStringLiteral("Hilfedatei konnte nicht geladen werden !"));
}

void Form1::BitBtn1Click()
{
    // The same button opens and closes the note. It is raised on opening because other controls of
    // the window may lie over it.
    if (Memo1->isVisible()) {
        Memo1->hide();
    } else {
        Memo1->show();
        Memo1->raise();
    }
}

// Takes the time and the locale as arguments, so the result depends on nothing else. With a German
// locale, 14:05 gives "14:05 Uhr   "; the trailing spaces keep the text off the right edge.
QString clockText(const QTime &time, const QLocale &locale)
{
    return locale.toString(time, QLocale::ShortFormat) + QStringLiteral(" Uhr   ");
}

void Form1::Timer1Timer()
{
    setStatusText(1, clockText(QTime::currentTime(), QLocale::system()));
}

void Form1::Button1Click()
{
    // close sends a close event, so this button passes the same guard as the window's own close
    // button.
    close();
}

// Unchanged work closes without a question, and answering no gives up the changes. After yes the
// result is the saved flag, read again once Button3Click has run.
bool Form1::FormCloseQuery()
{
    TeacherState &state = m_app.state;
    if (state.saved)
        return true;
    if (Dialogs::instance().confirm(QStringLiteral("Änderungen speichern?"))) {
        // A save that was cancelled or failed keeps the window open: nothing is lost unasked.
        Button3Click();
        return state.saved;
    }
    return true;
}

void Form1::closeEvent(QCloseEvent *event)
{
    // Once closing is decided, a further close event is accepted at once. Quitting can send one,
    // and the user would otherwise be asked again.
    if (m_closing) {
        event->accept();
        return;
    }
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    m_closing = true;
    // The quit below is queued with a delay of 0, so it runs after this event has been handled.
    event->accept();
    // Closing the main window ends the program, whatever other windows are open.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

// Key events get here when the focused control does not use them itself. F1 ends here; other keys
// go on to the base class.
void Form1::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        Button6Click();
        return;
    }
    QWidget::keyPressEvent(event);
}
