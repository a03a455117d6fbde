// The teacher program started with a file: a test, an answer file, a quiz, or something refused.
#include "platform/CoveredControls.h"
#include "teacher/editor/EditorView.h"
#include "teacher/main/FolderChoicePage.h"
#include "format/GridFile.h"
#include "storage/GridFileStorage.h"
#include "teacher/main/MainWindow.h"
#include "teacher/main/QuizImport.h"
#include "teacher/review/ReviewWindow.h"
#include "format/Scrambler.h"
#include "tests/support/ScriptedDialogs.h"
#include "teacher/main/StartFile.h"
#include "teacher/main/StartPage.h"
#include "teacher/main/TeacherApp.h"
#include "teacher/files/TestDocument.h"
#include "tests/support/TestHome.h"
#include "format/TestLayout.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <sys/stat.h>

using namespace TestLayout;

namespace {

using Kind = ScriptedDialogs::Kind;

// A program folder with an examinee program beside the teacher program.
struct ProgramFolder
{
    // QTemporaryDir deletes the folder and its contents when it goes out of scope. The paths
    // handed out by environment() point into it, so a ProgramFolder has to outlive the TeacherApp
    // built from it; the tests get this by declaring it first.
    QTemporaryDir dir;
    ProgramFolder()
    {
        // The name comes from TeacherApp itself, so the program finds this file under the name it
        // looks for. The ten bytes written here are compared again in the picture test to prove
        // that a copy is the program and not a picture. The file is closed as the constructor
        // ends.
        QFile file(dir.filePath(TeacherApp::examineeProgramName()));
        file.open(QIODevice::WriteOnly);
        file.write("#!/bin/sh\n");
    }
    // Recovery copies and teacher copies are sent into the temporary folder too, so that nothing a
    // run writes there is left for the next test.
    TeacherEnvironment environment() const
    {
        TeacherEnvironment env;
        // QTemporaryDir::path() ends without a separator, but programFolder carries one, so it is
        // added here.
        env.programFolder = dir.path() + QLatin1Char('/');
        // This screen at 96 dots per inch scales the window to 100 % and brings no message about a
        // low resolution. Tests that count messages, such as the one for refused files, rely on
        // that silence at start.
        env.screenSize = QSize(1366, 768);
        env.dotsPerInch = 96;
        env.recoveryFolder = dir.filePath(QStringLiteral("Wiederherstellung"));
        env.teacherCopiesFolder = dir.filePath(QStringLiteral("Kopien"));
        return env;
    }
};

// Two questions; the second's answers 1 and 3 are the key, and the answer file's pupil ticked answer 2.
// A quiz file named name in home, holding text.
QString writeQuiz(const TestHome &home, const QString &name, const QByteArray &text)
{
    const QString path = home.filePath(name);
    QFile file(path);
    // The open is tried first and the write only if it worked. A failure or a short write gives a
    // null string, which callers catch with isEmpty(); leaving the function closes the file, so
    // the text is on the disk before the program reads it.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return QString();
    return path;
}

// Builds the plain grid that writeGrid() encodes. Both questions have answers 1 and 3 as their
// key. With answered set, answer 2 is ticked in both, so the ticks differ from the key and a
// mix-up of the two columns would show.
Grid twoQuestions(bool answered)
{
    Grid grid;
    for (int q = 1; q <= 2; ++q) {
        const int b = blockRow(q);
        // Both places marked %1 take the same number, so question 1 reads "Aufgabe 1: Hauptstadt
        // Nummer 1?", the text the tests look for.
        grid.setCell(TextColumn, b, QStringLiteral("Aufgabe %1: Hauptstadt Nummer %1?").arg(q));
        for (int i = 1; i <= 5; ++i) {
            grid.setCell(TextColumn, answerRow(b, i), QStringLiteral("Antwort %1.%2").arg(q).arg(i));
            // For q = 1 and i = 2 the answer text is "Antwort 1.2", the key cell gets the word for
            // false, and the choice cell the word for true if answered is set. Unticked cells are
            // given a word as well and do not stay empty.
            grid.setCell(KeyColumn, answerRow(b, i), truthWord(i == 1 || i == 3));
            grid.setCell(ChoiceColumn, answerRow(b, i), truthWord(answered && i == 2));
        }
    }
    // The end marker stands where a third block would begin, directly after the two questions, and
    // so bounds the test.
    grid.setCell(TextColumn, blockRow(3), endMarker());
    return grid;
}

// The grid is encoded into a second one, which leaves the caller's grid readable, and that copy is
// written. The result is false when the file could not be written, so callers wrap the call in
// QVERIFY.
bool writeGrid(const Grid &grid, const QString &path)
{
    Grid fileGrid;
    Scrambler::encodeAll(grid, fileGrid);
    return GridFile::write(fileGrid, path);
}

// What the editor shows: the caption, the folders, the question with its answers and key.
QStringList editorShows(TeacherApp &app)
{
    // Flattens the window's state into one list of strings, so that two runs can be compared with
    // a single QCOMPARE and a difference is reported by its position. A new piece of state that
    // opening a file sets should be added here.
    const EditorView &editor = *app.mainWindow()->editorView();
    QStringList shown{app.mainWindow()->windowTitle(), app.state.projectFolder, app.mainWindow()->statusText(0),
                      editor.questionEdit->text(), QString::number(app.state.blockRow), QString::number(app.state.saved)};
    // An answer and its key tick share one entry, for example "Antwort 1.1 1" for a ticked key box
    // and "Antwort 1.2 0" for an unticked one.
    for (int i = 0; i < 5; ++i)
        shown << editor.answerEdits[i]->text() + QLatin1Char(' ') + QString::number(editor.keyBoxes[i]->isChecked());
    // Controls are looked up by object name and the result is used at once, so a name in this list
    // must exist in the main window. isVisible() also counts hidden parents and an unshown window.
    for (const char *name : {"folderChoicePage", "startPanel", "saveButton", "backButton", "projectFolderButton", "recordButton"})
        shown << QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(app.mainWindow()->findChild<QWidget *>(QString::fromLatin1(name))->isVisible());
    return shown;
}

// isVisible() is true only when the window and the parents are shown as well, so this holds only
// after showAtStart(). The folder choice page must be hidden, because createTest() brings it up
// over the start page.
bool showsStartPage(TeacherApp &app)
{
    MainWindow *f = app.mainWindow();
    return f->isVisible() && f->startPage()->startPanel->isVisible() && f->startPage()->createTestButton->isVisible()
        && f->startPage()->evaluateButton->isVisible() && !f->folderChoicePage->isVisible();
}

} // namespace

// Tests that run the program set up their own home, program folder, scripted dialogs and app, in
// that order. Destruction runs backwards, so the app goes first, while its folders and the dialogs
// it may call still exist.
class TestTeacherStartFile : public QObject
{
    Q_OBJECT

private slots:
    // A test given at start opens exactly as "MC erstellen", "vorhandenen Test wählen" and the
    // same file chosen in the open dialog open it.
    void test_opensAsTheOpenDialogWould()
    {
        TestHome home;
        ProgramFolder program;
        const QString folder = home.filePath(QStringLiteral("Klasse 7b"));
        QVERIFY(QDir().mkpath(folder));
        const QString test = folder + QStringLiteral("/Hauptstädte.test");
        QVERIFY(writeGrid(twoQuestions(false), test));

        // These two outlive the inner block, because the first app is gone by the time the second
        // is compared with it.
        QStringList byDialog;
        QStringList dialogTexts;
        {
            // The block ends the first app and its dialogs before the second pair is made, so the
            // two runs share nothing but the files on the disk.
            ScriptedDialogs dialogs;
            TeacherApp app(program.environment());
            app.mainWindow()->showAtStart();
            app.mainWindow()->createTest();
            // The answer has to be queued before the click, since the click runs the open dialog
            // to its end before it returns.
            dialogs.queueOpenFile(test);
            app.mainWindow()->folderChoicePage->chooseTestButton->click();
            byDialog = editorShows(app);
            dialogTexts = dialogs.messages() + dialogs.errors();
            QCOMPARE(dialogs.unexpected(), 0);
        }
        // The first run copied the examinee program into the folder. Without removing it, the last
        // check of this test would pass even if the start with a file copied nothing.
        QFile::remove(folder + QLatin1Char('/') + TeacherApp::examineeProgramName());
        ScriptedDialogs dialogs;
        TeacherApp app(program.environment());
        app.mainWindow()->showAtStart();
        StartFile::open(app, {test});
        QCOMPARE(editorShows(app), byDialog);
        QCOMPARE(dialogs.messages() + dialogs.errors(), dialogTexts);
        // The comparison above would also hold if the start with a file asked for a name, so the
        // absence of an open dialog is checked separately.
        QCOMPARE(dialogs.count(Kind::OpenFiles), 0);
        QCOMPARE(app.state.projectFolder, QDir::toNativeSeparators(folder) + QDir::separator());
        QCOMPARE(app.mainWindow()->editorView()->questionEdit->text(), QStringLiteral("Aufgabe 1: Hauptstadt Nummer 1?"));
        // The examinee program is copied into the test's folder, as after the dialog.
        QVERIFY(QFileInfo::exists(folder + QLatin1Char('/') + TeacherApp::examineeProgramName()));
    }

    // An answer file given at start opens in the review window, the main window waiting behind it
    // in the evaluation view; the review's "öffnen" starts in the file's folder.
    void answerFile_opensInTheReviewWindow()
    {
        TestHome home;
        ProgramFolder program;
        const QString folder = home.filePath(QStringLiteral("Abgaben"));
        QVERIFY(QDir().mkpath(folder));
        const QString answers = folder + QStringLiteral("/Mueller.done");
        // The answered grid is needed here: its tick at answer 2 must come up in choiceBoxes[1],
        // as the array counts from zero.
        QVERIFY(writeGrid(twoQuestions(true), answers));
        ScriptedDialogs dialogs;
        TeacherApp app(program.environment());
        app.mainWindow()->showAtStart();
        StartFile::open(app, {answers});
        ReviewWindow *review = app.reviewWindow();
        QVERIFY(review->isVisible());
        QVERIFY(!app.mainWindow()->isVisible());
        // The session holds the resolved path, so the expected one goes through
        // canonicalFilePath(), which follows links. It gives an empty string for a file that does
        // not exist, hence the file is written first.
        QCOMPARE(review->session().filePath(), QDir::toNativeSeparators(QFileInfo(answers).canonicalFilePath()));
        QCOMPARE(review->questionEdit->text(), QStringLiteral("Aufgabe 1: Hauptstadt Nummer 1?"));
        QCOMPARE(review->choiceBoxes[1]->isChecked(), true);
        QCOMPARE(dialogs.messages() + dialogs.errors(), QStringList());
        QCOMPARE(app.state.projectFolder, QDir::toNativeSeparators(folder) + QDir::separator());
        // Ending the review shows the evaluation view, not the start page.
        review->close();
        QVERIFY(app.mainWindow()->isVisible());
        QVERIFY(app.mainWindow()->evaluationView() != nullptr);
        QVERIFY(!app.mainWindow()->startPage()->createTestButton->isVisible());
    }

    // Whatever is refused is told in German, naming the file, and the start page stays as it was.
    void refused_keepsTheStartPage_data()
    {
        // name is a file in the folder the test builds, and textPart is a piece of the message
        // that tells this reason from the others. The file "fehlt.test" is deliberately not
        // created, and the dangling link points at it.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("textPart");
        QTest::newRow("missing") << "fehlt.test" << "gibt es nicht";
        QTest::newRow("folder") << "Ordner.test" << "ist ein Ordner";
        QTest::newRow("link to a folder") << "Verknüpfung.done" << "ist ein Ordner";
        QTest::newRow("dangling link") << "ins Leere.test" << "Verknüpfung auf etwas, das es nicht gibt";
        QTest::newRow("FIFO") << "Pipe.test" << "Pipe (FIFO)";
        QTest::newRow("other ending") << "Brief.odt" << "Endung";
        QTest::newRow("damaged test") << "kaputt.test" << "wird nicht geöffnet";
        QTest::newRow("damaged answer file") << "kaputt.done" << "wird nicht geöffnet";
    }

    void refused_keepsTheStartPage()
    {
        QFETCH(QString, name);
        QFETCH(QString, textPart);
        TestHome home;
        ProgramFolder program;
        const QString dir = home.filePath(QStringLiteral("Dateien"));
        // mkpath() makes the parent folder "Dateien" along with "Ordner.test", so the links and
        // files below have a place to go.
        QVERIFY(QDir().mkpath(dir + QStringLiteral("/Ordner.test")));
        QVERIFY(QFile::link(dir + QStringLiteral("/Ordner.test"), dir + QStringLiteral("/Verknüpfung.done")));
        QVERIFY(QFile::link(dir + QStringLiteral("/fehlt.test"), dir + QStringLiteral("/ins Leere.test")));
        // Opening a FIFO for reading normally waits until something writes to it. The program must
        // recognise it before such an open, or this row would hang instead of failing.
        QCOMPARE(::mkfifo(QFile::encodeName(dir + QStringLiteral("/Pipe.test")).constData(), 0600), 0);
        // The three files hold the same bytes. "Brief.odt" is therefore refused for its ending,
        // and the other two, whose endings are accepted, for their contents.
        for (const QString &garbage : {QStringLiteral("/Brief.odt"), QStringLiteral("/kaputt.test"), QStringLiteral("/kaputt.done")}) {
            QFile file(dir + garbage);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("PK\x03\x04 kein Test\n");
        }
        ScriptedDialogs dialogs;
        TeacherApp app(program.environment());
        app.mainWindow()->showAtStart();
        const QString path = dir + QLatin1Char('/') + name;
        StartFile::open(app, {path});
        // Messages and errors are joined, so the test demands exactly one notice without fixing
        // which of the two kinds of box shows it.
        const QStringList told = dialogs.messages() + dialogs.errors();
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().contains(textPart), qPrintable(told.first()));
        QVERIFY2(told.first().contains(QDir::toNativeSeparators(path)), qPrintable(told.first()));
        QVERIFY(showsStartPage(app));
        // At start the project folder equals the base folder. A refused file must not move it to
        // the folder the file lies in.
        QCOMPARE(app.state.projectFolder, app.state.baseFolder);
        QVERIFY(app.state.saved);
        QVERIFY(app.mainWindow()->startPage()->createTestButton->isVisible());
        QCOMPARE(dialogs.unexpected(), 0);
    }

    // Work taken back from a recovery copy stays in the editor: the file is not opened over it.
    void restoredWork_isNotReplacedByTheFile()
    {
        TestHome home;
        ProgramFolder program;
        const QString test = home.filePath(QStringLiteral("Probe.test"));
        QVERIFY(writeGrid(twoQuestions(false), test));
        ScriptedDialogs dialogs;
        TeacherApp app(program.environment());
        // The third argument says that restored work is in the editor. The file itself is valid,
        // so nothing but this flag keeps it from being opened.
        StartFile::open(app, {test}, true);
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY(dialogs.messages().first().contains(QStringLiteral("zurückgeholte Arbeit")));
        // openDialogFileName would hold the file's path had it been opened, as the test with
        // several files shows; empty means it was left alone.
        QVERIFY(app.testDocument()->openDialogFileName.isEmpty());
    }

    // Only the first of several files is opened, and the teacher is told.
    void severalFiles_openTheFirst()
    {
        TestHome home;
        ProgramFolder program;
        const QString first = home.filePath(QStringLiteral("Erste.test"));
        const QString second = home.filePath(QStringLiteral("Zweite.test"));
        QVERIFY(writeGrid(twoQuestions(false), first));
        QVERIFY(writeGrid(twoQuestions(false), second));
        ScriptedDialogs dialogs;
        TeacherApp app(program.environment());
        // Both files are valid tests, so the second is passed over for its place in the list and
        // not because it could not be read.
        StartFile::open(app, {first, second});
        QVERIFY(dialogs.messages().first().contains(QStringLiteral("nur eine Datei")));
        QCOMPARE(app.testDocument()->openDialogFileName, QDir::toNativeSeparators(QFileInfo(first).canonicalFilePath()));
    }

    // The question put when a quiz holds questions a test cannot take.
    void leaveOutQuestion_listsTheQuestions()
    {
        const QStringList skipped = {QStringLiteral("Frage 3 „Zuordnung“: Zuordnungsaufgaben kann ein Test nicht aufnehmen."),
                                     QStringLiteral("Frage 7 „Zahl“: numerische Aufgaben kann ein Test nicht aufnehmen.")};
        // The number is the count of questions that remain, not of those left out: two are skipped
        // and twelve are taken over.
        const QString text = QuizImport::leaveOutQuestion(QStringLiteral("Frage 3 „Zuordnung“ …"), skipped, 12);
        for (const QString &line : skipped)
            QVERIFY(text.contains(line));
        QVERIFY(text.contains(QStringLiteral("übrigen 12 Aufgaben")));
        QStringList many;
        for (int i = 1; i <= 20; ++i)
            many << QStringLiteral("Frage %1").arg(i);
        // The fourth argument limits the list. Of 20 lines the first 12 are shown, and the
        // remaining 20 - 12 = 8 are summed up in one closing line.
        const QString cut = QuizImport::leaveOutQuestion(QStringLiteral("x"), many, 3, 12);
        QVERIFY(cut.contains(QStringLiteral("Frage 12\r")));
        QVERIFY(!cut.contains(QStringLiteral("Frage 13")));
        QVERIFY(cut.contains(QStringLiteral("… und 8 weitere")));
        // With one question left the sentence changes to the singular, so the number does not
        // appear in a plural form.
        QVERIFY(QuizImport::leaveOutQuestion(QStringLiteral("x"), skipped, 1).contains(QStringLiteral("die übrige Aufgabe übernommen")));
    }

    // A GIFT quiz becomes a new, unsaved test in the folder the teacher chooses; its first
    // question is in the editor.
    void giftQuiz_becomesANewUnsavedTest()
    {
        TestHome home;
        ProgramFolder program;
        // In GIFT a blank line separates questions, "=" marks a right answer and "~" a wrong one,
        // so this text holds two questions.
        const QString quiz = writeQuiz(home, QStringLiteral("Erdkunde.gift"),
                                       "::Q1:: Hauptstadt von Frankreich? {=Paris ~Lyon ~Nizza}\n\n::Q2:: Hauptstadt von Italien? {~Mailand =Rom}\n");
        QVERIFY(!quiz.isEmpty());
        const QString folder = home.filePath(QStringLiteral("Erdkunde"));
        QVERIFY(QDir().mkpath(folder));
        ScriptedDialogs dialogs;
        TeacherApp app(program.environment());
        app.mainWindow()->showAtStart();
        // StartFile::open() asks for the folder before it returns, so the answer must already be
        // waiting.
        dialogs.queueFolder(folder);
        StartFile::open(app, {quiz});
        QCOMPARE(dialogs.errors(), QStringList());
        QCOMPARE(dialogs.count(Kind::ChooseFolder), 1);
        const EditorView &editor = *app.mainWindow()->editorView();
        QVERIFY(editor.questionEdit->text().contains(QStringLiteral("Hauptstadt von Frankreich?")));
        // An unsaved state is what makes the program ask before closing. Without it the imported
        // questions could be lost unasked, as they exist only in memory.
        QVERIFY(!app.state.saved);
        QVERIFY(editor.saveButton->isVisible());
        QCOMPARE(app.state.projectFolder, QDir::toNativeSeparators(folder) + QDir::separator());
        QCOMPARE(app.testDocument()->questionCount(), 2);
        // Nothing of the test is on the disk before "speichern".
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/Erdkunde.test")));
        // The save dialog is prepared with the quiz's base name and the ending of a test:
        // "Erdkunde.gift" leads to "Erdkunde.test" in the chosen folder.
        QCOMPARE(app.testDocument()->saveDialogFileName, QDir::toNativeSeparators(folder + QStringLiteral("/Erdkunde.test")));
    }

    // A quiz picture named as the examinee program (on either system) takes another name, so that the
    // program is still copied into the project folder and the picture lies beside it.
    void quizPicture_namedAsTheExamineeProgram_leavesItsPlace()
    {
        TestHome home;
        ProgramFolder program;
        // A PNG of one pixel: the editor shows the first question's picture.
        const QByteArray picture = QByteArray::fromBase64(
            "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");
        QByteArray questions;
        // The two names differ in case and ending, so both spellings of the examinee program must
        // be recognised. Each question carries its picture as base64 text within the XML.
        for (const QByteArray &name : {QByteArray("Pupitra"), QByteArray("PUPITRA.exe")})
            questions += "<question type=\"essay\"><questiontext><text>Bild " + name + "</text><file name=\"" + name
                       + "\" encoding=\"base64\">" + picture.toBase64() + "</file></questiontext></question>";
        const QString quiz = writeQuiz(home, QStringLiteral("Bilder.xml"), "<?xml version=\"1.0\"?><quiz>" + questions + "</quiz>");
        QVERIFY(!quiz.isEmpty());
        const QString folder = home.filePath(QStringLiteral("Bilder"));
        QVERIFY(QDir().mkpath(folder));
        ScriptedDialogs dialogs;
        TeacherApp app(program.environment());
        app.mainWindow()->showAtStart();
        dialogs.queueFolder(folder);
        StartFile::open(app, {quiz});
        QVERIFY2(dialogs.errors().isEmpty(), qPrintable(dialogs.errors().join(QLatin1Char('\n'))));
        QCOMPARE(dialogs.messages(), QStringList());
        QFile copied(folder + QLatin1Char('/') + TeacherApp::examineeProgramName());
        QVERIFY(copied.open(QIODevice::ReadOnly));
        // The contents are compared, since a picture written under the program's name would pass a
        // mere check that the file exists.
        QCOMPARE(copied.readAll(), QByteArray("#!/bin/sh\n"));
        const Grid &test = app.testDocument()->testGrid;
        // The number goes before the ending, so "PUPITRA.exe" becomes "PUPITRA_2.exe". The cell in
        // the test and the file on the disk must take the same new name, or the question would
        // lose its picture; the loop below checks the files.
        QCOMPARE(test.cell(PictureColumn, blockRow(1)), QStringLiteral("Pupitra_2"));
        QCOMPARE(test.cell(PictureColumn, blockRow(2)), QStringLiteral("PUPITRA_2.exe"));
        for (const QString &name : {QStringLiteral("Pupitra_2"), QStringLiteral("PUPITRA_2.exe")}) {
            QFile file(folder + QLatin1Char('/') + name);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
            QCOMPARE(file.readAll(), picture);
        }
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/PUPITRA.exe")));
    }

    // No folder chosen: nothing is taken and the start page stays.
    void quiz_withoutAFolder_keepsTheStartPage()
    {
        TestHome home;
        ProgramFolder program;
        const QString quiz = writeQuiz(home, QStringLiteral("Kurz.gift"), "::Q1:: Frage? {=a ~b}\n");
        QVERIFY(!quiz.isEmpty());
        ScriptedDialogs dialogs;
        TeacherApp app(program.environment());
        app.mainWindow()->showAtStart();
        // A null string stands for a folder dialog that was cancelled.
        dialogs.queueFolder(QString());
        StartFile::open(app, {quiz});
        QVERIFY(showsStartPage(app));
        QVERIFY(app.state.saved);
        QVERIFY(dialogs.messages().last().contains(QStringLiteral("kein Projektordner")));
    }
};

// The macro supplies main() with an application object and runs the private slots. The .moc file
// is included after it because the class with Q_OBJECT is declared in this source file and not in
// a header.
QTEST_MAIN(TestTeacherStartFile)
#include "tst_teacher_start_file.moc"
