// Loaded into the real teacher program or Pupitra with LD_PRELOAD by scripts/screenshots: it goes
// through one scene of the manual as a teacher or a pupil would, pressing buttons found by their
// object names, answering dialogs, typing, and saves a picture of each window on the way.
//
//   ANKRIX_SHOTS_SCENE    lehrkraft | auswertung | pupitra
//   ANKRIX_SHOTS_OUT      folder the pictures go to (NAME.png, uncompressed colours)
//   ANKRIX_SHOTS_PROJECT  the sample project folder (with a trailing slash)
//   ANKRIX_SHOTS_LOG      every step, shot and opened document, one per line
//
// A step that does not come about within 20 seconds ends the program with exit code 3 and names
// the step in the log, so a changed window shows as a failed run, never as a hang.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <vector>

namespace {

QString env(const char *name)
{
    return qEnvironmentVariable(name);
}

void log(const QString &line)
{
    // Opened and closed for each line, so the log is complete up to the last step even if the
    // program ends abruptly. When the file cannot be opened, the line is dropped and the run goes
    // on.
    QFile file(env("ANKRIX_SHOTS_LOG"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        file.write(line.toUtf8() + '\n');
}

// Documents the program hands to the desktop (help, result list) are noted, not opened: the script
// takes their pictures with a browser of its own.
class DocumentCatcher : public QObject
{
    Q_OBJECT
public slots:
    // QDesktopServices calls this by its name, given as text in start(), so it must remain a slot
    // called open that takes one QUrl.
    void open(const QUrl &url) { log(QStringLiteral("Dokument: ") + url.toLocalFile()); }
};

QWidget *visibleWidget(const QString &name)
{
    // A top-level window may match itself; otherwise its descendants are searched. Hidden windows
    // and hidden widgets are passed over, and null tells the calling step that the widget has not
    // appeared yet, so it tries again at the next tick.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        if (window->objectName() == name)
            return window;
        for (QWidget *widget : window->findChildren<QWidget *>(name)) {
            if (widget->isVisible())
                return widget;
        }
    }
    return nullptr;
}

// A shown and enabled button of that name, the active window's first (another window may have a
// hidden or disabled one of the same name).
QAbstractButton *usableButton(const QString &name)
{
    QWidgetList windows = QApplication::topLevelWidgets();
    // The active window moves to the front and also keeps its old place in the list, so at worst
    // it is searched twice.
    if (QWidget *active = QApplication::activeWindow())
        windows.prepend(active);
    for (QWidget *window : windows) {
        if (!window->isVisible())
            continue;
        for (QAbstractButton *button : window->findChildren<QAbstractButton *>(name)) {
            if (button->isVisible() && button->isEnabled())
                return button;
        }
    }
    return nullptr;
}

bool saveShot(const QString &name, QWidget *window)
{
    if (!window)
        return false;
    // The frame geometry takes in the title bar and borders, so the picture shows the window as it
    // stands on the desktop.
    const QRect area = window->frameGeometry();
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    // Parts of the window that hang over the screen's edge are cut off, as there are no pixels to
    // grab there.
    const QRect onScreen = area.intersected(screen->geometry());
    // Grabs the screen and not the widget, so whatever lies in front of the window, such as a
    // dialog, is in the picture too.
    const QPixmap picture = screen->grabWindow(0, onScreen.x(), onScreen.y(), onScreen.width(), onScreen.height());
    const QString path = env("ANKRIX_SHOTS_OUT") + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!picture.save(path)) {
        log(QStringLiteral("Bild nicht geschrieben: ") + path);
        // In shootWindow() this makes the step try again at the next tick, until it succeeds or
        // its time is up.
        return false;
    }
    log(QStringLiteral("Bild: ") + name);
    return true;
}

// One step: returns true once done; called again every tick until then.
struct Step
{
    // Goes to the log when the step is done, and names the step that ran out of time.
    QString what;
    // Called from the timer's handler, so it has to return quickly and must not wait for anything
    // itself. Whatever it does before it returns false happens again at the next tick.
    std::function<bool()> run;
    // Milliseconds that pass after this step before the next one is first tried, so the program
    // can react and repaint.
    int settleMs = 500;
};

// Filled completely by one scene function before the timer starts. A step must not add others
// while it runs: the runner holds a reference into this vector, which growing could move.
std::vector<Step> steps;

void add(const QString &what, std::function<bool()> run, int settleMs = 500)
{
    steps.push_back({what, std::move(run), settleMs});
}

void click(const QString &name, int settleMs = 700)
{
    // The name is captured by value, because the step runs long after click() has returned.
    add(QStringLiteral("Klick: ") + name, [name] {
        // Never behind a dialog's back: a press waits until no dialog is in front.
        if (QApplication::activeModalWidget())
            return false;
        // "a|b": the first of several buttons that is shown (one of two stands in the same place).
        QAbstractButton *button = nullptr;
        // With "nextButton|forwardButton" the second name is tried only when no usable button has
        // the first one.
        for (const QString &one : name.split(QLatin1Char('|'))) {
            if ((button = usableButton(one)))
                break;
        }
        if (!button)
            return false;
        // Queued, so a dialog the press opens runs its own loop while the steps go on ticking.
        QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
        // Done means that the press is queued, not that its effect is visible; the settle time and
        // the next step's own condition bridge the gap.
        return true;
    }, settleMs);
}

void shootWindow(const QString &file, const QString &windowName)
{
    add(QStringLiteral("Aufnahme: ") + file, [file, windowName] {
        QWidget *widget = visibleWidget(windowName);
        // windowName may also name a widget inside the window, as sheetPreview does: the picture
        // shows the whole window around it.
        return widget && saveShot(file, widget->window());
    });
}

// The modal in front is a message box; pressed with the given standard button (or its only one).
void answerMessage(QDialogButtonBox::StandardButton which, const QString &shot = QString())
{
    add(QStringLiteral("Meldung beantworten"), [which, shot] {
        QWidget *modal = QApplication::activeModalWidget();
        // A modal counts as a message when it holds a button box of this name. With another dialog
        // in front, or none, the step waits.
        auto *buttons = modal ? modal->findChild<QDialogButtonBox *>(QStringLiteral("messageButtons")) : nullptr;
        if (!buttons)
            return false;
        const auto *text = modal->findChild<QTextEdit *>(QStringLiteral("messageText"));
        // Zero-width spaces are taken out, so the logged text can be searched and compared as it
        // is read.
        log(QStringLiteral("Meldung: ") + (text ? text->toPlainText().remove(QChar(0x200B)) : QString()));
        // Taken before the press, while the message is still open. The result is not looked at, so
        // a picture that could not be written does not hold up the answer.
        if (!shot.isEmpty())
            saveShot(shot, modal);
        QAbstractButton *button = buttons->button(which);
        // A message with a single button is answered with it whatever was asked for, so a scene
        // that expects Ok also gets past a box whose one button is a different one.
        if (!button && buttons->buttons().size() == 1)
            button = buttons->buttons().constFirst();
        if (!button)
            return false;
        QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
        return true;
    });
}

// The modal in front is a file dialog: the files are chosen in it (several as a quoted list).
void chooseFiles(const QStringList &paths, const QString &shot = QString())
{
    add(QStringLiteral("Dateiauswahl: ") + paths.join(QLatin1Char(' ')), [paths, shot] {
        // Needs Qt's own file dialog: a dialog drawn by the desktop would not show up here with
        // these widgets.
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return false;
        // Comes before the folder and name are set, so the picture shows the dialog as it opened.
        if (!shot.isEmpty())
            saveShot(shot, dialog);
        // paths must hold at least one entry, and all of them must lie in the folder of the first,
        // since just their names are typed below. cleanPath() resolves "..": "/a/b/../c.html"
        // leads to the folder "/a".
        dialog->setDirectory(QFileInfo(QDir::cleanPath(paths.constFirst())).absolutePath());
        QStringList names;
        // Qt's dialog reads several names as a quoted list: two paths give "A.done" "B.done" with
        // the quotes. A single name is entered bare.
        for (const QString &path : paths)
            names << (paths.size() > 1 ? QLatin1Char('"') + QFileInfo(path).fileName() + QLatin1Char('"') : QFileInfo(path).fileName());
        // fileNameEdit is the name Qt's dialog gives its line for the file name.
        if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            edit->setText(names.join(QLatin1Char(' ')));
        // QFileDialog declares accept() as protected, so it is named through QDialog; being
        // virtual, the file dialog's own version still runs and checks the chosen names.
        QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
        return true;
    }, 900);
}

void typeInput(const QString &text, const QString &shot = QString())
{
    add(QStringLiteral("Eingabe: ") + text, [text, shot] {
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return false;
        // Set before the shot, unlike in chooseFiles(), so the picture shows the text already
        // entered.
        dialog->setTextValue(text);
        if (!shot.isEmpty())
            saveShot(shot, dialog);
        QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
        return true;
    });
}

// Types into a line or text field as keys, so the program sees the edits a pupil makes.
void typeInto(const QString &name, const QString &text)
{
    add(QStringLiteral("Tippen: ") + name, [name, text] {
        QWidget *field = visibleWidget(name);
        if (!field)
            return false;
        field->setFocus(Qt::OtherFocusReason);
        for (const QChar c : text) {
            // The character travels in the event's text and the key code stays 0, so no key table
            // is needed and any letter can be typed.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            // sendEvent() returns after the event has been handled, so the events may live on the
            // stack and the characters arrive in order.
            QApplication::sendEvent(field, &press);
            QApplication::sendEvent(field, &release);
        }
        return true;
    });
}

void pressKey(const QString &windowName, int key)
{
    add(QStringLiteral("Taste"), [windowName, key] {
        QWidget *widget = visibleWidget(windowName);
        if (!widget)
            return false;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        // The key goes to the window itself, whichever of its children has the focus, and carries
        // no text; for typing there is typeInto().
        QApplication::sendEvent(widget->window(), &press);
        QApplication::sendEvent(widget->window(), &release);
        return true;
    });
}

void waitFor(const QString &name, int settleMs = 500)
{
    // The settle time starts once the widget is visible, so it gives a new window time to fill and
    // paint before its picture is taken.
    add(QStringLiteral("Warten auf ") + name, [name] { return visibleWidget(name) != nullptr; }, settleMs);
}

// Closes the program's window as a user would; a question on the way ("Änderungen speichern?") is
// answered with no. The program then ends by itself.
void closeProgram(const QString &windowName)
{
    add(QStringLiteral("Fenster schließen: ") + windowName, [windowName] {
        QWidget *window = visibleWidget(windowName);
        if (!window)
            return false;
        // Queued, because closing may bring up a question with an event loop of its own, and
        // close() would not return to this step until it was answered.
        QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
        return true;
    });
    add(QStringLiteral("Programmende"), [] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *buttons = modal ? modal->findChild<QDialogButtonBox *>(QStringLiteral("messageButtons")) : nullptr;
        // Looked for again at every tick, so more than one question in a row is declined.
        if (buttons && buttons->button(QDialogButtonBox::No)) {
            log(QStringLiteral("Frage beim Schließen verneint"));
            QMetaObject::invokeMethod(buttons->button(QDialogButtonBox::No), &QAbstractButton::click, Qt::QueuedConnection);
        }
        // Never done: the run is over when the program ends. If it is still open when the time
        // limit passes, the runner reports this step and exits with code 3.
        return false;
    });
}

void teacherScene(const QString &project)
{
    // From here on the scene is only written down; nothing is pressed before the timer runs the
    // steps. project is put directly in front of file names, which is why it must end in a slash.
    waitFor(QStringLiteral("MainWindow"), 1500);
    shootWindow(QStringLiteral("lehrkraft-start"), QStringLiteral("MainWindow"));
    click(QStringLiteral("createTestButton"));
    shootWindow(QStringLiteral("lehrkraft-ordnerwahl"), QStringLiteral("MainWindow"));
    click(QStringLiteral("chooseTestButton"));
    chooseFiles({project + QStringLiteral("Pflanzen.test")}, QStringLiteral("lehrkraft-test-oeffnen"));
    waitFor(QStringLiteral("PictureWindow"), 1200);
    shootWindow(QStringLiteral("lehrkraft-editor"), QStringLiteral("MainWindow"));
    shootWindow(QStringLiteral("lehrkraft-bildfenster"), QStringLiteral("PictureWindow"));
    click(QStringLiteral("recordButton"));
    shootWindow(QStringLiteral("lehrkraft-editor-medien"), QStringLiteral("MainWindow"));
    click(QStringLiteral("recordButton"));
    shootWindow(QStringLiteral("lehrkraft-editor-textantwort"), QStringLiteral("MainWindow"));
    click(QStringLiteral("choiceModelButton"));
    shootWindow(QStringLiteral("lehrkraft-erklaerung"), QStringLiteral("MainWindow"));
    click(QStringLiteral("choiceModelButton"));
    click(QStringLiteral("saveButton"));
    // Clears the way to the question about the variant. File dialogs are accepted and message
    // boxes get a Yes, each time with false, so the step stays and looks again. It is done when a
    // message with messageButtons is in front, which it leaves untouched for answerMessage()
    // below.
    add(QStringLiteral("Speichern: Frage nach der Variante"), [] {
        QWidget *modal = QApplication::activeModalWidget();
        // The file dialog for the test's name keeps the opened test's name; replacing it is confirmed.
        if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            // A name that is already there is kept; the line is filled in only when it is empty,
            // since an empty name could not be accepted.
            if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")); edit && edit->text().isEmpty())
                edit->setText(QStringLiteral("Pflanzen.test"));
            QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
            return false;
        }
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            if (QAbstractButton *yes = box->button(QMessageBox::Yes))
                QMetaObject::invokeMethod(yes, &QAbstractButton::click, Qt::QueuedConnection);
            return false;
        }
        return modal && modal->findChild<QDialogButtonBox *>(QStringLiteral("messageButtons"));
    });
    answerMessage(QDialogButtonBox::Yes, QStringLiteral("lehrkraft-variante"));
    // The variant is saved under a name of its own.
    add(QStringLiteral("Variante speichern"), [] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return false;
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        // Logged before the line is overwritten, so the program's own suggestion can be read in
        // the log. The picture further down shows the new name.
        log(QStringLiteral("Vorschlag für die Variante: ") + (edit ? edit->text() : QString()));
        if (edit)
            edit->setText(QStringLiteral("Pflanzen_B.test"));
        saveShot(QStringLiteral("lehrkraft-variante-speichern"), dialog);
        QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
        return true;
    }, 1000);
    click(QStringLiteral("printTestButton"));
    // The sheet is put beside the project folder and not in it: "/x/p/" leads to
    // "/x/Pflanzen-Blatt.html".
    chooseFiles({project + QStringLiteral("../Pflanzen-Blatt.html")});
    waitFor(QStringLiteral("sheetPreview"), 1500);
    shootWindow(QStringLiteral("lehrkraft-druckvorschau"), QStringLiteral("sheetPreview"));
    add(QStringLiteral("Druckvorschau schließen"), [] {
        QWidget *preview = visibleWidget(QStringLiteral("sheetPreview"));
        if (!preview)
            return false;
        // The preview may sit in a dialog or in a plain window: a dialog is rejected, anything
        // else is closed.
        if (auto *dialog = qobject_cast<QDialog *>(preview->window()))
            QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
        else
            QMetaObject::invokeMethod(preview->window(), &QWidget::close, Qt::QueuedConnection);
        return true;
    });
    pressKey(QStringLiteral("MainWindow"), Qt::Key_F1);
    // Has to stay the last call, since its second step is never done and later steps would not be
    // reached.
    closeProgram(QStringLiteral("MainWindow"));
}

void evaluationScene(const QString &project)
{
    waitFor(QStringLiteral("MainWindow"), 1500);
    click(QStringLiteral("evaluateButton"));
    shootWindow(QStringLiteral("lehrkraft-auswertung"), QStringLiteral("MainWindow"));
    click(QStringLiteral("reviewButton"));
    chooseFiles({project + QStringLiteral("Huber.done")});
    waitFor(QStringLiteral("ReviewWindow"), 1000);
    shootWindow(QStringLiteral("lehrkraft-ueberpruefung"), QStringLiteral("ReviewWindow"));
    click(QStringLiteral("nextTextAnswerButton"));
    click(QStringLiteral("rightButton1"));
    shootWindow(QStringLiteral("lehrkraft-ueberpruefung-textantwort"), QStringLiteral("ReviewWindow"));
    // The longer pause leaves time for saving before the next step closes the window.
    click(QStringLiteral("reminderSaveButton|saveButton"), 1000);
    add(QStringLiteral("Überprüfung schließen"), [] {
        QWidget *review = visibleWidget(QStringLiteral("ReviewWindow"));
        // Waits while a dialog is in front, so the window is not closed behind it.
        if (!review || QApplication::activeModalWidget())
            return false;
        QMetaObject::invokeMethod(review, &QWidget::close, Qt::QueuedConnection);
        return true;
    }, 1000);
    click(QStringLiteral("loadAndEvaluateButton"));
    waitFor(QStringLiteral("GradeKeyWindow"), 800);
    shootWindow(QStringLiteral("lehrkraft-notenschluessel"), QStringLiteral("GradeKeyWindow"));
    click(QStringLiteral("continueButton"));
    QStringList answers;
    // The folder is read while the scene is being set up, not when the dialog opens, so the answer
    // files must be there from the start. Sorting by name keeps their order the same from run to
    // run.
    for (const QString &name : QDir(project).entryList({QStringLiteral("*.done")}, QDir::Files, QDir::Name))
        answers << project + name;
    chooseFiles(answers, QStringLiteral("lehrkraft-antwortdateien"));
    // Messages on the way (the answer-file check) are shown in the manual and closed.
    add(QStringLiteral("Meldungen bis zum Ende"), [] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *buttons = modal ? modal->findChild<QDialogButtonBox *>(QStringLiteral("messageButtons")) : nullptr;
        if (!buttons)
            return false;
        const auto *text = modal->findChild<QTextEdit *>(QStringLiteral("messageText"));
        const QString said = text ? text->toPlainText().remove(QChar(0x200B)) : QString();
        log(QStringLiteral("Meldung: ") + said);
        // A message that offers No is taken as the last one: it is photographed and declined, and
        // the step is done. Any other message gets its first button pressed and the step stays, so
        // their number does not matter, but all of them share this step's one time limit.
        if (buttons->button(QDialogButtonBox::No)) {
            saveShot(QStringLiteral("lehrkraft-auswertung-fertig"), modal);
            QMetaObject::invokeMethod(buttons->button(QDialogButtonBox::No), &QAbstractButton::click, Qt::QueuedConnection);
            return true;
        }
        // Messages of this kind share one file name, so the picture of the last one remains.
        saveShot(QStringLiteral("lehrkraft-auswertung-meldung"), modal);
        QMetaObject::invokeMethod(buttons->buttons().constFirst(), &QAbstractButton::click, Qt::QueuedConnection);
        return false;
    });
}

void pupilScene(const QString &project)
{
    waitFor(QStringLiteral("ExamineeWindow"), 1500);
    shootWindow(QStringLiteral("pupitra-start"), QStringLiteral("ExamineeWindow"));
    click(QStringLiteral("openTestButton"));
    chooseFiles({project + QStringLiteral("Pflanzen.test")});
    waitFor(QStringLiteral("PictureViewer"), 1200);
    shootWindow(QStringLiteral("pupitra-frage"), QStringLiteral("ExamineeWindow"));
    shootWindow(QStringLiteral("pupitra-bild"), QStringLiteral("PictureViewer"));
    click(QStringLiteral("closeButton"));
    click(QStringLiteral("choiceBox2"));
    click(QStringLiteral("choiceBox4"));
    // The pause of 1500 ms keeps these page turns well apart; quick ones bring up the pacing
    // cover, which the scene wants only later.
    click(QStringLiteral("nextButton|forwardButton"), 1500);
    click(QStringLiteral("choiceBox1"));
    click(QStringLiteral("nextButton|forwardButton"), 1500);
    typeInto(QStringLiteral("answerEdit1"), QStringLiteral("Die Pflanze macht aus Licht, Wasser und Kohlendioxid Zucker."));
    shootWindow(QStringLiteral("pupitra-textantwort"), QStringLiteral("ExamineeWindow"));
    // Quick steps back and forth bring up the pacing cover.
    add(QStringLiteral("schnell blättern"), [] {
        // Done as soon as the cover is visible; until then each tick turns one page.
        if (visibleWidget(QStringLiteral("pacingCover")))
            return true;
        // Counts the ticks of this step and hides the list of steps of the same name. Even counts
        // go back and odd ones forward: 0 back, 1 forward, 2 back. The count also moves on when no
        // button could be pressed, so the direction changes at the next tick anyway.
        static int steps = 0;
        const QStringList names = steps++ % 2 == 0 ? QStringList{QStringLiteral("backButton"), QStringLiteral("secondBackButton")}
                                                    : QStringList{QStringLiteral("nextButton"), QStringLiteral("forwardButton")};
        for (const QString &name : names) {
            // The first name that is shown and enabled is pressed, then the loop stops, so a tick
            // turns at most one page.
            if (auto *button = qobject_cast<QAbstractButton *>(visibleWidget(name)); button && button->isEnabled()) {
                QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
                break;
            }
        }
        return false;
    }, 800);
    shootWindow(QStringLiteral("pupitra-bremse"), QStringLiteral("ExamineeWindow"));
    click(QStringLiteral("returnToTestButton"), 1000);
    add(QStringLiteral("bis zum Testende"), [] {
        // The number of questions need not be known: one press per tick goes on until the end of
        // the test is visible.
        if (visibleWidget(QStringLiteral("testEndLabel")))
            return true;
        for (const char *name : {"nextButton", "forwardButton"}) {
            if (auto *forward = qobject_cast<QAbstractButton *>(visibleWidget(QLatin1String(name)))) {
                // click() has no effect on a disabled button, so while paging is blocked the press
                // is simply repeated at the next tick.
                QMetaObject::invokeMethod(forward, &QAbstractButton::click, Qt::QueuedConnection);
                break;
            }
        }
        return false;
    }, 800);
    shootWindow(QStringLiteral("pupitra-testende"), QStringLiteral("ExamineeWindow"));
    click(QStringLiteral("saveButton"));
    typeInput(QStringLiteral("Huber"), QStringLiteral("pupitra-speichern"));
    answerMessage(QDialogButtonBox::Ok, QStringLiteral("pupitra-gespeichert"));
    shootWindow(QStringLiteral("pupitra-ende"), QStringLiteral("ExamineeWindow"));
    closeProgram(QStringLiteral("ExamineeWindow"));
}

void start()
{
    const QString scene = env("ANKRIX_SHOTS_SCENE");
    // Without a scene no timer and no URL handler are set up, and the program runs as usual.
    if (scene.isEmpty())
        return;
    // start() runs while the application object is being constructed, before the program has made
    // its windows. The zero timer puts the rest off until the event loop is running.
    QTimer::singleShot(0, QCoreApplication::instance(), [scene] {
        // Static, because the URL handler keeps a pointer to it long after this function has
        // returned.
        static DocumentCatcher catcher;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
        const QString project = env("ANKRIX_SHOTS_PROJECT");
        // An unknown scene name adds no steps; the timer then ticks with nothing to do.
        if (scene == QLatin1String("lehrkraft"))
            teacherScene(project);
        else if (scene == QLatin1String("auswertung"))
            evaluationScene(project);
        else if (scene == QLatin1String("pupitra"))
            pupilScene(project);
        auto *timer = new QTimer(QCoreApplication::instance());
        // These three are static so that their values last from tick to tick; the handler below
        // captures nothing.
        static size_t next = 0;
        static QElapsedTimer sinceStep;
        static qint64 settleUntil = 0;
        sinceStep.start();
        QObject::connect(timer, &QTimer::timeout, [] {
            // After the last step the timer goes on idling: the driver ends the program itself
            // only on a timeout. settleUntil starts at 0, so the first step is tried at the first
            // tick.
            if (next >= steps.size() || sinceStep.elapsed() < settleUntil)
                return;
            const Step &step = steps.at(next);
            if (step.run()) {
                // Written after the step has run, so lines the step logs itself, such as "Bild:",
                // stand above its own name.
                log(step.what);
                ++next;
                // From here the clock measures the next step, beginning with the pause this one
                // asked for.
                sinceStep.restart();
                settleUntil = step.settleMs;
            } else if (sinceStep.elapsed() > settleUntil + 20000) {
                // The limit is counted on top of the pause: after a step that settles for 700 ms,
                // the next one has until 20700 ms.
                log(QStringLiteral("Zeit abgelaufen bei: ") + step.what);
                // The window in front usually tells what the step was stuck on: a modal dialog is
                // named first, or else the active window. The loop below then lists whatever else
                // is open.
                if (QWidget *modal = QApplication::activeModalWidget())
                    log(QStringLiteral("Im Vordergrund: ") + QString::fromLatin1(modal->metaObject()->className()) + QLatin1Char(' ')
                        + modal->windowTitle());
                else if (QWidget *active = QApplication::activeWindow())
                    log(QStringLiteral("Aktives Fenster: ") + active->objectName());
                for (QWidget *window : QApplication::topLevelWidgets()) {
                    if (window->isVisible())
                        log(QStringLiteral("Offenes Fenster: ") + window->objectName() + QLatin1Char(' ')
                            + QString::fromLatin1(window->metaObject()->className()));
                }
                // Leaves the event loop with this code and does not cut the process off, so the
                // program still goes through its normal end.
                QCoreApplication::exit(3);
            }
        });
        // This tick is also the pace of the repeated presses in the pupil's scene, about ten a
        // second.
        timer->start(100);
    });
}

} // namespace

// Has Qt call start() when the application object is created, so the driver gets going without any
// call from the program it is loaded into.
Q_COREAPP_STARTUP_FUNCTION(start)

#include "ManualDriver.moc"
