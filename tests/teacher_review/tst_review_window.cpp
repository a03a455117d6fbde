// The review window in the real teacher program, offscreen: the hand-over from the evaluation view,
// its controls, the views, marking, saving with its failures, and a marked file scored by ankrix.
#include "tests/support/DecodedGridFile.h"
#include "teacher/editor/EditorView.h"
#include "teacher/evaluation/EvaluationView.h"
#include "tests/support/FullDisk.h"
#include "teacher/main/MainWindow.h"
#include "platform/MediaBar.h"
#include "teacher/editor/PictureWindow.h"
#include "tests/support/RecordingMedia.h"
#include "tests/support/RecordingShell.h"
#include "tests/teacher_review/ReviewFiles.h"
#include "teacher/review/ReviewWindow.h"
#include "tests/support/ScriptedDialogs.h"
#include "teacher/main/StartPage.h"
#include "teacher/main/TeacherApp.h"
#include "teacher/files/TestDocument.h"
#include "tests/support/TestHome.h"
#include "format/TestLayout.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <memory>

using namespace TestLayout;
using ReviewFiles::choice;
using ReviewFiles::markedText;
using ReviewFiles::text;

namespace {

// The tests compare this text with the whole list of messages, so an extra warning fails them as
// surely as a missing one.
const QString Unsaved = QStringLiteral("Die aktuellen Änderungen wurden noch nicht gespeichert!");

// Reads the file raw, without decoding it, so that two states can be compared byte by byte. A file
// that cannot be opened gives an empty array, the same as an empty file.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The teacher program on a 1366 × 768 screen at 96 dots per inch (no scaling), with a project
// folder, on the evaluation view.
struct Teacher
{
    TestHome home;
    ScriptedDialogs dialogs;
    RecordingMedia media;
    RecordingShell shell;
    std::unique_ptr<TeacherApp> app;
    // Ends in a slash, so a file name can be appended directly.
    QString project;

    // Builds a complete program for each test and clicks through to the evaluation view as a
    // teacher would. The project folder is set in the app's state before that click, since the
    // review's open dialog is expected to start there.
    Teacher()
    {
        TeacherEnvironment environment;
        environment.programFolder = home.filePath(QStringLiteral("program/"));
        QDir().mkpath(environment.programFolder);
        environment.screenSize = QSize(1366, 768);
        environment.dotsPerInch = 96;
        app = std::make_unique<TeacherApp>(environment);
        project = home.filePath(QStringLiteral("MultipleChoice/Bio 7a/"));
        QDir().mkpath(project);
        app->state.projectFolder = project;
        app->mainWindow()->show();
        app->mainWindow()->startPage()->evaluateButton->click();
    }

    // The window belongs to the app and exists before any review is started; the pointer is good
    // only as long as this Teacher lives.
    ReviewWindow *review() const { return app->reviewWindow(); }

    // Writes the grid into the project folder and returns its full path. QVERIFY cannot be used
    // here because it returns without a value, so a failed write ends the whole test program
    // through qFatal.
    QString write(const Grid &grid, const QString &name = QStringLiteral("Huber.done")) const
    {
        const QString path = project + name;
        if (!ReviewFiles::write(grid, path))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // "Textantwort korrigieren/ überprüfen" with path chosen in the open dialog.
    void startReview(const QString &path)
    {
        // The answer has to be queued before the click: the click opens the dialog at once and
        // returns only when the dialog has been answered.
        dialogs.queueOpenFile(path);
        app->mainWindow()->evaluationView()->reviewButton->click();
    }
};

// A pupil's file: question 1 multiple choice with two differing lines, question 2 free text.
Grid sampleGrid()
{
    return ReviewFiles::grid({choice(0b00011, 0b00101), text({QStringLiteral("Paris"), QString(), QStringLiteral(" ")})}, {2});
}

// Asks whether the control would be seen if the window were shown. Unlike isVisible() this also
// works while the review window itself is still hidden, as in designAtStart.
bool shownIn(QWidget *control, QWidget *window)
{
    return control->isVisibleTo(window);
}

} // namespace

// Each test sets up its own program and home folder, so no test depends on files or marks of
// another and they can run singly. A slot ending in _data supplies the rows for the slot of the
// same name, which then runs once per row.
class TestReviewWindow : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests and sets the locale for this process only; the separate ankrix
    // process at the end gets its language through its environment.
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    // "Textantwort korrigieren/ überprüfen" shows the window, hides the main window and opens a file
    // at once; "Ende" brings the main window back.
    void handOverFromEvaluationView()
    {
        Teacher teacher;
        const QString path = teacher.write(sampleGrid());
        teacher.startReview(path);
        ReviewWindow *w = teacher.review();
        QVERIFY(w->isVisible());
        QVERIFY(!teacher.app->mainWindow()->isVisible());

        // A reference to the dialogs' own record. One entry means that the hand-over asked for a
        // file once and showed no other dialog.
        const auto &shown = teacher.dialogs.shown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().kind, ScriptedDialogs::Kind::OpenFiles);
        QCOMPARE(shown.first().request.initialFolder, teacher.project);
        QCOMPARE(shown.first().request.filter, QStringLiteral(".done| *.done"));
        QCOMPARE(shown.first().request.defaultExtension, QStringLiteral(".done"));
        QVERIFY(!shown.first().request.multiSelect);

        QCOMPARE(w->windowTitle(), QStringLiteral("Überprüfung - ") + QDir::toNativeSeparators(path));
        QCOMPARE(w->fileNameLabel->text(), QStringLiteral("Huber.done"));
        QCOMPARE(w->errorCountLabel->text(), QStringLiteral("Fehlerzahl: 2"));
        QCOMPARE(w->questionEdit->text(), QStringLiteral("Aufgabe 1: Frage"));
        QCOMPARE(w->answerEdits[1]->text(), QStringLiteral("A2"));
        // One entry for each answer line. Key 0b00011 against choice 0b00101 differs in the second
        // and third bit, so the marks stand at index 1 and 2.
        const QString marks[] = {QString(), QStringLiteral("!"), QStringLiteral("!"), QString(), QString()};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(w->markLabels[i]->text(), marks[i]);
        // Index 2 is ticked by the pupil only and index 1 by the key; together these checks would
        // notice if the two columns of boxes were exchanged.
        QVERIFY(w->choiceBoxes[2]->isChecked());
        QVERIFY(!w->keyBoxes[2]->isChecked());
        QVERIFY(w->keyBoxes[1]->isChecked());

        w->endButton->click();
        QVERIFY(!w->isVisible());
        QVERIFY(teacher.app->mainWindow()->isVisible());
    }

    void designAtStart_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<bool>("shown");
        // The name serves twice: as the title of the test row and as the object name by which
        // designAtStart finds the control. Renaming a control's object therefore breaks its row.
        const auto row = [](const char *name, const QString &caption, QRect geometry, bool shown) {
            QTest::newRow(name) << QString::fromLatin1(name) << caption << geometry << shown;
        };
        row("questionCaption", QStringLiteral("  Frage, Rechenaufgabe, Vokabel oder Satzfragment: "), {24, 32, 572, 29}, true);
        row("questionEdit", QString(), {24, 72, 1217, 32}, true);
        row("answerEdit1", QString(), {24, 200, 1097, 32}, true);
        row("answerEdit5", QString(), {24, 488, 1097, 32}, true);
        row("errorNoteLabel", QStringLiteral("Das ! zeigt einen Fehler an."), {928, 112, -1, -1}, true);
        row("errorCountLabel", QStringLiteral("Fehlerzahl"), {928, 133, -1, -1}, true);
        row("fileNameLabel", QStringLiteral("aktuelle Datei"), {928, 155, -1, -1}, true);
        row("markingHintLabel", QStringLiteral("Textantwort falsch = [f] drücken, richtig [r] drücken!"), {928, 176, -1, -1}, true);
        row("pupilCaption", QStringLiteral("P r ü f l  i n g"), {-1, -1, -1, -1}, true);
        row("teacherCaption", QStringLiteral("L e h r k r a f t"), {-1, -1, -1, -1}, true);
        row("answerSizeBar", QString(), {352, 144, 241, 45}, true);
        row("mediaBar", QString(), {632, 16, -1, -1}, true);
        row("openHintLabel", QStringLiteral("Öffne eine zu überprüfende Schüler-/innen-Datei!"), {24, 536, -1, -1}, true);
        row("openButton", QStringLiteral("öffnen"), {224, 568, 120, 42}, true);
        row("saveButton", QStringLiteral("speichern"), {364, 568, 120, 42}, true);
        // Lies over "speichern" and is hidden at the start. Both end at the same lower edge: 568 +
        // 42 = 610 and 569 + 41 = 610.
        row("reminderSaveButton", QStringLiteral("speichern"), {364, 569, 120, 41}, false);
        row("endButton", QStringLiteral("Ende"), {504, 568, 120, 42}, true);
        row("backButton", QStringLiteral("   &zurück"), {933, 552, 120, 59}, false);
        // Shares the height with "weiter" below it: 552 + 27 = 579 leaves four pixels before the
        // other button starts at 583.
        row("nextTextAnswerButton", QStringLiteral("nächste  &Textantwort"), {1072, 552, 193, 27}, true);
        row("forwardButton", QStringLiteral("                  &weiter        "), {1072, 583, 193, 27}, false);
        row("wrongButton1", QStringLiteral("f"), {1160, 203, 25, 25}, false);
        row("wrongButton5", QStringLiteral("f"), {1160, 491, 25, 25}, false);
        row("rightButton1", QStringLiteral("r"), {1240, 203, 25, 25}, false);
        row("rightButton3", QStringLiteral("r"), {1240, 347, 25, 25}, false);
        row("choiceBox1", QString(), {1164, 210, -1, -1}, true);
        row("keyBox5", QString(), {1242, 498, -1, -1}, true);
        row("markLabel1", QString(), {-1, -1, -1, -1}, true);
    }

    void designAtStart()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QRect, geometry);
        QFETCH(bool, shown);
        // No review is started here, so the window is examined in the state in which the app
        // created it, with its first captions and still without a file.
        Teacher teacher;
        ReviewWindow *w = teacher.review();
        QCOMPARE(w->windowTitle(), QStringLiteral("Ankrix_Lehrkraft"));
        QCOMPARE(w->size(), QSize(1305, 672));
        // The lookup goes by object name through all descendants. A missing control must stop the
        // test here, since the pointer is used without another check below.
        QWidget *control = w->findChild<QWidget *>(name);
        QVERIFY2(control, qPrintable(name));
        // Only labels and push buttons have their caption compared. For line edits, check boxes
        // and bars the caption in the row has no effect and is left empty.
        if (auto *label = qobject_cast<QLabel *>(control))
            QCOMPARE(label->text(), caption);
        else if (auto *button = qobject_cast<QPushButton *>(control))
            QCOMPARE(button->text(), caption);
        // Geometry is relative to the control's parent, so the expected numbers hold for controls
        // placed directly in the window.
        const QRect actual = control->geometry();
        if (geometry.x() >= 0) {
            QCOMPARE(actual.topLeft(), geometry.topLeft());
            if (geometry.width() > 0)
                QCOMPARE(actual.size(), geometry.size());
        }
        QCOMPARE(shownIn(control, w), shown);
        // Nothing stands outside the window, and every caption fits its control.
        QVERIFY(QRect(QPoint(), w->size()).contains(actual));
        // Compares the width of the text in the label's own font with the width of the label.
        // Labels whose row has x -1 are left out.
        if (auto *label = qobject_cast<QLabel *>(control); label && geometry.x() >= 0)
            QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
    }

    void hintsAndSizeBar()
    {
        Teacher teacher;
        ReviewWindow *w = teacher.review();
        // The letters in these hints must agree with the accelerators in the captions, "&zurück"
        // and "&weiter", which the test keys() presses.
        QCOMPARE(w->backButton->toolTip(), QStringLiteral("[Alt] + [z]"));
        QCOMPARE(w->forwardButton->toolTip(), QStringLiteral("[Alt] + [w]"));
        QVERIFY(w->nextTextAnswerButton->toolTip().isEmpty()); // its hint is not shown
        QCOMPARE(w->answerSizeBar->minimum(), 0);
        QCOMPARE(w->answerSizeBar->maximum(), 3);
        QCOMPARE(w->answerSizeBar->value(), 0);
        const int letterPixels[] = {24, 16, 11};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(w->sizeLetters[i]->text(), QStringLiteral("A"));
            QCOMPARE(w->sizeLetters[i]->font().pixelSize(), letterPixels[i]);
        }
        QCOMPARE(w->palette().color(QPalette::Window), QColor(153, 180, 209));
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(w->wrongButtons[i]->font().pixelSize(), 13);
            QCOMPARE(w->rightButtons[i]->font().pixelSize(), 13);
        }

        // Taken before the bar is moved, to show below that the bar changes the answer lines and
        // leaves the question alone.
        const QFont question = w->questionEdit->font();
        // Indexed by the position of the bar: 0 gives the largest letters with 14 points, 3 the
        // smallest with 8.
        const double points[] = {14, 12, 10, 8};
        // The bar already stands at 0, and a slider reports no change when it is set to the value
        // it has. Starting at 3 and ending at 0 makes every step a real change, including the way
        // back to the first size.
        for (int position : {3, 1, 2, 0}) {
            w->answerSizeBar->setValue(position);
            for (QLineEdit *line : w->answerEdits)
                QCOMPARE(line->font().pointSizeF(), points[position]);
            QCOMPARE(w->questionEdit->font(), question);
        }
    }

    // The window takes the main window's scaling: 1920 pixels wide give 129 %.
    void scaledLikeTheMainWindow()
    {
        // Teacher fixes the screen at 1366 × 768, so this test builds its own program with a
        // larger one.
        TestHome home;
        TeacherEnvironment environment;
        environment.programFolder = home.filePath(QStringLiteral("program/"));
        environment.screenSize = QSize(1920, 1080);
        environment.dotsPerInch = 96;
        TeacherApp app(environment);
        ReviewWindow *w = app.reviewWindow();
        QCOMPARE(app.mainWindow()->scalePercent(), 129);
        // Each measure is the design value times 1.29, rounded to whole pixels: 1305 gives 1683.45
        // and so 1683, 672 gives 866.88 and so 867.
        QCOMPARE(w->size(), QSize(1683, 867));
        // From the design rectangle 224, 568, 120, 42: the products 288.96, 732.72, 154.8 and
        // 54.18 are rounded singly.
        QCOMPARE(w->openButton->geometry(), QRect(289, 733, 155, 54));
        // The font size is not rounded: 14 × 1.29 = 18.06 points.
        QCOMPARE(w->answerEdits[0]->font().pointSizeF(), 14 * 1.29);
        // Position and height are rounded separately, so the scaled bar is checked once more to
        // end above the first answer line.
        QVERIFY(w->answerSizeBar->geometry().bottom() < w->answerEdits[0]->y());
    }

    // The comparison view for a multiple-choice question, the marking view for a free-text one.
    void viewsSwitchTheControls()
    {
        Teacher teacher;
        teacher.startReview(teacher.write(sampleGrid()));
        ReviewWindow *w = teacher.review();
        // Checks one view completely: the boxes and their captions must be shown exactly when the
        // marking buttons are not. A failing check leaves only this lambda; it counts as a failure
        // of the test, but the steps after the call still run.
        const auto check = [w](bool marking) {
            for (int i = 0; i < 5; ++i) {
                QCOMPARE(shownIn(w->choiceBoxes[i], w), !marking);
                QCOMPARE(shownIn(w->keyBoxes[i], w), !marking);
                QCOMPARE(shownIn(w->wrongButtons[i], w), marking);
                QCOMPARE(shownIn(w->rightButtons[i], w), marking);
                QVERIFY(shownIn(w->markLabels[i], w));
            }
            QCOMPARE(shownIn(w->pupilCaption, w), !marking);
            QCOMPARE(shownIn(w->teacherCaption, w), !marking);
            QCOMPARE(shownIn(w->markingHintLabel, w), marking);
            QCOMPARE(shownIn(w->forwardButton, w), marking);
            QVERIFY(shownIn(w->backButton, w));
        };
        check(false);
        // Kept out of the lambda, because the error count does not go with the view: it is shown
        // for the first question only until the first step.
        QVERIFY(shownIn(w->errorCountLabel, w));
        w->nextTextAnswerButton->click();
        check(true);
        QCOMPARE(w->questionEdit->text(), QStringLiteral("Aufgabe 2: Schreibe"));
        QCOMPARE(w->answerEdits[0]->text(), QStringLiteral("Paris"));
        // From here on the count and its note are no longer shown.
        QVERIFY(!shownIn(w->errorCountLabel, w));
        QVERIFY(!shownIn(w->errorNoteLabel, w));
        // Question 2 is the last one, so a step forward leads to the end page. That page uses the
        // comparison view, although the marking view was shown just before.
        w->forwardButton->click();
        check(false);
        QCOMPARE(w->questionEdit->text(), QStringLiteral("Testende!"));
        w->backButton->click();
        check(true);
    }

    // "Lösung drucken" belongs to the editor and prints the test there: a review that ends on a
    // free-text question does not bring it onto the evaluation view it returns to.
    void reviewEndingOnAFreeTextQuestion_noPrintButtonAfterwards()
    {
        Teacher teacher;
        teacher.startReview(teacher.write(sampleGrid()));
        ReviewWindow *w = teacher.review();
        // The step to question 2 matters: only then does the review end in the marking view.
        // Without a mark nothing is unsaved, and "Ende" closes without a warning.
        w->nextTextAnswerButton->click();
        QVERIFY(shownIn(w->forwardButton, w)); // the marking view
        w->endButton->click();
        MainWindow *main = teacher.app->mainWindow();
        QVERIFY(main->isVisible());
        // Here isVisible() is the right question, as the main window is on the screen again: the
        // button must really not be seen.
        QVERIFY(!main->editorView()->printKeyButton->isVisible());
        QVERIFY(!main->editorView()->printTestButton->isVisible());
        QVERIFY(main->evaluationView()->reviewButton->isVisible());
    }

    // Alt+T, Alt+W and Alt+Z step; F1 shows the help; Esc saves.
    void keys()
    {
        Teacher teacher;
        const QString path = teacher.write(sampleGrid());
        teacher.startReview(path);
        ReviewWindow *w = teacher.review();
        // Accelerators work only in the active window, so the test waits for the activation before
        // it sends the first key.
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        // A button's accelerator presses it visibly: the click comes a moment later.
        QTest::keyClick(w, Qt::Key_T, Qt::AltModifier);
        // A block takes six rows, its question and five answer lines, so the three positions are
        // 1, 7 and 13. The macro keeps asking until the delayed click has arrived.
        QTRY_COMPARE(w->session().blockRow(), 7);
        QTest::keyClick(w, Qt::Key_Z, Qt::AltModifier);
        QTRY_COMPARE(w->session().blockRow(), 1);
        QTest::keyClick(w, Qt::Key_W, Qt::AltModifier); // "&weiter" is not offered here
        // A fixed wait, because nothing is expected to happen: a repeated comparison would succeed
        // at once, as the row is 1 already, and would miss a click that arrives late.
        QTest::qWait(300);
        QCOMPARE(w->session().blockRow(), 1);
        QTest::keyClick(w, Qt::Key_T, Qt::AltModifier);
        QTRY_COMPARE(w->session().blockRow(), 7);
        QTest::keyClick(w, Qt::Key_W, Qt::AltModifier);
        // Row 13 is one block past question 2, the end page. "weiter" can be pressed now, because
        // Alt+T has led to the marking view.
        QTRY_COMPARE(w->session().blockRow(), 13);

        // The help goes through the recording shell, which notes it instead of starting a browser.
        // Only the end of the name is compared, since the folder changes with the test's home.
        QTest::keyClick(w, Qt::Key_F1);
        QCOMPARE(teacher.shell.opened.size(), 1);
        QVERIFY(teacher.shell.opened.first().endsWith(QStringLiteral("Ankrix.html")));
    }

    // A mark shows the reminder; Esc saves, the reminder stays, and "Ende" no longer warns.
    void escSavesAndTheReminderStays()
    {
        Teacher teacher;
        const QString path = teacher.write(sampleGrid());
        teacher.startReview(path);
        ReviewWindow *w = teacher.review();
        w->nextTextAnswerButton->click();
        QVERIFY(!shownIn(w->reminderSaveButton, w));
        // A wrong answer is kept as a difference between the two columns: the choice becomes true
        // and the key stays false, which is what the "!" stands for. The boxes carry these values
        // even while the marking view hides them.
        w->wrongButtons[0]->click();
        QVERIFY(shownIn(w->reminderSaveButton, w));
        QCOMPARE(w->markLabels[0]->text(), QStringLiteral("!"));
        QVERIFY(w->choiceBoxes[0]->isChecked());
        QVERIFY(!w->keyBoxes[0]->isChecked());
        // No window but the review window comes up by a mark on line 1.
        for (QWidget *top : QApplication::topLevelWidgets())
            QVERIFY2(top == w || !top->isVisible(), qPrintable(top->objectName()));

        QApplication::setActiveWindow(w);
        QTest::keyClick(w, Qt::Key_Escape);
        QCOMPARE(decodedGridFile(path).cell(KeyColumn, answerRow(7, 1)), falseWord());
        QCOMPARE(decodedGridFile(path).cell(ChoiceColumn, answerRow(7, 1)), trueWord());
        // This is where Esc differs from the reminder button, which hides itself after saving.
        QVERIFY(shownIn(w->reminderSaveButton, w));
        QVERIFY(teacher.dialogs.messages().isEmpty()); // no confirmation either
        w->endButton->click();
        QVERIFY(!w->isVisible());
        // The visible reminder does not mean unsaved marks: "Ende" goes by the state of the
        // session and closes without a word.
        QVERIFY(teacher.dialogs.messages().isEmpty());
    }

    void reminderSavesAndHidesItself()
    {
        Teacher teacher;
        const QString path = teacher.write(sampleGrid());
        teacher.startReview(path);
        ReviewWindow *w = teacher.review();
        w->nextTextAnswerButton->click();
        w->rightButtons[1]->click();
        QCOMPARE(w->answerEdits[1]->text(), QStringLiteral("Zusatzpunkt für oben stehende Antwort!"));
        w->reminderSaveButton->click();
        QVERIFY(!shownIn(w->reminderSaveButton, w));
        // The note has to reach the file as well, in row 9, the second line of the block that
        // begins at row 7.
        QCOMPARE(decodedGridFile(path).cell(TextColumn, answerRow(7, 2)), QStringLiteral("Zusatzpunkt für oben stehende Antwort!"));
        QVERIFY(w->session().isSaved());
    }

    // The close button warns like "Ende" once while marks are unsaved, then closes.
    void closeButtonWarnsOnce()
    {
        Teacher teacher;
        teacher.startReview(teacher.write(sampleGrid()));
        ReviewWindow *w = teacher.review();
        w->nextTextAnswerButton->click();
        w->rightButtons[0]->click();
        // close() returns false when the window refuses to close. That refusal comes with the
        // warning, and the marks are still there to be saved.
        QVERIFY(!w->close());
        QVERIFY(w->isVisible());
        QCOMPARE(teacher.dialogs.messages(), QStringList{Unsaved});
        QVERIFY(w->close());
        QVERIFY(!w->isVisible());
        QVERIFY(teacher.app->mainWindow()->isVisible());
        // The list is the same as after the first attempt, so the second one closed without
        // warning again although the mark was never saved.
        QCOMPARE(teacher.dialogs.messages(), QStringList{Unsaved});
    }

    // A corrected file that cannot be written is named in an error; the marks count as unsaved,
    // the reminder stays, "Ende" warns, and the pupil's file is whole as before.
    void failedSave_data()
    {
        // The row carries a short word by which failedSave chooses how to make the write fail.
        QTest::addColumn<QString>("how");
        QTest::newRow("folder gone") << QStringLiteral("folder");
        QTest::newRow("disk full") << QStringLiteral("full");
    }

    void failedSave()
    {
        QFETCH(QString, how);
        Teacher teacher;
        // The file lies in a subfolder of its own, so that the folder can be removed while the
        // project folder stays.
        const QString folder = teacher.project + QStringLiteral("Stick/");
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("Huber.done");
        QVERIFY(ReviewFiles::write(sampleGrid(), path));
        // Must be read before the review starts: it is the state the file has to keep, and its
        // length sets the limit for the full disk.
        const QByteArray before = bytesOf(path);
        teacher.startReview(path);
        ReviewWindow *w = teacher.review();
        w->nextTextAnswerButton->click();
        w->wrongButtons[0]->click();
        {
            // The limit lives only inside these braces. It is gone before the checks below, which
            // therefore read and compare files under normal conditions.
            std::unique_ptr<FileSizeLimit> limit;
            if (how == QLatin1String("folder"))
                QVERIFY(QDir(folder).removeRecursively());
            else
                limit = std::make_unique<FileSizeLimit>(before.size() / 2);
            w->reminderSaveButton->click();
        }
        QCOMPARE(teacher.dialogs.errors().size(), 1);
        const QString error = teacher.dialogs.errors().first();
        QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("Die Korrekturen sind noch nicht gespeichert.")), qPrintable(error));
        QVERIFY(!w->session().isSaved());
        QVERIFY(shownIn(w->reminderSaveButton, w));
        // With the disk full the old bytes must all be there; with the folder gone, the save must
        // not have created it again.
        if (how == QLatin1String("full"))
            QCOMPARE(bytesOf(path), before);
        else
            QVERIFY(!QFileInfo::exists(folder));
        w->endButton->click();
        // "Ende" has to treat the failed save as no save: it warns once and the window stays.
        QVERIFY(w->isVisible());
        QCOMPARE(teacher.dialogs.messages(), QStringList{Unsaved});
    }

    // A pupil saved again while the teacher was marking: "speichern" writes nothing, names the
    // file and asks; "Nein" keeps the marks on the screen, "Ja" shows the pupil's new answers.
    void saveAfterThePupilSavedAgain()
    {
        Teacher teacher;
        const QString path = teacher.write(sampleGrid());
        teacher.startReview(path);
        ReviewWindow *w = teacher.review();
        w->nextTextAnswerButton->click();
        w->wrongButtons[0]->click();
        // Plays the pupil's second save by replacing the file behind the open window. Key and
        // choice of question 1 now agree and the free text is a different one, so old and new
        // content can be told apart in every check below.
        QVERIFY(ReviewFiles::write(ReviewFiles::grid({choice(0b00011, 0b00011), text({QStringLiteral("Rom")})}, {2}), path));
        // Whatever the teacher answers below, the file must keep exactly these bytes.
        const QByteArray pupils = bytesOf(path);

        // Queued before the button is pressed, since the question appears during the click. False
        // is the answer "Nein".
        teacher.dialogs.queueConfirm(false);
        w->reminderSaveButton->click();
        QCOMPARE(bytesOf(path), pupils);
        QCOMPARE(teacher.dialogs.confirmations().size(), 1);
        const QString question = teacher.dialogs.confirmations().first();
        QCOMPARE(question, QStringLiteral("Die Datei „%1“ wurde inzwischen verändert,\r"
                                          "vielleicht hat der Prüfling noch einmal gespeichert.\r"
                                          "Damit die neueren Antworten erhalten bleiben, wurde nichts gespeichert.\r"
                                          "Soll die Datei jetzt neu geöffnet werden?\r"
                                          "Korrekturen, die noch nicht gespeichert sind, gehen dabei verloren.\r"
                                          "Bei „Nein“ bleiben sie zum Nachsehen stehen.")
                               .arg(QDir::toNativeSeparators(path)));
        QCOMPARE(w->markLabels[0]->text(), QStringLiteral("!"));
        // The answer line still shows the text of the session's own grid, the one loaded before
        // the pupil saved again; the new file has not been taken in.
        QCOMPARE(w->answerEdits[0]->text(), w->session().testGrid().cell(TextColumn, answerRow(7, 1)));
        QVERIFY(shownIn(w->reminderSaveButton, w));
        QVERIFY(!w->session().isSaved());

        // The second attempt uses Esc instead of the button, which shows that both ways of saving
        // make the same check and ask the same question.
        teacher.dialogs.queueConfirm(true);
        QApplication::setActiveWindow(w);
        QTest::keyClick(w, Qt::Key_Escape);
        QCOMPARE(teacher.dialogs.confirmations().size(), 2);
        QCOMPARE(bytesOf(path), pupils);
        // Opening the file anew starts at the first question again, and its count is 0 because all
        // five lines of key and choice now agree.
        QCOMPARE(w->questionEdit->text(), QStringLiteral("Aufgabe 1: Frage"));
        QCOMPARE(w->errorCountLabel->text(), QStringLiteral("Fehlerzahl: 0"));
        w->nextTextAnswerButton->click();
        QCOMPARE(w->answerEdits[0]->text(), QStringLiteral("Rom"));
        // The teacher's "!" belonged to the old answer and must not appear beside the new one.
        QCOMPARE(w->markLabels[0]->text(), QString());
        // Nothing unsaved is left: "Ende" closes at once.
        w->endButton->click();
        QVERIFY(!w->isVisible());
        QCOMPARE(teacher.dialogs.messages(), QStringList());
        QCOMPARE(teacher.dialogs.unexpected(), 0);
    }

    // Before an answer file was opened in the window, a save writes and creates nothing, also
    // when the test document's dialogs were used for a test file.
    void saveBeforeAnyFileWritesNothing()
    {
        Teacher teacher;
        const QString testFile = teacher.project + QStringLiteral("Bio.test");
        // The same grid under the name of a test file: it could be read as a pupil's file, so only
        // the missing hand-over of an answer file keeps the save from writing.
        QVERIFY(ReviewFiles::write(sampleGrid(), testFile));
        const QByteArray before = bytesOf(testFile);
        // The test document's dialogs last named the test file, as after opening it.
        teacher.app->testDocument()->openDialogFileName = testFile;
        // With the grid filled too, the document looks fully loaded; a save relying on its name
        // and grid would find both and overwrite the test.
        teacher.app->testDocument()->fileGrid = decodedGridFile(testFile);
        // An empty name stands for a cancelled dialog. The window opens all the same and can be
        // tried without a file.
        teacher.dialogs.queueOpenFile(QString()); // the teacher cancels the first dialog
        teacher.app->mainWindow()->evaluationView()->reviewButton->click();
        ReviewWindow *w = teacher.review();
        QApplication::setActiveWindow(w);
        QTest::keyClick(w, Qt::Key_Escape);
        w->saveButton->click();
        QCOMPARE(bytesOf(testFile), before);
        // Lists the files only, so a newly created one would show up beside the test file.
        QCOMPARE(QDir(teacher.project).entryList(QDir::Files), QStringList{QStringLiteral("Bio.test")});
        // One message for Esc and one for the button: each attempt is answered, but neither counts
        // as an error.
        QCOMPARE(teacher.dialogs.messages().size(), 2);
        QVERIFY(teacher.dialogs.errors().isEmpty());
        // Caption and title are still those of the unused window, so the cancelled dialog and the
        // two attempts have left no file name behind.
        QCOMPARE(w->fileNameLabel->text(), QStringLiteral("aktuelle Datei"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Ankrix_Lehrkraft"));
    }

    // A file that cannot be read: an error naming it, and the window as it was.
    void unreadableFile()
    {
        Teacher teacher;
        // A readable file is opened first, so that the window has a state that the failed opening
        // could spoil.
        const QString good = teacher.write(sampleGrid());
        teacher.startReview(good);
        ReviewWindow *w = teacher.review();
        const QString broken = teacher.project + QStringLiteral("Kaputt.done");
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The second line is a word and the file ends after it, so no grid can be read from it.
        file.write("5\r\nviele\r\n");
        // Closed before it is opened in the window, so that the content has left the buffer and
        // stands on disk.
        file.close();
        teacher.dialogs.queueOpenFile(broken);
        w->openButton->click();
        QCOMPARE(teacher.dialogs.errors().size(), 1);
        QVERIFY(teacher.dialogs.errors().first().contains(QDir::toNativeSeparators(broken)));
        // Name, title and question all still belong to the first file: a failed opening must not
        // replace just some of them.
        QCOMPARE(w->fileNameLabel->text(), QStringLiteral("Huber.done"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Überprüfung - ") + QDir::toNativeSeparators(good));
        QCOMPARE(w->questionEdit->text(), QStringLiteral("Aufgabe 1: Frage"));
    }

    // The first block's picture opens in the picture window and its sound plays; "Ende" hides the
    // picture and stops the sound; the player bar works on the sound.
    void pictureAndMedia()
    {
        Teacher teacher;
        Grid grid = sampleGrid();
        // The grid holds bare file names; the program looks for them in the project folder, as the
        // full path in the check of the played sound shows.
        grid.setCell(PictureColumn, blockRow(1), QStringLiteral("Zelle.png"));
        grid.setCell(MediaColumn, blockRow(1), QStringLiteral("Zelle.wav"));
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QVERIFY(picture.save(teacher.project + QStringLiteral("Zelle.png")));
        QFile sound(teacher.project + QStringLiteral("Zelle.wav"));
        QVERIFY(sound.open(QIODevice::WriteOnly));
        sound.close();
        teacher.startReview(teacher.write(grid));
        PictureWindow *pictureWindow = teacher.app->pictureWindow();
        QVERIFY(pictureWindow->isVisible());
        QCOMPARE(teacher.media.played, QStringList{teacher.project + QStringLiteral("Zelle.wav")});
        QVERIFY(teacher.dialogs.messages().isEmpty());

        ReviewWindow *w = teacher.review();
        // Each button is pressed once and must reach the player exactly once, which the four
        // counters below show singly.
        w->mediaBar->pauseButton->click();
        w->mediaBar->playButton->click();
        w->mediaBar->previousButton->click();
        w->mediaBar->stopButton->click();
        QCOMPARE(teacher.media.pauses, 1);
        QCOMPARE(teacher.media.resumes, 1);
        QCOMPARE(teacher.media.rewinds, 1);
        QCOMPARE(teacher.media.stops, 1);

        w->nextTextAnswerButton->click(); // block 2 has no picture: the window is hidden
        QVERIFY(!pictureWindow->isVisible());
        w->backButton->click();
        QVERIFY(pictureWindow->isVisible());
        // Stepping through the questions may have closed sounds already. The count is taken just
        // before "Ende", so that the difference of 1 belongs to this click alone.
        const int closes = teacher.media.closes;
        w->endButton->click();
        QVERIFY(!pictureWindow->isVisible());
        QCOMPARE(teacher.media.closes, closes + 1);
    }

    // The road that matters most: the teacher marks a pupil's typed lines, saves, and the
    // evaluation scores the marks. Only the marked rows change in the file.
    void markSaveAndEvaluate()
    {
        Teacher teacher;
        // Question 1 is answered correctly, so that points lost later can only come from the
        // teacher's marks on the two free-text questions.
        const Grid pupil = ReviewFiles::grid({choice(0b00011, 0b00011), text({QStringLiteral("Paris, Lyon, Nizza")}),
                                              text({QStringLiteral("Berlin"), QStringLiteral("Hamburg")})},
                                             {2, 3});
        const QString path = teacher.write(pupil);
        // Decoded from the written file rather than taken from the grid above, so that both sides
        // of the later comparison have gone through the same reading.
        const Grid before = decodedGridFile(path);
        teacher.startReview(path);
        ReviewWindow *w = teacher.review();

        // Three answers typed into line 1: line 1 right, lines 2 and 3 each an additional point.
        w->nextTextAnswerButton->click();
        QCOMPARE(w->session().blockRow(), 7);
        // The first click credits the typed line, the other two fall on empty lines and turn them
        // into additional points.
        for (int i : {0, 1, 2})
            w->rightButtons[i]->click();
        // "Berlin" is wrong, "Hamburg" stays unmarked (right), an answer is missing in line 3.
        w->forwardButton->click();
        QCOMPARE(w->session().blockRow(), 13);
        w->wrongButtons[0]->click();
        w->wrongButtons[2]->click();
        QCOMPARE(w->answerEdits[2]->text(), QStringLiteral("Hier fehlt eine Antwort!"));
        QApplication::setActiveWindow(w);
        QTest::keyClick(w, Qt::Key_Escape);
        QVERIFY(w->session().isSaved());

        const Grid after = decodedGridFile(path);
        // Equal dimensions are needed before the cells are compared, as the loops below use the
        // size of one grid for both.
        QCOMPARE(after.columnCount(), before.columnCount());
        QCOMPARE(after.rowCount(), before.rowCount());
        QList<QPair<int, int>> changed;
        // Columns outside and rows inside: the differences are collected column by column, and the
        // expected list has to be written in the same order.
        for (int c = 0; c < after.columnCount(); ++c) {
            for (int r = 0; r < after.rowCount(); ++r) {
                if (after.cell(c, r) != before.cell(c, r))
                    changed << qMakePair(c, r);
            }
        }
        // Rows 8 to 10 are the lines marked right: choice and key both became true. Rows 14 and 16
        // are marked wrong: only the choice changed, the key was false already. Row 8 has no
        // change of text because the pupil's own answer stays, and row 15, "Hamburg", does not
        // appear at all.
        const QList<QPair<int, int>> expected = {
            {TextColumn, 9}, {TextColumn, 10}, {TextColumn, 16},
            {ChoiceColumn, 8}, {ChoiceColumn, 9}, {ChoiceColumn, 10}, {ChoiceColumn, 14}, {ChoiceColumn, 16},
            {KeyColumn, 8}, {KeyColumn, 9}, {KeyColumn, 10}};
        QCOMPARE(changed, expected);
        QCOMPARE(after.cell(TextColumn, 9), QStringLiteral("Zusatzpunkt für oben stehende Antwort!"));
        // Not in the list of changes, so the value is checked by itself: the false key is what
        // makes these two lines mistakes.
        QCOMPARE(after.cell(KeyColumn, 14), falseWord());
        QCOMPARE(after.cell(KeyColumn, 16), falseWord());

        // Question 1: 5 of 5; question 2: 3 of 3; question 3: one right against two wrong, 0 of 3.
        QProcess ankrix;
        // Starts from the environment of this process, so that paths and the display setting
        // remain, and replaces only the language. LC_ALL overrides the other language settings;
        // the comma in the expected percentage depends on it.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8"));
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
        ankrix.setProcessEnvironment(environment);
        // Runs the real command-line program from the build's program folder, so it has to be
        // built before this test. The folder is a string literal set by the build and joined to
        // the name at compile time.
        ankrix.start(QStringLiteral(ANKRIX_BIN_DIR "/ankrix"), {QStringLiteral("evaluate"), QStringLiteral("--preset"),
                                                               QStringLiteral("1-6"), QStringLiteral("--no-feedback"), path});
        // Also false when the program could not be started, so a missing program fails here and
        // not at the exit code.
        QVERIFY(ankrix.waitForFinished(30000));
        QVERIFY2(ankrix.exitCode() == 0, ankrix.readAllStandardError().constData());
        // The fields are separated by tabs. value() gives an empty string for a missing field, so
        // unexpectedly short output fails the comparison instead of crashing the test.
        const QStringList line = QString::fromUtf8(ankrix.readAllStandardOutput()).trimmed().split(QLatin1Char('\t'));
        QCOMPARE(line.value(0), QStringLiteral("Huber"));
        // 5 + 3 + 0 = 8 points out of 5 + 3 + 3 = 11, and 8 / 11 = 0.72727 gives 72,73 after
        // rounding.
        QCOMPARE(line.value(1), QStringLiteral("8 von 11 Pkt.  => 72,73%"));
    }
};

// Supplies main() with a QApplication, which the widgets need, and runs the slots. The moc file is
// included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TestReviewWindow)
#include "tst_review_window.moc"
