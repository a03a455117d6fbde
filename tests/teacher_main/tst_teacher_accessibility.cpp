// What a keyboard and a screen reader meet in the teacher program: every window's accessibility tree
// (read through Qt's interfaces, no AT-SPI needed), the keys at start and the editor's Tab order.
#include "tests/support/AccessibleTree.h"
#include "teacher/main/ClickPanel.h"
#include "platform/Contrast.h"
#include "platform/CoveredControls.h"
#include "platform/FocusRing.h"
#include "teacher/editor/EditorView.h"
#include "teacher/evaluation/EvaluationView.h"
#include "teacher/main/FolderChoicePage.h"
#include "teacher/evaluation/GradeKeyWindow.h"
#include "teacher/main/MainWindow.h"
#include "platform/MessageDialog.h"
#include "teacher/editor/PictureWindow.h"
#include "teacher/review/ReviewWindow.h"
#include "tests/support/ScriptedDialogs.h"
#include "teacher/main/StartPage.h"
#include "teacher/main/TeacherApp.h"
#include "tests/support/TestHome.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

namespace {

// The teacher program in surroundings of its own. The order of the members matters: home, dialogs
// and program folder are there before the application and are destroyed after it. The two plain
// pointers come from the application and are valid only as long as it lives.
struct Teacher
{
    TestHome home;
    ScriptedDialogs dialogs;
    QTemporaryDir programDir;
    std::unique_ptr<TeacherApp> app;
    MainWindow *window = nullptr;
    EditorView *editor = nullptr;

    Teacher()
    {
        // An empty file with the examinee program's name lies in the program folder before the
        // application is created.
        QFile examinee(programDir.filePath(TeacherApp::examineeProgramName()));
        examinee.open(QIODevice::WriteOnly);
        examinee.close();
        TeacherEnvironment environment;
        environment.programFolder = programDir.path() + QLatin1Char('/');
        environment.screenSize = QSize(1366, 768);
        environment.dotsPerInch = 96;
        app = std::make_unique<TeacherApp>(environment);
        window = app->mainWindow();
        editor = window->editorView();
    }

    // Tests that press keys need this: while no window is active, QApplication::focusWidget() is
    // null. Returns false when the window does not become active in time.
    bool showActive()
    {
        window->showAtStart();
        return QTest::qWaitForWindowActive(window);
    }

    // "MC erstellen", then a new project folder "Klasse7": the editor with an empty test.
    void newProject()
    {
        window->startPage()->createTestButton->click();
        // The answer is queued before the click, because the folder's name is asked for while the
        // click is handled.
        dialogs.queueInput(QStringLiteral("Klasse7"));
        window->folderChoicePage->newFolderButton->click();
    }
};

// Whether a mouse user can see and click the widget: nothing of its window lies over its middle.
bool onTop(QWidget *widget)
{
    QWidget *window = widget->window();
    // childAt expects coordinates of the window, so the widget's middle is converted first.
    const QPoint middle = widget->mapTo(window, widget->rect().center());
    // childAt gives the innermost child at the point, which may be a part of the widget, so the
    // search climbs through the parents. If something else lies on top, the climb ends without
    // meeting the widget.
    for (QWidget *hit = window->childAt(middle); hit; hit = hit->parentWidget()) {
        if (hit == widget)
            return true;
    }
    return false;
}

// The widgets Tab reaches from the current focus until it comes round again (at most limit presses).
QList<QWidget *> tabRound(QWidget *window, int limit = 80)
{
    QList<QWidget *> reached;
    for (int i = 0; i < limit; ++i) {
        // Each press goes to the widget that has the focus now, or to the window when none has it.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_Tab);
        QWidget *focus = QApplication::focusWidget();
        // The starting widget is not entered at the beginning, so it comes last: from A through B
        // and C the result is B, C, A, and the second B ends the loop. The limit stops a round
        // that never closes.
        if (!focus || reached.contains(focus))
            break;
        reached.append(focus);
    }
    return reached;
}

QStringList namesOf(const QList<QWidget *> &widgets)
{
    QStringList names;
    for (const QWidget *w : widgets)
        names << w->objectName();
    return names;
}

QStringList shownObjectNames(QWidget *root)
{
    QStringList names;
    for (const AccessibleNode &node : shownAccessibleNodes(root)) {
        // Some nodes of the tree have no QObject behind them and therefore no object name.
        if (node.object)
            names << node.object->objectName();
    }
    return names;
}

} // namespace

// The windows are checked from two sides: the names and places in the accessibility tree, and the
// focus as real key presses move it.
class TestTeacherAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void everyWindowNamesEveryControl_data()
    {
        QTest::addColumn<QString>("view");
        // The test picks its steps by the beginning and end of these names, so a new row needs a
        // matching branch; without one it would just check the start page again.
        for (const char *view : {"start page", "folder choice", "editor", "editor with note", "evaluation view", "review",
                                 "review marking", "grade key", "grade key Sek. II", "picture window"})
            QTest::newRow(view) << QString::fromLatin1(view);
    }

    // No control a screen reader reads is without a name, and no name carries the captions' padding.
    void everyWindowNamesEveryControl()
    {
        QFETCH(QString, view);
        Teacher t;
        // The main window is examined unless a branch below opens another one.
        QWidget *shown = t.window;
        t.window->showAtStart();
        if (view == QLatin1String("folder choice")) {
            t.window->createTest();
        } else if (view.startsWith(QLatin1String("editor"))) {
            // Both editor rows come here; the one ending in "note" also opens the explanation.
            t.newProject();
            if (view.endsWith(QLatin1String("note")))
                t.editor->choiceModelButton->click();
        } else if (view == QLatin1String("evaluation view")) {
            t.window->showEvaluationView();
        } else if (view.startsWith(QLatin1String("review"))) {
            ReviewWindow *review = t.app->reviewWindow();
            review->show();
            if (view.endsWith(QLatin1String("marking"))) {
                // The marking buttons are shown directly, without a test to be marked, so that all
                // five pairs are in the tree.
                for (int i = 0; i < 5; ++i) {
                    review->wrongButtons[i]->show();
                    review->rightButtons[i]->show();
                }
            }
            shown = review;
        } else if (view.startsWith(QLatin1String("grade key"))) {
            GradeKeyWindow *gradeKey = t.app->gradeKeyWindow();
            gradeKey->show();
            if (view.endsWith(QLatin1String("II")))
                gradeKey->secondaryTwoButton->click();
            shown = gradeKey;
        } else if (view == QLatin1String("picture window")) {
            // A picture is drawn and saved first, because the window loads it from a file.
            QImage picture(120, 80, QImage::Format_RGB32);
            picture.fill(Qt::darkGreen);
            const QString path = t.home.path() + QStringLiteral("/baum.png");
            QVERIFY(picture.save(path));
            // The picture is reported through a callback, possibly later, so the test waits for
            // the flag while events go on. The callback's own result is not looked at.
            bool done = false;
            t.app->pictureWindow()->showPicture(path, [&done](bool) { done = true; });
            QTRY_VERIFY(done);
            shown = t.app->pictureWindow();
        }
        // Pending show and layout events are handled first, so that the tree matches what is on
        // the screen.
        QCoreApplication::processEvents();
        const QStringList unnamed = unnamedAccessibleControls(shown);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1String("; "))));
        // No message may have come up on the way that the test did not ask for.
        QCOMPARE(t.dialogs.unexpected(), 0);
    }

    void namesSayWhatAControlIsFor_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        // The numbers in object names count from 1, while the lists in the code count from 0:
        // keyBox5 is keyBoxes[4].
        QTest::newRow("question field") << "questionEdit" << "Frage 1";
        QTest::newRow("answer 3") << "answerEdit3" << "Antwort 3";
        QTest::newRow("key box 5") << "keyBox5" << "Lösung 5";
        QTest::newRow("blue i") << "choiceModelButton" << "Erklärung Single- oder Multiple-Choice zeigen oder schließen";
        // Captions padded with spaces to fit their place must be read without them.
        QTest::newRow("padded caption") << "recordButton" << "Frage aufnehmen, weiter";
        // A control that shows only a sign needs a name saying what it does, not what it looks
        // like.
        QTest::newRow("red X") << "removePicturePanel" << "Grafik löschen";
        QTest::newRow("start picture") << "startPicture" << "Startbild: Ankrix, Multiple-Choice-Tests erstellen und auswerten";
        QTest::newRow("padded option") << "feedbackBox" << "erzeuge Rückmeldedatei/-en";
        QTest::newRow("player symbol") << "mediaPlayerPlay" << "abspielen";
        QTest::newRow("player rewind") << "mediaPlayerPrev" << "zurück an den Anfang";
    }

    void namesSayWhatAControlIsFor()
    {
        QFETCH(QString, control);
        QFETCH(QString, name);
        // The window is not shown here: the names have to be right as soon as it is built.
        Teacher t;
        auto *widget = t.window->findChild<QWidget *>(control);
        // The search returns null when no widget has this object name, for example after a
        // renaming; the test stops here then.
        QVERIFY(widget);
        QCOMPARE(accessibleNodeOf(widget).name, name);
    }

    void reviewAndPlayerNames_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::newRow("[f] of line 2") << "wrongButton2" << "Zeile 2 falsch";
        QTest::newRow("[r] of line 4") << "rightButton4" << "Zeile 4 richtig";
        QTest::newRow("padded back") << "backButton" << "zurück";
        QTest::newRow("padded forward") << "forwardButton" << "weiter";
        QTest::newRow("play") << "playButton" << "abspielen";
        QTest::newRow("pause") << "pauseButton" << "Pause";
        QTest::newRow("stop") << "stopButton" << "anhalten";
        QTest::newRow("to the beginning") << "previousButton" << "zurück an den Anfang";
    }

    void reviewAndPlayerNames()
    {
        QFETCH(QString, control);
        QFETCH(QString, name);
        Teacher t;
        // The search starts at the review window because object names repeat: a "backButton"
        // exists in the grade key window too.
        auto *widget = t.app->reviewWindow()->findChild<QWidget *>(control);
        QVERIFY(widget);
        QCOMPARE(accessibleNodeOf(widget).name, name);
    }

    // The names follow what is shown: the question's number, the picture's file, the preset's grades.
    void namesFollowTheContent()
    {
        Teacher t;
        t.window->showAtStart();
        t.newProject();
        // Question 1 gets a text and one right answer and is recorded, which takes the editor on
        // to question 2. Going back must bring the old number back into the name.
        t.editor->questionEdit->setText(QStringLiteral("Wie heißt die Hauptstadt?"));
        t.editor->keyBoxes[0]->click();
        t.editor->recordButton->click();
        QCOMPARE(accessibleNodeOf(t.editor->questionEdit).name, QStringLiteral("Frage 2"));
        t.editor->backButton->click();
        QCOMPARE(accessibleNodeOf(t.editor->questionEdit).name, QStringLiteral("Frage 1"));

        GradeKeyWindow *gradeKey = t.app->gradeKeyWindow();
        gradeKey->presetButtons[0]->click(); // "1 bis 6"
        const QString first = accessibleNodeOf(gradeKey->thresholdEdits[0]).name;
        // The name is made from the label beside the field, without its padding, so the expected
        // text is read from the label and not written out here.
        QCOMPARE(first, QStringLiteral("Prozentwert für ") + gradeKey->gradeNameLabels[0]->text().simplified());
        gradeKey->presetButtons[4]->click(); // "AHR": other grade names
        // Makes sure the preset really changed the grade names; otherwise the next comparison
        // would prove nothing.
        QVERIFY(accessibleNodeOf(gradeKey->thresholdEdits[0]).name != first);
        QCOMPARE(accessibleNodeOf(gradeKey->thresholdEdits[0]).name,
                 QStringLiteral("Prozentwert für ") + gradeKey->gradeNameLabels[0]->text().simplified());

        QImage picture(120, 80, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        const QString path = t.home.path() + QStringLiteral("/eiche.png");
        QVERIFY(picture.save(path));
        bool done = false;
        t.app->pictureWindow()->showPicture(path, [&done](bool) { done = true; });
        QTRY_VERIFY(done);
        // The picture is announced as a graphic, with the file's name but not its folder.
        const AccessibleNode node = accessibleNodeOf(t.app->pictureWindow()->pictureLabel);
        QCOMPARE(node.role, QAccessible::Graphic);
        QCOMPARE(node.name, QStringLiteral("Bild zur Frage: eiche.png"));
    }

    void coveredControlsAreNotExposed_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QStringList>("covered");
        QTest::addColumn<QStringList>("shown");
        // The lists are samples, not the full content of a view: a few controls that must be
        // hidden from reader and keyboard, and a few that must be reachable.
        QTest::newRow("start page") << "start page"
                                    << QStringList{"questionEdit", "answerEdit1", "keyBox5", "textAnswerBox", "questionCaption"}
                                    << QStringList{"startPicture", "createTestButton", "endButton"};
        QTest::newRow("folder choice") << "folder choice" << QStringList{"createTestButton", "recordButton", "questionEdit", "statusBar"}
                                       << QStringList{"newFolderButton", "chooseTestButton"};
        QTest::newRow("editor") << "editor" << QStringList{"recordPlainButton", "startPicture"}
                                << QStringList{"questionEdit", "keyBox1", "recordButton"};
        QTest::newRow("evaluation view") << "evaluation view" << QStringList{"choiceBox1", "questionEdit"}
                                         << QStringList{"loadAndEvaluateButton", "feedbackBox"};
        QTest::newRow("grade key Sek. II") << "grade key Sek. II" << QStringList{"presetButton1", "presetButton6", "secondaryTwoButton"}
                                           << QStringList{"thresholdEdit9", "backButton", "continueButton"};
        QTest::newRow("review reminder") << "review reminder" << QStringList{"saveButton"} << QStringList{"reminderSaveButton", "openButton"};
    }

    // What lies wholly under another control is neither in the tree nor reached with Tab; what lies
    // on top is both.
    void coveredControlsAreNotExposed()
    {
        QFETCH(QString, view);
        QFETCH(QStringList, covered);
        QFETCH(QStringList, shown);
        Teacher t;
        QWidget *window = t.window;
        // The window has to be active, since the second half of the test walks through it with
        // Tab.
        QVERIFY(t.showActive());
        if (view == QLatin1String("folder choice")) {
            t.window->createTest();
        } else if (view == QLatin1String("editor")) {
            t.newProject();
        } else if (view == QLatin1String("evaluation view")) {
            t.window->showEvaluationView();
        } else if (view.startsWith(QLatin1String("grade key"))) {
            window = t.app->gradeKeyWindow();
            window->show();
            // Each further window must become active itself, or the Tab presses would find no
            // focus in it.
            QVERIFY(QTest::qWaitForWindowActive(window));
            t.app->gradeKeyWindow()->secondaryTwoButton->click();
        } else if (view == QLatin1String("review reminder")) {
            ReviewWindow *review = t.app->reviewWindow();
            window = review;
            review->show();
            QVERIFY(QTest::qWaitForWindowActive(review));
            // Showing the reminder's button covers the ordinary save button, which must then
            // disappear from the tree and the Tab order.
            review->reminderSaveButton->show();
        }
        QCoreApplication::processEvents();
        // First the tree: a covered control must be missing from it, although the widget still
        // exists.
        const QStringList exposed = shownObjectNames(window);
        for (const QString &name : covered)
            QVERIFY2(!exposed.contains(name), qPrintable(name + QStringLiteral(" is exposed")));
        for (const QString &name : shown)
            QVERIFY2(exposed.contains(name), qPrintable(name + QStringLiteral(" is not exposed")));

        const QList<QWidget *> reached = tabRound(window);
        // Without a single reached widget the two loops below would pass without checking
        // anything.
        QVERIFY(!reached.isEmpty());
        // Checks every widget on the round, not only the listed ones, so a newly covered control
        // is noticed even if no list names it.
        for (QWidget *w : reached)
            QVERIFY2(onTop(w), qPrintable(w->objectName() + QStringLiteral(" takes the focus under another control")));
        for (const QString &name : covered)
            QVERIFY2(!namesOf(reached).contains(name), qPrintable(name));
    }

    // At start the keys are on "MC erstellen": typed text lands in no field under the start picture,
    // and Tab goes round the start page's buttons only.
    void keysAtStartReachNoHiddenField()
    {
        Teacher t;
        QVERIFY(t.showActive());
        // The cast gives both sides the same type, which QCOMPARE requires.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(t.window->startPage()->createTestButton));
        // Letters typed on a button must go nowhere, not even into an edit field lying under the
        // picture.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("abc"));
        // findChildren also returns hidden and covered fields, and those are the ones that matter
        // here.
        for (QLineEdit *field : t.window->findChildren<QLineEdit *>())
            QVERIFY2(field->text().isEmpty(), qPrintable(field->objectName()));
        // The round starts on createTestButton, so that comes last. The parentheses keep the
        // commas of the list from splitting the macro's arguments.
        QCOMPARE(namesOf(tabRound(t.window)),
                 (QStringList{"evaluateButton", "helpButton", "endButton", "createTestButton"}));
    }

    // Keys only from the start page to the editor: the focus frame is round the focused control
    // after every change of view and never left standing where a control of another view was.
    void focusFrameFollowsThroughTheViews()
    {
        // Switched on before the program is built, so that its main window gets a frame.
        FocusRing::frameEveryWindow();
        Teacher t;
        QVERIFY(t.showActive());
        // Returns an empty text when all is well, otherwise what was found. Compared with
        // QString(), the description appears in the test's output.
        const auto frameOnFocus = [&t](const char *where) {
            QWidget *focus = QApplication::focusWidget();
            FocusRing *ring = FocusRing::of(t.window);
            if (!focus || !ring)
                return QStringLiteral("%1: no focus or no frame").arg(QLatin1String(where));
            // The control's place is converted to the window's coordinates, the same ones the
            // frame's geometry uses. The frame must enclose the whole control.
            const QRect control(focus->mapTo(t.window, QPoint(0, 0)), focus->size());
            if (!ring->isVisible() || !ring->geometry().contains(control))
                return QStringLiteral("%1: frame %2 (%3) but focus on %4 at %5")
                    .arg(QLatin1String(where), QDebug::toString(ring->geometry()),
                         ring->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"), focus->objectName(),
                         QDebug::toString(control));
            return QString();
        };
        // One step on and one back: the focus returns to the first button by key, as it would for
        // a keyboard user.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(t.window->startPage()->createTestButton));
        QCOMPARE(frameOnFocus("start page"), QString());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        // A short run of the event loop lets the view change and the frame follow before they are
        // compared.
        QTest::qWait(20);
        QCOMPARE(frameOnFocus("folder choice"), QString());
        t.dialogs.queueInput(QStringLiteral("Klasse7"));
        // The key goes straight to the button, so this step does not depend on where the folder
        // page put the focus.
        QTest::keyClick(t.window->folderChoicePage->newFolderButton, Qt::Key_Space);
        QTest::qWait(20);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(t.editor->questionEdit));
        QCOMPARE(frameOnFocus("editor"), QString());
    }

    // In the editor each key box follows its answer; no control under another is passed on the way.
    void editorTabOrder()
    {
        Teacher t;
        QVERIFY(t.showActive());
        t.newProject();
        // The order below is counted from here, so the starting point is fixed first.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(t.editor->questionEdit));
        const QStringList round = namesOf(tabRound(t.window));
        const QStringList expected = {"textAnswerBox", "answerEdit1", "keyBox1", "answerEdit2", "keyBox2", "answerEdit3",
                                      "keyBox3", "answerEdit4", "keyBox4", "answerEdit5", "keyBox5", "choiceModelButton",
                                      "singleChoiceBox", "recordButton"};
        // Only the first fourteen stops are fixed; what follows recordButton may change without
        // breaking this test.
        QCOMPARE(round.mid(0, expected.size()), expected);
        QVERIFY(!round.contains(QStringLiteral("recordPlainButton")));
        // The question field closes the round, so Tab leads through the whole editor and does not
        // get stuck.
        QCOMPARE(round.constLast(), QStringLiteral("questionEdit"));
    }

    // Every text of the main views against what lies behind it reaches 4.5:1. The colours are read
    // from the controls as shown (palettes, style sheets, the drawn background), not from the design.
    void textsStandOutFromTheirBackgrounds()
    {
        Teacher t;
        t.window->showAtStart();
        QCoreApplication::processEvents();
        const auto text = [](QWidget *w) {
            // Style sheets reach the palette only when a widget is polished, which otherwise
            // happens when it is shown; without this the default colour could be read.
            w->ensurePolished();
            return w->palette().color(QPalette::WindowText);
        };
        const auto behind = [](QWidget *w) {
            // What is drawn under a label standing on the window: the background picture there.
            QWidget *window = w->window();
            // The whole window is drawn into a picture, so a background image counts with its real
            // colours.
            const QImage shot = window->grab().toImage();
            QColor darkest = Qt::white;
            const QRect place(w->mapTo(window, QPoint(0, 0)), w->size());
            // The four corners of the label are sampled, where letters are least likely, and the
            // darkest is kept: for dark text that is the worst case.
            for (int y : {place.top(), place.bottom()}) {
                for (int x : {place.left(), place.right()}) {
                    // Positions are in logical units, the picture in device pixels: at a ratio of
                    // 2 the point (10, 20) is read at (20, 40).
                    const QColor c(shot.pixel(QPoint(x, y) * shot.devicePixelRatio()));
                    if (Contrast::relativeLuminance(c) < Contrast::relativeLuminance(darkest))
                        darkest = c;
                }
            }
            return darkest;
        };
        ReviewWindow *review = t.app->reviewWindow();
        review->markLabels[0]->setText(QStringLiteral("!"));
        GradeKeyWindow *gradeKey = t.app->gradeKeyWindow();
        struct Pair
        {
            QString what;
            QColor text, background;
        };
        // Labels standing on the background picture are measured against the drawn pixels, the
        // others against the palette of the window or panel behind them.
        const QList<Pair> pairs = {
            {"question caption", text(t.editor->questionCaption), behind(t.editor->questionCaption)},
            {"status bar", text(t.window->statusBar), behind(t.window->statusBar)},
            {"red X", text(t.editor->removePicturePanel), t.editor->removePicturePanel->palette().color(QPalette::Window)},
            {"folder choice \"oder\"", text(t.window->folderChoicePage->orLabel), t.window->folderChoicePage->palette().color(QPalette::Window)},
            {"evaluation option", text(t.window->evaluationView()->feedbackBox), t.window->evaluationView()->feedbackPanel->palette().color(QPalette::Window)},
            {"review \"!\"", text(review->markLabels[0]), review->palette().color(QPalette::Window)},
            {"review caption", text(review->errorNoteLabel), review->palette().color(QPalette::Window)},
            {"grade key caption", text(gradeKey->levelCaption), gradeKey->palette().color(QPalette::Window)},
        };
        // Failures are collected, so one run names every pair that is too weak, with its colours
        // and ratio.
        QStringList failing;
        for (const Pair &pair : pairs) {
            const double ratio = Contrast::ratio(pair.text, pair.background);
            if (ratio < 4.5)
                failing << QStringLiteral("%1 %2 on %3: %4").arg(pair.what, pair.text.name(), pair.background.name()).arg(ratio, 0, 'f', 2);
        }
        QVERIFY2(failing.isEmpty(), qPrintable(failing.join(QLatin1String("; "))));
    }

    // A message box reads out its text and names its icon and text field.
    void messageBoxReadsItsText_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("iconName");
        // The kind travels as an int, which Qt Test can store in a column without registering the
        // enum, and is turned back when the box is made.
        QTest::newRow("information") << int(MessageDialog::Kind::Information) << "Hinweis";
        QTest::newRow("error") << int(MessageDialog::Kind::Critical) << "Fehler";
        QTest::newRow("question") << int(MessageDialog::Kind::Question) << "Frage";
    }

    void messageBoxReadsItsText()
    {
        QFETCH(int, kind);
        QFETCH(QString, iconName);
        // The line break is deliberate: the descriptions are expected in simplified form, with a
        // space in its place.
        const QString text = QStringLiteral("Der Ordner /home/lehrkraft/MultipleChoice/Klasse7 existiert schon!\nWeiter?");
        MessageDialog box(MessageDialog::Kind(kind), QStringLiteral("Ankrix"), text, QDialogButtonBox::Yes | QDialogButtonBox::No,
                          QDialogButtonBox::Yes);
        box.show();
        // No keys are sent, so it is enough that the box is drawn; it need not be active.
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        const QStringList unnamed = unnamedAccessibleControls(&box);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1String("; "))));
        const AccessibleNode dialog = accessibleNodeOf(&box);
        QCOMPARE(dialog.name, QStringLiteral("Ankrix"));
        QCOMPARE(dialog.description, text.simplified());
        QCOMPARE(accessibleNodeOf(box.findChild<QWidget *>(QStringLiteral("messageIcon"))).name, iconName);
        // The text field carries the message as its description and also has a value of its own,
        // so it can be read either way.
        const AccessibleNode field = accessibleNodeOf(box.textView());
        QCOMPARE(field.description, text.simplified());
        QVERIFY(!field.value.isEmpty());
    }
};

QTEST_MAIN(TestTeacherAccessibility)
#include "tst_teacher_accessibility.moc"
