// `ankrix recover` on the copies a real examinee window left behind.
#include "tests/examinee/ExamineeFixture.h"

#include "examinee/ExamineeRecovery.h"
#include "examinee/ExamineeWidgets.h"
#include "examinee/ExamineeWindow.h"
#include "storage/RecoveryStore.h"
#include "format/TestLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QProcess>
#include <QPushButton>
#include <QTest>

using namespace ExamineeFixture;

namespace {

// Leaves a recovery copy behind by driving an examinee window and destroying the program in
// mid-test, then runs ankrix recover on it as a child process. The copy lies under the home folder
// of the Run, and runAnkrix() gives the child that same folder as HOME, which is how the tool
// finds it. The tests read the tab-separated list, compare a recovered file with the one the
// window saves for the same answers, and check that a refusal changes no file. The steps in
// crashAfterSaving() and answerFileOfTheCopy() must stay matched, since the comparison rests on
// equal answers.
struct Result
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs ankrix under the given home, as the teacher on the pupil's computer would.
Result runAnkrix(const QString &home, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    // If XDG_DATA_HOME is set it takes precedence over .local/share under HOME, and the tool would
    // search outside the test's home folder.
    environment.remove(QStringLiteral("XDG_DATA_HOME"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ANKRIX_BIN_DIR "/ankrix"), arguments);
    process.waitForFinished(30000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

// A file that cannot be read gives an empty array, so a caller comparing two files must also check
// that one of them is not empty.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The name is queued first because the click asks for it before mouseClick() returns.
void saveAs(Run &run, const QString &surname)
{
    run.dialogs.queueInput(surname);
    QTest::mouseClick(run.examineeWindow().saveButton, Qt::LeftButton);
}

// Ticks the second answer of question 1 and the fifth of question 2, stepping on after each.
void answerTheFirstTwo(Examinee::ExamineeWindow &form)
{
    // The boxes count from 0, so index 1 is the second answer. The point is measured from the
    // widget's top left corner; without it QTest would click the centre.
    QTest::mouseClick(form.choiceBoxes[1], Qt::LeftButton, {}, QPoint(60, 16));
    // The same boxes serve the next question, so this step has to come between the two ticks.
    QTest::mouseClick(form.nextButton, Qt::LeftButton);
    QTest::mouseClick(form.choiceBoxes[4], Qt::LeftButton, {}, QPoint(60, 16));
    QTest::mouseClick(form.nextButton, Qt::LeftButton);
}

// A pupil who answered questions 1 and 2, saved as "Huber", reached question 3 and ticked its
// first answer, and whose computer then crashed. Returns the path of the recovery copy.
QString crashAfterSaving(Run &run)
{
    run.open(makeTest(4));
    Examinee::ExamineeWindow &form = run.examineeWindow();
    answerTheFirstTwo(form);
    // Saving before the last tick makes Huber.done and the copy differ, so a tool that merely
    // handed back the saved file would fail the comparison.
    saveAs(run, QStringLiteral("Huber"));
    // Changed after the save: only the copy holds this answer.
    QTest::mouseClick(form.choiceBoxes[0], Qt::LeftButton, {}, QPoint(60, 16));
    // Has to be read while the program still exists; after the reset below, both the recovery
    // object and the form are gone.
    const QString path = run.app->recovery()->copyPath();
    // The copy is written in the background. Without this wait the program could be destroyed
    // before the last tick reached the file.
    run.app->recovery()->waitForWrites();
    // Destroys the program without going through the window's own way of ending a test, so the
    // copy stays behind as it would after a crash.
    run.app.reset();
    return path;
}

// The answer file "speichern" writes for the answers crashAfterSaving's copy holds.
QByteArray answerFileOfTheCopy()
{
    // A second, independent Run makes the same three ticks but saves after the last one, so its
    // answer file holds what the first Run's copy holds.
    Run run;
    run.open(makeTest(4));
    Examinee::ExamineeWindow &form = run.examineeWindow();
    answerTheFirstTwo(form);
    QTest::mouseClick(form.choiceBoxes[0], Qt::LeftButton, {}, QPoint(60, 16));
    saveAs(run, QStringLiteral("Huber"));
    return readFile(run.projectFolder + QStringLiteral("Huber.done"));
}

} // namespace

class TestToolsRecover : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The window runs in this process and the tool in a child. Both must do without this
        // variable, or the copy would be written in one folder and looked for in another.
        qunsetenv("XDG_DATA_HOME");
    }

    void list_namesEveryCopyWithTestTimeQuestionAndSave()
    {
        Run run;
        // Runs before there is a copy. The bare command lists as well, and an empty folder is no
        // error: the exit code is 0 and the output names the folder searched.
        Result empty = runAnkrix(run.home.path(), {QStringLiteral("recover")});
        QCOMPARE(empty.exitCode, 0);
        QVERIFY2(empty.out.startsWith(QStringLiteral("Keine Sicherungskopien in „%1“")
                                          .arg(QDir::toNativeSeparators(run.home.path() + QStringLiteral("/.local/share/Pupitra/Wiederherstellung")))),
                 qPrintable(empty.out));

        const QString copy = crashAfterSaving(run);
        const Result listed = runAnkrix(run.home.path(), {QStringLiteral("recover"), QStringLiteral("list")});
        QCOMPARE(listed.exitCode, 0);
        // The line break at the end would otherwise add an empty last part and make the count 2.
        const QStringList lines = listed.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1);
        const QStringList fields = lines.first().split(QLatin1Char('\t'));
        // The fields count from 0: path of the copy, program, state, test file, two not compared
        // here, question reached, name saved under.
        QCOMPARE(fields.size(), 8);
        QCOMPARE(fields.at(0), QDir::toNativeSeparators(copy));
        QCOMPARE(fields.at(1), QStringLiteral("Pupitra"));
        QCOMPARE(fields.at(2), QStringLiteral("offen"));
        QCOMPARE(fields.at(3), QDir::toNativeSeparators(run.projectFolder + QStringLiteral("Probe.test")));
        // The form starts at question 1, and two steps forward lead to question 3.
        QCOMPARE(fields.at(6), QStringLiteral("bis Aufgabe 3"));
        QCOMPARE(fields.at(7), QStringLiteral("gespeichert als „Huber“"));
    }

    // What the description holds comes from a folder's and a pupil's names: a tab or a line break
    // in them stays inside its field, written as `ankrix evaluate` writes it.
    void list_escapesControlCharactersInEveryField()
    {
        Run run;
        const QString folder = run.home.path() + QStringLiteral("/.local/share/Pupitra/Wiederherstellung");
        QVERIFY(QDir().mkpath(folder));
        // The header is composed by hand because the names need control characters the fixture's
        // test does not have.
        Recovery::Header header;
        header.program = Recovery::Program::Examinee;
        header.testFile = QStringLiteral("/media/stick/Klasse\t7a\nZeile 2\\Probe.test");
        header.testSha256 = Recovery::sha256Hex("test");
        header.started = QDateTime::currentDateTime();
        header.updated = header.started;
        header.savedName = QStringLiteral("Hu\x1b[2Jber\r");
        // A hex escape in C++ runs on as long as hex digits follow. Here it ends at the T; a
        // letter from A to F in that place would become part of the character.
        const QString copy = QDir(folder).filePath(QStringLiteral("Probe\tmit\x07Tab") + Recovery::liveSuffix());
        QFile file(copy);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(Recovery::compose(header, QByteArrayLiteral("5\r\n1\r\n"))) > 0);
        file.close();

        const Result listed = runAnkrix(run.home.path(), {QStringLiteral("recover"), QStringLiteral("list")});
        QCOMPARE(listed.exitCode, 0);
        QVERIFY2(listed.out.endsWith(QLatin1Char('\n')), qPrintable(listed.out));
        const QStringList lines = listed.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // A raw line break in any name would give more lines here, and a raw tab more than eight
        // fields below.
        QCOMPARE(lines.size(), 1);
        const QStringList fields = lines.first().split(QLatin1Char('\t'));
        QCOMPARE(fields.size(), 8);
        QCOMPARE(fields.at(0), QDir::toNativeSeparators(folder) + QStringLiteral("/Probe\\tmit\\x07Tab") + Recovery::liveSuffix());
        // Tab and line break come out as a backslash with t or n. The backslash itself is doubled,
        // so a name that really contains a backslash and a t stays distinct from one with a tab.
        QCOMPARE(fields.at(3), QStringLiteral("/media/stick/Klasse\\t7a\\nZeile 2\\\\Probe.test"));
        // Control characters with no short form are written as \x and two hex digits, so the
        // escape sequence in the name does not reach the terminal.
        QCOMPARE(fields.at(7), QStringLiteral("gespeichert als „Hu\\x1b[2Jber\\r“"));
    }

    void copy_isWrittenAsTheAnswerFileSpeichernWrites_data()
    {
        QTest::addColumn<bool>("byName");
        QTest::newRow("copy named by its path") << false;
        QTest::newRow("copy named by its name only") << true;
    }

    void copy_isWrittenAsTheAnswerFileSpeichernWrites()
    {
        QFETCH(bool, byName);
        Run run;
        const QString copy = crashAfterSaving(run);
        const QByteArray copyBytes = readFile(copy);
        const QString out = run.home.filePath(QStringLiteral("Huber-gerettet.done"));
        // With byName the tool gets no folder and has to find the copy in the recovery folder
        // under HOME.
        const Result result = runAnkrix(run.home.path(), {QStringLiteral("recover"), byName ? QFileInfo(copy).fileName() : copy, out});
        QCOMPARE(result.err, QString());
        QCOMPARE(result.exitCode, 0);
        QVERIFY(result.out.startsWith(QStringLiteral("Geschrieben: %1").arg(QDir::toNativeSeparators(out))));
        const QByteArray expected = answerFileOfTheCopy();
        // Without this check two unreadable files would count as equal.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(readFile(out), expected);
        // Recovering reads the copy and leaves it in place, so it can be repeated.
        QCOMPARE(readFile(copy), copyBytes);
    }

    void refusals_leaveEveryFileAsItWas_data()
    {
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("message");
        QTest::newRow("output exists") << "exists" << "gibt es schon; sie wird nicht überschrieben";
        QTest::newRow("output is the copy") << "same" << "Die Ausgabe darf nicht die Sicherungskopie selbst sein";
        QTest::newRow("no such copy") << "missing" << "existiert nicht";
        QTest::newRow("not a copy") << "answer file" << "Die Datei ist keine Sicherungskopie von Ankrix.";
        QTest::newRow("too many arguments") << "arguments" << "Aufruf: ankrix recover";
    }

    void refusals_leaveEveryFileAsItWas()
    {
        QFETCH(QString, refusal);
        QFETCH(QString, message);
        Run run;
        const QString copy = crashAfterSaving(run);
        const QByteArray copyBytes = readFile(copy);
        // Written by the save inside crashAfterSaving(). It serves as the taken output name in one
        // row and as the file that is no copy in another.
        const QString answerFile = run.projectFolder + QStringLiteral("Huber.done");
        const QByteArray answerBytes = readFile(answerFile);
        const QString out = run.home.filePath(QStringLiteral("neu.done"));
        // The last branch handles the row "arguments" and any name not listed, so a new row needs
        // a branch of its own.
        QStringList arguments{QStringLiteral("recover")};
        if (refusal == QLatin1String("exists"))
            arguments << copy << answerFile;
        else if (refusal == QLatin1String("same"))
            arguments << copy << copy;
        else if (refusal == QLatin1String("missing"))
            arguments << run.home.filePath(QStringLiteral("fehlt.wiederherstellung")) << out;
        else if (refusal == QLatin1String("answer file"))
            arguments << answerFile << out;
        else
            arguments << copy << out << out;
        const Result result = runAnkrix(run.home.path(), arguments);
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
        QCOMPARE(readFile(copy), copyBytes);
        QCOMPARE(readFile(answerFile), answerBytes);
        // Some rows pass this free name as the output; the refusal must come before the tool
        // creates it.
        QVERIFY(!QFileInfo::exists(out));
    }
};

QTEST_MAIN(TestToolsRecover)
#include "tst_tools_recover.moc"
