// The pupil's answers survive a crash: the recovery copy, the offer to go on, and what is kept how long.
#include "tests/support/DecodedGridFile.h"
#include "tests/examinee/ExamineeFixture.h"

#include "examinee/AnswerDocument.h"
#include "examinee/ExamineeRecovery.h"
#include "examinee/ExamineeWidgets.h"
#include "examinee/ExamineeWindow.h"
#include "tests/support/FullDisk.h"
#include "format/GridFile.h"
#include "storage/RecoveryStore.h"
#include "format/Scrambler.h"
#include "format/TestLayout.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace ExamineeFixture;
using namespace TestLayout;
using Kind = ScriptedDialogs::Kind;

namespace {

const QString ResumePattern = QStringLiteral(
    "^Es gibt eine unterbrochene Bearbeitung dieses Tests von (\\d{1,2}:\\d{2}) Uhr \\(%1\\)\\.%2 Weitermachen\\?$");

void clickTick(const Examinee::ExamineeWindow &form, int answer)
{
    QTest::mouseClick(form.choiceBoxes[answer - 1], Qt::LeftButton, {}, QPoint(60, 16));
}

void click(QPushButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

void saveAs(Run &run, const QString &surname)
{
    run.dialogs.queueInput(surname);
    click(run.examineeWindow().saveButton);
}

// Where the examinee program keeps its copies under the run's home.
QString recoveryFolder(const Run &run)
{
    return QDir::cleanPath(run.home.path() + QStringLiteral("/.local/share/Pupitra/Wiederherstellung"));
}

// The names in the recovery folder, what is left of a write included; the lock of the attempt
// running now is not.
QStringList recoveryFiles(const Run &run)
{
    QStringList files = QDir(recoveryFolder(run)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    if (run.app)
        files.removeAll(QFileInfo(run.app->recovery()->copyPath() + Recovery::lockSuffix()).fileName());
    return files;
}

QStringList projectFiles(const Run &run)
{
    return QDir(run.projectFolder).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// The program ends without its close handling, as in a crash: the copy on disk is all that is left.
void crash(Run &run)
{
    run.app->recovery()->waitForWrites();
    run.app.reset();
}

// The examinee program started again from the same project folder under the same home.
void restart(Run &run)
{
    run.app.reset();
    Examinee::ExamineeEnvironment environment;
    environment.programFolder = run.projectFolder;
    environment.fallbackFolder = Examinee::ExamineeEnvironment::defaultFallbackFolder();
    run.app = std::make_unique<Examinee::ExamineeApp>(environment);
    run.app->examineeWindow()->pacingTimer->stop();
    run.dialogs.clearShown();
}

// Four questions, the second a free-text one.
Grid fourQuestions()
{
    Grid test = makeTest(4);
    makeTextQuestion(test, 2);
    return test;
}

// What the pupil does before the crash; the same script as the program the test kills.
void answerBeforeCrash(Run &run, bool typingLast)
{
    Examinee::ExamineeWindow &form = run.examineeWindow();
    clickTick(form, 2);
    click(form.nextButton);
    QTest::keyClicks(form.answerEdits[0], QStringLiteral("Chlorophyll"));
    if (!typingLast) {
        click(form.nextButton);
        clickTick(form, 4);
        clickTick(form, 5);
    }
}

// What the pupil does after going on, from where the crash stopped, up to the save.
void answerAfterCrash(Run &run, bool typingLast)
{
    Examinee::ExamineeWindow &form = run.examineeWindow();
    if (typingLast) {
        QTest::keyClicks(form.answerEdits[1], QStringLiteral("Licht"));
        click(form.nextButton);
        clickTick(form, 4);
        clickTick(form, 5);
    }
    click(form.nextButton);
    clickTick(form, 1);
    click(form.nextButton);
    saveAs(run, QStringLiteral("Huber"));
}

// The decoded grid of a copy's grid bytes; 1 × 1 when they cannot be read.
Grid decodedCopy(const QString &copyPath)
{
    Recovery::Copy copy;
    Grid fileGrid;
    if (!Recovery::read(copyPath, copy) || !GridFile::parse(copy.gridBytes, fileGrid))
        return Grid(1, 1);
    Grid grid(fileGrid.columnCount(), fileGrid.rowCount());
    Scrambler::decodeAll(fileGrid, grid);
    return grid;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Starts the pupil's session that the test kills (examinee_crash_victim) under the run's home.
void startVictim(QProcess &victim, const Run &run, const QString &testFile, const QString &mode)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), run.home.path());
    environment.remove(QStringLiteral("XDG_DATA_HOME"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    victim.setProcessEnvironment(environment);
    victim.start(QStringLiteral(ANKRIX_BIN_DIR "/examinee_crash_victim"), {run.projectFolder, testFile, mode});
    if (!victim.waitForStarted())
        qWarning("examinee_crash_victim: %s", qPrintable(victim.errorString()));
}

// Waits until the session says word on a line of its own.
bool waitForLine(QProcess &victim, const QByteArray &word)
{
    QByteArray said;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 60000 && victim.state() == QProcess::Running) {
        if (!victim.canReadLine())
            victim.waitForReadyRead(1000);
        while (victim.canReadLine()) {
            if (victim.readLine().trimmed() == word)
                return true;
        }
    }
    return false;
}

// Gives the session a command and waits until it is done.
bool command(QProcess &victim, const QByteArray &line, const QByteArray &answer = "erledigt")
{
    victim.write(line + '\n');
    return waitForLine(victim, answer);
}

// The copies in the recovery folder, live or put aside.
QStringList copies(const Run &run)
{
    return QDir(recoveryFolder(run)).entryList({QLatin1Char('*') + Recovery::liveSuffix(), QLatin1Char('*') + Recovery::asideSuffix()},
                                               QDir::Files, QDir::Name);
}

// A second pupil's answers on fourQuestions(), saved as "Schmidt".
void answerAsSchmidt(Run &run)
{
    Examinee::ExamineeWindow &form = run.examineeWindow();
    clickTick(form, 3);
    click(form.nextButton);
    QTest::keyClicks(form.answerEdits[0], QStringLiteral("Wasser"));
    click(form.nextButton);
    clickTick(form, 1);
    click(form.nextButton);
    click(form.nextButton);
    saveAs(run, QStringLiteral("Schmidt"));
}

// A test whose key cells hold "wahr" on the right answers and nothing elsewhere, as a test made by
// hand may: the empty cells are read as ticked keys after opening and after "zurück".
Grid keyWithEmptyCells()
{
    Grid test = makeTest(3);
    for (int k = 1; k <= 3; ++k) {
        for (int i = 1; i <= 5; ++i) {
            if (test.cell(KeyColumn, answerRow(blockRow(k), i)) != trueWord())
                test.setCell(KeyColumn, answerRow(blockRow(k), i), QString());
        }
    }
    return test;
}

// Sets a file's modification time to days ago.
bool age(const QString &path, int days)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    return file.setFileTime(QDateTime::currentDateTime().addDays(-days), QFileDevice::FileModificationTime);
}

} // namespace

class TestExamineeRecovery : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The recovery folder follows HOME only while no data folder of its own is set.
        qunsetenv("XDG_DATA_HOME");
    }

    void recoveryFolder_liesBelowTheHomeNotInTheProjectFolder()
    {
        Run run;
        QCOMPARE(run.app->environment.recoveryFolder, recoveryFolder(run));
        run.open(makeTest(2));
        clickTick(run.examineeWindow(), 1);
        click(run.examineeWindow().nextButton);
        run.app->recovery()->waitForWrites();
        QCOMPARE(recoveryFiles(run).size(), 1);
        QVERIFY2(recoveryFiles(run).first().endsWith(Recovery::liveSuffix()), qPrintable(recoveryFiles(run).first()));
        QCOMPARE(projectFiles(run), QStringList{QStringLiteral("Probe.test")});
    }

    // --- the crash in a real process ---
    void killedProgram_offersTheAttemptBack_andSavesWhatAnUninterruptedRunSaves_data()
    {
        QTest::addColumn<bool>("typingLast");
        QTest::newRow("killed after a tick click on question 3") << false;
        QTest::newRow("killed while typing on question 2 paused") << true;
    }

    void killedProgram_offersTheAttemptBack_andSavesWhatAnUninterruptedRunSaves()
    {
        QFETCH(bool, typingLast);
        Run run;
        const QString testFile = run.putTest(fourQuestions());
        const QTime before = QTime::currentTime().addSecs(-60);

        QProcess victim;
        startVictim(victim, run, testFile, typingLast ? QStringLiteral("typing") : QStringLiteral("steps"));
        QVERIFY2(waitForLine(victim, "bereit"), victim.readAllStandardError().constData());
        victim.kill(); // SIGKILL
        QVERIFY(victim.waitForFinished(30000));
        QCOMPARE(victim.exitStatus(), QProcess::CrashExit);
        const QTime after = QTime::currentTime().addSecs(60);
        // Its lock is left behind beside the copy, naming a process that is gone.
        QCOMPARE(QDir(recoveryFolder(run)).entryList({QLatin1Char('*') + Recovery::lockSuffix()}).size(), 1);

        // Started again: the question names the time and the question reached.
        run.dialogs.queueConfirm(true);
        run.openWithStartPanel(testFile);
        QCOMPARE(run.dialogs.confirmations().size(), 1);
        const QRegularExpression pattern(
            ResumePattern.arg(typingLast ? QStringLiteral("bis Aufgabe 2") : QStringLiteral("bis Aufgabe 3"), QString()));
        const QRegularExpressionMatch match = pattern.match(run.dialogs.confirmations().first());
        QVERIFY2(match.hasMatch(), qPrintable(run.dialogs.confirmations().first()));
        const QTime shown = QTime::fromString(match.captured(1), QStringLiteral("H:mm"));
        QVERIFY2(shown.isValid() && (before < after ? shown >= before && shown <= after : true), qPrintable(match.captured(1)));

        // Every answer is back, on the question where the pupil stopped, in its answer mode.
        Examinee::ExamineeWindow &form = run.examineeWindow();
        QVERIFY(form.startPanel->isHidden());
        if (typingLast) {
            QCOMPARE(run.app->state.blockRow, blockRow(2));
            QVERIFY(form.textMode());
            QCOMPARE(form.answerEdits[0]->text(), QStringLiteral("Chlorophyll"));
        } else {
            QCOMPARE(run.app->state.blockRow, blockRow(3));
            QVERIFY(!form.textMode());
            QCOMPARE(form.questionEdit->text(), QStringLiteral("Aufgabe 3: Frage 3"));
            for (int i = 1; i <= 5; ++i)
                QCOMPARE(form.choiceBoxes[i - 1]->isChecked(), i == 4 || i == 5);
        }
        QVERIFY(form.pacingCover->isHidden());
        QCOMPARE(run.app->state.clickCounter, 0);
        QVERIFY(!run.app->state.saved);
        answerAfterCrash(run, typingLast);

        Run uninterrupted;
        uninterrupted.open(fourQuestions());
        answerBeforeCrash(uninterrupted, typingLast);
        answerAfterCrash(uninterrupted, typingLast);
        const QByteArray expected = readFile(uninterrupted.projectFolder + QStringLiteral("Huber.done"));
        QVERIFY(!expected.isEmpty());
        QCOMPARE(readFile(run.projectFolder + QStringLiteral("Huber.done")), expected);
        QCOMPARE(projectFiles(run), (QStringList{QStringLiteral("Huber.done"), QStringLiteral("Probe.test")}));

        // Saved, then ended normally: the copy goes.
        QVERIFY(form.close());
        QCOMPARE(recoveryFiles(run), QStringList());
    }

    // --- one login, several pupils ---
    // Pupil A saves as "Mueller"; the session ends without the close handling (SIGTERM, as at a
    // logout). Pupil B opens the same test: A's answers are offered only when A changed them after
    // saving, and B's answer file is B's answers alone.
    void sessionEndedAfterTheSave_nextPupilGetsNothingOfTheSavedAnswers_data()
    {
        QTest::addColumn<bool>("changedAfterSave");
        QTest::newRow("saved, session ended") << false;
        QTest::newRow("saved, an answer changed, session ended") << true;
    }

    void sessionEndedAfterTheSave_nextPupilGetsNothingOfTheSavedAnswers()
    {
        QFETCH(bool, changedAfterSave);
        Run run;
        const QString testFile = run.putTest(fourQuestions());
        QProcess pupilA;
        startVictim(pupilA, run, testFile, QStringLiteral("steps"));
        QVERIFY2(waitForLine(pupilA, "bereit"), pupilA.readAllStandardError().constData());
        QVERIFY(command(pupilA, "weiter"));
        QVERIFY(command(pupilA, "speichern Mueller", "gespeichert"));
        QVERIFY(QFile::exists(run.projectFolder + QStringLiteral("Mueller.done")));
        if (changedAfterSave)
            QVERIFY(command(pupilA, "haken 5"));
        pupilA.terminate(); // SIGTERM
        QVERIFY(pupilA.waitForFinished(30000));
        QCOMPARE(copies(run).size(), changedAfterSave ? 1 : 0);

        run.dialogs.queueConfirm(false);
        run.openWithStartPanel(testFile);
        if (changedAfterSave) {
            // What is in no answer file yet is offered, and says whose it is.
            QCOMPARE(run.dialogs.confirmations().size(), 1);
            QVERIFY2(run.dialogs.confirmations().first().contains(QStringLiteral(" Sie wurde schon unter „Mueller“ gespeichert.")),
                     qPrintable(run.dialogs.confirmations().first()));
        } else {
            QCOMPARE(run.dialogs.confirmations(), QStringList());
        }
        Examinee::ExamineeWindow &form = run.examineeWindow();
        QCOMPARE(run.app->state.blockRow, 1);
        for (int i = 1; i <= 5; ++i)
            QVERIFY(!form.choiceBoxes[i - 1]->isChecked());
        answerAsSchmidt(run);
        // The lock A's session left behind goes at the next start, with or without its copy.
        crash(run);
        restart(run);
        QCOMPARE(QDir(recoveryFolder(run)).entryList({QLatin1Char('*') + Recovery::lockSuffix()}), QStringList());

        Run alone;
        alone.open(fourQuestions());
        answerAsSchmidt(alone);
        const QByteArray expected = readFile(alone.projectFolder + QStringLiteral("Schmidt.done"));
        QVERIFY(!expected.isEmpty());
        QCOMPARE(readFile(run.projectFolder + QStringLiteral("Schmidt.done")), expected);
        QVERIFY(expected != readFile(run.projectFolder + QStringLiteral("Mueller.done")));
    }

    // Two Pupitra on one login and one test: neither is offered the other's running attempt, each
    // writes its own copy, and the one that ends normally removes only its own.
    void twoProgramsOnOneLogin_keepTheirAttemptsApart()
    {
        Run run;
        const QString testFile = run.putTest(fourQuestions());
        QProcess pupilA;
        startVictim(pupilA, run, testFile, QStringLiteral("steps"));
        QVERIFY2(waitForLine(pupilA, "bereit"), pupilA.readAllStandardError().constData());
        QCOMPARE(copies(run).size(), 1);
        const QString copyOfA = QDir(recoveryFolder(run)).filePath(copies(run).first());

        run.openWithStartPanel(testFile);
        QCOMPARE(run.dialogs.confirmations(), QStringList());
        Examinee::ExamineeWindow &form = run.examineeWindow();
        QCOMPARE(run.app->state.blockRow, 1);
        QVERIFY(!form.choiceBoxes[1]->isChecked()); // A's tick
        clickTick(form, 5);
        click(form.nextButton);
        run.app->recovery()->waitForWrites();
        const QString copyOfB = run.app->recovery()->copyPath();
        QVERIFY(copyOfB != copyOfA);
        QCOMPARE(copies(run).size(), 2);

        // A saves and ends normally: its copy goes, B's stays.
        QVERIFY(command(pupilA, "speichern Mueller", "gespeichert"));
        pupilA.write("schliessen\n");
        QVERIFY(pupilA.waitForFinished(30000));
        QCOMPARE(pupilA.exitStatus(), QProcess::NormalExit);
        QVERIFY(!QFile::exists(copyOfA));
        QVERIFY(!QFile::exists(copyOfA + Recovery::lockSuffix()));
        QVERIFY(QFile::exists(copyOfB));

        // B crashes: B's attempt is offered, with B's answers only.
        crash(run);
        restart(run);
        run.dialogs.queueConfirm(true);
        run.openWithStartPanel(testFile);
        QCOMPARE(run.dialogs.confirmations().size(), 1);
        QCOMPARE(run.app->state.blockRow, blockRow(2));
        QCOMPARE(run.testGrid().cell(ChoiceColumn, answerRow(1, 5)), trueWord());
        QCOMPARE(run.testGrid().cell(ChoiceColumn, answerRow(1, 2)), falseWord());
    }

    // A lesson later the copy is another lesson's: not offered, left for the teacher.
    void copyOlderThanALesson_isNotOfferedButKept_data()
    {
        QTest::addColumn<int>("minutesAgo");
        QTest::addColumn<bool>("offered");
        QTest::newRow("80 minutes ago") << 80 << true;
        QTest::newRow("100 minutes ago") << 100 << false;
        QTest::newRow("yesterday") << 24 * 60 << false;
    }

    void copyOlderThanALesson_isNotOfferedButKept()
    {
        QFETCH(int, minutesAgo);
        QFETCH(bool, offered);
        Run run;
        run.open(makeTest(3));
        clickTick(run.examineeWindow(), 3);
        click(run.examineeWindow().nextButton);
        crash(run);
        QCOMPARE(copies(run).size(), 1);
        const QString path = QDir(recoveryFolder(run)).filePath(copies(run).first());
        Recovery::Copy copy;
        QVERIFY(Recovery::read(path, copy));
        copy.header.updated = QDateTime::currentDateTime().addSecs(-60 * minutesAgo);
        copy.header.started = copy.header.updated.addSecs(-600);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(file.write(Recovery::compose(copy.header, copy.gridBytes)) > 0);
        file.close();
        const QByteArray bytes = readFile(path);

        restart(run);
        run.dialogs.queueConfirm(true);
        run.openWithStartPanel(run.projectFolder + QStringLiteral("Probe.test"));
        QCOMPARE(run.dialogs.confirmations().size(), offered ? 1 : 0);
        QCOMPARE(run.examineeWindow().choiceBoxes[2]->isChecked(), false);
        QCOMPARE(run.app->state.blockRow, offered ? blockRow(2) : 1);
        if (!offered) {
            QCOMPARE(readFile(path), bytes);
            QVERIFY(run.app->recovery()->copyPath() != path);
        }
    }

    // Going on after a crash stores the key cells as the uninterrupted attempt does: empty key
    // cells of the question the crash stopped on are not turned into ticked keys.
    void resumedAttempt_keepsEmptyKeyCells_asAnUninterruptedRun()
    {
        const auto before = [](Run &run) {
            clickTick(run.examineeWindow(), 2);
            click(run.examineeWindow().nextButton);
        };
        const auto after = [](Run &run) {
            Examinee::ExamineeWindow &form = run.examineeWindow();
            clickTick(form, 4);
            click(form.nextButton);
            clickTick(form, 1);
            click(form.nextButton);
            saveAs(run, QStringLiteral("Huber"));
        };
        Run run;
        run.open(keyWithEmptyCells());
        before(run);
        crash(run);
        restart(run);
        run.dialogs.queueConfirm(true);
        run.openWithStartPanel(run.projectFolder + QStringLiteral("Probe.test"));
        QCOMPARE(run.dialogs.confirmations().size(), 1);
        QCOMPARE(run.app->state.blockRow, blockRow(2));
        after(run);

        Run uninterrupted;
        uninterrupted.open(keyWithEmptyCells());
        before(uninterrupted);
        after(uninterrupted);
        const QByteArray expected = readFile(uninterrupted.projectFolder + QStringLiteral("Huber.done"));
        QVERIFY(!expected.isEmpty());
        QCOMPARE(readFile(run.projectFolder + QStringLiteral("Huber.done")), expected);
    }

    // --- the offer ---
    void resumeQuestion_data()
    {
        QTest::addColumn<QDateTime>("started");
        QTest::addColumn<int>("question");
        QTest::addColumn<bool>("atEnd");
        QTest::addColumn<QString>("savedName");
        QTest::addColumn<QString>("expected");
        const QDateTime now(QDate(2024, 3, 12), QTime(11, 5));
        QTest::newRow("today") << QDateTime(QDate(2024, 3, 12), QTime(10, 32)) << 14 << false << QString()
                               << "Es gibt eine unterbrochene Bearbeitung dieses Tests von 10:32 Uhr (bis Aufgabe 14). Weitermachen?";
        QTest::newRow("another day") << QDateTime(QDate(2024, 3, 5), QTime(8, 3)) << 1 << false << QString()
                                     << "Es gibt eine unterbrochene Bearbeitung dieses Tests vom 05.03.2024, 08:03 Uhr (bis Aufgabe 1). "
                                        "Weitermachen?";
        QTest::newRow("at the end, saved") << QDateTime(QDate(2024, 3, 12), QTime(9, 0)) << 9 << true << QStringLiteral("Huber")
                                           << "Es gibt eine unterbrochene Bearbeitung dieses Tests von 09:00 Uhr (bis zum Testende). "
                                              "Sie wurde schon unter „Huber“ gespeichert. Weitermachen?";
    }

    void resumeQuestion()
    {
        QFETCH(QDateTime, started);
        QFETCH(int, question);
        QFETCH(bool, atEnd);
        QFETCH(QString, savedName);
        QFETCH(QString, expected);
        Recovery::Header header;
        header.started = started;
        header.question = question;
        header.atEnd = atEnd;
        header.savedName = savedName;
        QCOMPARE(Examinee::ExamineeRecovery::resumeQuestion(header, QDateTime(QDate(2024, 3, 12), QTime(11, 5))), expected);
    }

    // The same German sentence on a desktop in another language.
    void resumeQuestion_sameOnAnEnglishDesktop()
    {
        if (qEnvironmentVariable("LANG") == QLatin1String("en_US.UTF-8"))
            QSKIP("this is the run on the English desktop itself");
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"LANG", "LC_ALL", "LC_TIME"})
            environment.insert(QString::fromLatin1(name), QStringLiteral("en_US.UTF-8"));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("resumeQuestion")});
        QVERIFY(child.waitForFinished(60000));
        QVERIFY2(child.exitCode() == 0, child.readAllStandardOutput().constData());
    }

    void nein_startsEmpty_putsTheCopyAside_andNeverOffersItAgain()
    {
        Run run;
        run.open(makeTest(3));
        clickTick(run.examineeWindow(), 3);
        click(run.examineeWindow().nextButton);
        crash(run);

        restart(run);
        run.dialogs.queueConfirm(false);
        run.openWithStartPanel(run.projectFolder + QStringLiteral("Probe.test"));
        QCOMPARE(run.dialogs.confirmations().size(), 1);
        Examinee::ExamineeWindow &form = run.examineeWindow();
        QCOMPARE(run.app->state.blockRow, 1);
        QCOMPARE(form.questionEdit->text(), QStringLiteral("Aufgabe 1: Frage 1"));
        QVERIFY(!form.choiceBoxes[2]->isChecked());
        QCOMPARE(run.testGrid().cell(ChoiceColumn, answerRow(1, 3)), falseWord());
        const QStringList files = recoveryFiles(run);
        QCOMPARE(files.size(), 1);
        QVERIFY2(files.first().endsWith(Recovery::asideSuffix()), qPrintable(files.first()));

        // The new attempt writes a copy of its own; the one put aside stays as it was.
        const QByteArray aside = readFile(QDir(recoveryFolder(run)).filePath(files.first()));
        clickTick(form, 5);
        crash(run);
        QCOMPARE(recoveryFiles(run).size(), 2);
        QCOMPARE(readFile(QDir(recoveryFolder(run)).filePath(files.first())), aside);

        // Only the new attempt is offered.
        restart(run);
        run.dialogs.queueConfirm(true);
        run.openWithStartPanel(run.projectFolder + QStringLiteral("Probe.test"));
        QCOMPARE(run.dialogs.confirmations().size(), 1);
        QVERIFY(run.examineeWindow().choiceBoxes[4]->isChecked());
        QVERIFY(!run.examineeWindow().choiceBoxes[2]->isChecked());
    }

    void changedTestFile_isNotOffered_andItsCopyIsLeftAlone()
    {
        Run run;
        run.open(makeTest(3));
        clickTick(run.examineeWindow(), 3);
        click(run.examineeWindow().nextButton);
        crash(run);
        const QStringList before = recoveryFiles(run);
        const QByteArray copy = readFile(QDir(recoveryFolder(run)).filePath(before.first()));

        // The teacher put a corrected test of the same name into the folder.
        Grid corrected = makeTest(3);
        corrected.setCell(TextColumn, answerRow(1, 2), QStringLiteral("Antwort 1.2, berichtigt"));
        restart(run);
        run.open(corrected);
        QCOMPARE(run.dialogs.confirmations(), QStringList());
        QCOMPARE(run.examineeWindow().answerEdits[1]->text(), QStringLiteral("Antwort 1.2, berichtigt"));
        QCOMPARE(readFile(QDir(recoveryFolder(run)).filePath(before.first())), copy);
    }

    void twoTests_eachOffersItsOwnAttempt()
    {
        Run run;
        const QString first = run.putTest(makeTest(5), QStringLiteral("Gerade.test"));
        Grid variant = makeTest(5);
        variant.setCell(PictureColumn, VariantRow, variantRed());
        const QString second = run.putTest(variant, QStringLiteral("Ungerade.test"));

        run.openWithStartPanel(first);
        click(run.examineeWindow().nextButton);
        crash(run);
        restart(run);
        run.openWithStartPanel(second);
        // The copy of the first test is no copy of this one.
        QCOMPARE(run.dialogs.confirmations(), QStringList());
        for (int step = 0; step < 3; ++step)
            click(run.examineeWindow().nextButton);
        crash(run);
        QCOMPARE(recoveryFiles(run).size(), 2);

        for (const auto &[test, reached] : {std::pair{second, 4}, std::pair{first, 2}}) {
            restart(run);
            run.dialogs.queueConfirm(true);
            run.openWithStartPanel(test);
            QCOMPARE(run.dialogs.confirmations().size(), 1);
            QVERIFY2(run.dialogs.confirmations().first().contains(QStringLiteral("(bis Aufgabe %1)").arg(reached)),
                     qPrintable(run.dialogs.confirmations().first()));
            QCOMPARE(run.app->state.blockRow, blockRow(reached));
            crash(run);
        }
        QCOMPARE(recoveryFiles(run).size(), 2);
    }

    // Answers changed after the save are in no answer file: the copy stays and says so.
    void changedAfterTheSave_theQuestionNamesTheSave()
    {
        Run run;
        run.open(makeTest(2));
        Examinee::ExamineeWindow &form = run.examineeWindow();
        clickTick(form, 1);
        click(form.nextButton);
        click(form.nextButton);
        saveAs(run, QStringLiteral("Huber"));
        run.app->recovery()->waitForWrites();
        QCOMPARE(recoveryFiles(run), QStringList());
        click(form.backButton);
        clickTick(form, 4);
        crash(run);

        restart(run);
        run.dialogs.queueConfirm(true);
        run.openWithStartPanel(run.projectFolder + QStringLiteral("Probe.test"));
        const QRegularExpression pattern(
            ResumePattern.arg(QStringLiteral("bis Aufgabe 2"), QStringLiteral(" Sie wurde schon unter „Huber“ gespeichert\\.")));
        QVERIFY2(pattern.match(run.dialogs.confirmations().value(0)).hasMatch(), qPrintable(run.dialogs.confirmations().value(0)));
        QCOMPARE(run.examineeWindow().questionEdit->text(), QStringLiteral("Aufgabe 2: Frage 2"));
        QVERIFY(run.examineeWindow().choiceBoxes[3]->isChecked());
        QVERIFY(!run.examineeWindow().saveButton->isHidden());
    }

    void normalEnd_removesTheCopyOnlyWhenTheAnswersAreSaved_data()
    {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("afterSave");
        QTest::addColumn<bool>("kept");
        QTest::newRow("saved, closed") << true << QString() << false;
        QTest::newRow("saved, answered on, closed after the warning") << true << "tick" << true;
        // Only the place changed, not an answer: the answer file holds everything.
        QTest::newRow("saved, stepped back, closed after the warning") << true << "step back" << false;
        QTest::newRow("never saved, closed after the warning") << false << QString() << true;
    }

    void normalEnd_removesTheCopyOnlyWhenTheAnswersAreSaved()
    {
        QFETCH(bool, save);
        QFETCH(QString, afterSave);
        QFETCH(bool, kept);
        Run run;
        run.open(makeTest(3));
        Examinee::ExamineeWindow &form = run.examineeWindow();
        clickTick(form, 2);
        click(form.nextButton);
        if (save)
            saveAs(run, QStringLiteral("Huber"));
        if (afterSave == QLatin1String("tick"))
            clickTick(form, 3);
        else if (afterSave == QLatin1String("step back"))
            click(form.backButton);
        form.show();
        const QString lock = run.app->recovery()->copyPath() + Recovery::lockSuffix();
        QVERIFY(QFile::exists(lock));
        if (!form.close()) // the close guard warns once
            QVERIFY(form.close());
        QCOMPARE(recoveryFiles(run).size(), kept ? 1 : 0);
        // The program has ended its attempt: a copy kept is anyone's to be offered.
        QVERIFY(!QFile::exists(lock));
    }

    void typing_reachesTheCopyWhenItPauses()
    {
        Run run;
        Grid test = makeTest(2);
        makeTextQuestion(test, 1);
        run.open(test);
        Examinee::ExamineeWindow &form = run.examineeWindow();
        QVERIFY(form.textMode());
        click(form.nextButton);
        click(form.backButton);
        run.app->recovery()->waitForWrites();
        const QString copyPath = run.app->recovery()->copyPath();
        QTest::keyClicks(form.answerEdits[2], QStringLiteral("Mitochondrium"));
        auto *pause = run.app->recovery()->findChild<QTimer *>(QStringLiteral("typingPause"));
        QVERIFY(pause && pause->isActive());
        QCOMPARE(pause->interval(), 2000);
        run.app->recovery()->waitForWrites();
        QCOMPARE(decodedCopy(copyPath).rowCount(), blockRow(3) + 1);
        QCOMPARE(decodedCopy(copyPath).cell(TextColumn, answerRow(1, 3)), QString());

        QTRY_VERIFY_WITH_TIMEOUT(!pause->isActive(), 5000);
        run.app->recovery()->waitForWrites();
        QCOMPARE(decodedCopy(copyPath).cell(TextColumn, answerRow(1, 3)), QStringLiteral("Mitochondrium"));
        // The test grid itself takes typed text only with a step.
        QCOMPARE(run.testGrid().cell(TextColumn, answerRow(1, 3)), QString());
    }

    // Typing that never pauses for the pause the copy waits for still reaches it every few seconds.
    void steadyTyping_reachesTheCopyWithoutAPause()
    {
        Run run;
        Grid test = makeTest(2);
        makeTextQuestion(test, 1);
        run.open(test);
        Examinee::ExamineeWindow &form = run.examineeWindow();
        run.app->recovery()->waitForWrites();
        const QString copyPath = run.app->recovery()->copyPath();
        auto *pause = run.app->recovery()->findChild<QTimer *>(QStringLiteral("typingPause"));
        QVERIFY(pause);
        const QString text = QStringLiteral("Die Photosynthese braucht Licht, Wasser und Kohlendioxid. ");
        QString typed;
        QElapsedTimer typing;
        typing.start();
        qint64 longestGap = 0;
        // A key every 150 ms for 3.3 s: the pause of 2 s never comes.
        while (typing.elapsed() < 3300) {
            const qint64 keyAt = typing.elapsed();
            const QChar key = text.at(typed.size() % text.size());
            QTest::keyClicks(form.answerEdits[0], QString(key));
            typed += key;
            QTest::qWait(150);
            longestGap = std::max(longestGap, typing.elapsed() - keyAt);
        }
        const QDateTime typingEnded = QDateTime::currentDateTime();
        if (longestGap >= Examinee::ExamineeRecovery::TypingPauseMilliseconds)
            QSKIP("the machine was too busy to type without a pause of two seconds");
        QVERIFY(pause->isActive());
        run.app->recovery()->waitForWrites();
        const QString inCopy = decodedCopy(copyPath).cell(TextColumn, answerRow(1, 1));
        QVERIFY2(!inCopy.isEmpty() && typed.startsWith(inCopy), qPrintable(inCopy));
        // Written while typing went on, within the last three seconds of it.
        Recovery::Copy copy;
        QVERIFY(Recovery::read(copyPath, copy));
        QVERIFY2(copy.header.updated >= typingEnded.addMSecs(-3000), qPrintable(copy.header.updated.toString(Qt::ISODateWithMs)));
    }

    // A tick set with the space bar is stored at once, like a mouse tick: the test grid and the
    // copy have it without waiting for a step or a pause, and one taken back is taken back in both.
    void keyboardTick_reachesTheGridAndTheCopyAtOnce()
    {
        Run run;
        run.open(makeTest(2));
        Examinee::ExamineeWindow &form = run.examineeWindow();
        click(form.nextButton);
        click(form.backButton);
        run.app->recovery()->waitForWrites();
        const QString copyPath = run.app->recovery()->copyPath();
        for (const bool ticked : {true, false}) {
            form.choiceBoxes[3]->setFocus();
            QTest::keyClick(form.choiceBoxes[3], Qt::Key_Space);
            QCOMPARE(form.choiceBoxes[3]->isChecked(), ticked);
            QCOMPARE(run.testGrid().cell(ChoiceColumn, answerRow(1, 4)), truthWord(ticked));
            run.app->recovery()->waitForWrites();
            QCOMPARE(decodedCopy(copyPath).cell(ChoiceColumn, answerRow(1, 4)), truthWord(ticked));
        }
    }

    // --- keeping the folder tidy ---
    void copiesOlderThanThirtyDays_areRemovedAtStart()
    {
        Run run;
        run.open(makeTest(2));
        click(run.examineeWindow().nextButton);
        crash(run);
        restart(run);
        run.dialogs.queueConfirm(false); // the first copy is put aside
        run.openWithStartPanel(run.projectFolder + QStringLiteral("Probe.test"));
        click(run.examineeWindow().nextButton);
        crash(run);
        const QDir folder(recoveryFolder(run));
        QStringList files = recoveryFiles(run);
        QCOMPARE(files.size(), 2);
        QFile leftover(folder.filePath(files.first() + QStringLiteral(".Xy12ab")));
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        leftover.close();
        files = recoveryFiles(run);
        QCOMPARE(files.size(), 3);
        // An old one of each kind, and one that has a day to go.
        QVERIFY(age(folder.filePath(files.at(0)), 31));
        QVERIFY(age(folder.filePath(files.at(1)), 29));
        QVERIFY(age(folder.filePath(files.at(2)), 45));

        restart(run);
        QCOMPARE(recoveryFiles(run), QStringList{files.at(1)});
    }

    // --- a recovery copy that cannot be written ---
    void failingRecoveryWrite_isToldOnceQuietly_andTheTestGoesOn_data()
    {
        QTest::addColumn<bool>("fullDisk");
        QTest::newRow("full disk (small tmpfs)") << true;
        QTest::newRow("folder cannot be made") << false;
    }

    void failingRecoveryWrite_isToldOnceQuietly_andTheTestGoesOn()
    {
        QFETCH(bool, fullDisk);
        Run run;
        const QString folder = recoveryFolder(run);
        std::unique_ptr<SmallFileSystem> disk;
        if (fullDisk) {
            QVERIFY(QDir().mkpath(folder));
            disk = std::make_unique<SmallFileSystem>(folder, 64 * 1024);
            if (!disk->isMounted())
                QSKIP(qPrintable(disk->whyNot()));
            QVERIFY(disk->fill());
        } else {
            // A file where the folder belongs.
            QVERIFY(QDir().mkpath(QFileInfo(folder).path()));
            QFile blocker(folder);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        run.open(makeTest(3));
        Examinee::ExamineeWindow &form = run.examineeWindow();
        clickTick(form, 1);
        click(form.nextButton);
        run.app->recovery()->waitForWrites();
        QTRY_VERIFY(!form.recoveryNote->isHidden());
        const QString note = form.recoveryNote->text();
        QVERIFY2(note.startsWith(QStringLiteral("Hinweis: Eine Sicherungskopie deiner Antworten kann auf diesem Computer gerade "
                                                "nicht angelegt werden.")),
                 qPrintable(note));
        QVERIFY2(note.contains(QDir::toNativeSeparators(folder)), qPrintable(note));
        if (fullDisk)
            QVERIFY2(note.contains(QStringLiteral("Auf dem Datenträger ist nicht genug Platz frei.")), qPrintable(note));
        // No box in the pupil's way, and the test goes on.
        QCOMPARE(run.dialogs.shown().size(), 1); // the open dialog
        form.recoveryNote->hide();
        clickTick(form, 2);
        click(form.nextButton);
        run.app->recovery()->waitForWrites();
        QCoreApplication::processEvents();
        QVERIFY2(form.recoveryNote->isHidden(), "told a second time");
        QCOMPARE(run.app->state.blockRow, blockRow(3));
        saveAs(run, QStringLiteral("Huber"));
        QCOMPARE(run.dialogs.errors(), QStringList());
        const Grid answers = decodedGridFile(run.projectFolder + QStringLiteral("Huber.done"));
        QCOMPARE(answers.cell(ChoiceColumn, answerRow(blockRow(2), 2)), trueWord());
    }

    // The note names the folder; it shows whole on a small screen too, wrapped inside the window.
    void failingRecoveryWrite_noteShowsWhole_data()
    {
        QTest::addColumn<int>("screenHeight");
        QTest::addColumn<QString>("dataFolder");
        // A school network's home folders take long names, some with no blank to break a line at.
        const QString network = QStringLiteral("/Netzlaufwerk der Schule/Schuelerverzeichnis_Jahrgang2026_Klasse7a_Gruppe3/"
                                               "Persönliche Daten und Einstellungen von Frau Müller-Lüdenscheidts Klasse");
        QTest::newRow("1366 x 768, home folder") << 768 << QString();
        QTest::newRow("1366 x 768, network folder") << 768 << network;
        QTest::newRow("1920 x 1080, network folder") << 1080 << network;
    }

    void failingRecoveryWrite_noteShowsWhole()
    {
        QFETCH(int, screenHeight);
        QFETCH(QString, dataFolder);
        QTemporaryDir network;
        if (!dataFolder.isEmpty())
            qputenv("XDG_DATA_HOME", QFile::encodeName(network.path() + dataFolder));
        const auto restore = qScopeGuard([] { qunsetenv("XDG_DATA_HOME"); });
        Run run(screenHeight);
        const QString folder = run.app->environment.recoveryFolder;
        QVERIFY(QDir().mkpath(QFileInfo(folder).path()));
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        run.open(makeTest(3));
        Examinee::ExamineeWindow &form = run.examineeWindow();
        form.show();
        clickTick(form, 1);
        click(form.nextButton);
        run.app->recovery()->waitForWrites();
        QTRY_VERIFY(form.recoveryNote->isVisible());
        const QLabel *note = form.recoveryNote;
        QVERIFY2(note->text().contains(QDir::toNativeSeparators(folder)), qPrintable(note->text()));
        QVERIFY(note->wordWrap());
        // The label's own measure of its text at its width: every line and every word inside it.
        const QRect area = note->contentsRect();
        const QRect needed = QFontMetrics(note->font()).boundingRect(QRect(0, 0, area.width(), 1 << 20),
                                                                     int(note->alignment()) | Qt::TextWordWrap, note->text());
        QVERIFY2(needed.width() <= area.width() && needed.height() <= area.height(),
                 qPrintable(QStringLiteral("needs %1 x %2, has %3 x %4")
                                .arg(needed.width()).arg(needed.height()).arg(area.width()).arg(area.height())));
        QVERIFY(form.rect().contains(note->geometry()));
        // Readable still, and over none of the buttons.
        QVERIFY2(QFontInfo(note->font()).pixelSize() >= 8, qPrintable(QString::number(QFontInfo(note->font()).pixelSize())));
        for (QPushButton *button : form.findChildren<QPushButton *>()) {
            if (button->isVisible() && button->parentWidget() == &form)
                QVERIFY2(!button->geometry().intersects(note->geometry()), qPrintable(button->objectName()));
        }
    }
};

QTEST_MAIN(TestExamineeRecovery)
#include "tst_examinee_recovery.moc"
