// `ankrix import` and `ankrix export` through the real program: exit codes, German messages, files.
#include "format/Grid.h"
#include "format/GridFile.h"
#include "storage/GridFileStorage.h"
#include "format/Scrambler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs the built command line program as a child process and judges it from outside, by its exit
// code, its two output streams and the files it leaves in a directory. Tests write their input
// with writeFile, call runAnkrix for a Result, and look into a produced test through decodedTest,
// which unscrambles the cells before they are compared. Each test that needs files makes its own
// QTemporaryDir, so the tests share only the constant Quiz and do not depend on their order.
struct Result
{
    int exitCode = -1;
    QString out;
    QString err;
};

// The arguments reach the program as a list, without a shell, so paths with blanks need no
// quoting. The build must define ANKRIX_BIN_DIR as a string literal, because it is joined with
// "/ankrix" at compile time.
Result runAnkrix(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(ANKRIX_BIN_DIR "/ankrix"), arguments);
    process.waitForFinished(30000);
    // The braces fill Result in the order of its fields, so reordering the struct would mix up the
    // streams. Both are decoded as UTF-8 because the expected messages hold umlauts and German
    // quotation marks.
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// QVERIFY leaves a function with a plain return, so this helper has to stay void. Existing content
// is truncated, and the destructor closes the file before a child process reads it.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The cells in the file are scrambled, so two grids are needed: one as read, one in plain text. If
// reading fails, the result is a default grid, and the caller's comparison with expected text
// fails.
Grid decodedTest(const QString &path)
{
    Grid fileGrid;
    Grid test;
    if (GridFile::read(path, fileGrid))
        Scrambler::decodeAll(fileGrid, test);
    return test;
}

// Question B is a matching question, which import refuses; A and C can be imported. With --skip, C
// therefore moves up from question 3 to task 2.
const QByteArray Quiz = "::A::Hauptstadt von Frankreich? {=Paris ~London}\n\n"
                        "::B::Paare {=a -> 1 =b -> 2}\n\n"
                        "::C::Die Erde ist rund. {T}\n";

} // namespace

class TestToolsExchange : public QObject
{
    Q_OBJECT

private slots:
    // Requested help belongs on standard output with exit code 0, whereas the usage text after a
    // mistake is expected on standard error with exit code 1.
    void help_namesBothCommands()
    {
        const Result r = runAnkrix({QStringLiteral("--help")});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.contains(QStringLiteral("ankrix import QUELLE.gift|QUELLE.xml ZIEL.test [--skip]")));
        QVERIFY(r.out.contains(QStringLiteral("ankrix export TEST.test ZIEL.gift|ZIEL.xml")));
    }

    void import_refusal_writesNothing_andSkipLeavesOut()
    {
        QTemporaryDir dir;
        const QString quiz = dir.filePath(QStringLiteral("quiz.gift"));
        const QString test = dir.filePath(QStringLiteral("neu.test"));
        writeFile(quiz, Quiz);

        Result r = runAnkrix({QStringLiteral("import"), quiz, test});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("ankrix: Frage 2 („B“): Eine Zuordnungsfrage (matching) hat in einem Test keinen Platz.")),
                 qPrintable(r.err));
        QVERIFY2(r.err.contains(QStringLiteral("Mit --skip")), qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(test));
        // Hidden files are listed too, so a temporary file left behind by the refused import would
        // also be noticed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("quiz.gift")});

        // An earlier test under the name stays byte for byte.
        writeFile(test, "früher");
        r = runAnkrix({QStringLiteral("import"), quiz, test});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(readFile(test), QByteArray("früher"));

        // The same command with --skip may now replace the earlier test, and leaving a question
        // out still counts as success.
        r = runAnkrix({QStringLiteral("import"), quiz, test, QStringLiteral("--skip")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.err, QStringLiteral("Ausgelassen: Frage 2 („B“): Eine Zuordnungsfrage (matching) hat in einem Test keinen Platz.\n"));
        // Only the start and the end are compared, because the path between the quotation marks
        // changes with the temporary directory.
        QVERIFY2(r.out.startsWith(QStringLiteral("2 Aufgaben nach „")), qPrintable(r.out));
        QVERIFY2(r.out.endsWith(QStringLiteral("“ geschrieben (Single Choice).\n")), qPrintable(r.out));
        const Grid grid = decodedTest(test);
        // Cells are addressed as column, row. A task takes six rows starting at row 1, so task 2
        // starts at 1 + 6 = 7 and the end mark after two tasks stands at 1 + 2 * 6 = 13.
        QCOMPARE(grid.cell(1, 1), QStringLiteral("Aufgabe 1: Hauptstadt von Frankreich?"));
        QCOMPARE(grid.cell(1, 7), QStringLiteral("Aufgabe 2: Die Erde ist rund."));
        QCOMPARE(grid.cell(1, 8), QStringLiteral("wahr"));
        QCOMPARE(grid.cell(3, 8), QStringLiteral("wahr"));
        QCOMPARE(grid.cell(1, 13), QStringLiteral("Testende!"));
        QCOMPARE(grid.cell(4, 0), QStringLiteral("Single"));
        QCOMPARE(grid.cell(0, 3), QStringLiteral("yellow"));
    }

    // A picture never takes the examinee program's name beside the test: the teacher program would
    // find the name taken and not copy the program there.
    void import_pictureNamedAsTheExamineeProgram_takesAnotherName()
    {
        QTemporaryDir dir;
        const QByteArray picture = "GIF89a-Bild";
        QByteArray questions;
        // One name is bare, the other has a suffix and different capitals, so both forms must be
        // recognised as the program's name.
        for (const QByteArray &name : {QByteArray("pupitra"), QByteArray("Pupitra.EXE")})
            questions += "<question type=\"essay\"><questiontext><text>Bild " + name + "</text><file name=\"" + name
                       + "\" encoding=\"base64\">" + picture.toBase64() + "</file></questiontext></question>";
        writeFile(dir.filePath(QStringLiteral("quiz.xml")), "<?xml version=\"1.0\"?><quiz>" + questions + "</quiz>");
        const QString test = dir.filePath(QStringLiteral("neu.test"));
        const Result r = runAnkrix({QStringLiteral("import"), dir.filePath(QStringLiteral("quiz.xml")), test});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.err, QString());
        QVERIFY2(r.out.endsWith(QStringLiteral("(Multiple Choice, 2 Bilder daneben).\n")), qPrintable(r.out));
        // Sorting by name is case-sensitive here, which puts the capital P before "neu.test". The
        // outer parentheses keep the macro from splitting the list at its commas.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{QStringLiteral("Pupitra_2.EXE"), QStringLiteral("neu.test"), QStringLiteral("pupitra_2"), QStringLiteral("quiz.xml")}));
        QCOMPARE(readFile(dir.filePath(QStringLiteral("pupitra_2"))), picture);
        QCOMPARE(readFile(dir.filePath(QStringLiteral("Pupitra_2.EXE"))), picture);
        const Grid grid = decodedTest(test);
        // Column 0 of a task's first row must hold the new name, or the test would refer to a
        // picture that is not beside it.
        QCOMPARE(grid.cell(0, 1), QStringLiteral("pupitra_2"));
        QCOMPARE(grid.cell(0, 7), QStringLiteral("Pupitra_2.EXE"));
    }

    void commandLine_mistakes_data()
    {
        QTest::addColumn<QStringList>("arguments"); // QUIZ, TEST and DIR stand for files of the test
        QTest::addColumn<QString>("message");
        QTest::newRow("import without target") << QStringList{"import", "QUIZ"} << "Aufruf: ankrix import";
        QTest::newRow("import into no test") << QStringList{"import", "QUIZ", "DIR/x.gift"} << "muss eine Testdatei sein (Endung .test)";
        QTest::newRow("import of a missing file") << QStringList{"import", "DIR/fehlt.gift", "DIR/x.test"} << "kann nicht gelesen werden";
        QTest::newRow("import of no quiz") << QStringList{"import", "DIR/hallo.txt", "DIR/x.test"} << "weder eine GIFT- noch eine Moodle-XML-Datei";
        QTest::newRow("export without suffix") << QStringList{"export", "TEST", "DIR/quiz"} << "braucht die Endung .gift (GIFT) oder .xml";
        QTest::newRow("export of no test") << QStringList{"export", "QUIZ", "DIR/q.xml"} << "ankrix: ";
        // The file is no valid test either, so this row also shows that the clash of source and
        // target is what gets reported.
        QTest::newRow("export onto itself") << QStringList{"export", "DIR/t.xml", "DIR/t.xml"} << "dieselbe Datei";
        // With --skip the quiz itself can be imported, so only the target can be the reason for
        // the refusal.
        QTest::newRow("import through a link onto the test") << QStringList{"import", "QUIZ", "DIR/link.test", "--skip"} << "Verknüpfung";
        QTest::newRow("import onto a write-protected test") << QStringList{"import", "QUIZ", "DIR/ro.test", "--skip"} << "schreibgeschützt";
        QTest::newRow("export onto a write-protected quiz") << QStringList{"export", "TEST", "DIR/ro.xml"} << "schreibgeschützt";
    }

    // Every row gets the same directory, with a valid test, a link to it and two write-protected
    // files. Whatever the mistake, the program must end with 1, name the reason and leave the
    // directory's listing as it was.
    void commandLine_mistakes()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("quiz.gift")), Quiz);
        writeFile(dir.filePath(QStringLiteral("hallo.txt")), "Hallo");
        writeFile(dir.filePath(QStringLiteral("t.xml")), "<quiz/>");
        QVERIFY(runAnkrix({QStringLiteral("import"), dir.filePath(QStringLiteral("quiz.gift")), dir.filePath(QStringLiteral("t.test")),
                           QStringLiteral("--skip")}).exitCode == 0);
        // The link's target is relative, so it is resolved from the directory of the link.
        QVERIFY(QFile::link(QStringLiteral("t.test"), dir.filePath(QStringLiteral("link.test"))));
        for (const QString &name : {QStringLiteral("ro.test"), QStringLiteral("ro.xml")}) {
            writeFile(dir.filePath(name), "alt");
            QVERIFY(QFile::setPermissions(dir.filePath(name), QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        }
        const QByteArray testBefore = readFile(dir.filePath(QStringLiteral("t.test")));
        const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        // The reference changes the list in place. Matching is case-sensitive: "DIR/x.test" has
        // only DIR replaced, and its "test" stays.
        for (QString &argument : arguments) {
            argument.replace(QStringLiteral("QUIZ"), dir.filePath(QStringLiteral("quiz.gift")));
            argument.replace(QStringLiteral("TEST"), dir.filePath(QStringLiteral("t.test")));
            argument.replace(QStringLiteral("DIR"), dir.path());
        }
        const Result r = runAnkrix(arguments);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), before);
        QCOMPARE(readFile(dir.filePath(QStringLiteral("t.test"))), testBefore);
        // Replacing a file by renaming needs rights on the directory, not on the file, so the
        // protection alone does not prove that the content survived.
        QCOMPARE(readFile(dir.filePath(QStringLiteral("ro.test"))), QByteArray("alt"));
    }

    void export_thenImport_givesTheTestBack_andNamesWhatIsNotCarried()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("quiz.gift")), Quiz);
        const QString test = dir.filePath(QStringLiteral("t.test"));
        QCOMPARE(runAnkrix({QStringLiteral("import"), dir.filePath(QStringLiteral("quiz.gift")), test, QStringLiteral("--skip")}).exitCode, 0);
        // A sound on question 2, added as the editor would.
        Grid grid = decodedTest(test);
        // Row 7 is the first row of task 2, which is why the export message below names "Aufgabe
        // 2".
        grid.setCell(4, 7, QStringLiteral("ton.wav"));
        Grid fileGrid;
        // The program expects scrambled cells in a test file, so the changed grid must be encoded
        // again before it is written.
        Scrambler::encodeAll(grid, fileGrid);
        QVERIFY(GridFile::write(fileGrid, test));

        for (const QString &suffix : {QStringLiteral("gift"), QStringLiteral("xml")}) {
            const QString quiz = dir.filePath(QStringLiteral("aus.") + suffix);
            Result r = runAnkrix({QStringLiteral("export"), test, quiz});
            QCOMPARE(r.exitCode, 0);
            QCOMPARE(r.err, QStringLiteral("Nicht übernommen: Aufgabe 2: Der Ton „ton.wav“ kann ein Moodle-Quiz nicht tragen; er fehlt im Quiz.\n"));
            const QString back = dir.filePath(QStringLiteral("zurueck_") + suffix + QStringLiteral(".test"));
            r = runAnkrix({QStringLiteral("import"), quiz, back});
            QCOMPARE(r.exitCode, 0);
            // A copy is changed, so the second format still starts from the grid with the sound.
            // Apart from that one cell the whole grid must come back, header row included.
            Grid expected = grid;
            expected.setCell(4, 7, QString());
            QVERIFY(decodedTest(back) == expected);
        }
    }
};

// The tests need an event loop at most, no windows, so a QCoreApplication suffices. The moc file
// is included because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestToolsExchange)
#include "tst_tools_exchange.moc"
