// The test being edited survives a crash: the recovery copy, the offer at start, and its removal.
#include "teacher/editor/EditorView.h"
#include "teacher/main/FolderChoicePage.h"
#include "format/GridFile.h"
#include "teacher/main/MainWindow.h"
#include "teacher/editor/MediaAttachments.h"
#include "tests/support/RecordingMedia.h"
#include "tests/support/RecordingShell.h"
#include "storage/RecoveryStore.h"
#include "format/Scrambler.h"
#include "tests/support/ScriptedDialogs.h"
#include "teacher/main/StartPage.h"
#include "teacher/main/TeacherApp.h"
#include "teacher/main/TeacherRecovery.h"
#include "teacher/main/TeacherState.h"
#include "teacher/files/TestDocument.h"
#include "tests/support/TestHome.h"
#include "format/TestLayout.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace TestLayout;

namespace {

// The teacher program under a temporary home, started and restarted as a crash would leave it.
struct Teacher
{
    // Members are destroyed in reverse order, so app, declared last, goes first and still finds
    // the home, the dialogs and the program folder in place.
    TestHome home;
    ScriptedDialogs dialogs;
    RecordingMedia media;
    RecordingShell shell;
    QTemporaryDir programDir;
    std::unique_ptr<TeacherApp> app;

    // Puts a small file under the examinee program's name into the program folder. The restore
    // test later expects a file of that name in the project folder.
    Teacher()
    {
        QFile examinee(programDir.filePath(TeacherApp::examineeProgramName()));
        examinee.open(QIODevice::WriteOnly);
        examinee.write("Pupitra");
    }

    // Starts the program; a running one ends without its close handling first.
    void start()
    {
        // Ends the old program before the new one is built. A plain assignment would build the
        // second while the first is still alive, with both on the same home.
        app.reset();
        TeacherEnvironment environment;
        environment.programFolder = programDir.path() + QLatin1Char('/');
        environment.screenSize = QSize(1366, 768);
        app = std::make_unique<TeacherApp>(environment);
        // Drops what was shown while starting, so the tests count dialogs from zero. The offer
        // itself is not part of start(); each test calls offerAtStart() when its answer is queued.
        dialogs.clearShown();
    }

    // Ends like a crash: what is on disk stays.
    void crash()
    {
        // A write still under way is finished first, so the copy on disk holds the last change and
        // the next start finds a known state.
        app->recovery()->waitForWrites();
        app.reset();
    }

    // This and the accessors below need a started program. The references die with app, so fetch
    // them again after start() or crash().
    EditorView &editor() const { return *app->mainWindow()->editorView(); }
    Grid &grid() const { return app->testDocument()->testGrid; }
    QString recoveryFolder() const { return app->environment.recoveryFolder; }
    // Hidden files count too, so a leftover of any name shows up. A folder that does not exist
    // gives an empty list.
    QStringList recoveryFiles() const { return QDir(recoveryFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    // "MC erstellen", then a new project folder "Klasse7".
    void newProject()
    {
        // Leaves the editor at question 1 of an empty test. The folder name is queued before the
        // click that asks for it.
        app->mainWindow()->startPage()->createTestButton->click();
        dialogs.queueInput(QStringLiteral("Klasse7"));
        app->mainWindow()->folderChoicePage->newFolderButton->click();
        dialogs.clearShown();
    }

    // Records questions "Frage n" with answers "A n.i", key n % 5 + 1, as the killed program does.
    void record(int from, int to)
    {
        // Starts at the question the editor shows, so from must match it. Each recording moves the
        // editor on by one: after record(1, 3) it stands at question 4.
        EditorView &e = editor();
        for (int n = from; n <= to; ++n) {
            e.questionEdit->setText(QStringLiteral("Frage %1").arg(n));
            for (int i = 0; i < 5; ++i)
                e.answerEdits[i]->setText(QStringLiteral("A %1.%2").arg(n).arg(i + 1));
            for (int i = 0; i < 5; ++i) {
                // A click toggles, so only boxes in the wrong state are clicked. The index counts
                // from 0: question 2 ticks box 2, which is answer 3; question 5 ticks box 0,
                // answer 1. Clicking, unlike setChecked(), also emits clicked().
                if (e.keyBoxes[i]->isChecked() != (i == n % 5))
                    e.keyBoxes[i]->click();
            }
            e.recordButton->click();
        }
    }

    // "speichern" as name in the project folder, no variant.
    QString save(const QString &name)
    {
        // projectFolder ends with a separator, so the name is simply appended. Both answers must
        // be queued before the click on the save button.
        const QString path = app->state.projectFolder + name;
        dialogs.queueSaveFile(path);
        dialogs.queueConfirm(false);
        editor().saveButton->click();
        return path;
    }
};

// A missing or unreadable file gives an empty array, so callers comparing two files must also
// check that one is not empty.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The plain cells of the copy at path.
Grid decodedCopy(const QString &path)
{
    // Undoes the layers in order: the copy's header is split from the grid bytes, the bytes are
    // parsed, and the still scrambled cells are decoded into a second grid of the same size. If
    // reading or parsing fails, a 1 by 1 grid comes back.
    Recovery::Copy copy;
    Grid file;
    if (!Recovery::read(path, copy) || !GridFile::parse(copy.gridBytes, file))
        return Grid(1, 1);
    Grid plain(file.columnCount(), file.rowCount());
    Scrambler::decodeAll(file, plain);
    return plain;
}

} // namespace

// Most tests drive the whole program through Teacher, one runs the recovery without windows. A
// slot ending in _data supplies the rows for the slot of the same name.
class TestTeacherRecovery : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // When set, this variable takes precedence over HOME for data paths, and files could land
        // outside the temporary home.
        qunsetenv("XDG_DATA_HOME");
    }

    // A separate process is killed in the middle of editing, then this process restarts on the
    // same home, takes the test back, finishes it and compares the saved file with one made
    // without a break.
    void killedEditor_offersTheTestBack_andSavesWhatAnUninterruptedRunSaves()
    {
        Teacher t;
        QProcess victim;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The victim must share home and program folder with t, or the restarted program would
        // look for the copy elsewhere.
        environment.insert(QStringLiteral("HOME"), t.home.path());
        environment.remove(QStringLiteral("XDG_DATA_HOME"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        victim.setProcessEnvironment(environment);
        victim.start(QStringLiteral(ANKRIX_BIN_DIR "/teacher_crash_victim"), {t.programDir.path() + QLatin1Char('/')});
        QVERIFY2(victim.waitForStarted(), qPrintable(victim.errorString()));
        QByteArray said;
        QElapsedTimer waited;
        waited.start();
        // Output is collected because the word may arrive in pieces. The loop also ends when the
        // process dies or after 60 seconds; the check below then fails and prints its error
        // output.
        while (!said.contains("bereit") && waited.elapsed() < 60000 && victim.state() == QProcess::Running) {
            victim.waitForReadyRead(1000);
            said += victim.readAllStandardOutput();
        }
        QVERIFY2(said.contains("bereit"), victim.readAllStandardError().constData());
        // A killed process runs no destructors and no close handling, so only what is already on
        // disk survives.
        victim.kill(); // SIGKILL
        QVERIFY(victim.waitForFinished(30000));
        // Proves that the kill ended it. After a normal end the copy would have been removed and
        // there would be nothing to offer.
        QCOMPARE(victim.exitStatus(), QProcess::CrashExit);

        t.start();
        // The answer has to be queued before the offer, which asks at once. offerAtStart() returns
        // true only when a test was taken back.
        t.dialogs.queueConfirm(true);
        QVERIFY(t.app->recovery()->offerAtStart());
        QCOMPARE(t.dialogs.confirmations().size(), 1);
        // The hour and minute depend on when the victim ran, so the pattern leaves them open and
        // fixes the rest.
        const QRegularExpression question(QStringLiteral(
            "^Ein nicht gespeicherter Test von \\d{1,2}:\\d{2} Uhr mit 3 Aufgaben wurde gefunden\\. Wiederherstellen\\?$"));
        QVERIFY2(question.match(t.dialogs.confirmations().first()).hasMatch(), qPrintable(t.dialogs.confirmations().first()));

        // The editor in that project folder, at the question the teacher was at, unsaved.
        const TeacherState &state = t.app->state;
        QCOMPARE(state.projectFolder, QDir::toNativeSeparators(t.home.path() + QStringLiteral("/MultipleChoice/Klasse7/")));
        QVERIFY(t.app->mainWindow()->folderChoicePage->isHidden());
        QVERIFY(t.app->mainWindow()->startPage()->startPanel->isHidden());
        QCOMPARE(state.questionNumber, 4);
        // Three questions are recorded, so the fourth block holds the end marker, and the editor
        // shows it as the question text.
        QCOMPARE(t.editor().questionEdit->text(), endMarker());
        // As after recording question 3: no key ticked on the block of the next question.
        for (int i = 0; i < 5; ++i)
            QVERIFY2(!t.editor().keyBoxes[i]->isChecked(), qPrintable(QString::number(i + 1)));
        QVERIFY(t.editor().textAnswerBox->isEnabled());
        QCOMPARE(t.grid().cell(TextColumn, blockRow(2)), QStringLiteral("Aufgabe 2: Frage 2"));
        // Question 2 has its key at 2 % 5 + 1 = 3, so the third answer row carries the true word.
        QCOMPARE(t.grid().cell(KeyColumn, answerRow(blockRow(2), 3)), trueWord());
        QVERIFY(!state.saved);
        QVERIFY(!t.editor().saveButton->isHidden());
        // Restoring fills the editor only: no test file, hidden or not, has appeared in the
        // project folder.
        QCOMPARE(QDir(state.projectFolder).entryList(QDir::Files | QDir::Hidden), QStringList{TeacherApp::examineeProgramName()});

        // Going on from there, then saving: the file of an uninterrupted run, and the copy goes.
        t.record(4, 4);
        const QByteArray restored = readFile(t.save(QStringLiteral("Bio.test")));
        QVERIFY(state.saved);
        // The copy's removal has to be waited for just like a write.
        t.app->recovery()->waitForWrites();
        QCOMPARE(t.recoveryFiles(), QStringList());

        // A second program with its own home, so that the same project and file names can be used
        // again.
        Teacher u;
        u.start();
        u.newProject();
        u.record(1, 4);
        const QByteArray uninterrupted = readFile(u.save(QStringLiteral("Bio.test")));
        // Two missing files would both read as empty and compare equal.
        QVERIFY(!uninterrupted.isEmpty());
        // Comparing bytes also catches losses in cells that none of the checks above look at.
        QCOMPARE(restored, uninterrupted);
    }

    // The rows are measured against a fixed present of 12 March 2024, 11:00. A copy from the same
    // day shows only the time, one from another day also the date. An empty testFile leaves out
    // the name in brackets.
    void restoreQuestion_data()
    {
        QTest::addColumn<QString>("testFile");
        QTest::addColumn<QDateTime>("updated");
        QTest::addColumn<int>("questions");
        QTest::addColumn<QString>("expected");
        QTest::newRow("new test, today") << QString() << QDateTime(QDate(2024, 3, 12), QTime(10, 32)) << 12
                                         << "Ein nicht gespeicherter Test von 10:32 Uhr mit 12 Aufgaben wurde gefunden. Wiederherstellen?";
        // One question takes the singular, and the hour keeps its leading zero.
        QTest::newRow("one question") << QString() << QDateTime(QDate(2024, 3, 12), QTime(7, 5)) << 1
                                      << "Ein nicht gespeicherter Test von 07:05 Uhr mit 1 Aufgabe wurde gefunden. Wiederherstellen?";
        // Of the full path only the file name appears in the sentence.
        QTest::newRow("named test, another day")
            << QStringLiteral("/home/l/MultipleChoice/Klasse7/Bio.test") << QDateTime(QDate(2024, 3, 9), QTime(18, 0)) << 3
            << "Ein nicht gespeicherter Test („Bio.test“) vom 09.03.2024, 18:00 Uhr mit 3 Aufgaben wurde gefunden. Wiederherstellen?";
    }

    void restoreQuestion()
    {
        QFETCH(QString, testFile);
        QFETCH(QDateTime, updated);
        QFETCH(int, questions);
        QFETCH(QString, expected);
        Recovery::Header header;
        header.program = Recovery::Program::Teacher;
        header.testFile = testFile;
        header.updated = updated;
        header.questions = questions;
        // The present is passed in, so the result does not depend on the day the test runs.
        QCOMPARE(TeacherRecovery::restoreQuestion(header, QDateTime(QDate(2024, 3, 12), QTime(11, 0))), expected);
    }

    // The same German sentence on a desktop in another language.
    void restoreQuestion_sameOnAnEnglishDesktop()
    {
        // When the whole suite already runs with this setting, the child process would only repeat
        // it.
        if (qEnvironmentVariable("LANG") == QLatin1String("en_US.UTF-8"))
            QSKIP("this is the run on the English desktop itself");
        // The language is taken from the environment when a process starts, so this program runs
        // itself again. The argument limits the child to restoreQuestion, so it does not start a
        // child of its own.
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // LC_ALL outranks the other two and LC_TIME outranks LANG, so a German value left in
        // either would defeat the change.
        for (const char *name : {"LANG", "LC_ALL", "LC_TIME"})
            environment.insert(QString::fromLatin1(name), QStringLiteral("en_US.UTF-8"));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("restoreQuestion")});
        QVERIFY(child.waitForFinished(60000));
        // A Qt test program exits with the number of failed tests, so 0 means that each row
        // matched.
        QVERIFY2(child.exitCode() == 0, child.readAllStandardOutput().constData());
    }

    // Three starts: the first leaves a copy, the second declines it, the third must stay silent.
    // Declining renames the copy with the aside suffix instead of deleting it.
    void nein_putsTheCopyAside_andTheNextStartDoesNotAsk()
    {
        Teacher t;
        t.start();
        t.newProject();
        t.record(1, 2);
        t.crash();

        t.start();
        t.dialogs.queueConfirm(false);
        // False stands both for a declined offer, as here, and for nothing to offer, as in the
        // last start. The number of confirmations tells the two apart.
        QVERIFY(!t.app->recovery()->offerAtStart());
        QCOMPARE(t.dialogs.confirmations().size(), 1);
        QVERIFY(!t.app->mainWindow()->startPage()->startPanel->isHidden());
        QCOMPARE(t.recoveryFiles().size(), 1);
        QVERIFY(t.recoveryFiles().first().endsWith(Recovery::asideSuffix()));

        t.start();
        QVERIFY(!t.app->recovery()->offerAtStart());
        QCOMPARE(t.dialogs.confirmations(), QStringList());
    }

    // The test starts with three questions, and question 2 has a picture and a sound. Inserting
    // gives 4 and leaves question 2 in place; removing gives 2, and the picture goes with its
    // question.
    void everyChangeWritesTheCopy_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("pictureOnQuestion2");
        QTest::newRow("question recorded") << "record" << 3 << true;
        QTest::newRow("question inserted") << "insert" << 4 << true;
        QTest::newRow("question removed") << "remove" << 2 << false;
        QTest::newRow("picture unlinked") << "unlink picture" << 3 << false;
        QTest::newRow("sound unlinked") << "unlink sound" << 3 << true;
    }

    // After a save there is no copy; the next change of any kind makes one that holds the test as it stands.
    void everyChangeWritesTheCopy()
    {
        QFETCH(QString, change);
        QFETCH(int, questions);
        QFETCH(bool, pictureOnQuestion2);
        Teacher t;
        t.start();
        t.newProject();
        t.record(1, 3);
        // The cells are set directly in the grid, so no picture or sound file is needed. They must
        // be there before the save, so that the change made later is the only unsaved one.
        t.grid().setCell(PictureColumn, blockRow(2), QStringLiteral("bild.png"));
        t.grid().setCell(MediaColumn, blockRow(2), QStringLiteral("ton.wav"));
        t.save(QStringLiteral("Bio.test"));
        t.app->recovery()->waitForWrites();
        QCOMPARE(t.recoveryFiles(), QStringList());

        // Recording three questions left the editor at 4; two steps back reach question 2, which
        // each change below works on.
        t.editor().backButton->click();
        t.editor().backButton->click();
        QCOMPARE(t.app->state.questionNumber, 2);
        t.dialogs.clearShown();
        if (change == QLatin1String("record"))
            t.record(2, 2);
        else if (change == QLatin1String("insert"))
            t.editor().insertQuestionButton->click();
        else if (change == QLatin1String("remove"))
            t.editor().removeQuestionButton->click();
        else if (change == QLatin1String("unlink picture"))
            t.app->mediaAttachments()->unlinkPicture();
        else
            t.app->mediaAttachments()->unlinkMedia();
        t.app->recovery()->waitForWrites();

        QCOMPARE(t.recoveryFiles().size(), 1);
        const QString path = QDir(t.recoveryFolder()).filePath(t.recoveryFiles().first());
        Recovery::Copy copy;
        QVERIFY(Recovery::read(path, copy));
        QCOMPARE(copy.header.questions, questions);
        QCOMPARE(copy.header.testFile, t.app->state.projectFolder + QStringLiteral("Bio.test"));
        // Cells in the copy are scrambled, those in the editor's grid are plain, so the copy is
        // decoded before the cell by cell comparison.
        const Grid written = decodedCopy(path);
        for (int row = 0; row < written.rowCount(); ++row) {
            for (int column = 0; column < written.columnCount(); ++column)
                QCOMPARE(written.cell(column, row), t.grid().cell(column, row));
        }
        // Comparing two truth values covers both cases: the picture must be there when the row
        // says so and gone when it does not.
        QCOMPARE(written.cell(PictureColumn, blockRow(2)) == QLatin1String("bild.png"), pictureOnQuestion2);

        // A normal end, the changes declined: the copy goes.
        t.dialogs.queueConfirm(false);
        t.app->mainWindow()->show();
        // There is no wait for writes afterwards: the copy must already be gone when close()
        // returns.
        QVERIFY(t.app->mainWindow()->close());
        QCOMPARE(t.recoveryFiles(), QStringList());
    }

    void failingCopy_isToldOnce()
    {
        Teacher t;
        t.start();
        // Only the parent folder is made. A plain file then takes the recovery folder's own path,
        // so the folder cannot be created, whatever rights the user has.
        QVERIFY(QDir().mkpath(QFileInfo(t.recoveryFolder()).path()));
        QFile blocker(t.recoveryFolder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        t.newProject();
        t.record(1, 1);
        t.app->recovery()->waitForWrites();
        // The message may come only once the event loop runs, so the check is repeated until it
        // appears or times out.
        QTRY_COMPARE(t.dialogs.messages().size(), 1);
        const QString message = t.dialogs.messages().first();
        QVERIFY2(message.startsWith(QStringLiteral("Eine Sicherungskopie des Tests kann auf diesem Computer nicht angelegt werden.")),
                 qPrintable(message));
        QVERIFY2(message.contains(QDir::toNativeSeparators(t.recoveryFolder())), qPrintable(message));
        t.record(2, 3);
        t.app->recovery()->waitForWrites();
        // Gives a second message the chance to show up; without this the count below could pass
        // too early.
        QCoreApplication::processEvents();
        QCOMPARE(t.dialogs.messages().size(), 1);
        // The failed copies did not hold up the editing: three questions are recorded and the
        // fourth is open.
        QCOMPARE(t.app->state.questionNumber, 4);
    }

    // The recovery needs no window: it copies what the document reports as edited, drops the copy
    // once the document is saved, and hands a test taken back to whoever shows it.
    void withoutWindows_followsTheDocument()
    {
        ScriptedDialogs dialogs;
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString recoveryFolder = folder.filePath(QStringLiteral("Sicherung"));
        QVERIFY(QDir().mkpath(recoveryFolder));
        const auto copies = [&recoveryFolder] { return QDir(recoveryFolder).entryList(QDir::Files | QDir::Hidden); };
        const QString testFile = folder.filePath(QStringLiteral("Bio.test"));

        // Filled by hand as the editor would leave it at question 2. It outlives the block below
        // and serves the second recovery as well.
        TeacherState state;
        state.projectFolder = folder.path() + QLatin1Char('/');
        state.blockRow = blockRow(2);
        state.questionNumber = 2;
        {
            // Declared before the recovery that works on it, so it is destroyed after it.
            TestDocument document;
            TeacherRecovery recovery(state, document, recoveryFolder);
            document.testGrid.setCell(TextColumn, blockRow(1), QStringLiteral("1. Frage eins"));
            document.testGrid.setCell(TextColumn, blockRow(2), QStringLiteral("2. Frage zwei"));
            document.testGrid.setCell(TextColumn, blockRow(3), endMarker());
            document.markEdited();
            recovery.waitForWrites();
            QCOMPARE(copies().size(), 1);

            document.saveDialogFileName = testFile;
            QVERIFY(document.save(testFile));
            recovery.waitForWrites();
            QCOMPARE(copies(), QStringList());

            // This text differs from the saved file, so finding it again later proves that it came
            // from the copy and not from Bio.test.
            document.testGrid.setCell(TextColumn, blockRow(2), QStringLiteral("2. Frage zwei, geändert"));
            document.markEdited();
            recovery.waitForWrites();
            QCOMPARE(copies().size(), 1);
        } // ended like a crash: the copy stays

        TestDocument document;
        TeacherRecovery recovery(state, document, recoveryFolder);
        // Must be listening before the offer, because the signal is sent while offerAtStart()
        // runs. It carries the test file and the block row to show.
        QSignalSpy restored(&recovery, &TeacherRecovery::restored);
        dialogs.queueConfirm(true);
        QVERIFY(recovery.offerAtStart());
        QCOMPARE(restored.size(), 1);
        QCOMPARE(restored.first().at(0).toString(), testFile);
        QCOMPARE(restored.first().at(1).toInt(), blockRow(2));
        QCOMPARE(document.testGrid.cell(TextColumn, blockRow(2)), QStringLiteral("2. Frage zwei, geändert"));
        QCOMPARE(document.saveDialogFileName, testFile);
        // The copy stays on disk after the restore, and the recovery goes on with that same file.
        // value(0) gives an empty name instead of failing on an empty list.
        QCOMPARE(recovery.copyPath(), QDir(recoveryFolder).filePath(copies().value(0)));
    }
};

// Provides main() with the application object and the choice of tests by argument, which the run
// on the English desktop relies on.
QTEST_MAIN(TestTeacherRecovery)
#include "tst_teacher_recovery.moc"
