// The examinee program through its real windows: opening, answering, pacing cover, saving, closing.
#include "tests/support/DecodedGridFile.h"
#include "tests/examinee/ExamineeFixture.h"

#include "examinee/ExamineeWindow.h"
#include "examinee/AnswerDocument.h"
#include "examinee/AnswerRules.h"
#include "examinee/PictureViewer.h"
#include "examinee/ExamineeWidgets.h"
#include "tests/support/FullDisk.h"
#include "format/TestLayout.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QFile>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolTip>

using namespace ExamineeFixture;
using namespace TestLayout;
using Kind = ScriptedDialogs::Kind;

namespace {

// The tests compare this text in full, carriage return included, with the one error shown when a
// file with a tick among question 1's answers is opened. A change of wording in the program has to
// be followed here.
const QString Refused = QStringLiteral("Diese Datei wurde manipuliert, sie ist jetzt leider unbrauchbar.\r"
                                       "Nur Umbenennen in *.done macht sie wieder auswertbar!");
// Expected both as a message box and, in a shorter wording, as the window title when the
// single-choice cell holds the exact marker.
const QString SingleNotice = QStringLiteral("Achtung, dies ist ein Single-Choice-Test. Es ist bei allen Fragen nur "
                                            "genau eine Antwort richtig!");
// The text of the first close attempt with unsaved steps. As it announces, the next attempt closes
// the window without another box, which the close guard tests check.
const QString NotSaved = QStringLiteral("Der Test wurde noch nicht gespeichert! Beim nächsten Mal schließe ich das "
                                        "Programm trotzdem!");

// Answers count from 1, as in the object names, so answer 5 is "choiceBox5". The search returns
// null for a name the window does not have, and the callers use the result at once.
Examinee::TickBox *tick(const Examinee::ExamineeWindow &form, int answer)
{
    return form.findChild<Examinee::TickBox *>(QStringLiteral("choiceBox%1").arg(answer));
}

// Counts from 1 like tick(), while the window's own arrays count from 0: field(form, 1) is the
// first field.
QLineEdit *field(const Examinee::ExamineeWindow &form, int answer)
{
    return form.findChild<QLineEdit *>(QStringLiteral("answerEdit%1").arg(answer));
}

// The point lies right of the square on the grey area, so the click also relies on the whole box
// reacting. It fits the smaller boxes too: at screen height 720 a box is 70 by 21 pixels, which
// still contains (60, 16).
void clickTick(const Examinee::ExamineeWindow &form, int answer)
{
    QTest::mouseClick(tick(form, answer), Qt::LeftButton, {}, QPoint(60, 16));
}

// Finds the button by object name, so the data tables can name buttons as plain text. The event
// goes straight to the button whatever lies above it, which is how the tests reach buttons under
// the start panel and the pacing cover.
void click(const Examinee::ExamineeWindow &form, const char *name)
{
    auto *button = form.findChild<QPushButton *>(QString::fromLatin1(name));
    // A missing button is reported by its name. The macro leaves this helper only, so the calling
    // test runs on after the failure.
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Shows the window as the active one, so mnemonics, focus and tooltips work as on a desktop.
bool showActive(Examinee::ExamineeWindow &form)
{
    // Activation comes asynchronously from the window system, hence the wait. The result is false
    // if it does not come in time; callers put it in QVERIFY, because without an active window
    // QApplication::focusWidget() is null and key tests have no target.
    form.show();
    form.activateWindow();
    return QTest::qWaitForWindowActive(&form);
}

// The text a rich-text tooltip shows, without the line ends around its table.
QString tipText(const QString &html)
{
    // Turning the HTML back into plain text undoes escaping, so the result can be compared with
    // the question as it stands in the grid. Only line ends at the two ends are cut; one inside
    // the text would still fail a comparison.
    QString text = QTextDocumentFragment::fromHtml(html).toPlainText();
    while (text.startsWith(QLatin1Char('\n')))
        text.remove(0, 1);
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

// Steps forward until the pacing cover comes up, the first step by the mnemonic Alt+W.
void bringUpTheCover(Run &run)
{
    // Needs an opened test with at least five blocks ahead, since all five steps are carried out:
    // starting at question 1 they end at question 6. The window must be active for the mnemonic to
    // work.
    Examinee::ExamineeWindow &form = run.examineeWindow();
    // Sets the step count to 0, so that the one mnemonic step and the four clicks below make
    // exactly the five that bring up the cover.
    form.onPacingTick();
    // Read before the key press, because the step is recognised by the row moving on by one block.
    const int row = run.app->state.blockRow;
    QTest::keyClick(&form, Qt::Key_W, Qt::AltModifier);
    // The mnemonic presses its button with a delay, so the step is waited for. Without the wait
    // the clicks could overtake it and the count would be wrong at the check below.
    QTRY_COMPARE(run.app->state.blockRow, row + RowsPerBlock);
    for (int i = 0; i < 4; ++i)
        click(form, "nextButton");
    QVERIFY(!form.pacingCover->isHidden());
}

// Saves through "speichern" with the given answers in the surname box.
void saveAs(Run &run, const QStringList &answers)
{
    // The answers must be queued before the click, as the whole save with all its prompts runs
    // inside that click. They are used in order: a refused surname uses one up and the next prompt
    // takes the following one.
    for (const QString &answer : answers)
        run.dialogs.queueInput(answer);
    click(run.examineeWindow(), "saveButton");
}

// A file that cannot be opened reads as empty, just like an empty one. A test that keeps the bytes
// for a later comparison should first make sure there are some.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The tests drive the widgets and then check the grid, the program state, the dialogs shown and
// the files written. Row numbers follow from the layout: block k starts at row 6k − 5 with the
// question, and its five answers follow. So question 2 starts at row 7, its answer 2 is row 9, and
// a test of two questions has its end marker in row 13. A slot ending in _data fills the table for
// the test of the same name.
class TestExaminee : public QObject
{
    Q_OBJECT

private slots:
    // --- start-up and opening ---
    void startUp_panelCoversWindow_timersSet()
    {
        // The program is built by hand here rather than through Run, so that the environment it
        // gets is known and can be compared with what it passes on.
        TestHome home;
        Examinee::ExamineeEnvironment environment;
        // The folder carries its trailing separator, and the checks below expect it to arrive
        // unchanged in the state and in the picture viewer.
        environment.programFolder = home.path() + QLatin1Char('/');
        // Height 1080 means a scale factor of 1, so the window has its design size.
        environment.screenHeight = 1080;
        Examinee::ExamineeApp app(environment);
        Examinee::ExamineeWindow &form = *app.examineeWindow();
        QCOMPARE(form.windowTitle(), QStringLiteral("Ankrix - Schüler/-innen Modul"));
        QCOMPARE(form.size(), QSize(1332, 790));
        // isHidden() tells whether a widget itself was hidden. isVisible() would be false for all
        // of them here, because the window has not been shown.
        QVERIFY(!form.startPanel->isHidden());
        QVERIFY(form.pacingCover->isHidden());
        QVERIFY(form.saveButton->isHidden());
        QVERIFY(form.openButton->isHidden());
        QVERIFY(form.forwardButton->isHidden());
        QCOMPARE(form.pacingCover->geometry(), form.rect());
        QVERIFY(form.pacingTimer->isActive());
        // The two intervals set the pace: steps are counted within 3 seconds, and the cover holds
        // for 4 seconds. The second timer stands still until a cover comes up.
        QCOMPARE(form.pacingTimer->interval(), 3000);
        QVERIFY(!form.coverTimer->isActive());
        QCOMPARE(form.coverTimer->interval(), 4000);
        QVERIFY(!form.returnToTestButton->isEnabled());
        // Row 0 stands for "no test open"; the first question is row 1.
        QCOMPARE(app.state.blockRow, 0);
        // A fresh program counts as saved, so there is nothing for the close guard to warn about.
        QVERIFY(app.state.saved);
        QCOMPARE(app.state.programFolder, environment.programFolder);
        QCOMPARE(app.pictureViewer()->programFolder(), environment.programFolder);
        // Stacking: the pacing cover lies above the start panel, which lies above the question.
        const QObjectList children = form.children();
        // Qt paints siblings in the order of the child list, so a later index lies on top.
        // Creating or raising widgets in another order would let the question show through the
        // panel or the cover.
        QVERIFY(children.indexOf(form.pacingCover) > children.indexOf(form.startPanel));
        QVERIFY(children.indexOf(form.startPanel) > children.indexOf(form.questionEdit));
        // The "weiter" that decides the answer mode covers the other forward button, so a mouse
        // click lands on the upper one.
        QVERIFY(children.indexOf(form.nextButton) > children.indexOf(form.forwardButton));
    }

    void scaling_data()
    {
        QTest::addColumn<int>("screenHeight");
        QTest::addColumn<QRect>("questionEditBounds");
        QTest::addColumn<int>("startPictureLeft");
        // The start panel is 1332 + 16 − 30 = 1318 wide. The picture is centred with a fixed half
        // width of 400, so its left edge is 659 − 400 = 259.
        QTest::newRow("1080 keeps design sizes") << 1080 << QRect(24, 96, 1273, 32) << (1318 / 2 - 400);
        // 1332 × 790 at two thirds: 888 × 527; the start panel is 888 + 16 − 30 wide.
        QTest::newRow("720 scales to two thirds") << 720 << QRect(16, 64, 849, 21) << (874 / 2 - 400);
    }

    void scaling()
    {
        // Compares controls that scale with those that do not. At height 720 the question field
        // goes from (24, 96, 1273, 32) to (16, 64, 849, 21), rounded to whole pixels.
        QFETCH(int, screenHeight);
        QFETCH(QRect, questionEditBounds);
        QFETCH(int, startPictureLeft);
        Run run(screenHeight);
        Examinee::ExamineeWindow &form = run.examineeWindow();
        QCOMPARE(form.questionEdit->geometry(), questionEditBounds);
        // The start button keeps its size at both heights, and the start panel its corner at (5,
        // 5); only the panel's extent follows the window.
        QCOMPARE(form.openTestButton->size(), QSize(245, 50));
        QCOMPARE(form.startPicture->x(), startPictureLeft);
        QCOMPARE(form.startPanel->geometry().topLeft(), QPoint(5, 5));
        QCOMPARE(form.pacingCover->geometry(), form.rect());
        // The font size is rounded as well: 19 × 2/3 = 12.67 gives 13 pixels.
        QCOMPARE(form.questionEdit->font().pixelSize(), screenHeight == 1080 ? 19 : 13);
    }

    void tickBoxesScaleWithTheWindow_data()
    {
        // Heights below, at and above the design height. 1393 / 1080 is about 1.29, which makes a
        // box 135 by 41 pixels; 810 makes it 79 by 24.
        QTest::addColumn<int>("screenHeight");
        QTest::newRow("75 %") << 810;
        QTest::newRow("100 %") << 1080;
        QTest::newRow("129 %") << 1393;
    }

    // The tick squares scale with the window like its fields; a click anywhere on a tick box's
    // grey area ticks it and stores the tick.
    void tickBoxesScaleWithTheWindow()
    {
        QFETCH(int, screenHeight);
        Run run(screenHeight);
        Examinee::ExamineeWindow &form = run.examineeWindow();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        run.open(makeTest(2));
        const double factor = screenHeight / 1080.0;
        // A check box outside the window gives the square's size in the plain style, the base from
        // which the scaled size is reckoned.
        QCheckBox plain;
        const int designSquare = plain.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &plain);
        for (int answer = 1; answer <= 5; ++answer) {
            Examinee::TickBox *box = tick(form, answer);
            QCOMPARE(box->size(), QSize(qRound(105 * factor), qRound(32 * factor)));
            // The style is asked where it would draw the square of this very box. That needs an
            // option filled from the box, with its rectangle and state.
            QStyleOptionButton option;
            option.initFrom(box);
            const QRect square = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
            QCOMPARE(square.size(), QSize(qRound(designSquare * factor), qRound(designSquare * factor)));
            QVERIFY(box->rect().contains(square));
            // The far corners of the grey area count as much as the square.
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 1, box->height() - 1));
            // The click before went to the last pixel inside the box, bottom right, because
            // coordinates run from 0 to width − 1 and height − 1.
            QVERIFY(box->isChecked());
            // Read straight after the click, with no step between: the tick has to reach the grid
            // on its own.
            QCOMPARE(run.testGrid().cell(ChoiceColumn, answerRow(1, answer)), trueWord());
            // The second click goes to the top right corner and takes the tick away again, so both
            // directions are stored.
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 1, 0));
            QVERIFY(!box->isChecked());
            QCOMPARE(run.testGrid().cell(ChoiceColumn, answerRow(1, answer)), falseWord());
        }
    }

    void captionsFitTheirControls_data()
    {
        QTest::addColumn<int>("screenHeight");
        QTest::newRow("1080") << 1080;
        QTest::newRow("768") << 768;
        QTest::newRow("720") << 720;
    }

    // No caption of the window is cut off, in either answer mode, on any screen.
    void captionsFitTheirControls()
    {
        QFETCH(int, screenHeight);
        Run run(screenHeight);
        Examinee::ExamineeWindow &form = run.examineeWindow();
        // The answer mode changes which captions are used, so both modes are measured. Hidden
        // controls are measured too, since findChildren() does not ask whether a widget is shown.
        for (const bool textMode : {false, true}) {
            form.setTextMode(textMode);
            const auto labels = form.findChildren<QLabel *>();
            for (const QLabel *label : labels) {
                if (label->text().isEmpty())
                    continue;
                // Measured with the label's own font, which scales with the window, against its
                // scaled width. Rounding makes the smaller heights the tight cases.
                QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= label->width(),
                         qPrintable(label->objectName()));
                QVERIFY2(label->geometry().right() <= label->parentWidget()->width(), qPrintable(label->objectName()));
            }
            const auto buttons = form.findChildren<QPushButton *>();
            for (const QPushButton *button : buttons) {
                // The width needed is the caption plus the icon, if there is one. The button's
                // margins are not counted, so this is a lower bound.
                int needed = QFontMetrics(button->font()).horizontalAdvance(button->text());
                if (!button->icon().isNull())
                    needed += button->iconSize().width();
                QVERIFY2(needed <= button->width(), qPrintable(button->objectName()));
            }
        }
    }

    void open_showsFirstQuestion()
    {
        // The file goes through the open dialog, so this test also pins what the program asks that
        // dialog for.
        Run run;
        const QString path = run.putTest(makeTest(3));
        run.openWithStartPanel(path);
        Examinee::ExamineeWindow &form = run.examineeWindow();
        QVERIFY(form.startPanel->isHidden());
        // Row 1 is the question row of the first block.
        QCOMPARE(run.app->state.blockRow, 1);
        QCOMPARE(form.questionEdit->text(), QStringLiteral("Aufgabe 1: Frage 1"));
        QCOMPARE(field(form, 5)->text(), QStringLiteral("Antwort 1.5"));
        // makeTest() sets the keys of answers 1 and 3, so box 0 is on and box 1 is off.
        QVERIFY(form.keyBoxes[0]->isChecked());
        QVERIFY(!form.keyBoxes[1]->isChecked());
        QVERIFY(!form.forwardButton->isHidden());
        QVERIFY(form.saveButton->isHidden());
        QVERIFY(!form.textMode());
        QVERIFY(field(form, 1)->isReadOnly());
        QVERIFY(form.greenBackground->isHidden());
        QCOMPARE(run.dialogs.count(Kind::Message) + run.dialogs.count(Kind::Error), 0);
        // Exactly one dialog of any kind may have been shown, the open dialog, and its request is
        // examined below.
        const auto shown = run.dialogs.shown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().request.initialFolder, run.projectFolder);
        // The name field is preset with the folder and the pattern, not with the name of a
        // particular test.
        QCOMPARE(shown.first().request.fileName, run.projectFolder + QStringLiteral("*.test"));
        QCOMPARE(shown.first().request.filter, QStringLiteral("Aufgaben als .test| *.test"));
        QCOMPARE(shown.first().request.defaultExtension, QStringLiteral(".test"));
    }

    void open_fromPictureOrButton_data()
    {
        // Both controls lie on the start panel and would otherwise swallow the click meant for it,
        // so each has to open the dialog itself.
        QTest::addColumn<QString>("control");
        QTest::newRow("picture") << "startPicture";
        QTest::newRow("button") << "openTestButton";
    }

    void open_fromPictureOrButton()
    {
        QFETCH(QString, control);
        Run run;
        run.dialogs.queueOpenFile(run.putTest(makeTest(2)));
        QTest::mouseClick(run.examineeWindow().findChild<QWidget *>(control), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(run.examineeWindow().startPanel->isHidden());
        QCOMPARE(run.examineeWindow().questionEdit->text(), QStringLiteral("Aufgabe 1: Frage 1"));
    }

    void open_answerFileCheck_data()
    {
        // Row 4 is answer 3 of question 1 and row 9 is answer 2 of question 2. A tick in the first
        // block marks the file as already answered; one further down is let through.
        QTest::addColumn<int>("tickedRow");
        QTest::addColumn<bool>("refused");
        QTest::newRow("tick in question 1") << 4 << true;
        QTest::newRow("tick in question 2 only") << 9 << false;
    }

    void open_answerFileCheck()
    {
        QFETCH(int, tickedRow);
        QFETCH(bool, refused);
        Run run;
        Grid answers = makeTest(3);
        answers.setCell(ChoiceColumn, tickedRow, trueWord());
        // The two markers would change the background and bring the notice. They are set in the
        // refused file too, so that applying them before the check would show up.
        answers.setCell(VariantColumn, VariantRow, variantRed());
        answers.setCell(SingleChoiceColumn, SingleChoiceRow, singleChoiceMarker());
        run.open(answers);
        Examinee::ExamineeWindow &form = run.examineeWindow();
        // All outcomes hang on the one flag: a refused file leaves the start panel up, the forward
        // button hidden and the question field empty.
        QCOMPARE(form.startPanel->isHidden(), !refused);
        QCOMPARE(form.forwardButton->isHidden(), refused);
        QCOMPARE(run.dialogs.errors(), refused ? QStringList{Refused} : QStringList());
        QCOMPARE(form.questionEdit->text(), refused ? QString() : QStringLiteral("Aufgabe 1: Frage 1"));
        // A refused file decides neither background nor notice.
        QCOMPARE(form.greenBackground->isHidden(), refused);
        QCOMPARE(run.dialogs.messages(), refused ? QStringList() : QStringList{SingleNotice});
    }

    void open_unreadableFile_keepsStartPanel_data()
    {
        // The bytes are written raw, because writeGridFile() can only write a proper grid. The
        // column "named" holds a part of the message that tells which check refused the file.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("size"); // the file is made this large (a sparse tail), 0: as written
        QTest::addColumn<QString>("named");
        // The first line of a grid file is a count, and here it is no number.
        QTest::newRow("count is no number") << QByteArray("abc\r\n5\r\n") << qint64(0) << QStringLiteral("keine ganze Zahl");
        // Such a test froze the program for seconds when the pupil saved it.
        QTest::newRow("announces 999 999 999 rows") << QByteArray("5\r\n999999999\r\n") << qint64(0)
                                                     << QStringLiteral("999999999 Zeilen");
        // The announced row count is harmless in this case, so the refusal has to come from the
        // file size. 17 MB lies just above the limit of 16 MB.
        QTest::newRow("larger than 16 MB") << QByteArray("5\r\n1201\r\n") << qint64(17 * 1024 * 1024)
                                           << QStringLiteral("höchstens 16 MB");
    }

    void open_unreadableFile_keepsStartPanel()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, size);
        QFETCH(QString, named);
        Run run;
        const QString path = run.projectFolder + QStringLiteral("Kaputt.test");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        if (size > 0)
            QVERIFY(file.resize(size));
        file.close();
        run.openWithStartPanel(path);
        // One error box and no more: the refusal is final for this file and names its reason.
        QCOMPARE(run.dialogs.count(Kind::Error), 1);
        QVERIFY2(run.dialogs.errors().first().contains(named), qPrintable(run.dialogs.errors().first()));
        QVERIFY(!run.examineeWindow().startPanel->isHidden());
        // The state still says that no test is open, which keeps the steps disabled.
        QCOMPARE(run.app->state.blockRow, 0);
        // Another file can be chosen.
        run.openWithStartPanel(run.putTest(makeTest(1)));
        // The same running program takes the next file, so a failed read must leave nothing behind
        // that blocks a second try.
        QVERIFY(run.examineeWindow().startPanel->isHidden());
        QCOMPARE(run.examineeWindow().questionEdit->text(), QStringLiteral("Aufgabe 1: Frage 1"));
    }

    void open_cancelledOrRefused_bringsStartPanelBack_data()
    {
        QTest::addColumn<bool>("refusedFile");
        QTest::newRow("dialog cancelled") << false;
        QTest::newRow("answer file refused") << true;
    }

    // Nothing is opened: the start panel stays, no step works under it, and a click opens the
    // dialog again for the right file.
    void open_cancelledOrRefused_bringsStartPanelBack()
    {
        QFETCH(bool, refusedFile);
        Run run;
        Examinee::ExamineeWindow &form = run.examineeWindow();
        QVERIFY(showActive(form));
        if (refusedFile) {
            // The refused test has five questions and the one opened later has one. Anything left
            // in the grid from the first file would therefore stand below the second one's end.
            Grid answers = makeTest(5);
            // Row 2 is answer 1 of question 1, inside the block that the answered-file check looks
            // at.
            answers.setCell(ChoiceColumn, 2, trueWord());
            run.openWithStartPanel(run.putTest(answers, QStringLiteral("Huber.test")));
            QCOMPARE(run.dialogs.errors(), QStringList{Refused});
        } else {
            // An empty path is what the open dialog returns when it is cancelled. That is no
            // error, so no box may appear.
            run.openWithStartPanel(QString());
            QCOMPARE(run.dialogs.errors(), QStringList());
        }
        QVERIFY(!form.startPanel->isHidden());
        QCOMPARE(run.app->state.blockRow, 0);
        QVERIFY(form.forwardButton->isHidden());
        QCOMPARE(form.questionEdit->text(), QString());

        // A copy of the grid as a baseline: the steps tried below must not store the empty window
        // into it.
        const Grid before = run.testGrid();
        // Steps are tried by both mnemonics and by both buttons, since hiding them behind the
        // panel stops the mouse but not these.
        QTest::keyClick(&form, Qt::Key_W, Qt::AltModifier);
        QTest::keyClick(&form, Qt::Key_Z, Qt::AltModifier);
        click(form, "nextButton");
        click(form, "backButton");
        QCOMPARE(run.app->state.blockRow, 0);
        // An ignored step may not count towards the pacing cover or mark the program as unsaved
        // either.
        QCOMPARE(run.app->state.clickCounter, 0);
        QVERIFY(run.app->state.saved);
        QVERIFY(form.saveButton->isHidden());
        QVERIFY(run.testGrid() == before);

        run.openWithStartPanel(run.putTest(makeTest(1)));
        QVERIFY(form.startPanel->isHidden());
        // After the failed attempt the right file opens as if it were the first.
        QCOMPARE(run.app->state.blockRow, 1);
        QCOMPARE(form.questionEdit->text(), QStringLiteral("Aufgabe 1: Frage 1"));
        QCOMPARE(run.app->state.openedTestFile, run.projectFolder + QStringLiteral("Probe.test"));
        // Nothing of a refused file is left below the new test's end.
        QCOMPARE(run.testGrid().cell(TextColumn, 13), QString());
        // Row 2 held "wahr" in the refused file, so "falsch" shows that the new test's cell
        // replaced it.
        QCOMPARE(run.testGrid().cell(ChoiceColumn, 2), QStringLiteral("falsch"));
    }

    void open_singleChoiceAndBackground_data()
    {
        // Both markers are compared with case: "Single" brings the notice and "single" does not,
        // "red" brings the green background and "Red" does not. Any other content, also an empty
        // cell, gives the blue background.
        QTest::addColumn<QString>("singleMarker");
        QTest::addColumn<QString>("variantMarker");
        QTest::addColumn<bool>("notice");
        QTest::addColumn<bool>("green");
        QTest::newRow("Single, red") << "Single" << "red" << true << true;
        QTest::newRow("single, yellow") << "single" << "yellow" << false << false;
        QTest::newRow("nothing, empty") << "" << "" << false << false;
        QTest::newRow("nothing, Red") << "" << "Red" << false << false;
    }

    void open_singleChoiceAndBackground()
    {
        QFETCH(QString, singleMarker);
        QFETCH(QString, variantMarker);
        QFETCH(bool, notice);
        QFETCH(bool, green);
        Run run;
        Grid test = makeTest(2);
        test.setCell(SingleChoiceColumn, SingleChoiceRow, singleMarker);
        test.setCell(VariantColumn, VariantRow, variantMarker);
        run.open(test);
        Examinee::ExamineeWindow &form = run.examineeWindow();
        // The notice and the window title belong together: either both tell of the single-choice
        // test or neither does.
        QCOMPARE(run.dialogs.messages(), notice ? QStringList{SingleNotice} : QStringList());
        QCOMPARE(form.windowTitle(), notice ? QStringLiteral("Achtung, Single-Choice-Test, nur eine Antwort ist richtig!")
                                            : QStringLiteral("Ankrix - Schüler/-innen Modul"));
        // Exactly one of the two backgrounds may be shown.
        QCOMPARE(form.greenBackground->isHidden(), !green);
        QCOMPARE(form.blueBackground->isHidden(), green);
        // The background shown is drawn, not an empty label over the window's yellow.
        const QImage shown = (green ? form.greenBackground : form.blueBackground)->pixmap().toImage();
        QVERIFY(!shown.isNull());
        // The bottom right pixel is taken as the sample. Its strongest channel tells green from
        // blue, without pinning an exact colour.
        const QColor dark = shown.pixelColor(shown.width() - 1, shown.height() - 1);
        if (green)
            QVERIFY(dark.green() > dark.red() && dark.green() > dark.blue());
        else
            QVERIFY(dark.blue() > dark.red() && dark.blue() > dark.green());
    }

    void open_textQuestionFirst_setsTextMode()
    {
        Run run;
        Grid test = makeTest(2);
        // The question is changed before opening, so the mode has to be decided by the opening
        // itself, with no step taken.
        makeTextQuestion(test, 1);
        run.open(test);
        QVERIFY(run.examineeWindow().textMode());
        QCOMPARE(run.examineeWindow().modeLabel->text(), QStringLiteral("Bitte selbst antworten!"));
        // Text mode swaps the controls: the answer fields can be written in and the tick boxes are
        // gone.
        QVERIFY(!field(run.examineeWindow(), 1)->isReadOnly());
        QVERIFY(tick(run.examineeWindow(), 1)->isHidden());
    }

    void help_showsTheHelpText()
    {
        Run run;
        run.open(makeTest(1));
        click(run.examineeWindow(), "helpButton");
        // value(0) yields an empty string if no message was shown, so the comparison fails cleanly
        // instead of reading past the end of the list.
        QCOMPARE(run.dialogs.messages().value(0),
                 QStringLiteral("Öffne den Test, den die Lehrkraft dir gegeben hat.\rSetze die richtigen Haken, evtl. sind "
                                "mehrere Haken möglich, und bestätige deine Wahl mit [weiter -->]!\rDas gesamte graue Feld "
                                "reagiert auf dein Klicken.\rHast du das Testende erreicht, speichere deine Eingaben unter "
                                "deinem Nachnamen und gib die\rDatei zur Auswertung zurück an die Lehrkraft.     Viel Erfolg!"));
    }

    // --- answering and stepping ---
    void tickClick_isStoredAtOnceAndKeptOverZurueck()
    {
        Run run;
        run.open(makeTest(3));
        Examinee::ExamineeWindow &form = run.examineeWindow();
        // Moves to question 2, whose answers lie in rows 8 to 12. The first block would not show a
        // mistake in the row offset.
        click(form, "nextButton");
        clickTick(form, 2);
        QVERIFY(tick(form, 2)->isChecked());
        QCOMPARE(run.testGrid().cell(ChoiceColumn, 9), QStringLiteral("wahr"));
        // The neighbouring answer 1 stays as it was, so the click was stored in its own row only.
        QCOMPARE(run.testGrid().cell(ChoiceColumn, 8), QStringLiteral("falsch"));
        // Going back and forward fills the boxes afresh from the grid; the tick seen afterwards
        // comes from there and not from a box left untouched.
        click(form, "backButton");
        click(form, "nextButton");
        QVERIFY(tick(form, 2)->isChecked());
    }

    void keyboardTick_storedAtOnceAndKeptOverEitherStep_data()
    {
        QTest::addColumn<QString>("step");
        QTest::newRow("zurück") << "backButton";
        QTest::newRow("weiter") << "nextButton";
    }

    // A tick set with the space bar is stored like a mouse tick, at once: "zurück", which stores
    // no ticks, keeps it too. Space again takes it away, stored as well.
    void keyboardTick_storedAtOnceAndKeptOverEitherStep()
    {
        QFETCH(QString, step);
        Run run;
        run.open(makeTest(3));
        Examinee::ExamineeWindow &form = run.examineeWindow();
        click(form, "nextButton");
        // The key goes to the box itself, so the test needs no active window. Answer 4 of question
        // 2 is row 7 + 4 = 11.
        QTest::keyClick(tick(form, 4), Qt::Key_Space);
        QVERIFY(tick(form, 4)->isChecked());
        QCOMPARE(run.testGrid().cell(ChoiceColumn, 11), QStringLiteral("wahr"));
        // Two presses set the tick and take it away again. Row 9 must then read "falsch", which
        // shows that the removal is stored as well.
        QTest::keyClick(tick(form, 2), Qt::Key_Space);
        QTest::keyClick(tick(form, 2), Qt::Key_Space);
        QCOMPARE(run.testGrid().cell(ChoiceColumn, 9), QStringLiteral("falsch"));
        // The step to either side must leave both cells as the keys left them.
        click(form, step.toLatin1().constData());
        QCOMPARE(run.testGrid().cell(ChoiceColumn, 11), QStringLiteral("wahr"));
        QCOMPARE(run.testGrid().cell(ChoiceColumn, 9), QStringLiteral("falsch"));
    }

    void typedText_keptOverForwardAndBack()
    {
        Run run;
        Grid test = makeTest(3);
        // Only question 2 is free text, so stepping on and back also crosses the change of mode in
        // both directions.
        makeTextQuestion(test, 2);
        run.open(test);
        Examinee::ExamineeWindow &form = run.examineeWindow();
        click(form, "nextButton");
        QVERIFY(form.textMode());
        // Fields 1 and 3 are filled and field 2 is left out, so the texts have to land in rows 8
        // and 10, each beside its own answer.
        QTest::keyClicks(field(form, 1), QStringLiteral("Paris"));
        QTest::keyClicks(field(form, 3), QStringLiteral("Rom"));
        click(form, "nextButton");
        // Question 3 is a tick question again, so the mode has to be decided anew at each step.
        QVERIFY(!form.textMode());
        QCOMPARE(run.testGrid().cell(TextColumn, 8), QStringLiteral("Paris"));
        QCOMPARE(run.testGrid().cell(TextColumn, 10), QStringLiteral("Rom"));
        click(form, "backButton");
        QVERIFY(form.textMode());
        QCOMPARE(field(form, 1)->text(), QStringLiteral("Paris"));
        QCOMPARE(field(form, 3)->text(), QStringLiteral("Rom"));
        // Typed again and stepped back: "zurück" stores the texts too.
        field(form, 2)->setText(QStringLiteral("Wien"));
        // This step leaves question 2 backwards, so the new text in row 9 can only have been
        // stored on the way.
        click(form, "backButton");
        QCOMPARE(run.testGrid().cell(TextColumn, 9), QStringLiteral("Wien"));
    }

    // The character is dropped and a note beside the field says so; no box takes the keys the
    // pupil goes on typing.
    void typedText_refusesCharactersTheFileCannotHold()
    {
        Run run;
        Grid test = makeTest(2);
        makeTextQuestion(test, 1);
        run.open(test);
        Examinee::ExamineeWindow &form = run.examineeWindow();
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QLineEdit *answer = field(form, 2);
        answer->setFocus();
        // "ac" is typed and the cursor put between the letters. The refused arrow and then "b" are
        // entered there, so "abc" shows that dropping the character left the cursor where it was.
        QTest::keyClicks(answer, QStringLiteral("ac"));
        QTest::keyClick(answer, Qt::Key_Left);
        // The arrow belongs to no key, so it is sent as the text of an unknown key, much as an
        // input method would deliver it.
        QTest::sendKeyEvent(QTest::Click, answer, Qt::Key_unknown, QStringLiteral("→"), Qt::NoModifier);
        QTest::keyClick(answer, Qt::Key_B);
        QCOMPARE(answer->text(), QStringLiteral("abc"));
        // A message box would take the focus and with it the pupil's next keys, so none may appear
        // and the field must still have the focus.
        QCOMPARE(run.dialogs.count(Kind::Message) + run.dialogs.count(Kind::Error), 0);
        QCOMPARE(QApplication::focusWidget(), answer);
        QVERIFY(form.isActiveWindow());

        auto *note = form.findChild<QLabel *>(QStringLiteral("characterNote"));
        QVERIFY(note);
        QVERIFY(note->isVisible());
        QCOMPARE(note->text(), QStringLiteral("Das Zeichen „→“ (U+2192) kann nicht gespeichert werden und wurde entfernt."));
        // The note must not enter the focus chain, or it would interrupt typing as a box would.
        QCOMPARE(note->focusPolicy(), Qt::NoFocus);
        // Beside the field it is about, whole inside the window.
        const QRect field = answer->geometry();
        // The note starts at most 4 pixels below the field, and horizontally within it.
        QVERIFY2(note->y() >= field.bottom() && note->y() <= field.bottom() + 4, qPrintable(QString::number(note->y())));
        QVERIFY(note->x() >= field.left() && note->x() < field.right());
        QVERIFY(form.rect().contains(note->geometry()));
        // At least as wide as its size hint, so the sentence is not cut off.
        QVERIFY(note->width() >= note->sizeHint().width());

        // The next step puts the note away, since it was about a field that is no longer shown.
        click(form, "nextButton");
        QVERIFY(!note->isVisible());
    }

    void pastedAnswer_keepsOneLine_data()
    {
        // The two ways into the field are tested apart, since a filter on the keyboard or the
        // clipboard alone would miss text inserted by code.
        QTest::addColumn<bool>("clipboard");
        QTest::newRow("QLineEdit::insert") << false;
        QTest::newRow("clipboard paste") << true;
    }

    // A line break in a typed answer used to shift every later cell: the pupil scored "0 von 0".
    void pastedAnswer_keepsOneLine()
    {
        QFETCH(bool, clipboard);
        Run run;
        Grid test = makeTest(2);
        makeTextQuestion(test, 1);
        run.open(test);
        Examinee::ExamineeWindow &form = run.examineeWindow();
        QLineEdit *answer = field(form, 1);
        answer->setFocus();
        QTest::keyClicks(answer, QStringLiteral("Paris"));
        // Mixes line ends with two control characters. "\r\n" before London becomes one blank, and
        // the control characters with "\r" before Rom become one blank together, which gives
        // "Paris London Rom".
        const QString pasted = QStringLiteral("\r\nLondon") + QChar(0x1A) + QStringLiteral("\x01\rRom");
        if (clipboard) {
            QGuiApplication::clipboard()->setText(pasted);
            answer->paste();
        } else {
            answer->insert(pasted);
        }
        QCOMPARE(answer->text(), QStringLiteral("Paris London Rom"));
        QCOMPARE(run.dialogs.count(Kind::Message) + run.dialogs.count(Kind::Error), 0);
        // Two steps lead over question 2 to the end block in row 13.
        click(form, "nextButton");
        click(form, "nextButton");
        saveAs(run, {QStringLiteral("Huber")});
        QCOMPARE(run.dialogs.errors(), QStringList());
        const Grid saved = decodedGridFile(run.projectFolder + QStringLiteral("Huber.done"));
        QCOMPARE(saved.cell(TextColumn, 2), QStringLiteral("Paris London Rom"));
        // The end marker is still in row 13 and the file has rows 0 to 13, that is 14. A line
        // break that survived in the answer would have pushed both down.
        QCOMPARE(saved.cell(TextColumn, 13), QStringLiteral("Testende!"));
        QCOMPARE(saved.rowCount(), 14);
    }

    void zurueck_decidesTheModeOfTheBlockItShows_data()
    {
        // Both backward buttons are tried in both directions of the change, because each has to
        // decide the mode itself.
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("from"); // question 2 is a text question
        QTest::addColumn<bool>("textMode");
        QTest::newRow("plain zurück, text to tick question") << "secondBackButton" << 2 << false;
        QTest::newRow("plain zurück, tick to text question") << "secondBackButton" << 3 << true;
        QTest::newRow("arrow zurück, text to tick question") << "backButton" << 2 << false;
        QTest::newRow("arrow zurück, tick to text question") << "backButton" << 3 << true;
    }

    // A tick question reached backwards must not take over the text mode: its answer texts are
    // the teacher's and stay read-only, its tick boxes stay usable.
    void zurueck_decidesTheModeOfTheBlockItShows()
    {
        QFETCH(QString, button);
        QFETCH(int, from);
        QFETCH(bool, textMode);
        Run run;
        Grid test = makeTest(3);
        makeTextQuestion(test, 2);
        run.open(test);
        Examinee::ExamineeWindow &form = run.examineeWindow();
        // Question "from" is reached by from − 1 steps, so starting at question 3 takes two.
        for (int k = 1; k < from; ++k)
            click(form, "nextButton");
        // Makes sure the window starts in the other mode than the one expected after the step;
        // otherwise the test would prove nothing.
        QCOMPARE(form.textMode(), from == 2);
        click(form, button.toLatin1().constData());
        // The block shown is the one before: from 2 leads to row 1 and from 3 to row 7.
        QCOMPARE(run.app->state.blockRow, blockRow(from - 1));
        QCOMPARE(form.textMode(), textMode);
        QCOMPARE(form.modeLabel->text(), textMode ? QStringLiteral("Bitte selbst antworten!") : QStringLiteral("Lösung(en) anklicken"));
        // All five answers are checked, because the fields and tick boxes are switched one by one.
        for (int i = 1; i <= 5; ++i) {
            QCOMPARE(field(form, i)->isReadOnly(), !textMode);
            QCOMPARE(tick(form, i)->isHidden(), textMode);
        }
        // The rest is about tick questions, whose texts must not be written over.
        if (textMode)
            return;
        // What is typed into a shown tick question reaches neither the field nor the file.
        QTest::keyClicks(field(form, 1), QStringLiteral("x"));
        field(form, 2)->clear();
        QCOMPARE(field(form, 1)->text(), QStringLiteral("Antwort 1.1"));
        clickTick(form, 1);
        QVERIFY(tick(form, 1)->isChecked());
        // The step stores the block shown. The teacher's text in row 2 has to come through
        // unchanged, while the tick beside it is stored.
        click(form, "nextButton");
        QCOMPARE(run.testGrid().cell(TextColumn, 2), QStringLiteral("Antwort 1.1"));
        QCOMPARE(run.testGrid().cell(ChoiceColumn, 2), QStringLiteral("wahr"));
    }

    // The covered "weiter" steps without deciding the answer mode; the Tab key never reaches it.
    void tab_neverReachesTheCoveredWeiter()
    {
        Run run;
        run.open(makeTest(2));
        Examinee::ExamineeWindow &form = run.examineeWindow();
        QVERIFY(showActive(form));
        // Starts right beside the covered button, where a wrong tab order would lead to it first.
        form.nextButton->setFocus();
        for (int i = 0; i < 40; ++i) {
            // Each Tab goes to the widget that has the focus at that moment, so the loop follows
            // the real focus chain around the window.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(QApplication::focusWidget() != form.forwardButton);
        }
    }

    void emptyKeyCell_readsByStep_data()
    {
        // The way a block comes to be shown decides how an empty key cell is read: "weiter" takes
        // it as not set, both backward buttons take it as set.
        QTest::addColumn<QString>("shownBy");
        QTest::addColumn<int>("keyRow");
        QTest::addColumn<QString>("stored");
        // The answer 3 key cell of question 2 (row 10) or question 1 (row 4) is empty in the test.
        QTest::newRow("weiter to question 2") << "nextButton" << 10 << "falsch";
        QTest::newRow("zurück on question 1") << "backButton" << 4 << "wahr";
        QTest::newRow("plain zurück on question 1") << "secondBackButton" << 4 << "wahr";
    }

    void emptyKeyCell_readsByStep()
    {
        QFETCH(QString, shownBy);
        QFETCH(int, keyRow);
        QFETCH(QString, stored);
        Run run;
        Grid test = makeTest(3);
        // Empties the key of answer 3, which makeTest() had set to "wahr", so only the reading of
        // the empty cell can decide what is stored later.
        test.setCell(KeyColumn, keyRow, QString());
        run.open(test);
        Examinee::ExamineeWindow &form = run.examineeWindow();
        form.findChild<QPushButton *>(shownBy)->click();
        // Showing a block only reads the grid; the cell is still empty until something stores the
        // block.
        QCOMPARE(run.testGrid().cell(KeyColumn, keyRow), QString());
        clickTick(form, 1); // stores the shown block
        // Storing writes the key boxes back with the ticks, so the way the empty cell was read now
        // stands in the grid.
        QCOMPARE(run.testGrid().cell(KeyColumn, keyRow), stored);
        // Two rows up is the key of answer 1, which was filled and has to stay "wahr" whichever
        // button was used.
        QCOMPARE(run.testGrid().cell(KeyColumn, keyRow - 2), QStringLiteral("wahr"));
    }

    void emptyKeyCell_afterOpening_countsAsSet()
    {
        Run run;
        Grid test = makeTest(2);
        // Row 5 is the key of answer 4, which makeTest() does not set. If its box is on after
        // opening, the empty cell was read as set.
        test.setCell(KeyColumn, 5, QString());
        run.open(test);
        QVERIFY(run.examineeWindow().keyBoxes[3]->isChecked());
        // "weiter" stores the block it leaves, and with it the key box as shown.
        click(run.examineeWindow(), "nextButton");
        QCOMPARE(run.testGrid().cell(KeyColumn, 5), QStringLiteral("wahr"));
    }

    void firstBlock_zurueckRedisplaysIt()
    {
        Run run;
        run.open(makeTest(2));
        click(run.examineeWindow(), "backButton");
        // There is no block before row 1, so the step shows the same one again. It still counts
        // for the pacing and marks the answers as unsaved.
        QCOMPARE(run.app->state.blockRow, 1);
        QCOMPARE(run.examineeWindow().questionEdit->text(), QStringLiteral("Aufgabe 1: Frage 1"));
        QCOMPARE(run.app->state.clickCounter, 1);
        QVERIFY(!run.app->state.saved);
    }

    void endBlock_weiterShowsTheEndLineAndChangesNothing()
    {
        Run run;
        run.open(makeTest(2));
        Examinee::ExamineeWindow &form = run.examineeWindow();
        // Two questions, so two steps reach the block that starts with the end marker in row 13.
        click(form, "nextButton");
        click(form, "nextButton");
        QCOMPARE(form.questionEdit->text(), QStringLiteral("Testende!"));
        QCOMPARE(run.app->state.blockRow, 13);
        // Reaching the end block does not show the end label yet; only a further "weiter" does.
        QVERIFY(form.testEndLabel->isHidden());
        QVERIFY(!form.secondBackButton->isHidden());
        QVERIFY(!form.saveButton->isHidden());
        clickTick(form, 2); // a tick on the end block is stored below the marker
        // Taken after the tick, so the comparison further down finds any cell that "weiter" on the
        // end block would write, also the one in row 15.
        const Grid before = run.testGrid();
        // Count and saved flag are put to their resting values, so that a change made by the next
        // step cannot go unnoticed.
        run.examineeWindow().onPacingTick();
        run.app->state.saved = true;
        click(form, "nextButton");
        QVERIFY(!form.testEndLabel->isHidden());
        // The boxes are cleared on the window, yet the grid keeps the tick: what is shown and what
        // is stored part ways here on purpose of this check.
        QVERIFY(!tick(form, 2)->isChecked());
        QVERIFY(!form.keyBoxes[0]->isChecked());
        QVERIFY(run.testGrid() == before);
        QCOMPARE(run.app->state.blockRow, 13);
        QCOMPARE(run.app->state.clickCounter, 0);
        QVERIFY(run.app->state.saved);
        // The backward step goes back from the end block like from any other.
        click(form, "backButton");
        QCOMPARE(form.questionEdit->text(), QStringLiteral("Aufgabe 2: Frage 2"));
        // The label stays once it has been shown, also after going back to question 2.
        QVERIFY(!form.testEndLabel->isHidden());
    }

    // --- pacing guard ---
    void pacing_fifthStepCovers_coverTimerReleasesIt()
    {
        Run run;
        run.open(makeTest(10));
        Examinee::ExamineeWindow &form = run.examineeWindow();
        // Clears the count so that the steps below are counted from 0, whatever came before.
        form.onPacingTick();
        for (int i = 0; i < 4; ++i)
            click(form, "nextButton");
        // Four steps are still allowed; the cover belongs to the fifth.
        QVERIFY(form.pacingCover->isHidden());
        QVERIFY(!form.coverTimer->isActive());
        click(form, "nextButton");
        QVERIFY(!form.pacingCover->isHidden());
        QVERIFY(form.coverTimer->isActive());
        QVERIFY(!form.returnToTestButton->isEnabled());
        QCOMPARE(form.questionEdit->text(), QStringLiteral("Aufgabe 6: Frage 6")); // the step was carried out
        QCOMPARE(form.pacingLabel->text(), QStringLiteral("Bitte nicht so schnell, überlege gründlicher !"));
        QCOMPARE(form.returnToTestButton->text(), QStringLiteral("zurück zum Test"));
        // The handler is called directly instead of waiting 4 seconds for its timer. It only frees
        // the button; the cover itself goes with the pupil's click.
        form.onCoverTimeout();
        QVERIFY(form.returnToTestButton->isEnabled());
        QTest::mouseClick(form.returnToTestButton, Qt::LeftButton);
        // Leaving the cover puts everything back for the next time: cover hidden, timer stopped,
        // button disabled again.
        QVERIFY(form.pacingCover->isHidden());
        QVERIFY(!form.coverTimer->isActive());
        QVERIFY(!form.returnToTestButton->isEnabled());
    }

    void pacing_pacingTickBetweenSteps_resetsTheCount()
    {
        Run run;
        run.open(makeTest(10));
        Examinee::ExamineeWindow &form = run.examineeWindow();
        form.onPacingTick();
        // Three steps, a tick of the timer, then two more. Without the reset the last one would be
        // the fifth and bring up the cover; with it the count is 2.
        for (int i = 0; i < 3; ++i)
            click(form, "nextButton");
        form.onPacingTick();
        click(form, "backButton");
        click(form, "backButton");
        QVERIFY(form.pacingCover->isHidden());
        QCOMPARE(run.app->state.clickCounter, 2);
    }

    void pacing_weiterOnEndBlockNeverCounts()
    {
        Run run;
        run.open(makeTest(1));
        Examinee::ExamineeWindow &form = run.examineeWindow();
        form.onPacingTick();
        // With one question the first click steps to the end block and counts as 1. The nine
        // clicks after it stay on the end block and add nothing.
        for (int i = 0; i < 10; ++i)
            click(form, "nextButton");
        QVERIFY(form.pacingCover->isHidden());
        QCOMPARE(run.app->state.clickCounter, 1);
    }

    void pacing_zeigNochmalThreeTimes_coversWithoutRestartingTheCoverTimer()
    {
        Run run;
        run.open(makeTest(5));
        Examinee::ExamineeWindow &form = run.examineeWindow();
        form.onPacingTick();
        // Showing a question again weighs as much as two steps. Two calls make 4 and no cover, the
        // third makes 6 and passes the limit of five.
        form.showAgain();
        form.showAgain();
        QVERIFY(form.pacingCover->isHidden());
        form.showAgain();
        QVERIFY(!form.pacingCover->isHidden());
        QCOMPARE(run.app->state.clickCounter, 6);
        QCOMPARE(form.questionEdit->text(), QStringLiteral("Aufgabe 1: Frage 1"));
        // A step asked for under the cover is not taken and leaves coverTimer alone.
        QTest::qWait(300);
        // After the wait a good part of the interval is gone. If the step restarted the timer, the
        // remaining time would jump back up to nearly 4000 ms and the comparison below would fail.
        const int remaining = form.coverTimer->remainingTime();
        // The click reaches the button although the cover lies above it, so the step has to be
        // refused by the program and not only by the stacking.
        click(form, "secondBackButton");
        QCOMPARE(run.app->state.clickCounter, 6);
        QVERIFY(form.coverTimer->isActive());
        QVERIFY2(form.coverTimer->remainingTime() <= remaining, qPrintable(QString::number(form.coverTimer->remainingTime())));
    }

    void pacingCover_noInputTakesAStep_data()
    {
        // Each input is a small command that the test takes apart at the blank: an action, and for
        // some of them the object name of a button.
        QTest::addColumn<QString>("input");
        QTest::newRow("Alt+W") << "Alt+W";
        QTest::newRow("Alt+Z") << "Alt+Z";
        QTest::newRow("Space on the focus") << "Space";
        QTest::newRow("Enter on the focus") << "Enter";
        QTest::newRow("Tab, then Space") << "Tab Space";
        QTest::newRow("Space on weiter") << "Space nextButton";
        QTest::newRow("Space on plain zurück") << "Space secondBackButton";
        QTest::newRow("click on weiter") << "click nextButton";
        QTest::newRow("click on arrow zurück") << "click backButton";
    }

    void pacingCover_noInputTakesAStep()
    {
        QFETCH(QString, input);
        Run run;
        // Ten questions leave blocks to go to after the five steps, so a step that slipped through
        // would change the row.
        run.open(makeTest(10));
        Examinee::ExamineeWindow &form = run.examineeWindow();
        QVERIFY(showActive(form));
        bringUpTheCover(run);
        const int row = run.app->state.blockRow;
        const QString question = form.questionEdit->text();
        const QStringList parts = input.split(QLatin1Char(' '));
        // "Tab Space" has a second word too, but no button has that name. The result is then null
        // and the case runs into the last branch, as meant.
        auto *target = parts.size() > 1 ? form.findChild<QPushButton *>(parts.last()) : nullptr;
        if (parts.first() == QLatin1String("Alt+W")) {
            QTest::keyClick(&form, Qt::Key_W, Qt::AltModifier);
        } else if (parts.first() == QLatin1String("Alt+Z")) {
            QTest::keyClick(&form, Qt::Key_Z, Qt::AltModifier);
        } else if (parts.first() == QLatin1String("click")) {
            QTest::mouseClick(target, Qt::LeftButton);
        } else if (target) {
            // Tries to give the focus to a button under the cover and sends it the key in any
            // case, so the refusal does not depend on the focus.
            target->setFocus();
            QTest::keyClick(target, Qt::Key_Space);
        } else {
            if (parts.first() == QLatin1String("Tab"))
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // Read after the Tab, which may have moved the focus to another widget.
            QWidget *focus = QApplication::focusWidget();
            QVERIFY(focus);
            QTest::keyClick(focus, parts.last() == QLatin1String("Enter") ? Qt::Key_Return : Qt::Key_Space);
        }
        QTest::qWait(300); // a mnemonic clicks its button after 100 ms
        QCOMPARE(run.app->state.blockRow, row);
        QCOMPARE(form.questionEdit->text(), question);
        // The count is still the 5 from bringing up the cover, so the refused input was not
        // counted either.
        QCOMPARE(run.app->state.clickCounter, 5);
        QVERIFY(!form.pacingCover->isHidden());
        // Once the cover may be taken away, the keyboard can do it, and no step comes with it.
        form.onCoverTimeout();
        // Space goes to whatever has the focus. It takes the cover away only if the focus is on
        // the cover's own button by now.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(form.pacingCover->isHidden());
        QCOMPARE(run.app->state.blockRow, row);
    }

    // The timers themselves, at short intervals: pacingTimer clears the count, coverTimer frees the cover.
    void pacing_realTimersHoldBackAndRelease()
    {
        Run run;
        run.open(makeTest(20));
        Examinee::ExamineeWindow &form = run.examineeWindow();
        // The pacing interval is long against the time a few clicks take, and the cover interval
        // short enough to wait for.
        form.pacingTimer->setInterval(1500);
        form.coverTimer->setInterval(400);
        form.pacingTimer->start();
        for (int i = 0; i < 4; ++i)
            click(form, "nextButton");
        // Nothing but the timer can clear the count here, since no handler is called by hand.
        QTRY_COMPARE_WITH_TIMEOUT(run.app->state.clickCounter, 0, 5000);
        // Right after a tick a whole interval lies ahead.
        form.pacingTimer->start();
        // These four steps would be the fifth to eighth without the reset, so the missing cover
        // shows that the timer's tick worked.
        for (int i = 0; i < 4; ++i)
            click(form, "nextButton");
        QVERIFY(form.pacingCover->isHidden());
        click(form, "nextButton");
        QVERIFY(!form.pacingCover->isHidden());
        QElapsedTimer covered;
        covered.start();
        QVERIFY(!form.returnToTestButton->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(form.returnToTestButton->isEnabled(), 5000);
        // The clock starts just after the timer it measures, and Qt's ordinary timers may fire a
        // few per cent early. Hence 350 and not the full 400 ms.
        QVERIFY2(covered.elapsed() >= 350, qPrintable(QString::number(covered.elapsed())));
        QTest::mouseClick(form.returnToTestButton, Qt::LeftButton);
        QVERIFY(form.pacingCover->isHidden());
        QVERIFY(!form.coverTimer->isActive());
        // The cover stops and starts its own timer only; the counting of steps goes on.
        QVERIFY(form.pacingTimer->isActive());
    }

    void longQuestion_wholeTextOnHoverAndByKeyboard_data()
    {
        QTest::addColumn<int>("screenHeight");
        QTest::newRow("768") << 768;
        QTest::newRow("1080") << 1080;
    }

    void longQuestion_wholeTextOnHoverAndByKeyboard()
    {
        QFETCH(int, screenHeight);
        // Besides being too long, the text holds two blanks in a row and the characters <, & and
        // >. A rich-text tooltip would swallow or misread these if they were not escaped.
        const QString question = QStringLiteral(
            "Aufgabe 1: Ein Zug fährt um 8:15 Uhr in Hamburg ab und erreicht Berlin nach 1 Stunde und 42 Minuten; "
            "ein zweiter Zug startet 20 Minuten später in Berlin und fährt im Mittel 15 km/h langsamer. Wann und "
            "wo begegnen sich die Züge, wenn  a < b & c > d gilt und beide ohne Halt fahren? ENDE");
        Run run(screenHeight);
        Grid test = makeTest(2);
        test.setCell(TextColumn, 1, question);
        run.open(test);
        Examinee::ExamineeWindow &form = run.examineeWindow();
        QVERIFY(showActive(form));
        QLineEdit *edit = form.questionEdit;
        const QPoint middle(edit->width() / 2, edit->height() / 2);
        const QPoint rightEdge(edit->width() - 8, edit->height() / 2);
        // Painting makes the field work out how far its text is scrolled, on which
        // cursorPositionAt() depends.
        edit->grab();
        // A precondition of the test: at the right edge the field must show a character well
        // before the end of the question.
        QVERIFY2(edit->cursorPositionAt(rightEdge) < question.size() - 10, "the question must not fit the field");

        // Hovering shows the whole question, blanks and all.
        QHelpEvent hover(QEvent::ToolTip, middle, edit->mapToGlobal(middle));
        // Sent directly, so the test does not have to wait for the hover delay or move a real
        // mouse pointer.
        QApplication::sendEvent(edit, &hover);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), edit->toolTip());
        QCOMPARE(tipText(edit->toolTip()), question);
        // Hidden again so that it does not lie over the field while the keyboard part runs.
        QToolTip::hideText();

        // The keyboard moves through it, visibly, and changes nothing.
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(4, middle.y()));
        QVERIFY(edit->hasFocus());
        QCOMPARE(edit->cursorPosition(), 0);
        // A picture of the field with the cursor at the start. After one step to the right the
        // picture must differ, so the read-only field does draw its cursor.
        const QImage atStart = edit->grab().toImage();
        QTest::keyClick(edit, Qt::Key_Right);
        QCOMPARE(edit->cursorPosition(), 1);
        QVERIFY2(edit->grab().toImage() != atStart, "the cursor shows where the keys have moved to");
        QTest::keyClick(edit, Qt::Key_End);
        edit->grab(); // the field scrolls its text when it paints
        // After End the right edge belongs to the last position, so the end of the question has
        // scrolled into view.
        QCOMPARE(edit->cursorPositionAt(rightEdge), question.size());
        // Letters and Backspace must bounce off the read-only field, while Home still moves the
        // cursor.
        QTest::keyClicks(edit, QStringLiteral("xy"));
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_Home);
        edit->grab();
        QCOMPARE(edit->cursorPositionAt(QPoint(4, middle.y())), 0);
        QVERIFY(edit->isReadOnly());
        QCOMPARE(edit->text(), question);
        click(form, "nextButton");
        // The step stores the block, so a text changed or shortened in the field would show up in
        // the grid.
        QCOMPARE(run.testGrid().cell(TextColumn, 1), question);
        // The next question brings its own tooltip.
        QCOMPARE(tipText(edit->toolTip()), QStringLiteral("Aufgabe 2: Frage 2"));
    }

    // A test that is short of an answer fails at once and names the dialog, rather than asking
    // the surname for ever.
    void scriptedDialogs_unqueuedAnswerFailsAtOnceNamingTheDialog()
    {
        // The helper program is meant to fail, so it runs as a process of its own; in this one its
        // failure would count against this test.
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The child gets the offscreen platform whatever the surrounding session uses, so it opens
        // no window on a desktop.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Breaking off is the expected end of the child, so the slow stack and core dumps are
        // switched off.
        environment.insert(QStringLiteral("QTEST_DISABLE_STACK_DUMP"), QStringLiteral("1"));
        environment.insert(QStringLiteral("QTEST_DISABLE_CORE_DUMP"), QStringLiteral("1"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(ANKRIX_BIN_DIR "/examinee_short_of_answers"));
        // The time limit catches the case this test is about, a child that goes on asking. It is
        // then killed and reaped, so that it does not outlive the test.
        const bool finished = process.waitForFinished(30000);
        if (!finished) {
            process.kill();
            process.waitForFinished();
        }
        QVERIFY2(finished, "the test short of an answer kept on asking");
        // Either end will do, an abort or a failing exit code. Which one it was does not matter,
        // as the message is checked next.
        QVERIFY(process.exitStatus() == QProcess::CrashExit || process.exitCode() != 0);
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        QVERIFY2(out.contains(QStringLiteral("FAIL!  : ShortOfAnswers::saveWithoutSurname() Unexpected input box without a "
                                             "queued answer: \"Bei Namensgleichheit (Zwillig) bitte Absprache treffen.\" "
                                             "(caption \"Gib deinen Nachnamen an! \")")),
                 qPrintable(out));
    }

    // --- saving ---
    void save_writesTrimmedAnswerFileWithTicksAndText()
    {
        Run run;
        Grid test = makeTest(3);
        makeTextQuestion(test, 2);
        // Names a picture that is not there, which must hinder neither the opening nor the saving.
        test.setCell(PictureColumn, 1, QStringLiteral("bild.png"));
        run.open(test);
        // The picture is not in the folder: said once at opening, and the answers are still saved.
        QCOMPARE(run.dialogs.messages().size(), 1);
        // Forgets the note about the picture, so the lists compared below hold the dialogs of the
        // save only.
        run.dialogs.clearShown();
        Examinee::ExamineeWindow &form = run.examineeWindow();
        // Answer 2 of question 1 is row 3. The tick on question 3 further down, answer 5, is row
        // 13 + 5 = 18.
        clickTick(form, 2);
        click(form, "nextButton");
        QTest::keyClicks(field(form, 1), QStringLiteral("Paris"));
        click(form, "nextButton");
        clickTick(form, 5);
        click(form, "nextButton");
        QCOMPARE(form.questionEdit->text(), QStringLiteral("Testende!"));
        saveAs(run, {QStringLiteral("Huber")});
        QVERIFY(run.app->state.saved);
        QCOMPARE(run.dialogs.messages(), QStringList{QStringLiteral("Der Test wurde unter \"Huber\" gepeichert!\r\nFalls du "
                                                                    "noch Zeit hast, gehe die Aufgaben noch einmal durch.\r\nBei "
                                                                    "Veränderungen nochmal unter gleichem Namen speichern!")});
        const auto inputs = run.dialogs.texts(Kind::Input);
        QCOMPARE(inputs, QStringList{QStringLiteral("Bei Namensgleichheit (Zwillig) bitte Absprache treffen.")});
        // The confirmation comes after the surname prompt and closes the save.
        QCOMPARE(run.dialogs.shown().last().kind, Kind::Message);

        const Grid saved = decodedGridFile(run.projectFolder + QStringLiteral("Huber.done"));
        // Three questions take rows 1 to 18, the end marker is row 19, and with row 0 that makes
        // 20. Unused rows of the larger grid are not written.
        QCOMPARE(saved.rowCount(), 20);
        QCOMPARE(saved.cell(TextColumn, 19), QStringLiteral("Testende!"));
        QCOMPARE(saved.cell(ChoiceColumn, 3), QStringLiteral("wahr"));
        QCOMPARE(saved.cell(ChoiceColumn, 2), QStringLiteral("falsch"));
        QCOMPARE(saved.cell(TextColumn, 8), QStringLiteral("Paris"));
        QCOMPARE(saved.cell(ChoiceColumn, 18), QStringLiteral("wahr"));
        // The keys travel with the answers: row 14 is answer 1 of question 3.
        QCOMPARE(saved.cell(KeyColumn, 14), QStringLiteral("wahr"));
        QCOMPARE(saved.cell(PictureColumn, 1), QStringLiteral("bild.png"));
        QCOMPARE(saved.cell(PictureColumn, 11), QStringLiteral("Text"));
        // Row by row, the file holds the texts of the grid in memory, including the typed answer.
        for (int row = 0; row < 19; ++row)
            QCOMPARE(saved.cell(TextColumn, row), run.testGrid().cell(TextColumn, row));
    }

    void save_ticksBelowEndMarkerKeepTheirRows()
    {
        Run run;
        run.open(makeTest(2));
        Examinee::ExamineeWindow &form = run.examineeWindow();
        click(form, "nextButton");
        click(form, "nextButton");
        // The end block starts in row 13, so this tick goes to row 14, below the end marker.
        clickTick(form, 1);
        saveAs(run, {QStringLiteral("Huber")});
        const Grid saved = decodedGridFile(run.projectFolder + QStringLiteral("Huber.done"));
        // The tick stored the whole end block, down to its fifth answer in row 18. The file
        // therefore has 19 rows instead of the 14 that would end at the marker.
        QCOMPARE(saved.rowCount(), 19);
        QCOMPARE(saved.cell(ChoiceColumn, 14), QStringLiteral("wahr"));
        QCOMPARE(saved.cell(KeyColumn, 18), QStringLiteral("falsch"));
    }

    void save_storesTheShownQuestionFirst()
    {
        Run run;
        Grid test = makeTest(2);
        makeTextQuestion(test, 2);
        run.open(test);
        Examinee::ExamineeWindow &form = run.examineeWindow();
        click(form, "nextButton");
        // No step follows the typing, so saving itself has to store the block shown before it
        // writes the file.
        QTest::keyClicks(field(form, 2), QStringLiteral("Berlin"));
        saveAs(run, {QStringLiteral("Huber")});
        Grid saved = decodedGridFile(run.projectFolder + QStringLiteral("Huber.done"));
        QCOMPARE(saved.cell(TextColumn, 9), QStringLiteral("Berlin"));
        // A tick set with the space bar on a tick question reaches the file too.
        click(form, "backButton");
        // Back on question 1, answer 5 is row 6. The save after it goes to the same name and
        // replaces the pupil's own file.
        QTest::keyClick(tick(form, 5), Qt::Key_Space);
        saveAs(run, {QStringLiteral("Huber")});
        saved = decodedGridFile(run.projectFolder + QStringLiteral("Huber.done"));
        QCOMPARE(saved.cell(ChoiceColumn, 6), QStringLiteral("wahr"));
    }

    void save_surnameRefusals_data()
    {
        // Each table row is a list of names refused one after another within a single save.
        QTest::addColumn<QStringList>("refused");
        // The last of these is the preset of the surname box, which means that nothing was
        // entered.
        QTest::newRow("empty, one blank, preset") << QStringList{QString(), QStringLiteral(" "), QStringLiteral("Bitte den NACHnamen")};
        QTest::newRow("path separators") << QStringList{QStringLiteral("../Huber"), QStringLiteral("a\\b"), QStringLiteral("C:Huber")};
        QTest::newRow("characters Windows refuses") << QStringList{QStringLiteral("Hu*"), QStringLiteral("Hu?"), QStringLiteral("\"Hu\""),
                                                                   QStringLiteral("<Hu>"), QStringLiteral("Hu|b"), QStringLiteral("Hu\tb")};
        QTest::newRow("only dots") << QStringList{QStringLiteral("."), QStringLiteral("..")};
        // Includes Windows device names, with and without an extension, trailing dots and blanks,
        // and a character that reverses the reading direction, so the name would look different
        // from what it is.
        QTest::newRow("names Windows cannot hold or that hide what they are")
            << QStringList{QStringLiteral("  "), QStringLiteral("CON"), QStringLiteral("nul.txt"), QStringLiteral("Huber."),
                           QStringLiteral("Huber "), QString::fromUtf8("\u202Eenod.exe")};
    }

    void save_surnameRefusals()
    {
        QFETCH(QStringList, refused);
        Run run;
        run.open(makeTest(1));
        click(run.examineeWindow(), "nextButton");
        // Queued first, so the first prompt is cancelled. Cancelling does not end the save, it
        // asks again.
        run.dialogs.queueInputCancel();
        // The name accepted at last differs from the preset only in case, so the comparison with
        // the preset has to respect case.
        saveAs(run, refused + QStringList{QStringLiteral("bitte den nachnamen")});
        // One prompt for the cancel, one for each refused name and one for the accepted one: a
        // list of three gives 5.
        QCOMPARE(run.dialogs.count(Kind::Input), refused.size() + 2);
        QCOMPARE(run.dialogs.unexpected(), 0);
        QVERIFY(QFile::exists(run.projectFolder + QStringLiteral("bitte den nachnamen.done")));
        // Two files are left, the test and one answer file, so no refused name was written on the
        // way.
        QCOMPARE(QDir(run.projectFolder).entryList(QDir::Files).size(), 2);
        // Looks one level above the project folder, where "../Huber" would have ended up.
        QCOMPARE(QDir(run.home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("MultipleChoice")});
    }

    void save_twice_replacesAndKeepsFirstRowCount()
    {
        Run run;
        run.open(makeTest(2));
        Examinee::ExamineeWindow &form = run.examineeWindow();
        click(form, "nextButton");
        click(form, "nextButton");
        // The first save fixes the number of rows at 14, as nothing has been stored below the
        // marker yet.
        saveAs(run, {QStringLiteral("Huber")});
        // A tick on the end block after the first save lies below the rows that save kept.
        clickTick(form, 3);
        click(form, "backButton");
        // One step back from the end block is question 2, whose answer 1 is row 8.
        clickTick(form, 1);
        saveAs(run, {QStringLiteral("Huber")});
        const Grid saved = decodedGridFile(run.projectFolder + QStringLiteral("Huber.done"));
        // Still 14: the later tick in row 16 does not lengthen the file, whereas one set before
        // the first save would have.
        QCOMPARE(saved.rowCount(), 14);
        QCOMPARE(saved.cell(ChoiceColumn, 8), QStringLiteral("wahr"));
        QCOMPARE(run.dialogs.count(Kind::Message), 2);
        // Another surname leaves the first file in place.
        saveAs(run, {QStringLiteral("Maier")});
        QVERIFY(QFile::exists(run.projectFolder + QStringLiteral("Huber.done")));
        QVERIFY(QFile::exists(run.projectFolder + QStringLiteral("Maier.done")));
    }

    // A classmate of the same surname saved first, maybe spelt in another case (one name on a FAT
    // stick or a Windows share): the save asks, offers the next free name and never replaces.
    void save_classmateOfTheSameName_data()
    {
        // The classmates' files are listed by name; "offered" is the name the program proposes,
        // and "saved" the one the answers end up under.
        QTest::addColumn<QStringList>("classmates");
        QTest::addColumn<bool>("takeOffer");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("saved"); // the surname the answers are saved under
        QTest::newRow("Mueller.done, offer taken") << QStringList{"Mueller.done"} << true << "Mueller_2" << "Mueller_2";
        QTest::newRow("mueller.done, offer taken") << QStringList{"mueller.done"} << true << "Mueller_2" << "Mueller_2";
        // The second name is taken in capitals only, yet it counts as taken, so the offer goes on
        // to 3.
        QTest::newRow("Mueller and Mueller_2 taken") << QStringList{"Mueller.done", "MUELLER_2.done"} << true << "Mueller_3" << "Mueller_3";
        QTest::newRow("another name typed") << QStringList{"Mueller.done"} << false << "Mueller_2" << "Mueller Anna";
    }

    void save_classmateOfTheSameName()
    {
        QFETCH(QStringList, classmates);
        QFETCH(bool, takeOffer);
        QFETCH(QString, offered);
        QFETCH(QString, saved);
        Run run;
        Grid theirs = makeTest(1);
        // Gives the classmate's file a tick that the pupil does not set, so the two files have
        // different contents.
        theirs.setCell(ChoiceColumn, 2, QStringLiteral("wahr"));
        // The bytes of each file before the save, to show afterwards that not one of them changed.
        QMap<QString, QByteArray> before;
        for (const QString &name : classmates) {
            QVERIFY(writeGridFile(theirs, run.projectFolder + name));
            before.insert(name, readFile(run.projectFolder + name));
        }
        run.open(makeTest(1));
        // Answer 4 of question 1 is row 5, by which the pupil's own file is recognised below.
        clickTick(run.examineeWindow(), 4);
        click(run.examineeWindow(), "nextButton");
        run.dialogs.queueConfirm(takeOffer);
        // Declining the offer leads back to the surname box, so a second name has to be queued;
        // taking it needs none.
        saveAs(run, takeOffer ? QStringList{QStringLiteral("Mueller")} : QStringList{QStringLiteral("Mueller"), saved});

        // The question names the file as it is spelt on disk, for example "mueller.done" although
        // "Mueller" was typed.
        const QString existing = QDir::toNativeSeparators(run.projectFolder + classmates.first());
        QCOMPARE(run.dialogs.confirmations(),
                 QStringList{QStringLiteral("Die Datei „%1“ gibt es schon,\r\n"
                                            "und die hast nicht du gespeichert.\r\n"
                                            "Vielleicht hat dort jemand mit dem gleichen Nachnamen gespeichert; sie wird nicht "
                                            "überschrieben.\r\n"
                                            "Sollen deine Antworten unter dem Namen „%2“ gespeichert werden?\r\n"
                                            "Bei „Nein“ kannst du einen anderen Namen eingeben.")
                                 .arg(existing, offered)});
        QCOMPARE(run.dialogs.unexpected(), 0);
        for (const QString &name : classmates)
            QCOMPARE(readFile(run.projectFolder + name), before.value(name));
        QCOMPARE(decodedGridFile(run.projectFolder + saved + QStringLiteral(".done")).cell(ChoiceColumn, 5), QStringLiteral("wahr"));
        QCOMPARE(run.dialogs.messages(), QStringList{Examinee::saveConfirmation(saved)});
        // The program must remember the name really used, not the one typed first.
        QCOMPARE(run.app->answerDocument()->lastAnswerFile(), run.projectFolder + saved + QStringLiteral(".done"));
        QVERIFY(run.app->state.saved);
    }

    // The pupil's own earlier save stays one click, also spelt in another case; once a classmate
    // wrote over it, it is no longer the pupil's and the next save asks.
    void save_ownEarlierSave_asksNothingUntilSomeoneElseWritesIt()
    {
        Run run;
        run.open(makeTest(2));
        Examinee::ExamineeWindow &form = run.examineeWindow();
        click(form, "nextButton");
        saveAs(run, {QStringLiteral("Mueller")});
        // Steps on between the saves, so the second one stores a changed state under the same
        // name.
        click(form, "nextButton");
        saveAs(run, {QStringLiteral("Mueller")});
        saveAs(run, {QStringLiteral("MUELLER")});
        // Three saves without a question: the file is recognised as the pupil's own, also when the
        // name is typed in capitals.
        QCOMPARE(run.dialogs.count(Kind::Confirm), 0);
        QCOMPARE(run.dialogs.messages().size(), 3);

        // Another Pupitra, or a classmate's stick copy, writes the same name.
        const QString path = run.projectFolder + QStringLiteral("Mueller.done");
        Grid theirs = makeTest(2);
        theirs.setCell(ChoiceColumn, 2, QStringLiteral("wahr"));
        // Overwrites the pupil's file from outside the program. The name is the same but the
        // contents are not, and that has to be noticed.
        QVERIFY(writeGridFile(theirs, path));
        const QByteArray classmates = readFile(path);
        run.dialogs.queueConfirm(true);
        saveAs(run, {QStringLiteral("mueller")});
        QCOMPARE(run.dialogs.count(Kind::Confirm), 1);
        QVERIFY(run.dialogs.confirmations().first().contains(QDir::toNativeSeparators(path)));
        QCOMPARE(readFile(path), classmates);
        // The offered name follows the spelling typed last, so it begins with a small letter here.
        QVERIFY(QFile::exists(run.projectFolder + QStringLiteral("mueller_2.done")));
        QCOMPARE(run.dialogs.unexpected(), 0);
    }

    // On a shared lab computer the fallback folder holds other classes' answers: the same rule.
    void save_fallbackFolderHoldsAnotherClassesFile_asks()
    {
        Run run;
        const QString path = run.putTest(makeTest(1));
        run.openWithStartPanel(path);
        click(run.examineeWindow(), "nextButton");
        // With the test file gone its folder no longer counts as the place to save, which sends
        // the save to the fallback folder.
        QVERIFY(QFile::remove(path));
        const QString fallback = run.home.filePath(QStringLiteral("MC"));
        QVERIFY(QDir().mkpath(fallback));
        // Differs from the pupil's "Huber" only in case, so the comparison has to ignore case in
        // this folder too.
        QVERIFY(writeGridFile(makeTest(3), fallback + QStringLiteral("/huber.done")));
        const QByteArray otherClass = readFile(fallback + QStringLiteral("/huber.done"));
        run.dialogs.queueConfirm(true);
        saveAs(run, {QStringLiteral("Huber")});
        QCOMPARE(run.dialogs.count(Kind::Confirm), 1);
        QVERIFY2(run.dialogs.confirmations().first().startsWith(
                     QStringLiteral("Die Datei „%1“ gibt es schon,").arg(QDir::toNativeSeparators(fallback + QStringLiteral("/huber.done")))),
                 qPrintable(run.dialogs.confirmations().first()));
        QCOMPARE(readFile(fallback + QStringLiteral("/huber.done")), otherClass);
        QVERIFY(QFile::exists(fallback + QStringLiteral("/Huber_2.done")));
        // The fallback is announced once, before the question.
        QCOMPARE(run.dialogs.messages().size(), 2);
        QVERIFY(run.dialogs.messages().last().startsWith(QStringLiteral("Der Test wurde unter \"Huber_2\"")));
        QCOMPARE(run.dialogs.unexpected(), 0);
    }

    void save_testFileGone_usesFallbackFolder()
    {
        Run run;
        const QString path = run.putTest(makeTest(1));
        run.openWithStartPanel(path);
        click(run.examineeWindow(), "nextButton");
        // Removed while the test is open, as when a stick is pulled out. The folder "MC" does not
        // exist yet and has to be created by the save.
        QVERIFY(QFile::remove(path));
        saveAs(run, {QStringLiteral("Huber")});
        const QString fallback = QDir::toNativeSeparators(run.home.filePath(QStringLiteral("MC")));
        QCOMPARE(run.dialogs.messages().value(0),
                 QStringLiteral("Der Speicherpfad wurde zu %1 verändert! Informiere die Lehrkraft!").arg(fallback));
        QVERIFY(run.dialogs.messages().value(1).startsWith(QStringLiteral("Der Test wurde unter \"Huber\"")));
        QVERIFY(QFile::exists(run.home.filePath(QStringLiteral("MC/Huber.done"))));
        // Although the project folder is still there, nothing may be written to it.
        QVERIFY(!QFile::exists(run.projectFolder + QStringLiteral("Huber.done")));
        QVERIFY(run.app->state.saved);
    }

    // An installed program lives in a folder the pupil cannot write to: the answers of a test
    // opened from another folder are saved beside the test.
    void save_testFromAnotherFolder_isSavedBesideIt()
    {
        Run run;
        // The trailing separator is part of the string, because file names are simply appended to
        // it below.
        const QString classFolder = run.home.filePath(QStringLiteral("Klasse 7b")) + QLatin1Char('/');
        QVERIFY(QDir().mkpath(classFolder));
        const QString path = classFolder + QStringLiteral("Bio.test");
        QVERIFY(writeGridFile(makeTest(1), path));
        run.openWithStartPanel(path);
        clickTick(run.examineeWindow(), 2);
        click(run.examineeWindow(), "nextButton");
        saveAs(run, {QStringLiteral("Huber")});
        QCOMPARE(run.dialogs.count(Kind::Error), 0);
        // Only the confirmation: saving beside the test is the normal case and needs no note about
        // a changed folder.
        QCOMPARE(run.dialogs.messages().size(), 1);
        QVERIFY(run.dialogs.messages().first().startsWith(QStringLiteral("Der Test wurde unter \"Huber\"")));
        QCOMPARE(run.app->answerDocument()->lastAnswerFile(), classFolder + QStringLiteral("Huber.done"));
        // Row 3 is answer 2 of question 1, so the file holds this session's tick.
        QCOMPARE(decodedGridFile(classFolder + QStringLiteral("Huber.done")).cell(ChoiceColumn, 3), QStringLiteral("wahr"));
        QVERIFY(!QFile::exists(run.projectFolder + QStringLiteral("Huber.done")));
        QVERIFY(run.app->state.saved);
    }

    void save_failure_isReportedAndLeavesUnsaved()
    {
        Run run;
        run.open(makeTest(1));
        click(run.examineeWindow(), "nextButton");
        // A folder of the answer file's name makes the write fail.
        QVERIFY(QDir().mkpath(run.projectFolder + QStringLiteral("Huber.done")));
        saveAs(run, {QStringLiteral("Huber")});
        // No confirmation may appear for a save that failed, only the one error.
        QCOMPARE(run.dialogs.count(Kind::Message), 0);
        QCOMPARE(run.dialogs.count(Kind::Error), 1);
        // The trailing separator is removed, as the message names the folder without it.
        const QString folder = QDir::toNativeSeparators(QDir::cleanPath(run.projectFolder));
        QVERIFY2(run.dialogs.errors().first().contains(folder), qPrintable(run.dialogs.errors().first()));
        // The flag may only be set after a successful write, since the close guard relies on it.
        QVERIFY(!run.app->state.saved);
        // The close guard then warns.
        click(run.examineeWindow(), "endButton");
        QCOMPARE(run.dialogs.messages(), QStringList{NotSaved});
    }

    void save_secondSaveOntoFullStickKeepsFirstFile_data()
    {
        // The full disk is played in two ways: by a small file system mounted over the project
        // folder, and by a limit on the size of files.
        QTest::addColumn<bool>("fileSystem");
        QTest::newRow("full memory stick (small tmpfs)") << true;
        QTest::newRow("file size limit") << false;
    }

    // The first answer file is the only copy of the test: a failed second save must not touch it.
    void save_secondSaveOntoFullStickKeepsFirstFile()
    {
        QFETCH(bool, fileSystem);
        Run run;
        // Declared after Run and so destroyed before it; the mount is gone by the time the
        // temporary home is removed.
        std::unique_ptr<SmallFileSystem> stick;
        if (fileSystem) {
            stick = std::make_unique<SmallFileSystem>(run.projectFolder, 64 * 1024);
            // Mounting may not be permitted on a machine. The case is then skipped with the
            // reason, and the other one still runs.
            if (!stick->isMounted())
                QSKIP(qPrintable(stick->whyNot()));
        }
        run.open(makeTest(3));
        Examinee::ExamineeWindow &form = run.examineeWindow();
        clickTick(form, 1);
        for (int step = 0; step < 3; ++step)
            click(form, "nextButton");
        saveAs(run, {QStringLiteral("Huber")});
        QCOMPARE(run.dialogs.count(Kind::Error), 0);
        const QString path = run.projectFolder + QStringLiteral("Huber.done");
        const QByteArray first = readFile(path);
        // Guards the comparison at the end, which two empty reads would also pass.
        QVERIFY(!first.isEmpty());

        // Second thoughts on question 3, a while later, then the stick is full.
        form.onPacingTick();
        click(form, "backButton");
        clickTick(form, 4);
        click(form, "nextButton");
        QVERIFY(!run.app->state.saved);
        run.dialogs.clearShown();
        // The limit holds for the whole process, so it is set just before the save and taken off
        // right after it, before anything else is written.
        std::unique_ptr<FileSizeLimit> limit;
        if (fileSystem)
            QVERIFY(stick->fill());
        else
            limit = std::make_unique<FileSizeLimit>(100);
        saveAs(run, {QStringLiteral("Huber")});
        limit.reset();

        QCOMPARE(run.dialogs.count(Kind::Message), 0);
        QCOMPARE(run.dialogs.count(Kind::Error), 1);
        const QString error = run.dialogs.errors().first();
        QVERIFY2(error.startsWith(QStringLiteral("Deine Antworten konnten nicht im Ordner")), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("Auf dem Datenträger ist nicht genug Platz frei.")), qPrintable(error));
        // Byte for byte the first file, so the failed save neither cut it short nor replaced it.
        QCOMPARE(readFile(path), first);
        QStringList expected{QStringLiteral("Huber.done"), QStringLiteral("Probe.test")};
        if (fileSystem)
            expected.prepend(QStringLiteral("Füllung"));
        // Hidden files are listed too, so a half-written temporary file left behind would be
        // found. The file that fills the stick sorts first.
        QCOMPARE(QDir(run.projectFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
        QVERIFY(!run.app->state.saved);
    }

    // --- close guard ---
    void closeGuard_warnsOnceThenCloses_data()
    {
        // All four orders of the two ways to close, because both have to share one warning: a
        // warning given by one must count for the other.
        QTest::addColumn<bool>("firstByEnde");
        QTest::addColumn<bool>("secondByEnde");
        QTest::newRow("Ende, Ende") << true << true;
        QTest::newRow("close box, close box") << false << false;
        QTest::newRow("Ende, close box") << true << false;
        QTest::newRow("close box, Ende") << false << true;
    }

    void closeGuard_warnsOnceThenCloses()
    {
        QFETCH(bool, firstByEnde);
        QFETCH(bool, secondByEnde);
        Run run;
        run.open(makeTest(2));
        Examinee::ExamineeWindow &form = run.examineeWindow();
        form.show();
        // A single step is enough to make the answers unsaved.
        click(form, "nextButton");
        QVERIFY(!run.app->state.saved);
        auto attempt = [&](bool byEnde) {
            if (byEnde)
                QTest::mouseClick(form.endButton, Qt::LeftButton);
            else
                form.close();
        };
        attempt(firstByEnde);
        // The first attempt is turned down and the window stays.
        QVERIFY(form.isVisible());
        QCOMPARE(run.dialogs.messages(), QStringList{NotSaved});
        attempt(secondByEnde);
        QVERIFY(!form.isVisible());
        // Still the one message from before, so the second attempt closed without asking again.
        QCOMPARE(run.dialogs.messages().size(), 1);
    }

    void closeGuard_afterSaveClosesAtOnce_nextStepWarnsAgain()
    {
        Run run;
        run.open(makeTest(2));
        Examinee::ExamineeWindow &form = run.examineeWindow();
        form.show();
        click(form, "nextButton");
        saveAs(run, {QStringLiteral("Huber")});
        QVERIFY(run.app->state.saved);
        // Going back counts as a change even if nothing was answered, so the close guard is armed
        // again.
        click(form, "backButton");
        QVERIFY(!run.app->state.saved);
        form.close();
        QVERIFY(form.isVisible());
        // The last message is the warning; the one before it is the confirmation of the save.
        QCOMPARE(run.dialogs.messages().last(), NotSaved);
        saveAs(run, {QStringLiteral("Huber")});
        // Saved once more, so a single attempt is enough to close.
        form.close();
        QVERIFY(!form.isVisible());
    }
};

// Creates the QApplication that the widgets need and runs the private slots as tests. The
// generated moc file has to be included below, because the class with Q_OBJECT is defined in this
// source file.
QTEST_MAIN(TestExaminee)
#include "tst_examinee.moc"
