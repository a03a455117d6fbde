// The teacher program's start, its views, the project folder, help and the close guard.
#include "platform/CoveredControls.h"
#include "teacher/editor/EditorView.h"
#include "teacher/evaluation/EvaluationView.h"
#include "teacher/main/FolderChoicePage.h"
#include "tests/support/FullDisk.h"
#include "teacher/main/MainWindow.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/ScriptedDialogs.h"
#include "teacher/main/StartPage.h"
#include "teacher/main/StartPictures.h"
#include "teacher/main/TeacherApp.h"
#include "tests/support/TestHome.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLinearGradient>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

namespace {

// The text ends where the folder belongs. createProjectFolder() appends the path at run time,
// because the temporary home is not known when the data rows are built.
const QString ExamineeMissing = QStringLiteral(
    "Ich kann das Schüler/-innenmodul Pupitra nicht finden. Kopiere es bitte selbst in den Projektordner: ");

// A program folder with (or without) an examinee program beside the teacher program.
struct ProgramFolder
{
    QTemporaryDir dir;
    // With false the folder exists but stays empty, which is how the tests stage a teacher program
    // whose examinee program is missing.
    explicit ProgramFolder(bool withExaminee)
    {
        if (withExaminee) {
            QFile file(dir.filePath(TeacherApp::examineeProgramName()));
            file.open(QIODevice::WriteOnly);
            file.write("#!/bin/sh\n");
            file.close();
            // The file is made executable because the copy in a project folder must be startable,
            // and createProjectFolder() checks the copy for just that.
            file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
    }
    // The separator at the end is part of the value: the help test appends "Ankrix.html" directly
    // to it.
    QString path() const { return dir.path() + QLatin1Char('/'); }
};

// The defaults give a window at 100 %, where the design's coordinates can be compared as they are.
// Tests of scaling pass their own screen and resolution; other fields of the environment keep
// their defaults.
TeacherEnvironment environment(const QString &programFolder, QSize screen = QSize(1366, 768), double dpi = 96)
{
    TeacherEnvironment env;
    env.programFolder = programFolder;
    env.screenSize = screen;
    env.dotsPerInch = dpi;
    return env;
}

} // namespace

// The tests build a fresh home and TeacherApp for themselves. TestHome and ScriptedDialogs must
// come before the app, because the constructor already creates the base folder and may show
// messages.
class TestTeacherStartup : public QObject
{
    Q_OBJECT

private slots:
    // The views' controls that take the focus share one tab order over the whole window, in their design
    // order, but for each key box, which follows its answer.
    void tabOrder_followsDesignAcrossViews()
    {
        // setDefault() holds for the whole process, so the German locale stays in force for later
        // tests as well until something sets another.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        TestHome home;
        ScriptedDialogs dialogs;
        ProgramFolder program(true);
        TeacherApp app(environment(program.path()));
        MainWindow *f = app.mainWindow();
        // The order in this list is the expectation itself. A key box stands directly after its
        // answer, so "answerEdit1" is followed by "keyBox1" and not by "answerEdit2".
        const QStringList design = {
            "questionEdit", "textAnswerBox", "answerEdit1", "keyBox1", "answerEdit2", "keyBox2", "answerEdit3",
            "keyBox3", "answerEdit4", "keyBox4", "answerEdit5", "keyBox5", "choiceBox1", "choiceBox2",
            "choiceBox3", "choiceBox4", "choiceBox5", "choiceModelNote", "choiceModelButton",
            "singleChoiceBox", "backButton", "recordPlainButton", "recordButton", "createTestButton",
            "projectFolderButton", "removeQuestionButton", "evaluateButton", "saveButton", "insertQuestionButton",
            "helpButton", "printTestButton", "pictureButton", "endButton", "printKeyButton",
            "mediaButton", "startRecordingButton", "stopRecordingButton", "playAgainButton",
            "stopMediaButton", "feedbackBox", "printResultsBox", "openResultsBox", "reviewButton",
            "loadAndEvaluateButton", "newFolderButton", "chooseTestButton"};
        QStringList chain;
        // The focus chain is a ring that runs through the window's children and back to the
        // window, so reaching f again ends the loop. Controls that the Tab key skips are left out.
        for (QWidget *w = f->nextInFocusChain(); w && w != f; w = w->nextInFocusChain()) {
            if (w->focusPolicy() & Qt::TabFocus)
                chain.append(w->objectName());
        }
        // Names the list does not know are dropped, so inner parts of compound controls do not
        // disturb the comparison. A listed control that is missing, misplaced or found twice still
        // makes it fail.
        chain.removeIf([&design](const QString &name) { return !design.contains(name); });
        QCOMPARE(chain, design);
    }

    // The background is drawn line by line, not by the painter; it must still be the painter's
    // gradient from light to dark blue, to the pixel, at every size the window scales it to.
    void background_isTheGradientTheWindowShows_data()
    {
        QTest::addColumn<QSize>("size");
        // The sizes follow from the design size: 1354 x 733 at 75 % rounds to 1016 x 550, and at
        // 140 % to 1896 x 1026. The last two rows cover pictures so small that hardly any steps of
        // the gradient fit.
        QTest::newRow("design size") << QSize(1354, 733);
        QTest::newRow("small screen") << QSize(1016, 550);
        QTest::newRow("large screen") << QSize(1896, 1026);
        QTest::newRow("one column") << QSize(1, 40);
        QTest::newRow("tiny") << QSize(3, 2);
    }

    void background_isTheGradientTheWindowShows()
    {
        QFETCH(QSize, size);
        // A new QPixmap has undefined contents. The fill below covers its whole area, so no
        // leftover pixels enter the comparison.
        QPixmap expected(size);
        {
            // The block ends the painter before the pixmap is read; a pixmap should not be
            // converted while a painter is still active on it.
            QPainter painter(&expected);
            // The gradient ends at y = height, one past the last row. At the design size that is
            // 733 while the last row is 732, so drawing code that divided by height - 1 would give
            // different colours.
            QLinearGradient gradient(0, 0, 0, size.height());
            gradient.setColorAt(0.0, QColor(0xDC, 0xE8, 0xF5));
            gradient.setColorAt(1.0, QColor(0x8F, 0xB0, 0xD6));
            painter.fillRect(expected.rect(), gradient);
        }
        const QImage drawn = StartPictures::background(size).toImage();
        // The size is compared first, so a wrong size is reported with its numbers and not merely
        // as two pictures that differ.
        QCOMPARE(drawn.size(), size);
        QVERIFY(drawn == expected.toImage());
    }

    void start_createsBaseFolderAndShowsStartPage()
    {
        TestHome home;
        ScriptedDialogs dialogs;
        ProgramFolder program(true);
        TeacherApp app(environment(program.path()));
        MainWindow *f = app.mainWindow();

        // The base folder is kept without a separator at its end, unlike a project folder made
        // later, which has one. Code that joins paths has to respect the difference.
        QCOMPARE(app.state.baseFolder, home.path() + QStringLiteral("/MultipleChoice"));
        QVERIFY(QFileInfo(app.state.baseFolder).isDir());
        // Until a project is chosen, the project folder and the current folder both stand at the
        // base folder. Other tests use this equality as the sign that nothing was changed.
        QCOMPARE(app.state.projectFolder, app.state.baseFolder);
        QCOMPARE(app.state.currentFolder, app.state.baseFolder);
        QVERIFY(app.state.saved);
        QCOMPARE(app.state.blockRow, 1);
        QCOMPARE(app.state.questionNumber, 1);
        QCOMPARE(f->windowTitle(), QStringLiteral("Ankrix - Lehrkraft Modul "));
        QCOMPARE(f->scalePercent(), 100);
        QCOMPARE(f->size(), QSize(1354, 733));
        // The constructor has run to its end here. On a screen of this size it must not have put
        // up a box.
        QVERIFY(dialogs.shown().isEmpty());

        // Visibility can be tested only from here on, as the children of an unshown window count
        // as invisible whatever their own setting.
        f->showAtStart();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        for (const char *name : {"createTestButton", "evaluateButton", "helpButton", "endButton", "startPanel"})
            QVERIFY2(f->findChild<QWidget *>(QString::fromLatin1(name))->isVisible(), name);
        // These controls exist from the start and are merely hidden, so findChild() finds them. A
        // name that matched nothing would be used as a null pointer.
        for (const char *name : {"folderChoicePage", "recordPlainButton", "recordButton", "saveButton", "backButton", "projectFolderButton", "loadAndEvaluateButton", "choiceModelNote",
                                 "feedbackBox", "choiceBox1", "mediaPlayer", "progressPanel", "choiceModelButton", "singleChoiceBox"})
            QVERIFY2(!f->findChild<QWidget *>(QString::fromLatin1(name))->isVisible(), name);
        QCOMPARE(f->folderChoicePage->newFolderButton->text(), QStringLiteral("neuen Projektordner erstellen"));
        // The captions are compared to the last blank: this one ends in three, and the one below
        // has two blanks inside.
        QCOMPARE(f->editorView()->recordButton->text(), QStringLiteral("Frage aufnehmen, weiter   "));
        QCOMPARE(f->editorView()->startRecordingButton->text(), QStringLiteral("Sprachaufnahme über  Mikrofon starten"));
        QCOMPARE(f->editorView()->removeQuestionButton->toolTip(), QStringLiteral("Die aktuelle Aufgabe wird gelöscht!"));
        QVERIFY(f->evaluationView()->feedbackBox->isChecked());
        QVERIFY(f->editorView()->variantAButton->isChecked());
        // At 100 % the geometry equals the design's numbers, counted from the control's parent and
        // not from the window.
        QCOMPARE(f->editorView()->answerEdits[0]->geometry(), QRect(80, 128, 1097, 32));
        QCOMPARE(f->evaluationView()->loadAndEvaluateButton->geometry(), QRect(872, 629, 226, 25));
    }

    void start_choiceModelNoteHas26Lines()
    {
        TestHome home;
        ScriptedDialogs dialogs;
        ProgramFolder program(true);
        TeacherApp app(environment(program.path()));
        const QStringList lines = app.mainWindow()->editorView()->choiceModelNote->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 26);
        QCOMPARE(lines.at(1), QStringLiteral("   Single- oder Multiple-Choice?"));
        QCOMPARE(lines.at(19), QStringLiteral("   Zum Schließen dieser Erklärung nochmal auf das blaue i tippen!"));
        for (int i = 20; i < 26; ++i)
            QCOMPARE(lines.at(i), QStringLiteral(" "));
    }

    void start_screens_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<double>("dpi");
        QTest::addColumn<int>("percent");
        QTest::addColumn<bool>("maximise");
        QTest::addColumn<bool>("lowResolutionMessage");
        // The second row has the same screen as the default environment, but 120 instead of 96
        // dots per inch brings the scale from 100 % down to 76 %. The scale therefore depends on
        // both values.
        QTest::newRow("1024x600 at 96") << QSize(1024, 600) << 96.0 << 75 << false << true;
        QTest::newRow("1366x768 at 120") << QSize(1366, 768) << 120.0 << 76 << false << false;
        // At 100 % the window is 1354 wide and the screen only 1280, and this is the row in which
        // the window asks to be maximised.
        QTest::newRow("1280x1024 at 120") << QSize(1280, 1024) << 120.0 << 100 << true << false;
        QTest::newRow("1920x1080 at 96") << QSize(1920, 1080) << 96.0 << 129 << false << false;
    }

    void start_screens()
    {
        QFETCH(QSize, screen);
        QFETCH(double, dpi);
        QFETCH(int, percent);
        QFETCH(bool, maximise);
        QFETCH(bool, lowResolutionMessage);
        TestHome home;
        ScriptedDialogs dialogs;
        ProgramFolder program(true);
        // The window is not shown in this test: the scale, the wish to be maximised and the
        // message are settled in the constructor.
        TeacherApp app(environment(program.path(), screen, dpi));
        QCOMPARE(app.mainWindow()->scalePercent(), percent);
        QCOMPARE(app.mainWindow()->maximiseAtStart(), maximise);
        // At 75 % the width is 1015.5 and rounds to 1016; at 129 % it is 1746.66 and rounds to
        // 1747.
        QCOMPARE(app.mainWindow()->width(), qRound(1354 * percent / 100.0));
        const QStringList messages = dialogs.messages();
        QCOMPARE(messages.size(), lowResolutionMessage ? 1 : 0);
        if (lowResolutionMessage) {
            QCOMPARE(messages.first(),
                     QStringLiteral("Sorry, \r die optimale Auflösung ist bei 1920 x 1080 Bildpunkten.\rBei der aktuellen "
                                    "Auflösung kann es zu Beeinträchtigungen in der Darstellung kommen,\rdie Funktionen des "
                                    "Programms sind jedoch voll verfügbar."));
        }
    }

    void start_withoutHome_reportsAndGoesOn()
    {
        TestHome home;
        // HOME is removed after TestHome is set up and before the app is made, because the
        // constructor works out the base folder.
        qunsetenv("HOME");
        ScriptedDialogs dialogs;
        ProgramFolder program(true);
        TeacherApp app(environment(program.path()));
        QCOMPARE(dialogs.errors().size(), 1);
        QVERIFY(dialogs.errors().first().contains(QStringLiteral("HOME")));
        // An empty project folder is the mark of a start without a base folder. The constructor
        // still returns, so the teacher gets a window along with the error.
        QVERIFY(app.state.projectFolder.isEmpty());
    }

    void views_editorAndEvaluation()
    {
        TestHome home;
        ScriptedDialogs dialogs;
        ProgramFolder program(true);
        TeacherApp app(environment(program.path()));
        MainWindow *f = app.mainWindow();
        f->showAtStart();

        QTest::mouseClick(f->startPage()->createTestButton, Qt::LeftButton);
        QVERIFY(f->folderChoicePage->isVisible());
        // The editor's controls lie under the folder choice until a folder is chosen; then they show,
        // but for the plain "Frage aufnehmen", which lies under "Frage aufnehmen, weiter".
        const QList<QWidget *> editorShown = {static_cast<QWidget *>(f->editorView()->recordPlainButton), static_cast<QWidget *>(f->editorView()->recordButton),
                           static_cast<QWidget *>(f->editorView()->pictureButton), static_cast<QWidget *>(f->editorView()->mediaButton),
                           static_cast<QWidget *>(f->editorView()->removeQuestionButton), static_cast<QWidget *>(f->editorView()->insertQuestionButton),
                           static_cast<QWidget *>(f->editorView()->choiceModelButton), static_cast<QWidget *>(f->editorView()->singleChoiceBox),
                           static_cast<QWidget *>(f->editorView()->questionEdit), static_cast<QWidget *>(f->editorView()->keyBoxes[4])};
        // isCovered() tells a control hidden because something lies over it from one the view has
        // switched off. Testing visibility alone would accept both.
        for (QWidget *w : editorShown)
            QVERIFY2(!w->isVisible() && CoveredControls::isCovered(w), qPrintable(w->objectName()));
        // The test hides the page itself without choosing a folder, then calls update() so that
        // the covered state is worked out again before it is checked.
        f->folderChoicePage->hide();
        f->coveredControls->update();
        // Both sides are compared as truth values: recordPlainButton must be hidden and the others
        // visible, so a control in the wrong state fails either way.
        for (QWidget *w : editorShown)
            QVERIFY2(w->isVisible() == (w != f->editorView()->recordPlainButton), qPrintable(w->objectName()));
        QVERIFY(CoveredControls::isCovered(f->editorView()->recordPlainButton));
        // The button is visible on the fresh test but cannot be used, so a visibility check alone
        // would miss this.
        QVERIFY(!f->editorView()->removeQuestionButton->isEnabled());
        for (QWidget *w : {f->startPage()->startPanel, f->evaluationView()->progressPanel, static_cast<QWidget *>(f->startPage()->createTestButton), static_cast<QWidget *>(f->startPage()->evaluateButton),
                           static_cast<QWidget *>(f->evaluationView()->loadAndEvaluateButton), static_cast<QWidget *>(f->evaluationView()->feedbackBox)})
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));

        // The evaluation view is tried on a second app that starts from its own start page, so
        // nothing the editor view showed or hid can influence the result.
        TeacherApp app2(environment(program.path()));
        MainWindow *g = app2.mainWindow();
        g->showAtStart();
        QTest::mouseClick(g->startPage()->evaluateButton, Qt::LeftButton);
        // choiceModelButton and singleChoiceBox belong to the editor view's class and are shown in
        // the evaluation too. Hiding them along with the rest of the editor would break this.
        for (QWidget *w : {static_cast<QWidget *>(g->evaluationView()->feedbackBox), static_cast<QWidget *>(g->evaluationView()->printResultsBox),
                           static_cast<QWidget *>(g->evaluationView()->openResultsBox), g->startPage()->startPanel, g->evaluationView()->printResultsPanel, g->evaluationView()->feedbackPanel, g->evaluationView()->openResultsPanel,
                           static_cast<QWidget *>(g->evaluationView()->loadAndEvaluateButton), static_cast<QWidget *>(g->evaluationView()->reviewButton),
                           static_cast<QWidget *>(g->editorView()->choiceModelButton), static_cast<QWidget *>(g->editorView()->singleChoiceBox)})
            QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
        // The choice boxes are shown under the start picture, which stays over the question area.
        for (QWidget *w : {static_cast<QWidget *>(g->editorView()->choiceBoxes[0]), static_cast<QWidget *>(g->editorView()->choiceBoxes[4]),
                           static_cast<QWidget *>(g->editorView()->questionEdit)})
            QVERIFY2(!w->isVisible() && CoveredControls::isCovered(w), qPrintable(w->objectName()));
        // Here plain invisibility is enough, because these controls have no place in the
        // evaluation whether something covers them or not.
        const EditorView *editor = g->editorView();
        for (QWidget *w : {editor->saveButton, editor->backButton, g->startPage()->createTestButton, g->startPage()->evaluateButton, editor->printTestButton,
                           editor->printKeyButton, editor->pictureButton, editor->mediaButton})
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
        QVERIFY(!g->folderChoicePage->isVisible());
    }

    void choiceModelNote_toggles()
    {
        TestHome home;
        ScriptedDialogs dialogs;
        ProgramFolder program(true);
        TeacherApp app(environment(program.path()));
        MainWindow *f = app.mainWindow();
        f->showAtStart();
        // No folder has been chosen at this point; the note must open and close without one.
        f->createTest();
        QTest::mouseClick(f->editorView()->choiceModelButton, Qt::LeftButton);
        QVERIFY(f->editorView()->choiceModelNote->isVisible());
        QTest::mouseClick(f->editorView()->choiceModelButton, Qt::LeftButton);
        QVERIFY(!f->editorView()->choiceModelNote->isVisible());
    }

    // Three conditions decide the outcome: whether the folder exists, whether it already holds the
    // program, and whether a program is there to copy. The message about the missing program is
    // due only when the last two are both false.
    void createProjectFolder_data()
    {
        QTest::addColumn<bool>("folderExists");
        QTest::addColumn<bool>("examineeThere");     // already in the project folder
        QTest::addColumn<bool>("examineeAvailable"); // beside the teacher program
        QTest::addColumn<QStringList>("expectedMessages");
        const QString exists = QStringLiteral(
            "Der Ordner existiert schon!\rDu kannst ihn weiterhin benutzen und mit dem Projekt fortfahren\rFür einen "
            "neuen Test eignet sich ein jedoch neuer Projektordner besser.\rIn den Projektordner gehören alle "
            "Mediendateien, das Schüler/-innenmodul und die Testdatei!");
        QTest::newRow("new folder, program copied") << false << false << true << QStringList{};
        QTest::newRow("new folder, program missing") << false << false << false << QStringList{ExamineeMissing};
        QTest::newRow("existing folder, copied") << true << false << true << QStringList{exists};
        // A program already in the folder is enough: nothing has to be copied, so the lack of one
        // beside the teacher program brings no message.
        QTest::newRow("existing folder with program, nothing copied") << true << true << false << QStringList{exists};
        QTest::newRow("existing folder, program missing") << true << false << false << QStringList{exists, ExamineeMissing};
    }

    void createProjectFolder()
    {
        QFETCH(bool, folderExists);
        QFETCH(bool, examineeThere);
        QFETCH(bool, examineeAvailable);
        QFETCH(QStringList, expectedMessages);
        TestHome home;
        ScriptedDialogs dialogs;
        ProgramFolder program(examineeAvailable);
        const QString project = home.path() + QStringLiteral("/MultipleChoice/Bio 7b");
        // mkpath() also makes the base folder above the project, so in these rows the app finds it
        // in place when it starts.
        if (folderExists)
            QVERIFY(QDir().mkpath(project));
        const QString target = project + QLatin1Char('/') + TeacherApp::examineeProgramName();
        if (examineeThere) {
            QFile old(target);
            QVERIFY(old.open(QIODevice::WriteOnly));
            // This text differs from what ProgramFolder writes, so the check further down can tell
            // a file that was kept from one that was overwritten.
            old.write("alt");
        }
        TeacherApp app(environment(program.path()));
        MainWindow *f = app.mainWindow();
        f->showAtStart();
        f->createTest();
        // The name is queued before the click, because the click runs the input box and the
        // creation of the folder before it returns.
        dialogs.queueInput(QStringLiteral("Bio 7b"));
        QTest::mouseClick(f->folderChoicePage->newFolderButton, Qt::LeftButton);

        const QString projectFolder = project + QLatin1Char('/');
        QCOMPARE(app.state.projectFolder, projectFolder);
        QCOMPARE(app.state.examineeTarget, target);
        // QFETCH made a local copy of the list, so the path can be added here without changing the
        // data row.
        for (QString &m : expectedMessages) {
            if (m == ExamineeMissing)
                m += projectFolder;
        }
        QCOMPARE(dialogs.messages(), expectedMessages);
        // Nothing was shown at start, so the first box recorded is the one that asks for the name.
        QCOMPARE(dialogs.shown().first().caption, QStringLiteral("Eingabedialog"));
        QCOMPARE(dialogs.shown().first().text, QStringLiteral("Wie soll der Projektordner heißen?"));
        QVERIFY(QFileInfo(project).isDir());
        // The order of the cases matters: a file already present wins over a copy that could be
        // made, and only without either must the target be absent.
        if (examineeThere) {
            QFile kept(target);
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), QByteArray("alt"));
        } else if (examineeAvailable) {
            QVERIFY(QFileInfo(target).isFile());
            QVERIFY(QFileInfo(target).isExecutable());
        } else {
            QVERIFY(!QFileInfo::exists(target));
        }
        QVERIFY(!f->folderChoicePage->isVisible());
        QVERIFY(f->editorView()->projectFolderButton->isVisible());
        QVERIFY(f->editorView()->startRecordingButton->isVisible());
        QCOMPARE(f->statusText(0), QStringLiteral("Aktueller Projektordner: ") + projectFolder);
    }

    // "Abbrechen" in the name box creates nothing and leaves the folder choice as it was; a
    // name given afterwards creates its folder as usual.
    void createProjectFolder_cancelledBoxCreatesNothing()
    {
        TestHome home;
        ScriptedDialogs dialogs;
        ProgramFolder program(true);
        TeacherApp app(environment(program.path()));
        MainWindow *f = app.mainWindow();
        f->showAtStart();
        f->createTest();
        // A cancelled box is not the same as an empty name. An empty name is accepted and leads to
        // the base folder, while cancelling must leave the state untouched.
        dialogs.queueInputCancel();
        QTest::mouseClick(f->folderChoicePage->newFolderButton, Qt::LeftButton);
        QCOMPARE(dialogs.count(ScriptedDialogs::Kind::Input), 1);
        QCOMPARE(app.state.projectFolder, app.state.baseFolder);
        // The listing takes in files as well as folders, so an examinee program copied into the
        // base folder by mistake would be noticed too.
        QCOMPARE(QDir(app.state.baseFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        QVERIFY(f->folderChoicePage->isVisible());
        QVERIFY(!f->editorView()->projectFolderButton->isVisible());
        QVERIFY(!f->editorView()->startRecordingButton->isVisible());
        // QString compares a null string equal to an empty one, so this accepts either kind of
        // empty status text.
        QCOMPARE(f->statusText(0), QString());
        QVERIFY(dialogs.messages().isEmpty());

        // The second attempt uses the same page and app, which shows that cancelling left the page
        // in working order.
        dialogs.queueInput(QStringLiteral("Klasse8"));
        QTest::mouseClick(f->folderChoicePage->newFolderButton, Qt::LeftButton);
        QCOMPARE(app.state.projectFolder, home.path() + QStringLiteral("/MultipleChoice/Klasse8/"));
        QVERIFY(QFileInfo(app.state.projectFolder).isDir());
        QVERIFY(!f->folderChoicePage->isVisible());
        QCOMPARE(dialogs.unexpected(), 0);
    }

    void folderChoiceHidden_questionFieldHasTheFocus_data()
    {
        QTest::addColumn<bool>("newFolder"); // else an existing test is chosen
        QTest::newRow("neuen Projektordner erstellen") << true;
        QTest::newRow("vorhandenen Test wählen") << false;
    }

    // The folder choice panel's button had the focus when a dialog took the window. Where the
    // window system does not move the focus back, the hidden button kept it, and typing the
    // first question pressed it again. The question field takes the focus instead.
    void folderChoiceHidden_questionFieldHasTheFocus()
    {
        QFETCH(bool, newFolder);
        TestHome home;
        ScriptedDialogs dialogs;
        ProgramFolder program(true);
        TeacherApp app(environment(program.path()));
        MainWindow *f = app.mainWindow();
        f->showAtStart();
        // QApplication::focusWidget() gives null while none of the program's windows is active, so
        // the checks of the focus must wait for the activation.
        QVERIFY(QTest::qWaitForWindowActive(f));
        f->createTest();
        QPushButton *chosen = newFolder ? f->folderChoicePage->newFolderButton : f->folderChoicePage->chooseTestButton;
        chosen->setFocus();
        QCOMPARE(QApplication::focusWidget(), chosen);

        // A dialog has the window system's focus while the panel is hidden.
        QWidget dialog;
        // A second top-level window takes the activation away, so the change of focus inside f
        // happens while f is inactive. That is the situation a real dialog creates, which the
        // scripted dialogs alone would not.
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        if (newFolder)
            dialogs.queueInput(QStringLiteral("Klasse7"));
        else
            dialogs.queueOpenFile(QString()); // cancelled: an empty test is edited
        chosen->click();
        QVERIFY(!f->folderChoicePage->isVisible());
        // f->focusWidget() is the control the window remembers for its next activation, and it can
        // be read while another window is active. QApplication::focusWidget() names the one that
        // receives keys now, so it is checked only after f is active again.
        QCOMPARE(f->focusWidget(), static_cast<QWidget *>(f->editorView()->questionEdit));
        dialog.hide();
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f->editorView()->questionEdit));
        // The sentence contains blanks, and a blank presses a button that has the focus. Typing it
        // would therefore open the name box again if the focus were still on the hidden button.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Wie heißt die Hauptstadt?"));
        QCOMPARE(f->editorView()->questionEdit->text(), QStringLiteral("Wie heißt die Hauptstadt?"));
        // One input box for a new folder and none for an existing test: a further one would mean
        // that the typing had reached the button.
        QCOMPARE(dialogs.count(ScriptedDialogs::Kind::Input), newFolder ? 1 : 0);
        QCOMPARE(dialogs.unexpected(), 0);
    }

    void layoutScalesWithTheScreen_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("percent");
        QTest::newRow("75 %") << QSize(1024, 600) << 75;
        QTest::newRow("100 %") << QSize(1366, 768) << 100;
        QTest::newRow("129 %") << QSize(1920, 1080) << 129;
    }

    // The start picture, the status bar and the tick squares scale with the window like every
    // other control; a click anywhere on a tick box's area ticks it.
    void layoutScalesWithTheScreen()
    {
        QFETCH(QSize, screen);
        QFETCH(int, percent);
        TestHome home;
        ScriptedDialogs dialogs;
        ProgramFolder program(true);
        TeacherApp app(environment(program.path(), screen));
        MainWindow *f = app.mainWindow();
        QCOMPARE(f->scalePercent(), percent);
        const double factor = percent / 100.0;
        f->showAtStart();
        QVERIFY(QTest::qWaitForWindowExposed(f));

        // The start picture fills its scaled place, centred in the start picture panel.
        QCOMPARE(f->startPage()->startPicture->size(), QSize(qRound(900 * factor), qRound(449 * factor)));
        QCOMPARE(f->startPage()->startPicture->pixmap().size(), f->startPage()->startPicture->size());
        // The expression is the left margin minus the right margin, which is zero when the picture
        // is centred. Up to 2 is allowed, so rounding may shift the picture by one pixel.
        QVERIFY(qAbs(2 * f->startPage()->startPicture->x() + f->startPage()->startPicture->width() - f->startPage()->startPanel->width()) <= 2);

        // The status bar's font and its first panel scale; the clock keeps its place beside it.
        f->setStatusText(0, QStringLiteral("Aktueller Projektordner: ") + app.state.baseFolder);
        f->tickClock();
        auto *folderPanel = f->statusBar->findChild<QLabel *>(QStringLiteral("projectFolderPanel"));
        auto *clockPanel = f->statusBar->findChild<QLabel *>(QStringLiteral("clockPanel"));
        QVERIFY(folderPanel && clockPanel);
        // 12 pixels become 9 at 75 % and 15 at 129 %, where 15.48 is rounded down.
        QCOMPARE(f->statusBar->font().pixelSize(), qRound(12 * factor));
        QCOMPARE(clockPanel->font().pixelSize(), qRound(12 * factor));
        QCOMPARE(folderPanel->width(), qRound(1100 * factor));
        QVERIFY(clockPanel->x() >= folderPanel->geometry().right());
        QVERIFY(clockPanel->geometry().right() < f->statusBar->width());
        // The clock's text ends in blanks that need no room, so they are trimmed before its width
        // is compared with the panel.
        QVERIFY(QFontMetrics(clockPanel->font()).horizontalAdvance(f->statusText(1).trimmed()) <= clockPanel->width());
        // QRect::bottom() is the last row inside the rectangle, so a bar that touches the window's
        // lower edge ends at height - 1.
        QCOMPARE(f->statusBar->geometry().bottom(), f->height() - 1);

        // Tick squares: the style's own size times the factor, inside their box.
        f->createTest();
        f->folderChoicePage->hide();
        QCheckBox plain;
        // The unscaled size is asked of a plain box, because the style and so the size differ from
        // system to system. A square of 16 pixels would have to become 12 at 75 %.
        const int designSquare = plain.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &plain);
        for (QCheckBox *box : {f->editorView()->keyBoxes[0], f->editorView()->keyBoxes[4], f->editorView()->textAnswerBox, f->editorView()->singleChoiceBox}) {
            QStyleOptionButton option;
            option.initFrom(box);
            // The box's own style is asked for the square it would draw, so the test measures the
            // scaled result and not a stored factor.
            const QRect square = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
            QCOMPARE(square.width(), qRound(designSquare * factor));
            QCOMPARE(square.height(), qRound(designSquare * factor));
            QVERIFY2(box->rect().contains(square), qPrintable(box->objectName()));
        }
        // A key box takes a click anywhere on its area.
        QCheckBox *keyBox = f->editorView()->keyBoxes[1];
        // width - 1 and height - 1 name the last pixel inside the box. Both corners lie at the
        // right edge, away from a square drawn at the left, and each click must flip the tick.
        for (const QPoint corner : {QPoint(keyBox->width() - 1, keyBox->height() - 1), QPoint(keyBox->width() - 1, 0)}) {
            const bool before = keyBox->isChecked();
            QTest::mouseClick(keyBox, Qt::LeftButton, {}, corner);
            QCOMPARE(keyBox->isChecked(), !before);
        }
    }

    void choiceModelNoteShowsEveryLineWhole_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<double>("dpi");
        // The rows are named after the scale that results. Between them they cover small, middle
        // and large fonts, as a note that fits at one scale may wrap at another.
        QTest::newRow("75 %") << QSize(1024, 600) << 96.0;
        QTest::newRow("76 %") << QSize(1366, 768) << 120.0;
        QTest::newRow("94 %") << QSize(1280, 1024) << 96.0;
        QTest::newRow("100 %") << QSize(1366, 768) << 96.0;
        QTest::newRow("129 %") << QSize(1920, 1080) << 96.0;
    }

    // Each of the note's 26 lines shows whole on a line of its own, all at once, without scrolling.
    void choiceModelNoteShowsEveryLineWhole()
    {
        QFETCH(QSize, screen);
        QFETCH(double, dpi);
        TestHome home;
        ScriptedDialogs dialogs;
        ProgramFolder program(true);
        TeacherApp app(environment(program.path(), screen, dpi));
        MainWindow *f = app.mainWindow();
        f->showAtStart();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        f->createTest();
        QTest::mouseClick(f->editorView()->choiceModelButton, Qt::LeftButton);
        QPlainTextEdit *note = f->editorView()->choiceModelNote;
        QVERIFY(note->isVisible());
        // At 75 % the note lies at 150, 6 and measures 715 x 331. The expected values use the
        // window's own percentage, so the test follows whatever scale the screen gives.
        QCOMPARE(note->geometry(), QRect(qRound(200 * f->scalePercent() / 100.0), qRound(8 * f->scalePercent() / 100.0),
                                         qRound(953 * f->scalePercent() / 100.0), qRound(441 * f->scalePercent() / 100.0)));
        QCOMPARE(note->document()->blockCount(), 26);
        // The font may be smaller than its scaled 16 pixels, so that the text fits, but not
        // larger. The next check sets 9 pixels as the lower limit for keeping it readable.
        QVERIFY(note->font().pixelSize() <= qRound(16 * f->scalePercent() / 100.0));
        QVERIFY2(note->font().pixelSize() >= 9, qPrintable(QString::number(note->font().pixelSize())));
        // One layout line per block means that the text was not wrapped. Layouts are filled for a
        // note on screen, which is why the window is shown and the note opened before.
        for (QTextBlock block = note->document()->firstBlock(); block.isValid(); block = block.next()) {
            QVERIFY2(block.layout()->lineCount() == 1, qPrintable(block.text()));
            QTextCursor end(block);
            end.movePosition(QTextCursor::EndOfBlock);
            // cursorRect() is given in the viewport's coordinates. If the cursor at the end of a
            // line lies inside the viewport, the whole line does too.
            QVERIFY2(note->cursorRect(end).right() < note->viewport()->width(), qPrintable(block.text()));
            QVERIFY2(note->cursorRect(end).bottom() < note->viewport()->height(), qPrintable(block.text()));
        }
        // A maximum of 0 means that there is nothing to scroll to, even if the scroll bar itself
        // is hidden.
        QCOMPARE(note->verticalScrollBar()->maximum(), 0);
        QVERIFY(!note->horizontalScrollBar()->isVisible());
    }

    void createProjectFolder_emptyNameIsTheBaseFolder()
    {
        TestHome home;
        ScriptedDialogs dialogs;
        ProgramFolder program(true);
        TeacherApp app(environment(program.path()));
        app.mainWindow()->createTest();
        // This string is empty but not null: the teacher confirmed the box without typing a name.
        dialogs.queueInput(QString(""));
        app.mainWindow()->createProjectFolder();
        // The path is put together as base folder, separator, name, separator, so an empty name
        // leaves two separators in a row. The folder already exists, hence the message below.
        QCOMPARE(app.state.projectFolder, home.path() + QStringLiteral("/MultipleChoice//"));
        QVERIFY(dialogs.messages().first().startsWith(QStringLiteral("Der Ordner existiert schon!")));
    }

    void createProjectFolder_refusesNamesLeavingTheBaseFolder_data()
    {
        QTest::addColumn<QString>("name");
        // This name would place the folder beside the base folder. The test looks into the home
        // folder as well to prove that it did not.
        QTest::newRow("climbs out") << QStringLiteral("../draussen");
        QTest::newRow("separator") << QStringLiteral("a/b");
        QTest::newRow("windows separator") << QStringLiteral("a\\b");
        QTest::newRow("colon") << QStringLiteral("Test:1");
        QTest::newRow("only dots") << QStringLiteral("..");
        // Names Windows cannot hold, or that hide what they are.
        QTest::newRow("device name") << QStringLiteral("CON");
        // Windows reserves its device names whatever their case and even with an extension, so
        // "nul.txt" and "com1" are as unusable there as "CON".
        QTest::newRow("device name with an extension") << QStringLiteral("nul.txt");
        QTest::newRow("numbered device name") << QStringLiteral("com1");
        QTest::newRow("blanks only") << QStringLiteral("  ");
        // Windows drops dots and blanks at the end of a name, so the folder would end up under
        // another name than the one stored.
        QTest::newRow("trailing dot") << QStringLiteral("Test.");
        QTest::newRow("trailing blank") << QStringLiteral("Test ");
        // The character after "Test" turns the direction of the text, so "Testfdp.exe" would be
        // displayed as "Testexe.pdf". Such a name hides its real ending.
        QTest::newRow("right-to-left override") << QString::fromUtf8("Test\u202Efdp.exe");
        QTest::newRow("isolate") << QString::fromUtf8("\u2067Test");
    }

    void createProjectFolder_refusesNamesLeavingTheBaseFolder()
    {
        QFETCH(QString, name);
        TestHome home;
        ScriptedDialogs dialogs;
        ProgramFolder program(true);
        TeacherApp app(environment(program.path()));
        app.mainWindow()->createTest();
        dialogs.queueInput(name);
        // A refused name makes the program ask again within the same call, so a second and
        // acceptable answer must be waiting in the queue.
        dialogs.queueInput(QStringLiteral("Gut"));
        app.mainWindow()->createProjectFolder();
        QCOMPARE(dialogs.count(ScriptedDialogs::Kind::Input), 2);
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY(dialogs.messages().first().startsWith(QStringLiteral("Dieser Name eignet sich nicht für einen Projektordner.")));
        QCOMPARE(app.state.projectFolder, home.path() + QStringLiteral("/MultipleChoice/Gut/"));
        // The home and the base folder are both listed in full, so a folder made from the refused
        // name would be found whether it landed inside or outside.
        QCOMPARE(QDir(home.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{QStringLiteral("MultipleChoice")});
        QCOMPARE(QDir(app.state.baseFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{QStringLiteral("Gut")});
    }

    void createProjectFolder_withoutHome_isRefused()
    {
        TestHome home;
        qunsetenv("HOME");
        ScriptedDialogs dialogs;
        ProgramFolder program(true);
        TeacherApp app(environment(program.path()));
        // The start without HOME has already reported an error. It is cleared here, so the count
        // below covers createProjectFolder() alone.
        dialogs.clearShown();
        app.mainWindow()->showAtStart();
        app.mainWindow()->createTest();
        const QString name = QStringLiteral("AnkrixOhneHome");
        dialogs.queueInput(name);
        app.mainWindow()->createProjectFolder();
        // With an empty base folder the separator and the name would form a path at the root of
        // the file system. The result is noted and the folder removed before the check, because a
        // failing QVERIFY leaves the function at once.
        const bool createdAtRoot = QFileInfo::exists(QStringLiteral("/") + name);
        if (createdAtRoot)
            QDir(QStringLiteral("/") + name).removeRecursively();
        QVERIFY2(!createdAtRoot, "a project folder was made at the root of the file system");
        QCOMPARE(dialogs.errors().size(), 1);
        QVERIFY2(dialogs.errors().first().contains(QStringLiteral("keinen Basisordner")), qPrintable(dialogs.errors().first()));
        QVERIFY(app.state.projectFolder.isEmpty());
        // The page stays open and the status empty, so a refused creation does not look like a
        // chosen project.
        QVERIFY(app.mainWindow()->folderChoicePage->isVisible());
        QVERIFY(app.mainWindow()->statusText(0).isEmpty());
    }

    // A full stick used to swallow the failed copy: the teacher learned of it in the classroom.
    void createProjectFolder_failedCopyOfTheExamineeProgram_saysSo()
    {
        TestHome home;
        ScriptedDialogs dialogs;
        ProgramFolder program(true);
        TeacherApp app(environment(program.path()));
        app.mainWindow()->showAtStart();
        app.mainWindow()->createTest();
        dialogs.queueInput(QStringLiteral("Voll"));
        {
            // The limit lasts only to the end of the block, so the later checks run without it.
            // The examinee program is ten bytes long, which is more than the limit lets through.
            FileSizeLimit stickFull(4);
            app.mainWindow()->createProjectFolder();
        }
        const QString folder = home.path() + QStringLiteral("/MultipleChoice/Voll/");
        // The folder itself could be made and is kept as the project folder; what failed is the
        // copy, and that is what the error speaks of.
        QCOMPARE(app.state.projectFolder, folder);
        QCOMPARE(dialogs.errors().size(), 1);
        const QString error = dialogs.errors().first();
        QVERIFY2(error.startsWith(QStringLiteral("Das Schüler/-innenmodul Pupitra konnte nicht in den Projektordner „")
                                  + QDir::toNativeSeparators(folder)),
                 qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("nicht genug Platz")), qPrintable(error));
        // Hidden entries are listed too, so neither a partial copy nor a temporary file with a
        // leading dot may stay behind.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    void createProjectFolder_failureLeavesEverythingAsItWas()
    {
        TestHome home;
        ScriptedDialogs dialogs;
        ProgramFolder program(true);
        TeacherApp app(environment(program.path()));
        app.mainWindow()->showAtStart();
        app.mainWindow()->createTest();
        // A file where the base folder should be makes the new folder impossible.
        QDir(app.state.baseFolder).removeRecursively();
        // A path cannot lead through a plain file, so creating "Neu" below it fails whatever
        // rights the user running the test has.
        QFile blocker(app.state.baseFolder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        dialogs.queueInput(QStringLiteral("Neu"));
        app.mainWindow()->createProjectFolder();
        QCOMPARE(dialogs.errors().size(), 1);
        QVERIFY(dialogs.errors().first().contains(QStringLiteral("Neu")));
        // The state must still be that of the start: the new folder may be adopted only after it
        // has been created.
        QCOMPARE(app.state.projectFolder, app.state.baseFolder);
        QVERIFY(app.mainWindow()->folderChoicePage->isVisible());
        QVERIFY(app.mainWindow()->statusText(0).isEmpty());
    }

    void chooseExistingTest_cancelledAtFirstUse_writesNothingOutsideTheBaseFolder()
    {
        TestHome home;
        ScriptedDialogs dialogs;
        ProgramFolder program(true);
        const QString inRoot = QDir::rootPath() + TeacherApp::examineeProgramName();
        // The machine may have such a file at its root already. Comparing before and after shows
        // that the program added none.
        const bool wasInRoot = QFile::exists(inRoot);
        TeacherApp app(environment(program.path()));
        app.mainWindow()->createTest();
        dialogs.queueOpenFile(QString()); // the open dialog is cancelled
        app.mainWindow()->chooseExistingTest();

        // The bare separator would make the file system's root the project folder.
        QCOMPARE(app.state.projectFolder, app.state.baseFolder);
        // The file name from a cancelled dialog is empty, so no folder can be derived from it. The
        // folders known before must stay, without a separator added.
        QCOMPARE(app.state.currentFolder, app.state.baseFolder);
        QCOMPARE(app.mainWindow()->statusText(0), QStringLiteral("Aktueller Projektordner: ") + app.state.baseFolder);
        QCOMPARE(QFile::exists(inRoot), wasInRoot);
        QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("MultipleChoice")});
        // Cancelling must not copy the examinee program into the base folder, although it is now
        // named as the project folder.
        QVERIFY(QDir(app.state.baseFolder).isEmpty());
        QVERIFY(dialogs.messages().isEmpty());
        QVERIFY(!app.mainWindow()->folderChoicePage->isVisible());
        // The window was not shown in this test, so isVisible() would be false in any case.
        // isVisibleTo() asks whether the button would appear if the window did.
        QVERIFY(app.mainWindow()->editorView()->projectFolderButton->isVisibleTo(app.mainWindow()));
    }

    void showProjectFolder_asksTheShell()
    {
        TestHome home;
        ScriptedDialogs dialogs;
        // The recording shell keeps requests to open files or folders as lists, so the test can
        // read them without a file manager starting.
        RecordingShell shell;
        ProgramFolder program(true);
        TeacherApp app(environment(program.path()));
        app.mainWindow()->createTest();
        dialogs.queueInput(QStringLiteral("Physik"));
        app.mainWindow()->createProjectFolder();
        app.mainWindow()->editorView()->showProjectFolder();
        QCOMPARE(shell.shownFolders, QStringList{app.state.projectFolder});
    }

    void help_isWrittenOnceAndOpened()
    {
        TestHome home;
        ScriptedDialogs dialogs;
        RecordingShell shell;
        ProgramFolder program(true);
        TeacherApp app(environment(program.path()));
        const QString helpPath = program.path() + QStringLiteral("Ankrix.html");

        QTest::mouseClick(app.mainWindow()->startPage()->helpButton, Qt::LeftButton);
        // The path consists of the program folder with its separator and the file name. The list
        // holds exactly one entry, so one click opens the help once.
        QCOMPARE(shell.opened, QStringList{helpPath});
        QFile written(helpPath);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        written.close();
        QVERIFY(bytes.contains("Ankrix"));
        QFile resource(QStringLiteral(":/help/Ankrix.html"));
        QVERIFY(resource.open(QIODevice::ReadOnly));
        // The written file must match the built-in resource byte for byte, so no text conversion
        // may take place on the way.
        QCOMPARE(bytes, resource.readAll());

        // A help file already there is opened unchanged.
        QVERIFY(written.open(QIODevice::WriteOnly));
        // Opening with WriteOnly has emptied the file, so it now holds this text alone and any
        // rewriting by the program would be seen.
        written.write("eigene Hilfe");
        written.close();
        // The second request comes by the F1 key sent to the window, so the shortcut is tested
        // along with the rule that an existing file is kept.
        QTest::keyClick(app.mainWindow(), Qt::Key_F1);
        QCOMPARE(shell.opened.size(), 2);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("eigene Hilfe"));
        QVERIFY(dialogs.shown().isEmpty());
    }

    void help_unwritableProgramFolder_usesBaseFolder_thenReportsFailure()
    {
        TestHome home;
        ScriptedDialogs dialogs;
        RecordingShell shell;
        // The folder "fehlt" is not created, so writing into the program folder fails without any
        // need to change permissions.
        TeacherApp app(environment(home.path() + QStringLiteral("/fehlt/")));
        app.mainWindow()->showHelp();
        const QString inBase = app.state.baseFolder + QStringLiteral("/Ankrix.html");
        QCOMPARE(shell.opened, QStringList{inBase});
        QVERIFY(QFileInfo(inBase).isFile());

        // Neither folder can take the file: an error, and nothing is opened.
        QDir(app.state.baseFolder).removeRecursively();
        // The shell's list goes on growing, so it is emptied before the second request. The
        // dialogs need no clearing as long as the first request brought no error; the count of one
        // below checks that as well.
        shell.opened.clear();
        app.mainWindow()->showHelp();
        QCOMPARE(dialogs.errors().size(), 1);
        QVERIFY(dialogs.errors().first().contains(QStringLiteral("Ankrix.html")));
        QVERIFY(shell.opened.isEmpty());
    }

    void clock_showsShortTimeAndUhr()
    {
        TestHome home;
        ScriptedDialogs dialogs;
        ProgramFolder program(true);
        TeacherApp app(environment(program.path()));
        QVERIFY(app.mainWindow()->clockTimer->isActive());
        QCOMPARE(app.mainWindow()->clockTimer->interval(), 1000);
        // The tick is called directly, so the test need not wait a second for the timer.
        app.mainWindow()->tickClock();
        // The time of day varies from run to run, so only the ending is compared here. The exact
        // form is checked with a fixed time below, where 14:05:33 loses its seconds.
        QVERIFY(app.mainWindow()->statusText(1).endsWith(QStringLiteral(" Uhr   ")));
        QCOMPARE(clockText(QTime(14, 5, 33), QLocale(QLocale::German, QLocale::Germany)), QStringLiteral("14:05 Uhr   "));
    }

    void closeGuard_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("answerYes");
        QTest::addColumn<QString>("saveAs"); // the save dialog's answer after "Ja"; empty cancels
        QTest::addColumn<bool>("closes");
        // The columns form one path through the questions: a saved test asks nothing, "Nein" ends
        // at once, and only "Ja" leads on to the save dialog, whose cancelling also cancels the
        // closing.
        QTest::newRow("saved closes without asking") << true << false << QString() << true;
        QTest::newRow("unsaved, No closes without saving") << false << false << QString() << true;
        QTest::newRow("unsaved, Yes saves then closes") << false << true << QStringLiteral("Gesichert.test") << true;
        QTest::newRow("unsaved, Yes but save cancelled stays open") << false << true << QString() << false;
    }

    void closeGuard()
    {
        QFETCH(bool, saved);
        QFETCH(bool, answerYes);
        QFETCH(QString, saveAs);
        QFETCH(bool, closes);
        TestHome home;
        ScriptedDialogs dialogs;
        ProgramFolder program(true);
        TeacherApp app(environment(program.path()));
        app.mainWindow()->showAtStart();
        // The flag is set directly in place of an edit, since it alone decides whether the program
        // asks.
        app.state.saved = saved;
        const QString savePath = saveAs.isEmpty() ? QString() : home.filePath(saveAs);
        if (!saved) {
            // The answers are queued in the order of the questions: save or not, under which name,
            // and then whether a variant is wanted. Another order in the program would need
            // another order here.
            dialogs.queueConfirm(answerYes);
            if (answerYes) {
                dialogs.queueSaveFile(savePath);
                dialogs.queueConfirm(false); // no variant
            }
        }
        QTest::mouseClick(app.mainWindow()->startPage()->endButton, Qt::LeftButton);
        // The window was visible before the click, so its being hidden now means that the close
        // went through.
        QCOMPARE(!app.mainWindow()->isVisible(), closes);
        const QStringList asked = dialogs.confirmations();
        QCOMPARE(asked.isEmpty(), saved);
        if (!saved)
            QCOMPARE(asked.first(), QStringLiteral("Änderungen speichern?"));
        // A file must exist in exactly one row, the one with "Ja" and a name. When saving is
        // cancelled savePath is empty, and both sides are false.
        QCOMPARE(!savePath.isEmpty() && QFileInfo::exists(savePath), answerYes && closes);
        // Declining to save closes the window but must not mark the work as saved, as nothing was
        // written.
        if (!answerYes && !saved)
            QVERIFY(!app.state.saved);
    }
};

// The macro builds the application object that widgets need and calls the slots in the order of
// their declaration, pairing a slot with the one of the same name ending in _data.
QTEST_MAIN(TestTeacherStartup)
#include "tst_teacher_startup.moc"
