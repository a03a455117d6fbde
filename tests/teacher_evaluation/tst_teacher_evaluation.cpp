// The grade key window and the evaluation run in the real teacher windows, offscreen.
#include "tests/evaluation/AnswerFiles.h"
#include "teacher/editor/EditorView.h"
#include "evaluation/EvaluationFolder.h"
#include "evaluation/EvaluationHtml.h"
#include "teacher/evaluation/EvaluationRun.h"
#include "teacher/evaluation/EvaluationView.h"
#include "tests/support/FullDisk.h"
#include "teacher/evaluation/GradeKeyWindow.h"
#include "teacher/main/MainWindow.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/ScriptedDialogs.h"
#include "teacher/main/StartPage.h"
#include "teacher/main/TeacherApp.h"
#include "storage/TeacherCopies.h"
#include "teacher/files/TestDocument.h"
#include "tests/support/TestHome.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

namespace {

// The locale decides the decimal separator and the date format of the results, so the tests pin it
// and don't depend on the machine's own setting.
const QLocale German(QLocale::German, QLocale::Germany);
const QLocale English(QLocale::English, QLocale::UnitedStates);
// A fixed day keeps folder names and list dates predictable. As 13 cannot be a month, swapped day
// and month would show at once: 13.12.26 in German, 12/13/26 in English.
const QDate EvaluationDay(2026, 12, 13);
const QString DoneQuestion = QStringLiteral("Auswertung erfolgt! Soll ich den Ordner öffnen?");
// The \r is the line break inside the dialog text. The tests compare the whole string, so it has
// to match exactly.
const QString EvaluatedBefore = QStringLiteral(
    "Diese Dateien scheinen schon mal ausgewertet zu sein.\rWenn ich weitermache entstehen verschachtelte Ordner");

// Counts the close events the main window receives: closing it is how the program ends.
class CloseWatcher : public QObject
{
public:
    // The watcher does not own the window it watches. Qt drops an event filter by itself when the
    // filter object is destroyed.
    explicit CloseWatcher(QObject *watched) { watched->installEventFilter(this); }
    // A count and not a flag, so that a test can tell one close from two.
    int closes = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Close)
            ++closes;
        // False lets the event go on to the window, so watching does not change how it closes.
        return false;
    }
};

// Stands in for a desktop that cannot open a file: the path is still recorded, but the caller is
// told that opening failed.
class FailingOpenShell : public RecordingShell
{
public:
    bool open(const QString &path) override
    {
        opened << path;
        return false;
    }
};

// A teacher program with its home, a project folder holding a class's answer files, and scripted dialogs.
struct Teacher
{
    // Builds the program in a fixed order: the folder it starts from, the app, then locale and day
    // on its evaluation run. Both must be set before evaluate(), because the run uses them for
    // folder name, dates and numbers. The default screen height of 1080 gives the grade key window
    // its design size.
    explicit Teacher(const QString &homePath, const QSize &screen = QSize(1920, 1080), const QLocale &locale = German)
    {
        TeacherEnvironment environment;
        environment.programFolder = homePath + QStringLiteral("/program/");
        // The program folder exists on disk before the app is built with it.
        QDir().mkpath(environment.programFolder);
        environment.screenSize = screen;
        app = std::make_unique<TeacherApp>(environment);
        app->gradeKeyWindow()->evaluationRun().setLocale(locale);
        app->gradeKeyWindow()->evaluationRun().setToday(EvaluationDay);
        // The class folder is made but stays empty until writeClass() fills it.
        project = homePath + QStringLiteral("/MultipleChoice/Klasse 7a");
        QDir().mkpath(project);
        // Comes last because it needs the main window that the app has created.
        watcher = std::make_unique<CloseWatcher>(app->mainWindow());
    }

    // Writes one .done file per sample pupil into the project folder and returns the paths in the
    // order of the sample class. Tests rely on that order when they take the first few files or
    // insert one at an index.
    QStringList writeClass() const
    {
        QStringList files;
        for (const AnswerFiles::Pupil &pupil : AnswerFiles::sampleClass()) {
            files << project + QLatin1Char('/') + pupil.name + QStringLiteral(".done");
            // QVERIFY returns without a value on failure and so cannot be used in a function that
            // returns a list. qFatal ends the test program instead, since nothing after it would
            // make sense without the files.
            if (!AnswerFiles::writeAnswerFile(pupil.grid, files.last()))
                qFatal("cannot write %s", qPrintable(files.last()));
        }
        return files;
    }

    // "MC auswerten", "Laden und Auswerten", then "&weiter" in the grade key window.
    void evaluate()
    {
        // click() runs its handlers before it returns, so the whole evaluation is over when
        // evaluate() ends. Every dialog answer must therefore be queued before this method is
        // called.
        app->mainWindow()->startPage()->evaluateButton->click();
        app->mainWindow()->evaluationView()->loadAndEvaluateButton->click();
        // A failure here leaves just this helper. The calling test goes on, but is already marked
        // as failed.
        QVERIFY(app->gradeKeyWindow()->isVisible());
        app->gradeKeyWindow()->continueButton->click();
    }

    // Path of the evaluation folder with the given number, counted from 1 for one day. The name
    // comes from the program's own function; the default date is EvaluationDay as the German
    // locale writes it in a folder name.
    QString folder(int number, const QString &date = QStringLiteral("13.12.26")) const
    {
        return project + QLatin1Char('/') + Evaluation::evaluationFolderName(number, date);
    }

    // Members are destroyed from last to first, so the watcher goes before the app whose window it
    // watches. Keep this order.
    std::unique_ptr<TeacherApp> app;
    std::unique_ptr<CloseWatcher> watcher;
    QString project;
};

// Lists files but no subfolders, so a project folder whose answer files have all moved gives an
// empty list even though the evaluation folder lies in it. Sorting by name puts capitals before
// small letters: Notenspiegel.html comes before feedback_Anna.html.
QStringList fileNames(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

// Each test builds its own temporary home, its scripted dialogs and a teacher program. Dialogs and
// shell are declared before the teacher they serve, so they outlive it. Qt Test pairs a slot with
// the slot of the same name ending in _data and runs it once per row.
class TestTeacherEvaluation : public QObject
{
    Q_OBJECT

private slots:
    // --- grade key window ---
    void gradeKeyWindow_startsWithTheDesignKey()
    {
        TestHome home;
        ScriptedDialogs dialogs;
        Teacher teacher(home.path());
        GradeKeyWindow *gradeKeyWindow = teacher.app->gradeKeyWindow();
        QCOMPARE(gradeKeyWindow->windowTitle(), QStringLiteral("Notenschlüssel"));
        QCOMPARE(gradeKeyWindow->size(), QSize(654, 329));
        // The index counts from 0, so this is the sixth option.
        QVERIFY(gradeKeyWindow->presetButtons[5]->isChecked());
        // The window has not been shown, so isVisible() would be false for every child.
        // isVisibleTo() asks whether the panel would appear once the window is shown.
        QVERIFY(!gradeKeyWindow->pointsPanel->isVisibleTo(gradeKeyWindow));
        // The blanks belong to the name and are compared exactly. The same spelling, with two
        // blanks before the 1, turns up again in the result rows of the evaluation tests.
        QCOMPARE(gradeKeyWindow->gradeNameLabels[0]->text(), QStringLiteral("  Ü  1"));
        QCOMPARE(gradeKeyWindow->gradeNameLabels[4]->text(), QStringLiteral("  Ü 5"));
        QCOMPARE(gradeKeyWindow->thresholdEdits[7]->text(), QStringLiteral(" 0"));
        QCOMPARE(gradeKeyWindow->thresholdEdits[14]->text(), QStringLiteral("19"));
        QCOMPARE(gradeKeyWindow->gradeNameLabels[10]->text(), QStringLiteral("5 Pkt."));
        QCOMPARE(gradeKeyWindow->presetButtons[6]->text(), QStringLiteral("Ü 1 - Ü 7,  MSA + AHR"));
        QCOMPARE(gradeKeyWindow->continueButton->text(), QStringLiteral("&weiter"));
        // What the window hands to the evaluation is read back from its labels and fields, and
        // must equal the design key, with the points key switched off.
        const Evaluation::GradeKey key = gradeKeyWindow->gradeKey();
        const Evaluation::GradeKey design = Evaluation::designGradeKey();
        QVERIFY(key.names == design.names);
        QVERIFY(key.thresholds == design.thresholds);
        QVERIFY(!key.sekII);
    }

    void gradeKeyWindow_optionWritesItsPreset_data()
    {
        // Each row names an option by its object name and gives the texts expected after a click.
        // Row numbers count from 1, while the window's arrays count from 0: row5Threshold is
        // thresholdEdits[4].
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("row1Name");
        QTest::addColumn<QString>("row5Threshold");
        QTest::addColumn<QString>("row7Name");
        QTest::addColumn<QString>("row7Threshold");
        QTest::addColumn<QString>("row8Threshold");
        // The last three texts are empty for a key with six rows: rows 7 and 8 must then be blank.
        QTest::newRow("1 bis 6 keeps 19, six rows") << "presetButton1" << "   1" << "19" << "" << "" << "";
        QTest::newRow("Förderschule") << "presetButton2" << "Fö 1" << "20" << "" << "" << "";
        QTest::newRow("ESA") << "presetButton3" << " Ü 3" << "34" << "" << "" << "";
        // With seven rows the lowest grade stands in row 7 with threshold 0, and row 8 is blank.
        QTest::newRow("Ü 1 - Ü 7, seven rows") << "presetButton7" << " Ü 1" << "51" << " Ü 7" << " 0" << "";
        QTest::newRow("Ü 2 - Ü 8") << "presetButton8" << " Ü 2" << "51" << " Ü 8" << " 0" << "";
    }

    void gradeKeyWindow_optionWritesItsPreset()
    {
        QFETCH(QString, option);
        QFETCH(QString, row1Name);
        QFETCH(QString, row5Threshold);
        QFETCH(QString, row7Name);
        QFETCH(QString, row7Threshold);
        QFETCH(QString, row8Threshold);
        TestHome home;
        ScriptedDialogs dialogs;
        Teacher teacher(home.path());
        GradeKeyWindow *gradeKeyWindow = teacher.app->gradeKeyWindow();
        // The option is looked up by object name, so the name in the table must exist in the
        // window: findChild returns null for an unknown one.
        gradeKeyWindow->findChild<QRadioButton *>(option)->click();
        QCOMPARE(gradeKeyWindow->gradeNameLabels[0]->text(), row1Name);
        QCOMPARE(gradeKeyWindow->thresholdEdits[4]->text(), row5Threshold);
        QCOMPARE(gradeKeyWindow->gradeNameLabels[6]->text(), row7Name);
        QCOMPARE(gradeKeyWindow->thresholdEdits[6]->text(), row7Threshold);
        // The window starts with " 0" in this field, so an empty text shows that the option also
        // clears rows its key does not use.
        QCOMPARE(gradeKeyWindow->thresholdEdits[7]->text(), row8Threshold);
    }

    // A preset is written when the choice changes, not on every click. Otherwise a second click on
    // the chosen option would wipe the thresholds the teacher has typed.
    void gradeKeyWindow_sameOptionAgainKeepsEdits()
    {
        TestHome home;
        ScriptedDialogs dialogs;
        Teacher teacher(home.path());
        GradeKeyWindow *gradeKeyWindow = teacher.app->gradeKeyWindow();
        gradeKeyWindow->show();
        // The click goes 8 pixels from the left edge at half height, onto the round button. A
        // radio button reacts on its indicator and text alone, so a click in the middle of a wide
        // one could miss.
        const auto click = [](QRadioButton *option) {
            QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
        };
        click(gradeKeyWindow->presetButtons[3]);
        QCOMPARE(gradeKeyWindow->thresholdEdits[0]->text(), QStringLiteral("93"));
        // The preset's 93 becomes 90 by hand. Clicking the same option again must keep the 90,
        // while going to another option and back must bring the 93 again.
        gradeKeyWindow->thresholdEdits[0]->setText(QStringLiteral("90"));
        click(gradeKeyWindow->presetButtons[3]);
        QCOMPARE(gradeKeyWindow->thresholdEdits[0]->text(), QStringLiteral("90"));
        click(gradeKeyWindow->presetButtons[2]);
        click(gradeKeyWindow->presetButtons[3]);
        QCOMPARE(gradeKeyWindow->thresholdEdits[0]->text(), QStringLiteral("93"));
        QCOMPARE(gradeKeyWindow->gradeNameLabels[0]->text(), QStringLiteral(" Ü 2"));
    }

    // Opens the points panel and goes back, watching two fields: index 11, which belongs to the
    // points rows alone, and index 0, which both keys share.
    void gradeKeyWindow_sekIIPanelAndBack()
    {
        TestHome home;
        ScriptedDialogs dialogs;
        Teacher teacher(home.path());
        GradeKeyWindow *gradeKeyWindow = teacher.app->gradeKeyWindow();
        gradeKeyWindow->show();
        // Typed before the panel is opened, to show that neither opening it nor going back
        // overwrites this row.
        gradeKeyWindow->thresholdEdits[11]->setText(QStringLiteral("41"));
        gradeKeyWindow->secondaryTwoButton->click();
        QVERIFY(gradeKeyWindow->pointsPanel->isVisible());
        QCOMPARE(gradeKeyWindow->thresholdEdits[11]->text(), QStringLiteral("41"));
        // Index 7 is the eighth row. Opening the panel gives it a points name and the threshold
        // 60; with the design key it held 0.
        QCOMPARE(gradeKeyWindow->gradeNameLabels[7]->text(), QStringLiteral("8 Pkt."));
        QCOMPARE(gradeKeyWindow->thresholdEdits[7]->text(), QStringLiteral("60"));
        QVERIFY(gradeKeyWindow->gradeKey().sekII);
        // "&weiter" stays reachable above the points panel.
        QCOMPARE(gradeKeyWindow->childAt(gradeKeyWindow->continueButton->geometry().center()), gradeKeyWindow->continueButton);

        // Changed while the panel is open. Back writes the preset of the checked option again, so
        // the field must read 95 and not 99.
        gradeKeyWindow->thresholdEdits[0]->setText(QStringLiteral("99"));
        gradeKeyWindow->backButton->click();
        QVERIFY(!gradeKeyWindow->pointsPanel->isVisible());
        QVERIFY(gradeKeyWindow->presetButtons[5]->isChecked());
        QCOMPARE(gradeKeyWindow->thresholdEdits[0]->text(), QStringLiteral("95"));
        QCOMPARE(gradeKeyWindow->gradeNameLabels[0]->text(), QStringLiteral(" Ü 1"));
        // The points row keeps its 41, although going back has rewritten the upper rows.
        QCOMPARE(gradeKeyWindow->thresholdEdits[11]->text(), QStringLiteral("41"));
        QVERIFY(!gradeKeyWindow->gradeKey().sekII);
    }

    // "Laden und Auswerten" while the grade key window is already open behind the main window
    // brings it to the front.
    void gradeKeyWindow_alreadyOpen_comesToTheFront()
    {
        TestHome home;
        ScriptedDialogs dialogs;
        Teacher teacher(home.path());
        MainWindow *mainWindow = teacher.app->mainWindow();
        GradeKeyWindow *gradeKeyWindow = teacher.app->gradeKeyWindow();
        mainWindow->showAtStart();
        // Offscreen windows become active with a delay too, so each change of the active window is
        // waited for before the next click.
        QVERIFY(QTest::qWaitForWindowActive(mainWindow));
        QTest::mouseClick(mainWindow->startPage()->evaluateButton, Qt::LeftButton);
        QTest::mouseClick(mainWindow->evaluationView()->loadAndEvaluateButton, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowActive(gradeKeyWindow));

        // Puts the main window in front without closing the grade key window, which is the state
        // this test is about.
        mainWindow->raise();
        mainWindow->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow));
        // Makes sure that the second click meets a window that is already open; otherwise the test
        // would just repeat the first opening.
        QVERIFY(gradeKeyWindow->isVisible());
        QTest::mouseClick(mainWindow->evaluationView()->loadAndEvaluateButton, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowActive(gradeKeyWindow));
        QCOMPARE(QApplication::activeWindow(), gradeKeyWindow);
        QCOMPARE(dialogs.unexpected(), 0);
    }

    // While the points panel covers the nine options, none of them takes the focus or a key:
    // an arrow key would otherwise apply another preset unseen under the panel.
    void gradeKeyWindow_sekIIPanel_coveredOptionsTakeNoFocusAndNoKeys()
    {
        TestHome home;
        ScriptedDialogs dialogs;
        Teacher teacher(home.path());
        GradeKeyWindow *gradeKeyWindow = teacher.app->gradeKeyWindow();
        gradeKeyWindow->show();
        // A widget has the keyboard focus only while its window is active, so the focus checks
        // below need this wait.
        QVERIFY(QTest::qWaitForWindowActive(gradeKeyWindow));
        QTest::mouseClick(gradeKeyWindow->secondaryTwoButton, Qt::LeftButton, {}, QPoint(8, gradeKeyWindow->secondaryTwoButton->height() / 2));
        QVERIFY(gradeKeyWindow->pointsPanel->isVisible());
        const QStringList sekII = {QStringLiteral("95"), QStringLiteral("90"), QStringLiteral("85"), QStringLiteral("80")};
        // Reads the fields anew at each call, so the same comparison can be repeated after every
        // group of keys. The first four rows are enough to notice another preset.
        auto thresholds = [gradeKeyWindow] {
            return QStringList{gradeKeyWindow->thresholdEdits[0]->text(), gradeKeyWindow->thresholdEdits[1]->text(), gradeKeyWindow->thresholdEdits[2]->text(), gradeKeyWindow->thresholdEdits[3]->text()};
        };
        QCOMPARE(thresholds(), sekII);

        // The keys typed now go to the points panel, not to an option.
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused);
        QVERIFY2(focused == gradeKeyWindow->pointsPanel || gradeKeyWindow->pointsPanel->isAncestorOf(focused), qPrintable(focused->objectName()));
        // The focus widget is asked for again before each key, because the key before may have
        // moved the focus.
        for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Left, Qt::Key_Down, Qt::Key_Right})
            QTest::keyClick(QApplication::focusWidget(), key);
        QVERIFY(gradeKeyWindow->secondaryTwoButton->isChecked());
        QCOMPARE(thresholds(), sekII);

        // The number is checked so that the loop cannot pass by finding no options, and so that a
        // new option is noticed here.
        const QList<QRadioButton *> options = gradeKeyWindow->findChildren<QRadioButton *>();
        QCOMPARE(options.size(), 9);
        for (QRadioButton *option : options) {
            // Two ways to reach a covered option are tried: giving it the focus, which must have
            // no effect, and sending keys straight to it, which keyClick does whether or not the
            // widget has the focus.
            option->setFocus();
            QVERIFY2(!option->hasFocus(), qPrintable(option->text()));
            for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Down, Qt::Key_Up})
                QTest::keyClick(option, key);
            QVERIFY2(gradeKeyWindow->secondaryTwoButton->isChecked(), qPrintable(option->text()));
            QCOMPARE(thresholds(), sekII);
        }
        QVERIFY(gradeKeyWindow->pointsPanel->isVisible());

        // Back from the panel, the options work again.
        QTest::mouseClick(gradeKeyWindow->backButton, Qt::LeftButton);
        // Going back restores the default option and also gives it the focus, so the keyboard
        // works on the options at once.
        QVERIFY(gradeKeyWindow->presetButtons[5]->isChecked());
        QVERIFY(gradeKeyWindow->presetButtons[5]->hasFocus());
        QTest::mouseClick(gradeKeyWindow->presetButtons[3], Qt::LeftButton, {}, QPoint(8, gradeKeyWindow->presetButtons[3]->height() / 2));
        QCOMPARE(gradeKeyWindow->thresholdEdits[0]->text(), QStringLiteral("93"));
        QCOMPARE(dialogs.unexpected(), 0);
    }

    // On a screen 768 high the sizes shrink by 768/1080: the width 654 becomes 465 and the height
    // 329 becomes 234. The points panel starts at 120 and is 114 high, so it ends exactly at the
    // lower edge of the window.
    void gradeKeyWindow_scaledByScreenHeight()
    {
        TestHome home;
        ScriptedDialogs dialogs;
        Teacher teacher(home.path(), QSize(1366, 768));
        GradeKeyWindow *gradeKeyWindow = teacher.app->gradeKeyWindow();
        QCOMPARE(gradeKeyWindow->size(), QSize(465, 234));
        QCOMPARE(gradeKeyWindow->pointsPanel->pos(), QPoint(0, 120));
        QCOMPARE(gradeKeyWindow->pointsPanel->height(), 114);
        QVERIFY(gradeKeyWindow->levelCaption->font().pixelSize() <= 17);
        // Smaller fonts do not shrink exactly in step with the widgets, so each label's text is
        // measured against the label's width to catch cut-off words.
        for (const QWidget *widget : gradeKeyWindow->findChildren<QWidget *>()) {
            if (const auto *label = qobject_cast<const QLabel *>(widget))
                QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= label->width(), qPrintable(label->text()));
        }
    }

    void gradeKeyWindow_f1ShowsHelp()
    {
        TestHome home;
        ScriptedDialogs dialogs;
        RecordingShell shell;
        Teacher teacher(home.path());
        GradeKeyWindow *gradeKeyWindow = teacher.app->gradeKeyWindow();
        gradeKeyWindow->show();
        // A neighbouring key first: it must open nothing, so the help seen below comes from F1
        // alone.
        QTest::keyClick(gradeKeyWindow->thresholdEdits[2], Qt::Key_F2);
        QVERIFY(shell.opened.isEmpty());
        // The key is sent to a threshold field and not to the window, because help has to work
        // while the teacher is typing.
        QTest::keyClick(gradeKeyWindow->thresholdEdits[2], Qt::Key_F1);
        QCOMPARE(shell.opened.size(), 1);
        QVERIFY(shell.opened.first().endsWith(QStringLiteral("Ankrix.html")));
    }

    // --- evaluation run ---
    void run_evaluatesAClass_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("folderDate");
        QTest::addColumn<QString>("listDate");
        QTest::addColumn<QString>("benResult");
        QTest::newRow("German") << German << "13.12.26" << "13.12.26" << "9 von 15 Pkt.  => 60,00%";
        // The list shows the date with slashes. A folder name cannot contain them, so the folder
        // takes hyphens, hence the two date columns.
        QTest::newRow("English, date with slashes") << English << "12-13-26" << "12/13/26" << "9 von 15 Pkt.  => 60.00%";
    }

    // The full way of a normal run: choose the files, evaluate, move them into the evaluation
    // folder, answer the last question, close the program. It checks what lies on disk, what was
    // asked and what state the program is left in.
    void run_evaluatesAClass()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, folderDate);
        QFETCH(QString, listDate);
        QFETCH(QString, benResult);
        TestHome home;
        ScriptedDialogs dialogs;
        RecordingShell shell;
        Teacher teacher(home.path(), QSize(1920, 1080), locale);
        const QStringList files = teacher.writeClass();
        // Answers are used in the order in which the dialogs appear: first the file choice, then
        // "no" to the question whether to open the folder.
        dialogs.queueOpenFiles(files);
        dialogs.queueConfirm(false);
        teacher.evaluate();

        const QString folder = teacher.folder(1, folderDate);
        QVERIFY2(QFileInfo(folder).isDir(), qPrintable(folder));
        // The answer files are moved, not copied: none is left in the project folder.
        QCOMPARE(fileNames(teacher.project), QStringList());
        QCOMPARE(fileNames(folder),
                 QStringList({"Anna.done", "Ben.done", "Cem & <Co>.done", "Dana.done", "Ergebnisliste.csv", "Ergebnisliste.html",
                              "Notenspiegel.html", "feedback_Anna.html", "feedback_Ben.html", "feedback_Cem & <Co>.html",
                              "feedback_Dana.html"}));

        const auto &request = dialogs.shown().first().request;
        // The first dialog must be the file choice. It has to allow several files, because one run
        // takes the whole class at once.
        QCOMPARE(request.title, QStringLiteral("Wähle alle Testdateien auf einmal!"));
        QCOMPARE(request.filter, QStringLiteral(".done| *.done|Antwortdateien und Test| *.done;*.test"));
        QCOMPARE(request.defaultExtension, QStringLiteral(".done"));
        QVERIFY(request.multiSelect);
        QCOMPARE(dialogs.confirmations(), QStringList{DoneQuestion});
        QCOMPARE(dialogs.messages(), QStringList());

        // The expected rows in file order: 15/15 is 100, 9/15 is 60, 7/13 is 53.85 after rounding
        // and 1/2 is 50 percent. Dana's single-choice test counts questions ("Aufgaben") instead
        // of points. 53.85 still gets Ü 5 and 50 gets Ü 6, so the limit lies between them.
        const QList<Evaluation::ResultRow> rows = {
            {"Anna", "15 von 15 Pkt.  => 100" + locale.decimalPoint() + "00%", "  Ü  1"},
            {"Ben", benResult, "  Ü 5"},
            {"Cem & <Co>", "7 von 13 Pkt.  => 53" + locale.decimalPoint() + "85%", "  Ü 5"},
            {"Dana", "1 von 2 Aufgaben => 50" + locale.decimalPoint() + "00%", "  Ü 6"}};
        const QStringList list = QString::fromLatin1(AnswerFiles::readAll(folder + "/Ergebnisliste.html")).split("\r\n");
        const QStringList expected = QString::fromLatin1(Evaluation::resultListBytes(rows, Evaluation::designGradeKey(), listDate)).split("\r\n");
        // Line by line, so that a failure shows the line that differs instead of two whole pages.
        // The loop stops at the shorter list; the size check after it catches missing or extra
        // lines.
        for (int i = 0; i < std::min(list.size(), expected.size()); ++i)
            QCOMPARE(list.at(i), expected.at(i));
        QCOMPARE(list.size(), expected.size());
        // The pupil's name is used as it is in the file name, but must be escaped inside the page,
        // where & and < would otherwise be read as HTML.
        const QByteArray cem = AnswerFiles::readAll(folder + "/feedback_Cem & <Co>.html");
        QVERIFY(cem.contains("<b> Cem &amp; &lt;Co&gt; hat 7 von 13 Punkten ==> 53"));
        QVERIFY(AnswerFiles::readAll(folder + "/feedback_Dana.html").contains(" Jede richtig beantwortete Aufgabe ergibt einen Punkt. "));

        MainWindow *mainWindow = teacher.app->mainWindow();
        QCOMPARE(mainWindow->evaluationView()->finishedLabel->text(), QStringLiteral("            fertig!"));
        QVERIFY(mainWindow->editorView()->singleChoiceBox->isChecked()); // the last file was a single-choice test
        // The progress display is put back after the run: hidden, and with its bar at 0.
        QVERIFY(!mainWindow->evaluationView()->progressPanel->isVisible());
        QCOMPARE(mainWindow->evaluationView()->progressBar->value(), 0);
        QCOMPARE(mainWindow->evaluationView()->progressBar->maximum(), 20);
        QVERIFY(!mainWindow->isVisible());
        // Exactly one close: the run ends the program once, after the last question has been
        // answered.
        QCOMPARE(teacher.watcher->closes, 1);
        QVERIFY(teacher.app->state.saved);
        // The program's current folder follows the files into the evaluation folder. Both sides go
        // through absolutePath() so that a different spelling of the same path does not matter.
        QCOMPARE(QDir(teacher.app->state.currentFolder).absolutePath(), QDir(folder).absolutePath());
        // This test ticks neither printing nor opening and declines the folder question, so
        // nothing may reach the shell.
        QVERIFY(shell.printed.isEmpty());
        QVERIFY(shell.opened.isEmpty());
        QVERIFY(shell.shownFolders.isEmpty());
        // The run drops its results at the end, so that a later run cannot carry them over.
        QVERIFY(teacher.app->gradeKeyWindow()->evaluationRun().results().isEmpty());
    }

    // A pupil set every key cell to the own ticks: the teacher's copy of the test gives the real
    // score, and the message at the end names the pupil before the program ends.
    void run_rewrittenKey_scoredByTheTeachersCopyAndNamed()
    {
        TestHome home;
        ScriptedDialogs dialogs;
        RecordingShell shell;
        Teacher teacher(home.path());
        QStringList files = teacher.writeClass();
        // Uses the folder the app itself was set up with, so the run finds the tests stored here.
        TeacherCopies copies(teacher.app->environment.teacherCopiesFolder);
        const QList<AnswerFiles::Pupil> pupils = AnswerFiles::sampleClass();
        // The tests as saved (their keys are those of the sample class's files): Anna's and Ben's test,
        // Cem's with three answers to question 2, Dana's single-choice test.
        QVERIFY(copies.store(teacher.project + QStringLiteral("/Test.test"), AnswerFiles::answerFileBytes(pupils.at(0).grid)));
        QVERIFY(copies.store(teacher.project + QStringLiteral("/Kurz.test"), AnswerFiles::answerFileBytes(pupils.at(2).grid)));
        QVERIFY(copies.store(teacher.project + QStringLiteral("/Einfach.test"), AnswerFiles::answerFileBytes(pupils.at(3).grid)));
        // Three questions whose key equals the ticks. By its own key the file is all correct, 15
        // of 15, and only a comparison with the stored test can show the difference.
        QList<AnswerFiles::Question> rewritten;
        for (int i = 0; i < 3; ++i)
            rewritten << AnswerFiles::question(0b00001, 0b00001); // keys set to the ticks
        files << teacher.project + QStringLiteral("/Mueller.done");
        QVERIFY(AnswerFiles::writeAnswerFile(AnswerFiles::answerGrid(rewritten), files.last()));
        dialogs.queueOpenFiles(files);
        dialogs.queueConfirm(false);
        teacher.evaluate();

        // Exactly one message, naming the one pupil whose key differs; the four sample pupils are
        // not mentioned.
        QCOMPARE(dialogs.messages(),
                 QStringList{QStringLiteral("Beim Vergleich der Antwortdateien mit deinen gespeicherten Tests ist aufgefallen:\r"
                                            "„Mueller“: Lösung verändert\r"
                                            "Eine Datei mit veränderter Lösung ist mit der Lösung deines Tests bewertet.")});
        QCOMPARE(dialogs.shown().last().text, DoneQuestion); // the message came before the program's end
        QCOMPARE(teacher.watcher->closes, 1);
        // 4 + 4 + 0 of 15 by the teacher's key; the file claimed 15 of 15.
        const QString folder = teacher.folder(1);
        // By the stored key the score is 8 of 15, which is 53.33 percent and still Ü 5 in the
        // table below.
        QVERIFY(QString::fromLatin1(AnswerFiles::readAll(folder + "/Ergebnisliste.html")).contains(QStringLiteral("8 von 15 Pkt.")));
        QVERIFY(AnswerFiles::readAll(folder + "/feedback_Mueller.html").contains("8 von 15 Punkten"));
        // The CSV table and the overview page are read as UTF-8, the result list as Latin-1.
        // Mixing them up would break the umlauts in the texts looked for.
        const QString table = QString::fromUtf8(AnswerFiles::readAll(folder + "/Ergebnisliste.csv"));
        // The leading \r\n ties the match to the start of a line. The fields run: name, points,
        // possible points, percent, grade, finding.
        QVERIFY(table.contains(QStringLiteral("\r\nAnna;15;15;100,00;Ü  1;in Ordnung;")));
        QVERIFY(table.contains(QStringLiteral("\r\nMueller;8;15;53,33;Ü 5;Lösung verändert;")));
        const QString page = QString::fromUtf8(AnswerFiles::readAll(folder + "/Notenspiegel.html"));
        // The list of files that stand out comes above the grade distribution, where the teacher
        // sees it first.
        QVERIFY(page.indexOf(QStringLiteral("<h2>Auffällige Antwortdateien</h2>")) < page.indexOf(QStringLiteral("<h2>Notenverteilung</h2>")));
        QVERIFY(page.contains(QStringLiteral("<li><b>Mueller</b>: Lösung verändert</li>")));
    }

    // The teacher corrected question 1's key after the lesson: the class is regraded by the newest
    // copy and the message at the end says so. Chosen with the answer files, the version the class
    // took keeps the key as taken, and nothing needs saying.
    void run_correctedKey_regradesUnlessTheTakenTestIsChosen_data()
    {
        QTest::addColumn<bool>("chooseTakenTest");
        QTest::newRow("newest copy") << false;
        QTest::newRow("the test as taken chosen with the files") << true;
    }

    void run_correctedKey_regradesUnlessTheTakenTestIsChosen()
    {
        QFETCH(bool, chooseTakenTest);
        TestHome home;
        ScriptedDialogs dialogs;
        RecordingShell shell;
        Teacher teacher(home.path());
        const QList<AnswerFiles::Pupil> pupils = AnswerFiles::sampleClass();
        QStringList files;
        // Just the first two pupils: both took the test that is stored below, so no other test
        // plays a part.
        for (int i : {0, 1}) {
            files << teacher.project + QLatin1Char('/') + pupils.at(i).name + QStringLiteral(".done");
            QVERIFY(AnswerFiles::writeAnswerFile(pupils.at(i).grid, files.last()));
        }
        TeacherCopies copies(teacher.app->environment.teacherCopiesFolder);
        const QString testPath = teacher.project + QStringLiteral("/Test.test");
        // Fixed as local time but stored as UTC. The message shows local time again, so the copy
        // made one day later must read 04.11.2026, 08:00, in any time zone.
        const QDateTime lesson(QDate(2026, 11, 3), QTime(8, 0), Qt::LocalTime);
        QVERIFY(copies.store(testPath, AnswerFiles::answerFileBytes(pupils.at(0).grid), nullptr, lesson.toUTC()));
        // Starts from the test as taken and marks answer 3 of question 1 as true, so the two
        // copies differ in that one key cell.
        Grid corrected = pupils.at(0).grid;
        corrected.setCell(TestLayout::KeyColumn, TestLayout::answerRow(TestLayout::blockRow(1), 3), TestLayout::trueWord());
        // Stored under the same path with a later time, which makes it the newest copy of the same
        // test and not a second test.
        QVERIFY(copies.store(testPath, AnswerFiles::answerFileBytes(corrected), nullptr, lesson.addDays(1).toUTC()));
        // Lies in the home folder, outside the project, so it has to be chosen explicitly to take
        // part.
        const QString taken = home.path() + QStringLiteral("/Test wie geschrieben.test");
        QVERIFY(AnswerFiles::writeAnswerFile(pupils.at(0).grid, taken));
        // The test as taken goes into the same choice as the answer files; there is no separate
        // dialog for it.
        dialogs.queueOpenFiles(chooseTakenTest ? files + QStringList{taken} : files);
        dialogs.queueConfirm(false);
        teacher.evaluate();

        const QString list = QString::fromLatin1(AnswerFiles::readAll(teacher.folder(1) + "/Ergebnisliste.html"));
        if (chooseTakenTest) {
            // With the chosen test the key is the one the class had, so Anna keeps her 15 of 15
            // and the teacher gets no message.
            QCOMPARE(dialogs.messages(), QStringList());
            QVERIFY(list.contains(QStringLiteral("15 von 15 Pkt.")));
            QVERIFY(QFileInfo(taken).isFile()); // a chosen test is read, never moved
            return;
        }
        // Without it the newest copy decides, and the message names the question and the time of
        // the correction.
        QCOMPARE(dialogs.messages(),
                 QStringList{QStringLiteral("Beim Vergleich der Antwortdateien mit deinen gespeicherten Tests:\r"
                                            "Aufgabe 1 („Frage“): Lösung am 04.11.2026 um 08:00 Uhr korrigiert; die Klasse ist "
                                            "mit der korrigierten Lösung bewertet.")});
        // Anna's full score fitted the old key. Her ticks are unchanged while one key cell is
        // different, so nobody reaches 15 any more.
        QVERIFY(!list.contains(QStringLiteral("15 von 15 Pkt.")));
        QVERIFY(QString::fromUtf8(AnswerFiles::readAll(teacher.folder(1) + "/Notenspiegel.html"))
                    .contains(QStringLiteral("<h2>Hinweise zur Lösung</h2>")));
    }

    void run_printsOpensAndShowsTheFolder()
    {
        TestHome home;
        ScriptedDialogs dialogs;
        RecordingShell shell;
        Teacher teacher(home.path());
        dialogs.queueOpenFiles(teacher.writeClass());
        // "Yes" to the last question, so the evaluation folder has to be shown as well.
        dialogs.queueConfirm(true);
        teacher.app->mainWindow()->evaluationView()->printResultsBox->setChecked(true);
        teacher.app->mainWindow()->evaluationView()->openResultsBox->setChecked(true);
        teacher.evaluate();
        // The shell receives paths with the separators of the platform, so the expected paths are
        // converted too.
        const QString list = QDir::toNativeSeparators(teacher.folder(1) + "/Ergebnisliste.html");
        // Of all pages, the result list alone is printed.
        QCOMPARE(shell.printed, QStringList{list});
        // The class overview opens beside the result list.
        QCOMPARE(shell.opened, QStringList({list, QDir::toNativeSeparators(teacher.folder(1) + "/Notenspiegel.html")}));
        QCOMPARE(shell.shownFolders, QStringList{QDir::toNativeSeparators(teacher.folder(1))});
        QCOMPARE(teacher.watcher->closes, 1);
    }

    void run_openFailureIsReported()
    {
        TestHome home;
        ScriptedDialogs dialogs;
        // Each open is recorded and then reported as failed, so both pages opened at the end of
        // the run fail.
        FailingOpenShell shell;
        Teacher teacher(home.path());
        dialogs.queueOpenFiles(teacher.writeClass());
        dialogs.queueConfirm(false);
        teacher.app->mainWindow()->evaluationView()->openResultsBox->setChecked(true);
        teacher.evaluate();
        // The two failures are reported one by one, in the order of opening: first the result
        // list, then the overview with its full path. The first failure does not keep the second
        // page from being tried.
        QCOMPARE(dialogs.messages(),
                 QStringList({"Es ist ein Fehler aufgetreten, speichere als *.html",
                              "Der Notenspiegel „" + QDir::toNativeSeparators(teacher.folder(1) + "/Notenspiegel.html")
                                  + "“ konnte nicht geöffnet werden."}));
        // The evaluation itself is complete, so the program still ends as usual.
        QCOMPARE(teacher.watcher->closes, 1);
    }

    void run_withoutFeedbackPages_saysSoOncePerFile()
    {
        TestHome home;
        ScriptedDialogs dialogs;
        Teacher teacher(home.path());
        dialogs.queueOpenFiles(teacher.writeClass());
        dialogs.queueConfirm(false);
        teacher.app->mainWindow()->evaluationView()->feedbackBox->setChecked(false);
        teacher.evaluate();
        // Four answer files give four equal messages, one for each page that was not made.
        QCOMPARE(dialogs.messages(), QStringList(4, QStringLiteral("kann Datei nicht erstellen")));
        // The files are moved, and list, table and overview are written as usual; just the
        // feedback pages are absent.
        QCOMPARE(fileNames(teacher.folder(1)),
                 QStringList({"Anna.done", "Ben.done", "Cem & <Co>.done", "Dana.done", "Ergebnisliste.csv", "Ergebnisliste.html",
                              "Notenspiegel.html"}));
    }

    void run_everyRunOnOneDayGetsItsOwnFolder()
    {
        // Run k evaluates the first 1 + (k - 1) % 4 pupils, so each folder shows which run filled it.
        TestHome home;
        // The runs 1 to 6 take 1, 2, 3, 4, 1 and 2 pupils. Neighbouring runs differ in size, so a
        // folder overwritten or shared by the next run would be noticed.
        const auto chosen = [](int run) { return 1 + (run - 1) % 4; };
        for (int run = 1; run <= 6; ++run) {
            // Each run gets a new program, since an evaluation ends with closing it. The home
            // stays the same, so the folders of earlier runs are still there.
            ScriptedDialogs dialogs;
            Teacher teacher(home.path());
            const QStringList files = teacher.writeClass();
            // writeClass() writes all four files every time. Those not chosen are removed, so that
            // the project folder must be empty after the run.
            for (int i = chosen(run); i < files.size(); ++i)
                QVERIFY(QFile::remove(files.at(i)));
            dialogs.queueOpenFiles(files.mid(0, chosen(run)));
            dialogs.queueConfirm(false);
            teacher.evaluate();
            QCOMPARE(dialogs.errors(), QStringList());
            QCOMPARE(fileNames(teacher.project), QStringList());
            // The next number must still be free: a run makes one folder and no more.
            QVERIFY(!QFileInfo::exists(teacher.folder(run + 1)));
        }
        // Every earlier evaluation stays as it was: its own answer files, pages and result list.
        Teacher teacher(home.path());
        // In the order of the sample class, so mid() picks the same pupils here as it did in the
        // runs above.
        const QStringList pupils = {"Anna", "Ben", "Cem & <Co>", "Dana"};
        for (int run = 1; run <= 6; ++run) {
            QStringList expected{"Ergebnisliste.csv", "Ergebnisliste.html", "Notenspiegel.html"};
            for (const QString &pupil : pupils.mid(0, chosen(run)))
                expected << pupil + ".done" << "feedback_" + pupil + ".html";
            // Puts the names into the same order as fileNames(), capitals first.
            expected.sort();
            QCOMPARE(fileNames(teacher.folder(run)), expected);
            const QStringList list = QString::fromLatin1(AnswerFiles::readAll(teacher.folder(run) + "/Ergebnisliste.html")).split("\r\n");
            // count() compares whole lines, so it finds each line that consists of the row's
            // opening tag: one for the heading and one per pupil. Run 3, for example, has 4.
            QCOMPARE(list.count(QStringLiteral("  <tr>")), 1 + chosen(run));
        }
    }

    void run_nestedFolderQuestion_data()
    {
        // The lists already lying in the folder, the answers to the questions they cause, and
        // whether the run goes ahead. Each list found asks once, and the first "no" ends the run.
        QTest::addColumn<QStringList>("lists");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<bool>("evaluated");
        QTest::newRow("html list, no") << QStringList{"Ergebnisliste.html"} << QList<bool>{false} << false;
        QTest::newRow("doc list, no") << QStringList{"Ergebnisliste.doc"} << QList<bool>{false} << false;
        QTest::newRow("both, yes then no") << QStringList{"Ergebnisliste.doc", "Ergebnisliste.html"} << QList<bool>{true, false} << false;
        QTest::newRow("both, yes twice") << QStringList{"Ergebnisliste.doc", "Ergebnisliste.html"} << QList<bool>{true, true} << true;
    }

    void run_nestedFolderQuestion()
    {
        QFETCH(QStringList, lists);
        QFETCH(QList<bool>, answers);
        QFETCH(bool, evaluated);
        TestHome home;
        ScriptedDialogs dialogs;
        Teacher teacher(home.path());
        // Empty files are enough, because it is their presence that causes the question, not their
        // content.
        for (const QString &list : lists) {
            QFile file(teacher.project + QLatin1Char('/') + list);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        dialogs.queueOpenFiles(teacher.writeClass());
        for (bool answer : answers)
            dialogs.queueConfirm(answer);
        // The question about opening the folder comes only if the evaluation took place, so its
        // answer is queued only then.
        if (evaluated)
            dialogs.queueConfirm(false);
        teacher.evaluate();
        QStringList asked(answers.size(), EvaluatedBefore);
        if (evaluated)
            asked << DoneQuestion;
        QCOMPARE(dialogs.confirmations(), asked);
        QCOMPARE(QFileInfo(teacher.folder(1)).isDir(), evaluated);
        // The old lists stay where they are in either case. After a run they are all that is left,
        // 2 in the last row; after a "no" the 4 answer files are still there too, 5 in the first
        // row.
        QCOMPARE(fileNames(teacher.project).size(), evaluated ? lists.size() : lists.size() + 4);
        QCOMPARE(teacher.watcher->closes, evaluated ? 1 : 0);
    }

    // Cancelling the file choice does not stop the run: it evaluates no files and takes the folder
    // from the last file name the dialog had.
    void run_cancelledDialog_writesAnEmptyListInTheLastFolder()
    {
        TestHome home;
        ScriptedDialogs dialogs;
        Teacher teacher(home.path());
        teacher.app->testDocument()->openDialogFileName = teacher.project + QStringLiteral("/Test.test");
        // An empty choice stands for a cancelled dialog.
        dialogs.queueOpenFiles({});
        dialogs.queueConfirm(false);
        teacher.evaluate();
        QCOMPARE(fileNames(teacher.folder(1)), QStringList({"Ergebnisliste.csv", "Ergebnisliste.html", "Notenspiegel.html"}));
        // Compared byte for byte with a stored page, which works because locale and day are pinned
        // in Teacher.
        QCOMPARE(AnswerFiles::readAll(teacher.folder(1) + "/Ergebnisliste.html"),
                 AnswerFiles::readAll(QStringLiteral(ANKRIX_TEST_DATA "/evaluation/resultlist_empty.html")));
        QCOMPARE(teacher.watcher->closes, 1);
    }

    void run_badThreshold_stopsBeforeAnythingHappens()
    {
        TestHome home;
        ScriptedDialogs dialogs;
        Teacher teacher(home.path());
        const QStringList files = teacher.writeClass();
        // The letter O in place of the zero, so the field does not hold a number.
        teacher.app->gradeKeyWindow()->thresholdEdits[2]->setText(QStringLiteral("7O"));
        teacher.evaluate();
        // The key is checked first: the dialog for choosing the files does not even appear.
        QCOMPARE(dialogs.count(ScriptedDialogs::Kind::OpenFiles), 0);
        QCOMPARE(dialogs.messages().size(), 1);
        // The message counts the fields from 1, so index 2 is named as Prozentwert 3.
        QVERIFY2(dialogs.messages().first().contains(QStringLiteral("Prozentwert 3")), qPrintable(dialogs.messages().first()));
        QCOMPARE(fileNames(teacher.project).size(), files.size());
        // No evaluation folder has been created either.
        QCOMPARE(QDir(teacher.project).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
        QVERIFY(teacher.app->gradeKeyWindow()->isVisible()); // back to the key to mend it
        QCOMPARE(teacher.watcher->closes, 0);
    }

    // Only answer files are scored and moved; anything else is refused before anything happens.
    void run_refusesBeforeAnythingHappens_data()
    {
        QTest::addColumn<QString>("chosen"); // "TEST": the test file the shared dialog proposed; "ROOM2": one name from two rooms
        QTest::addColumn<QString>("message");
        QTest::newRow("the proposed test file") << "TEST" << "Test.test“ ist keine Antwortdatei";
        QTest::newRow("one name from two rooms") << "ROOM2" << "Klasse 7b/Anna.done“ haben denselben Namen";
    }

    void run_refusesBeforeAnythingHappens()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, message);
        TestHome home;
        ScriptedDialogs dialogs;
        Teacher teacher(home.path());
        QStringList files = teacher.writeClass();
        const QString test = teacher.project + QStringLiteral("/Test.test");
        // The test file holds the same bytes as Anna's answer file, so what sets it apart is its
        // name and not its content.
        QVERIFY(QFile::copy(files.first(), test));
        const QString room2 = home.filePath(QStringLiteral("MultipleChoice/Klasse 7b"));
        QDir().mkpath(room2);
        // Both files would get the same name in the evaluation folder, where the second would
        // collide with the first.
        QVERIFY(QFile::copy(files.first(), room2 + QStringLiteral("/Anna.done")));
        // Makes the dialog propose the test file, as it would after a test had been opened.
        teacher.app->testDocument()->openDialogFileName = test;
        if (chosen == QLatin1String("TEST"))
            files = QStringList{test};
        else
            files << room2 + QStringLiteral("/Anna.done");
        // Taken after the test file was copied in, so the comparison at the end covers it as well.
        const QStringList before = fileNames(teacher.project);
        dialogs.queueOpenFiles(files);
        // No confirmation is queued, because the run must stop before it asks anything.
        teacher.evaluate();

        QCOMPARE(dialogs.shown().first().request.fileName, test);
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY2(dialogs.messages().first().contains(message), qPrintable(dialogs.messages().first()));
        // The teacher is told that nothing has happened, and the checks below hold the program to
        // it on disk: same files in both rooms, no new folder, program still open.
        QVERIFY(dialogs.messages().first().endsWith(QStringLiteral("Es wurde nichts ausgewertet und keine Datei verschoben.")));
        QCOMPARE(fileNames(teacher.project), before);
        QCOMPARE(fileNames(room2), QStringList{"Anna.done"});
        QCOMPARE(QDir(teacher.project).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
        QCOMPARE(teacher.watcher->closes, 0);
    }

    // A cancelled dialog that never had a file name evaluates nothing in the folder it was opened in,
    // never in the program's working folder; without such a folder it says so and does nothing.
    void run_cancelledDialogWithoutName_usesTheDialogsFolder_data()
    {
        QTest::addColumn<bool>("folderKnown");
        QTest::newRow("the project folder") << true;
        QTest::newRow("no folder known") << false;
    }

    void run_cancelledDialogWithoutName_usesTheDialogsFolder()
    {
        QFETCH(bool, folderKnown);
        TestHome home;
        ScriptedDialogs dialogs;
        Teacher teacher(home.path());
        const QString working = home.filePath(QStringLiteral("arbeitsordner"));
        QDir().mkpath(working);
        const QString previous = QDir::currentPath();
        // The working folder is set to an empty one, where any file written with a relative path
        // would show up.
        QDir::setCurrent(working);
        teacher.app->state.currentFolder = folderKnown ? QDir::toNativeSeparators(teacher.project) : QString();
        // Precondition of this test: with a name present, its folder would be used instead.
        QVERIFY(teacher.app->testDocument()->openDialogFileName.isEmpty());
        dialogs.queueOpenFiles({});
        // Without a known folder the run ends before its last question, so no answer may be left
        // waiting.
        if (folderKnown)
            dialogs.queueConfirm(false);
        teacher.evaluate();
        // Restored before the first check. A failing check leaves the test at once, and later
        // tests would then run with a working folder inside a deleted home.
        QDir::setCurrent(previous);

        QCOMPARE(QDir(working).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        if (folderKnown) {
            // The folder the dialog was opened in is also the one that receives the empty
            // evaluation.
            QCOMPARE(dialogs.shown().first().request.initialFolder, QDir::toNativeSeparators(teacher.project));
            QCOMPARE(fileNames(teacher.folder(1)), QStringList({"Ergebnisliste.csv", "Ergebnisliste.html", "Notenspiegel.html"}));
            QCOMPARE(teacher.watcher->closes, 1);
        } else {
            QCOMPARE(dialogs.messages(), QStringList{"Es ist kein Ordner für die Auswertung bekannt. Bitte wähle die "
                                                     "Antwortdateien aus. Es wurde nichts ausgewertet und keine Datei verschoben."});
            QCOMPARE(teacher.watcher->closes, 0);
        }
    }

    // A full disk half-way: the run stops with a German message, nothing is left of it, no file moved.
    void run_pageThatCannotBeWritten_undoesEverything()
    {
        TestHome home;
        ScriptedDialogs dialogs;
        Teacher teacher(home.path());
        QStringList files = teacher.writeClass();
        // 150 questions make one feedback page far longer than those of the sample class, so that
        // it alone breaks the size limit set below. k % 32 runs through all patterns of five
        // answers.
        QList<AnswerFiles::Question> many;
        for (int k = 0; k < 150; ++k)
            many << AnswerFiles::question(0b00101, k % 32);
        // Third in the list, after Anna and Ben. The run therefore fails when some work is already
        // done, which is what has to be undone.
        files.insert(2, teacher.project + QStringLiteral("/Viele.done"));
        QVERIFY(AnswerFiles::writeAnswerFile(AnswerFiles::answerGrid(many), files.at(2)));
        // The contents are kept, not just the names, so that a file moved and put back damaged
        // would be noticed.
        QMap<QString, QByteArray> before;
        for (const QString &file : files)
            before[file] = AnswerFiles::readAll(file);
        dialogs.queueOpenFiles(files);
        {
            // No file may grow beyond 20 KB while this object lives. The block ends right after
            // the run, so the checks below are not limited.
            FileSizeLimit limit(20 * 1024);
            teacher.evaluate();
        }
        QCOMPARE(dialogs.errors().size(), 1);
        const QString error = dialogs.errors().first();
        QVERIFY2(error.contains(QStringLiteral("feedback_Viele.html")) && error.contains(QStringLiteral("nicht genug Platz frei"))
                     && error.contains(QStringLiteral("keine Antwortdatei wurde verschoben")),
                 qPrintable(error));
        for (const QString &file : files)
            QCOMPARE(AnswerFiles::readAll(file), before.value(file));
        // Hidden entries and folders are counted too, so a leftover temporary file or a
        // half-filled evaluation folder would make the number too large.
        QCOMPARE(QDir(teacher.project).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), files.size());
        // The program stays open so that the teacher can free some space and try again.
        QCOMPARE(teacher.watcher->closes, 0);
        QVERIFY(!teacher.app->mainWindow()->evaluationView()->progressPanel->isVisible());
        QVERIFY(teacher.app->gradeKeyWindow()->evaluationRun().results().isEmpty());
        // The current folder is still the project, since the evaluation folder it would have
        // changed to no longer exists.
        QCOMPARE(QDir(teacher.app->state.currentFolder).absolutePath(), QDir(teacher.project).absolutePath());
    }

    // The overview alone cannot be written: the teacher is told, and the evaluation stands.
    void run_overviewThatCannotBeWritten_isToldAndTheRunStands()
    {
        TestHome home;
        ScriptedDialogs dialogs;
        RecordingShell shell;
        Teacher teacher(home.path());
        QStringList files = teacher.writeClass();
        QList<AnswerFiles::Question> many;
        for (int k = 0; k < 150; ++k) {
            many << AnswerFiles::question(0b00101, k % 32);
            // The long question texts swell the overview page, which lists the questions, until it
            // passes the limit while the result list stays below it.
            many.last().text = QStringLiteral("Frage %1 mit einem Text, der den Notenspiegel lang macht").arg(k);
        }
        files << teacher.project + QStringLiteral("/Viele.done");
        QVERIFY(AnswerFiles::writeAnswerFile(AnswerFiles::answerGrid(many), files.last()));
        dialogs.queueOpenFiles(files);
        dialogs.queueConfirm(false);
        // No feedback pages in this run: the one for 150 questions would hit the limit first and
        // undo the whole run, as in the test before.
        teacher.app->mainWindow()->evaluationView()->feedbackBox->setChecked(false);
        teacher.app->mainWindow()->evaluationView()->openResultsBox->setChecked(true);
        {
            // Set after the answer files are written, so that it applies to the run's own output.
            FileSizeLimit limit(20 * 1024);
            teacher.evaluate();
        }
        // The messages about feedback pages not made do not count as errors, so the one error is
        // the overview's.
        QCOMPARE(dialogs.errors().size(), 1);
        const QString error = dialogs.errors().first();
        QVERIFY2(error.contains(QStringLiteral("Notenspiegel.html")) && error.contains(QStringLiteral("nicht genug Platz frei"))
                     && error.contains(QStringLiteral("Die übrige Auswertung ist davon nicht betroffen")),
                 qPrintable(error));
        // Everything but the overview is in place, and all five answer files have been moved.
        QCOMPARE(fileNames(teacher.folder(1)),
                 QStringList({"Anna.done", "Ben.done", "Cem & <Co>.done", "Dana.done", "Ergebnisliste.csv", "Ergebnisliste.html",
                              "Viele.done"}));
        QCOMPARE(fileNames(teacher.project), QStringList());
        // Only the result list opens: there is no overview to open beside it.
        QCOMPARE(shell.opened, QStringList{QDir::toNativeSeparators(teacher.folder(1) + "/Ergebnisliste.html")});
        QCOMPARE(dialogs.confirmations(), QStringList{DoneQuestion});
        QCOMPARE(teacher.watcher->closes, 1);
    }

    // A file that cannot be read as a test does not stop the class: it is moved like the others
    // and gets a row and a page with zero points.
    void run_unreadableFile_isMovedAndScoredZero()
    {
        TestHome home;
        ScriptedDialogs dialogs;
        Teacher teacher(home.path());
        const QString broken = teacher.project + QStringLiteral("/Emil.done");
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("abc\r\n");
        // Closed before the run, so that the content is on disk when the program reads it and the
        // file is free to be moved.
        file.close();
        dialogs.queueOpenFiles({broken});
        dialogs.queueConfirm(false);
        teacher.evaluate();
        QVERIFY(QFileInfo::exists(teacher.folder(1) + "/Emil.done"));
        // With 0 possible points there is nothing to divide by; the percentage has to come out as
        // 0,00.
        QVERIFY(AnswerFiles::readAll(teacher.folder(1) + "/Ergebnisliste.html").contains(">0 von 0 Pkt.  => 0,00%<"));
        QVERIFY(AnswerFiles::readAll(teacher.folder(1) + "/feedback_Emil.html").contains("<b> Emil hat 0 von 0 Punkten ==> 0,00%.</b>"));
        QCOMPARE(dialogs.messages(), QStringList());
    }
};

// Supplies main() with a QApplication, which the windows need. The .moc file is included after it
// because the class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(TestTeacherEvaluation)
#include "tst_teacher_evaluation.moc"
