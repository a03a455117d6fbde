// `ankrix evaluate` on a class of answer files, against the teacher window's run on the same class.
#include "AnswerFiles.h"
#include "EvaluationFolder.h"
#include "EvaluationRun.h"
#include "Form1.h"
#include "Form3.h"
#include "ScriptedDialogs.h"
#include "TeacherApp.h"
#include "TestHome.h"

#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs ankrix evaluate on a small class of answer files and checks what it prints and what it does
// to their folder. A successful run creates a dated folder beside the files, moves them into it
// and adds the result list; a refused run must leave the folder as it was, which the tests show by
// comparing entries() before and after. One test puts the same class through the teacher program
// in this process and compares the results file by file. Tool and test both rely on the system
// locale, which must have a decimal comma.
struct Result
{
    int exitCode = -1;
    QString out;
    QString err;
};

// The child inherits this process's environment, so it sees the locale that QLocale::system()
// reports here.
Result ankrix(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(ANKRIX_BIN_DIR "/ankrix"), QStringList{QStringLiteral("evaluate")} + arguments);
    if (!process.waitForFinished(60000))
        qFatal("ankrix did not finish");
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Returns full paths in the order of sampleClass(), on which callers rely: index 1 is Ben. It can
// be called again on the same folder after a run has moved the files away.
QStringList writeClass(const QString &folder)
{
    QDir().mkpath(folder);
    QStringList files;
    for (const AnswerFiles::Pupil &pupil : AnswerFiles::sampleClass()) {
        files << folder + QLatin1Char('/') + pupil.name + QStringLiteral(".done");
        AnswerFiles::writeAnswerFile(pupil.grid, files.last());
    }
    return files;
}

// Builds the name with the same function and locale as the expected results. The number counts the
// runs of one day, so 2 is the folder of the second run.
QString todaysFolder(const QString &parent, int number = 1)
{
    return parent + QLatin1Char('/')
        + Evaluation::evaluationFolderName(number, Evaluation::shortDate(QDate::currentDate(), QLocale::system()));
}

// Lists files and folders of one level, sorted by name, so that two listings can be compared
// directly.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TestToolsEvaluate : public QObject
{
    Q_OBJECT

private slots:
    // Checks the locale instead of setting it. Under a locale with a decimal point the expected
    // texts such as 60,00% could not match; a failure here makes QtTest skip all the test
    // functions.
    void initTestCase()
    {
        // The tool takes the date and the decimal separator from the locale of its environment.
        QCOMPARE(QLocale::system().decimalPoint(), QStringLiteral(","));
    }

    void evaluate_classGivesTheTeacherWindowsFiles()
    {
        TestHome home;
        const QString toolFolder = home.filePath(QStringLiteral("tool"));
        const QStringList files = writeClass(toolFolder);
        const Result result = ankrix(files);
        QCOMPARE(result.err, QString());
        QCOMPARE(result.exitCode, 0);
        // The percentages are rounded to two places: 7 of 13 is 53.846, printed as 53,85. The
        // empty last string is what split() leaves after the final line break.
        QCOMPARE(result.out.split(QLatin1Char('\n')),
                 QStringList({"Anna\t15 von 15 Pkt.  => 100,00%\t  Ü  1", "Ben\t9 von 15 Pkt.  => 60,00%\t  Ü 5",
                              "Cem & <Co>\t7 von 13 Pkt.  => 53,85%\t  Ü 5", "Dana\t1 von 2 Aufgaben => 50,00%\t  Ü 6", ""}));
        const QString toolResults = todaysFolder(toolFolder);
        // The dated folder is all that remains, so every answer file has been moved into it.
        QCOMPARE(entries(toolFolder), QStringList{QFileInfo(toolResults).fileName()});

        // The same class through "Laden und Auswerten" in the teacher program.
        ScriptedDialogs dialogs;
        TeacherEnvironment environment;
        environment.programFolder = home.filePath(QStringLiteral("program/"));
        environment.screenSize = QSize(1920, 1080);
        TeacherApp app(environment);
        // The window has to use the tool's locale, or dates and decimal separators in the two sets
        // of files could differ.
        app.form3()->evaluationRun().setLocale(QLocale::system());
        const QString windowFolder = home.filePath(QStringLiteral("window"));
        // The tool has moved its own files, so the window gets a second copy of the class in
        // another folder. Both answers are queued before the clicks that need them.
        dialogs.queueOpenFiles(writeClass(windowFolder));
        dialogs.queueConfirm(false);
        app.form1()->Button10->click();
        app.form1()->Button7->click();
        app.form3()->Button1->click();
        const QString windowResults = todaysFolder(windowFolder);

        const QStringList names = entries(toolResults);
        // Four answer files, the result list and four feedback files; with --no-feedback the same
        // class leaves five entries.
        QCOMPARE(names.size(), 9);
        // Comparing the names first means the loop misses no file that exists on one side only.
        QCOMPARE(entries(windowResults), names);
        for (const QString &name : names) {
            QCOMPARE(AnswerFiles::readAll(toolResults + QLatin1Char('/') + name),
                     AnswerFiles::readAll(windowResults + QLatin1Char('/') + name));
        }
    }

    void evaluate_presetAndThresholds_data()
    {
        QTest::addColumn<QStringList>("options");
        // The leading spaces belong to the grade as the tool prints it. All rows grade Ben's 60
        // percent, so a different grade comes from the options alone.
        QTest::addColumn<QString>("grade");
        QTest::newRow("design") << QStringList() << "  Ü 5";
        QTest::newRow("design by name") << QStringList{"--preset", "design"} << "  Ü 5";
        QTest::newRow("1 bis 6") << QStringList{"--preset", "1-6"} << "   3";
        QTest::newRow("Sek. II") << QStringList{"--preset", "sek2"} << "8 Pkt.";
        QTest::newRow("ESA") << QStringList{"--preset", "esa"} << " Ü 6";
        // Without the threshold this preset gives a 3. Raising the limit for 3 to 60,5 puts 60
        // just below it, and the grade becomes 4.
        QTest::newRow("threshold with decimal comma") << QStringList{"--preset", "1-6", "--threshold", "3=60,5"} << "   4";
        // The preset alone gives 8 Pkt. With limit 15 raised to 70, Ben's 60 percent falls below
        // it and gives 0 Pkt.; a preset that overwrote earlier thresholds would still give 8.
        QTest::newRow("threshold before the preset still wins")
            << QStringList{"--threshold", "15=70", "--preset", "sek2"} << "0 Pkt.";
    }

    void evaluate_presetAndThresholds()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, grade);
        QTemporaryDir dir;
        // All four files are written but just this one is passed, so the result folder must hold
        // Ben's file and the list and nothing of the others.
        const QString ben = writeClass(dir.path()).at(1);
        const Result result = ankrix(options + QStringList{"--no-feedback", ben});
        QCOMPARE(result.err, QString());
        QCOMPARE(result.out, "Ben\t9 von 15 Pkt.  => 60,00%\t" + grade + "\n");
        QCOMPARE(entries(todaysFolder(dir.path())), QStringList({"Ben.done", "Ergebnisliste.html"}));
    }

    void evaluate_refusesAndMovesNothing_data()
    {
        // BROKEN and FIRST are placeholders too, and fehlt.done gets the folder put in front. The
        // rows are built before the temporary folder exists, so the test fills in the paths.
        QTest::addColumn<QStringList>("arguments"); // FILES stands for the class's files
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown preset") << QStringList{"--preset", "ue9", "FILES"} << "Unbekannter Notenschlüssel „ue9“";
        QTest::newRow("preset without value") << QStringList{"FILES", "--preset"} << "Nach --preset fehlt ein Wert";
        QTest::newRow("threshold out of range") << QStringList{"--threshold", "16=5", "FILES"} << "K von 1 bis 15";
        QTest::newRow("threshold not a number") << QStringList{"--threshold", "3=abc", "FILES"} << "Prozentwert 3";
        QTest::newRow("Sek. II field left empty") << QStringList{"--preset", "sek2", "--threshold", "12=", "FILES"} << "Prozentwert 12";
        QTest::newRow("unknown option") << QStringList{"--fast", "FILES"} << "Unbekannte Option „--fast“";
        QTest::newRow("no file") << QStringList{"--force"} << "Keine Antwortdatei";
        QTest::newRow("missing file") << QStringList{"FILES", "fehlt.done"} << "fehlt.done“ kann nicht gelesen werden";
        QTest::newRow("unreadable file") << QStringList{"FILES", "BROKEN"} << "kaputt.done";
        QTest::newRow("same file twice") << QStringList{"FILES", "FIRST"} << "ist mehrfach angegeben";
    }

    void evaluate_refusesAndMovesNothing()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QStringList files = writeClass(dir.path());
        QFile broken(dir.filePath(QStringLiteral("kaputt.done")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // A word stands on the second line, where the number of rows belongs.
        broken.write("5\r\nviele\r\n");
        broken.close();
        QStringList expanded;
        for (const QString &argument : arguments) {
            if (argument == QLatin1String("FILES"))
                expanded << files;
            else if (argument == QLatin1String("BROKEN"))
                expanded << broken.fileName();
            else if (argument == QLatin1String("FIRST"))
                expanded << files.first();
            else if (argument == QLatin1String("fehlt.done"))
                expanded << dir.filePath(argument);
            else
                expanded << argument;
        }
        // Taken after the broken file was written, so that kaputt.done counts among the files that
        // must stay.
        const QStringList before = entries(dir.path());
        const Result result = ankrix(expanded);
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
        // No result line may appear either: the valid files in the list must not be reported
        // before the bad argument is noticed.
        QCOMPARE(result.out, QString());
        QCOMPARE(entries(dir.path()), before);
    }

    // A crafted answer file once took gigabytes and crashed the run after it had moved files.
    void evaluate_refusesFilesBeyondTheReadersLimits_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // 17 * 1024 * 1024 bytes is just over the limit of 16 MB. Growing the file by resize()
        // avoids writing that much data.
        QTest::addColumn<qint64>("size"); // the file is made this large (a sparse tail), 0: as written
        QTest::addColumn<QString>("named");
        QTest::newRow("announces 999 999 999 rows") << QByteArray("5\r\n999999999\r\n") << qint64(0)
                                                     << QStringLiteral("999999999 Zeilen");
        QTest::newRow("larger than 16 MB") << QByteArray("5\r\n1201\r\n") << qint64(17 * 1024 * 1024)
                                           << QStringLiteral("höchstens 16 MB");
    }

    void evaluate_refusesFilesBeyondTheReadersLimits()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, size);
        QFETCH(QString, named);
        QTemporaryDir dir;
        // The crafted file goes to the end of the list, after four valid ones. A tool that moved
        // each file as soon as it had read it would already have moved those.
        QStringList files = writeClass(dir.path());
        QFile crafted(dir.filePath(QStringLiteral("Zett.done")));
        QVERIFY(crafted.open(QIODevice::WriteOnly));
        crafted.write(bytes);
        if (size > 0)
            QVERIFY(crafted.resize(size));
        crafted.close();
        files << crafted.fileName();
        const QStringList before = entries(dir.path());
        const Result result = ankrix(files);
        QCOMPARE(result.exitCode, 1);
        // The message must name the file as well as the reason, since the user passed several
        // files.
        QVERIFY2(result.err.contains(QStringLiteral("Zett.done")) && result.err.contains(named), qPrintable(result.err));
        QCOMPARE(result.out, QString());
        QCOMPARE(entries(dir.path()), before);
    }

    void evaluate_existingResultList_needsForce()
    {
        QTemporaryDir dir;
        const QStringList files = writeClass(dir.path());
        // An empty file is enough, because its name alone makes the tool refuse.
        QFile list(dir.filePath(QStringLiteral("Ergebnisliste.html")));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.close();
        const QStringList before = entries(dir.path());
        Result result = ankrix(files);
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains(QStringLiteral("--force")), qPrintable(result.err));
        QCOMPARE(entries(dir.path()), before);

        // The refused run moved nothing, so the same paths are still valid for this one.
        result = ankrix(QStringList{"--force"} + files);
        QCOMPARE(result.exitCode, 0);
        // The older list stays beside the new dated folder. The order relies on the folder's name
        // sorting before Ergebnisliste.html.
        QCOMPARE(entries(dir.path()), QStringList({QFileInfo(todaysFolder(dir.path())).fileName(), "Ergebnisliste.html"}));
    }

    void evaluate_secondRunOnOneDay_takesTheNextFolder()
    {
        QTemporaryDir dir;
        QCOMPARE(ankrix(writeClass(dir.path())).exitCode, 0);
        // The first run moved the files away, so the class is written again. The second run must
        // use a new folder and not add to the first.
        QCOMPARE(ankrix(QStringList{"--no-feedback"} + writeClass(dir.path())).exitCode, 0);
        QCOMPARE(entries(todaysFolder(dir.path(), 2)),
                 QStringList({"Anna.done", "Ben.done", "Cem & <Co>.done", "Dana.done", "Ergebnisliste.html"}));
    }
};

QTEST_MAIN(TestToolsEvaluate)
#include "tst_tools_evaluate.moc"
