// `ankrix evaluate` on a class of answer files, against the teacher window's run on the same class.
#include "tests/evaluation/AnswerFiles.h"
#include "evaluation/EvaluationFolder.h"
#include "teacher/evaluation/EvaluationRun.h"
#include "teacher/evaluation/EvaluationView.h"
#include "tests/support/FullDisk.h"
#include "teacher/evaluation/GradeKeyWindow.h"
#include "teacher/main/MainWindow.h"
#include "tests/support/ScriptedDialogs.h"
#include "teacher/main/StartPage.h"
#include "teacher/main/TeacherApp.h"
#include "storage/TeacherCopies.h"
#include "tests/support/TestHome.h"
#include "tests/evaluation/VariantClass.h"

#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Both streams as text, unlike raw bytes, because the tests compare whole German lines with them.
struct Result
{
    int exitCode = -1;
    QString out;
    QString err;
};

// The locale that ankrix() sets by default. Folder names with a date and the teacher window's run
// use it too, so both sides write the same date and decimal comma.
const QLocale German(QLocale::German, QLocale::Germany);

// Runs the tool in the given locale, whatever locale runs the test.
Result ankrix(const QStringList &arguments, const QString &locale = QStringLiteral("de_DE.UTF-8"))
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // These variables can set the language or one category apart from the general locale. With
    // them gone, LC_ALL and LANG alone decide what the tool sees.
    for (const char *name : {"LANGUAGE", "LC_NUMERIC", "LC_TIME", "LC_MESSAGES"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("LC_ALL"), locale);
    environment.insert(QStringLiteral("LANG"), locale);
    process.setProcessEnvironment(environment);
    // The command name is put in front here, so callers pass only options and files.
    process.start(QStringLiteral(ANKRIX_BIN_DIR "/ankrix"), QStringList{QStringLiteral("evaluate")} + arguments);
    // QVERIFY cannot be used in a function that returns a value, so a tool that hangs ends the
    // whole test program.
    if (!process.waitForFinished(60000))
        qFatal("ankrix did not finish");
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Writes one .done file per sample pupil and returns the paths in the order of sampleClass().
// Tests rely on that order: index 0 is Anna and index 1 is Ben. Since a run moves its files away,
// calling this again for the same folder supplies a fresh class.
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

// The class that took a test and its variant, as answer files in folder.
QStringList writeVariantClass(const QString &folder)
{
    QDir().mkpath(folder);
    QStringList files;
    for (const VariantClass::Pupil &pupil : VariantClass::pupils()) {
        files << folder + QLatin1Char('/') + pupil.name + QStringLiteral(".done");
        AnswerFiles::writeAnswerFile(VariantClass::answerGrid(pupil), files.last());
    }
    return files;
}

// The records of an RFC 4180 text with ";" between fields (quoted fields may hold separators, quotes
// doubled, line breaks); every record ends with CR LF.
QList<QStringList> readCsv(const QByteArray &bytes)
{
    // The byte order mark is dropped if there is one; otherwise it would stick to the first header
    // field.
    const QString text = QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    // Reads character by character with one state, inside or outside quotes. Inside, separators
    // and line breaks are ordinary text; outside, ";" ends a field and CR LF ends a record.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (quoted) {
            // Has to be tested before the closing quote. In "Mei""er;Sohn" the first of the two
            // inner quotes sees the second, adds one quote and skips the other, and the ";" is
            // still inside; the result is Mei"er;Sohn.
            if (ch == QLatin1Char('"') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"'))
                field += text.at(++i);
            else if (ch == QLatin1Char('"'))
                quoted = false;
            else
                field += ch;
        } else if (ch == QLatin1Char('"')) {
            quoted = true;
        } else if (ch == QLatin1Char(';')) {
            record << field;
            field.clear();
        } else if (ch == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
            // The last field has no ";" behind it, so it is added here before the record is
            // stored.
            record << field;
            records << record;
            record.clear();
            field.clear();
            // Steps over the LF of the pair, which would otherwise begin the next record's first
            // field.
            ++i;
        } else {
            field += ch;
        }
    }
    // Text behind the last CR LF is not returned. A table whose last record lacks its line end
    // comes back one record short, and the size checks of the tests notice it.
    return records;
}

// The folder that run number `number` of today creates below parent. Name and date come from the
// program's own functions, so these tests check where the folder is and which number and locale it
// follows, not the wording of its name.
QString todaysFolder(const QString &parent, int number = 1, const QLocale &locale = German)
{
    return parent + QLatin1Char('/')
        + Evaluation::evaluationFolderName(number, Evaluation::shortDate(QDate::currentDate(), locale));
}

// Names of the files and folders directly in folder, without hidden ones. The sort puts capitals
// before small letters, so "Notenspiegel.html" stands before "feedback_Anna.html" in the expected
// lists. It does not descend: a subfolder counts as one entry, and its content needs a call of its
// own.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TestToolsEvaluate : public QObject
{
    Q_OBJECT

private slots:
    // Evaluates the same class twice, by the tool and by clicking through the teacher program,
    // each in a folder of its own because a run moves its answer files. The two result folders
    // must then agree in names and in every byte.
    void evaluate_classGivesTheTeacherWindowsFiles()
    {
        TestHome home;
        const QString toolFolder = home.filePath(QStringLiteral("tool"));
        const QStringList files = writeClass(toolFolder);
        const Result result = ankrix(files);
        QCOMPARE(result.err, QString());
        QCOMPARE(result.exitCode, 0);
        // Each line is name, score and grade, separated by tabs. The percentage is rounded to two
        // places: 7 of 13 is 53.846, shown as 53,85. The empty last string proves that the last
        // line ends with a line break too.
        QCOMPARE(result.out.split(QLatin1Char('\n')),
                 QStringList({"Anna\t15 von 15 Pkt.  => 100,00%\t  Ü  1", "Ben\t9 von 15 Pkt.  => 60,00%\t  Ü 5",
                              "Cem & <Co>\t7 von 13 Pkt.  => 53,85%\t  Ü 5", "Dana\t1 von 2 Aufgaben => 50,00%\t  Ü 6", ""}));
        const QString toolResults = todaysFolder(toolFolder);
        // Only the result folder is left beside where the answer files lay, so all four were
        // moved.
        QCOMPARE(entries(toolFolder), QStringList{QFileInfo(toolResults).fileName()});

        // The same class through "Laden und Auswerten" in the teacher program.
        ScriptedDialogs dialogs;
        TeacherEnvironment environment;
        environment.programFolder = home.filePath(QStringLiteral("program/"));
        environment.screenSize = QSize(1920, 1080);
        TeacherApp app(environment);
        // The window runs in this process, whose locale may be any. Without this its date and
        // decimal separator could differ from the tool's, which got de_DE.
        app.gradeKeyWindow()->evaluationRun().setLocale(German);
        const QString windowFolder = home.filePath(QStringLiteral("window"));
        // The answers to the dialogs are queued before the clicks below, since a click returns
        // only after the code it triggers has run.
        dialogs.queueOpenFiles(writeClass(windowFolder));
        dialogs.queueConfirm(false);
        // From the start page to the evaluation view, from there to the loading of the files, and
        // on through the grade key window, whose button starts the evaluation with the key as it
        // stands.
        app.mainWindow()->startPage()->evaluateButton->click();
        app.mainWindow()->evaluationView()->loadAndEvaluateButton->click();
        app.gradeKeyWindow()->continueButton->click();
        const QString windowResults = todaysFolder(windowFolder);

        const QStringList names = entries(toolResults);
        // Four answer files, four feedback pages, Ergebnisliste.html, Ergebnisliste.csv and
        // Notenspiegel.html.
        QCOMPARE(names.size(), 11);
        QCOMPARE(entries(windowResults), names);
        // Compares bytes, so a difference in encoding or line ends fails as well as one in the
        // text.
        for (const QString &name : names) {
            QCOMPARE(AnswerFiles::readAll(toolResults + QLatin1Char('/') + name),
                     AnswerFiles::readAll(windowResults + QLatin1Char('/') + name));
        }
    }

    // A class that took a test and its variant: the overview beside the result list, with the
    // variant's questions under the original's numbers; --no-overview leaves it out.
    void evaluate_variantClass_writesTheOverview_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("overview");
        QTest::newRow("with feedback pages") << QStringList() << true;
        QTest::newRow("--no-feedback") << QStringList{"--no-feedback"} << true;
        QTest::newRow("--no-overview") << QStringList{"--no-overview"} << false;
    }

    void evaluate_variantClass_writesTheOverview()
    {
        QFETCH(QStringList, options);
        QFETCH(bool, overview);
        QTemporaryDir dir;
        const QStringList files = writeVariantClass(dir.path());
        const Result result = ankrix(options + files);
        QCOMPARE(result.err, QString());
        QCOMPARE(result.exitCode, 0);
        const QString folder = todaysFolder(dir.path());
        const QStringList names = entries(folder);
        // The overview page and the CSV table appear and vanish together. The feedback pages
        // depend on their own option, and Ergebnisliste.html is written in all three rows.
        QCOMPARE(names.contains(QStringLiteral("Notenspiegel.html")), overview);
        QCOMPARE(names.contains(QStringLiteral("Ergebnisliste.csv")), overview);
        QCOMPARE(names.contains(QStringLiteral("feedback_Anna.html")), !options.contains(QStringLiteral("--no-feedback")));
        QVERIFY(names.contains(QStringLiteral("Ergebnisliste.html")));
        if (!overview)
            return;

        const QList<QStringList> table = readCsv(AnswerFiles::readAll(folder + QStringLiteral("/Ergebnisliste.csv")));
        // One header and five pupils.
        QCOMPARE(table.size(), 6);
        // The first five columns hold name, points, possible points, percentage and grade; they
        // are left out here. Behind them come the check's verdict and one column per question.
        QCOMPARE(table.at(0).mid(5), QStringList({"Prüfung", "Aufgabe 1: Hauptstadt von Frankreich?", "Aufgabe 2: Welche Zahlen sind gerade?",
                                                  "Aufgabe 3: Welche Farbe hat der Himmel?",
                                                  "Aufgabe 4: Welche Farbe hat der Himmel?", "Aufgabe 5: Nenne ein Tier."}));
        // The columns belong together: the questions give 0 + 4 + 4 + 3 + 0 = 11 points, and 11 of
        // 17 is 64.706, shown as 64,71.
        QCOMPARE(table.at(1), QStringList({"Ben", "11", "17", "64,71", "Ü  4", "in Ordnung", "0", "4", "4", "3", "0"}));
        // The last record: 2 + 4 + 0 + 0 + 0 = 6 points, and 6 of 17 is 35.294, shown as 35,29.
        QCOMPARE(table.at(5), QStringList({"Emil", "6", "17", "35,29", "Ü 6", "in Ordnung", "2", "4", "0", "0", "0"}));

        const QString page = QString::fromUtf8(AnswerFiles::readAll(folder + QStringLiteral("/Notenspiegel.html")));
        QVERIFY(page.contains(QLatin1String("<meta charset=\"utf-8\">")));
        QVERIFY(page.contains(QLatin1String("<b>Notendurchschnitt: 3,60</b> &middot; durchschnittlich erreicht: 69,65 %")));
        // How often each grade was given: the eight counts add up to the five pupils.
        QVERIFY(page.contains(QLatin1String("<tr><th>Anzahl</th><td>1</td><td>1</td><td>0</td><td>1</td><td>1</td><td>1</td><td>0</td><td>0</td></tr>")));
        // One question's row: 8 of 15 points is 53,33 %, and "2 von 5" counts against the class of
        // five. The text of the answer is expected in the title, with only its letter, count and
        // check mark visible.
        QVERIFY(page.contains(QLatin1String("<td class=\"n\">8 von 15</td><td class=\"n\">53,33 %</td><td class=\"n\">2 von 5</td>"
                                            "<td class=\"answers\"><span class=\"right\" title=\"a) Grau\">a) 2 &#10003;</span>")));
    }

    // Names that are markup, a formula, quotes and separators, in the page and the table.
    void evaluate_hostileNames_escapedAndQuoted()
    {
        QTemporaryDir dir;
        // Both masks are the same, so the ticks match the key and each file scores 5 of 5; the
        // three rows then differ in the name alone.
        const QList<AnswerFiles::Question> questions = {AnswerFiles::question(0b00011, 0b00011)};
        // The names become file names, so they cannot hold a slash and the markup has no closing
        // tag. The third has a quote and the table's own separator in it.
        const QStringList names = {QStringLiteral("<script>alert(1)<"), QStringLiteral("=SUM(A1)"), QStringLiteral("Mei\"er;Sohn")};
        QStringList files;
        for (const QString &name : names) {
            files << dir.filePath(name + QStringLiteral(".done"));
            QVERIFY(AnswerFiles::writeAnswerFile(AnswerFiles::answerGrid(questions), files.last()));
        }
        const Result result = ankrix(QStringList{"--no-feedback"} + files);
        QCOMPARE(result.err, QString());
        QCOMPARE(result.exitCode, 0);
        const QString folder = todaysFolder(dir.path());
        const QList<QStringList> table = readCsv(AnswerFiles::readAll(folder + QStringLiteral("/Ergebnisliste.csv")));
        QCOMPARE(table.size(), 4);
        // readCsv() undoes the quoting, so a name that was quoted correctly comes back as it was
        // given.
        QCOMPARE(table.at(1), QStringList({names.at(0), "5", "5", "100,00", "Ü  1", "in Ordnung", "5"}));
        // A spreadsheet would compute a cell that begins with "=". The apostrophe in front makes
        // it plain text; the other two names get none.
        QCOMPARE(table.at(2), QStringList({"'" + names.at(1), "5", "5", "100,00", "Ü  1", "in Ordnung", "5"}));
        QCOMPARE(table.at(3), QStringList({names.at(2), "5", "5", "100,00", "Ü  1", "in Ordnung", "5"}));
        const QByteArray page = AnswerFiles::readAll(folder + QStringLiteral("/Notenspiegel.html"));
        // The name may appear with its angle brackets escaped, but the tag itself must not.
        QVERIFY(!page.contains("<script>"));
    }

    // A tab, a line break or a backslash in a name is written as an escape, so every file is one
    // line of three fields that a script can split.
    void evaluate_controlCharactersInNames_escapedInTheLines()
    {
        QTemporaryDir dir;
        const QList<AnswerFiles::Question> questions = {AnswerFiles::question(0b00011, 0b00011)};
        const QStringList names = {QStringLiteral("Tab\tName"), QStringLiteral("Zeilen\numbruch"), QStringLiteral("Back\\slash"),
                                   QStringLiteral("Wagen\rGlocke\x07")};
        QStringList files;
        for (const QString &name : names) {
            files << dir.filePath(name + QStringLiteral(".done"));
            QVERIFY(AnswerFiles::writeAnswerFile(AnswerFiles::answerGrid(questions), files.last()));
        }
        const Result result = ankrix(QStringList{"--no-feedback", "--no-overview"} + files);
        QCOMPARE(result.err, QString());
        QCOMPARE(result.exitCode, 0);
        const QStringList lines = result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // As many lines as files, although two of the names contain a line break or a carriage
        // return.
        QCOMPARE(lines.size(), names.size());
        QStringList shown;
        for (const QString &line : lines) {
            const QStringList fields = line.split(QLatin1Char('\t'));
            QCOMPARE(fields.size(), 3);
            shown << fields.first();
        }
        // The backslash of a name is doubled, so a script can tell an escaped line break from a
        // name that really has a backslash and an n in it. The bell character has no short form in
        // this output and appears as its hexadecimal code.
        QCOMPARE(shown, QStringList({"Tab\\tName", "Zeilen\\numbruch", "Back\\\\slash", "Wagen\\rGlocke\\x07"}));
    }

    // The overview alone cannot be written (here: larger than a file may grow): said on stderr with
    // exit 1, while the result list, the table and the moved answer files stand.
    void evaluate_overviewThatCannotBeWritten_runStands()
    {
        QTemporaryDir dir;
        QStringList files = writeClass(dir.path());
        QList<AnswerFiles::Question> many;
        // 150 questions make the overview larger than the limit set below. The value k % 32 runs
        // through all 32 patterns that five answers allow.
        for (int k = 0; k < 150; ++k)
            many << AnswerFiles::question(0b00101, k % 32);
        // A numbered text of its own for each question adds to the length of the overview.
        for (int k = 0; k < many.size(); ++k)
            many[k].text = QStringLiteral("Frage %1 mit einem Text, der den Notenspiegel lang macht").arg(k);
        files << dir.filePath(QStringLiteral("Viele.done"));
        QVERIFY(AnswerFiles::writeAnswerFile(AnswerFiles::answerGrid(many), files.last()));
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8")); // the folder's date
        process.setProcessEnvironment(environment);
        // The modifier runs in the child before the tool starts, so the limit of 20,480 bytes per
        // file holds for the tool and not for this test program.
        process.setChildProcessModifier([] { FileSizeLimit::applyInChild(20 * 1024); });
        // --no-feedback is needed here: the feedback page of "Viele" would hit the same limit, and
        // a failure there undoes the whole run, as evaluate_fullDiskHalfway_movesNothing shows.
        process.start(QStringLiteral(ANKRIX_BIN_DIR "/ankrix"), QStringList{QStringLiteral("evaluate"), QStringLiteral("--no-feedback")} + files);
        QVERIFY(process.waitForFinished(60000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        // The tool must end by itself with an error code, not be killed by the signal that a file
        // size limit can raise.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        QVERIFY2(err.contains(QStringLiteral("Notenspiegel.html")) && err.contains(QStringLiteral("nicht genug Platz frei"))
                     && err.contains(QStringLiteral("Die übrige Auswertung ist davon nicht betroffen")),
                 qPrintable(err));
        // One line per answer file, five in all: the results are still printed although the exit
        // code is 1.
        QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()).count(QLatin1Char('\n')), files.size());
        const QString folder = todaysFolder(dir.path());
        // Notenspiegel.html is missing and everything else stands. Hidden files are listed as
        // well, so a partly written temporary file would be noticed.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 QStringList({"Anna.done", "Ben.done", "Cem & <Co>.done", "Dana.done", "Ergebnisliste.csv", "Ergebnisliste.html",
                              "Viele.done"}));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void evaluate_presetAndThresholds_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("grade");
        // All rows grade the same result, Ben's 60 %, so the expected text shows which key was in
        // force.
        QTest::newRow("design") << QStringList() << "  Ü 5";
        QTest::newRow("design by name") << QStringList{"--preset", "design"} << "  Ü 5";
        QTest::newRow("1 bis 6") << QStringList{"--preset", "1-6"} << "   3";
        QTest::newRow("Sek. II") << QStringList{"--preset", "sek2"} << "8 Pkt.";
        QTest::newRow("ESA") << QStringList{"--preset", "esa"} << " Ü 6";
        // Without the threshold Ben gets a 3. Raised to 60,5 it lies just above his 60,00, and he
        // falls to a 4.
        QTest::newRow("threshold with decimal comma") << QStringList{"--preset", "1-6", "--threshold", "3=60,5"} << "   4";
        // Options must count the same in either order. The preset alone gives 8 Pkt.; with
        // threshold 15 at 70 Ben's 60 % lies below it and he gets 0 Pkt. A preset that overwrote
        // the earlier threshold would show 8 again.
        QTest::newRow("threshold before the preset still wins")
            << QStringList{"--threshold", "15=70", "--preset", "sek2"} << "0 Pkt.";
    }

    void evaluate_presetAndThresholds()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, grade);
        QTemporaryDir dir;
        // The whole class is written, but only Ben's file is passed on; the others stay where they
        // are.
        const QString ben = writeClass(dir.path()).at(1);
        const Result result = ankrix(options + QStringList{"--no-feedback", ben});
        QCOMPARE(result.err, QString());
        QCOMPARE(result.out, "Ben\t9 von 15 Pkt.  => 60,00%\t" + grade + "\n");
        // Just Ben's file and the three class files: the pupils who were not named must not
        // appear, nor a feedback page.
        QCOMPARE(entries(todaysFolder(dir.path())), QStringList({"Ben.done", "Ergebnisliste.csv", "Ergebnisliste.html", "Notenspiegel.html"}));
    }

    void evaluate_followsTheLocaleOfItsEnvironment_data()
    {
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("percent");
        QTest::newRow("German") << "de_DE.UTF-8" << German << "60,00%";
        QTest::newRow("English") << "en_US.UTF-8" << QLocale(QLocale::English, QLocale::UnitedStates) << "60.00%";
    }

    // The tool takes the date and the decimal separator from the locale of its environment.
    void evaluate_followsTheLocaleOfItsEnvironment()
    {
        QFETCH(QString, environment);
        QFETCH(QLocale, locale);
        QFETCH(QString, percent);
        QTemporaryDir dir;
        const QString ben = writeClass(dir.path()).at(1);
        const Result result = ankrix(QStringList{"--no-feedback", ben}, environment);
        QCOMPARE(result.err, QString());
        QCOMPARE(result.out, "Ben\t9 von 15 Pkt.  => " + percent + "\t  Ü 5\n");
        // The folder name contains the short date, which differs between the two locales, so the
        // expected name is built with the row's locale instead of the German default.
        QCOMPARE(entries(todaysFolder(dir.path(), 1, locale)), QStringList({"Ben.done", "Ergebnisliste.csv", "Ergebnisliste.html", "Notenspiegel.html"}));
    }

    void evaluate_refusesAndMovesNothing_data()
    {
        QTest::addColumn<QStringList>("arguments"); // FILES stands for the class's files
        QTest::addColumn<QString>("message");
        // The words in capitals stand for paths that exist only once the test has its temporary
        // folder; the test replaces them before the run.
        QTest::newRow("unknown preset") << QStringList{"--preset", "ue9", "FILES"} << "Unbekannter Notenschlüssel „ue9“";
        QTest::newRow("preset without value") << QStringList{"FILES", "--preset"} << "Nach --preset fehlt ein Wert";
        QTest::newRow("threshold out of range") << QStringList{"--threshold", "16=5", "FILES"} << "K von 1 bis 15";
        QTest::newRow("threshold not a number") << QStringList{"--threshold", "3=abc", "FILES"} << "Prozentwert 3";
        QTest::newRow("Sek. II field left empty") << QStringList{"--preset", "sek2", "--threshold", "12=", "FILES"} << "Prozentwert 12";
        QTest::newRow("unknown option") << QStringList{"--fast", "FILES"} << "Unbekannte Option „--fast“";
        QTest::newRow("no file") << QStringList{"--force"} << "Keine Antwortdatei";
        // "fehlt.done" becomes a path in the temporary folder where no such file is created. The
        // row for --test uses the same word.
        QTest::newRow("missing file") << QStringList{"FILES", "fehlt.done"} << "fehlt.done“ kann nicht gelesen werden";
        QTest::newRow("unreadable file") << QStringList{"FILES", "BROKEN"} << "kaputt.done";
        QTest::newRow("same file twice") << QStringList{"FILES", "FIRST"} << "ist mehrfach angegeben";
        QTest::newRow("a test file") << QStringList{"FILES", "TESTFILE"} << "Klassenarbeit.test“ ist keine Antwortdatei";
        // The files of one run end up in one result folder, so two with the same name cannot both
        // be taken, even from different rooms.
        QTest::newRow("one name from two rooms") << QStringList{"FILES", "ROOM2"} << "7b/Anna.done“ haben denselben Namen";
        // Names that differ only in case are refused as well.
        QTest::newRow("one name in two cases") << QStringList{"FILES", "ROOM2CASE"} << "7b/ANNA.done“ haben denselben Namen";
        QTest::newRow("100 MB") << QStringList{"FILES", "HUGE"} << "riesig.done“ ist keine lesbare Antwortdatei. Sie ist mit 100,0 MB zu groß";
        // Here the bad file comes first and the good ones after it; in the other rows with a bad
        // file it comes last.
        QTest::newRow("999 999 999 rows") << QStringList{"ROWS", "FILES"} << "999999999 Zeilen";
        QTest::newRow("--test that is missing") << QStringList{"--test", "fehlt.done", "FILES"} << "Die Testdatei „";
        QTest::newRow("--test without value") << QStringList{"FILES", "--test"} << "Nach --test fehlt ein Wert";
    }

    void evaluate_refusesAndMovesNothing()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QStringList files = writeClass(dir.path());
        QFile broken(dir.filePath(QStringLiteral("kaputt.done")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // A word stands where the row count belongs.
        broken.write("5\r\nviele\r\n");
        broken.close();
        const QString testFile = dir.filePath(QStringLiteral("Klassenarbeit.test"));
        // The bytes are those of Anna's answer file, which is accepted under its own name, so it
        // is the ending .test that gets this one refused.
        QVERIFY(QFile::copy(files.first(), testFile));
        QDir().mkpath(dir.filePath(QStringLiteral("7b")));
        QVERIFY(QFile::copy(files.first(), dir.filePath(QStringLiteral("7b/Anna.done"))));
        // Needs a file system that tells capitals from small letters, because QFile::copy does not
        // overwrite an existing file.
        QVERIFY(QFile::copy(files.first(), dir.filePath(QStringLiteral("7b/ANNA.done"))));
        QFile huge(dir.filePath(QStringLiteral("riesig.done")));
        // Growing the file by resize() sets its length without writing 100 MB. The length is 100 *
        // 1024 * 1024 bytes, which the message calls 100,0 MB.
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(100 * 1024 * 1024));
        huge.close();
        QFile rows(dir.filePath(QStringLiteral("zeilen.done")));
        QVERIFY(rows.open(QIODevice::WriteOnly));
        rows.write("5\r\n999999999\r\n");
        rows.close();
        const QMap<QString, QString> named = {{"TESTFILE", testFile},
                                              {"ROOM2", dir.filePath(QStringLiteral("7b/Anna.done"))},
                                              {"ROOM2CASE", dir.filePath(QStringLiteral("7b/ANNA.done"))},
                                              {"HUGE", huge.fileName()},
                                              {"ROWS", rows.fileName()}};
        QStringList expanded;
        // Turns the row's words into real arguments. FILES becomes the four paths of the class; a
        // word that is no placeholder, such as an option or its value, is passed on as it is.
        for (const QString &argument : arguments) {
            if (argument == QLatin1String("FILES"))
                expanded << files;
            else if (argument == QLatin1String("BROKEN"))
                expanded << broken.fileName();
            else if (argument == QLatin1String("FIRST"))
                expanded << files.first();
            else if (named.contains(argument))
                expanded << named.value(argument);
            else if (argument == QLatin1String("fehlt.done"))
                expanded << dir.filePath(argument);
            else
                expanded << argument;
        }
        // Taken after all the special files are in place and directly before the run, so any
        // difference afterwards is the tool's doing.
        const QStringList before = entries(dir.path());
        // entries() looks at one level only, so the second room needs its own list.
        const QStringList beforeSecondRoom = entries(dir.filePath(QStringLiteral("7b")));
        const Result result = ankrix(expanded);
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
        QCOMPARE(result.out, QString());
        QCOMPARE(entries(dir.path()), before);
        QCOMPARE(entries(dir.filePath(QStringLiteral("7b"))), beforeSecondRoom);
    }

    // Where the test to check against comes from: the teacher's copies, the test beside the answer
    // files, or --test. Anna's and Ben's files are honest; Mueller set every key cell to the ticks.
    // Only the teacher's tests mend his key; the test beside the files, which a pupil could have
    // written, names him with the class but leaves his score.
    void evaluate_checksAgainstTheTest_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("withMueller");
        QTest::addColumn<QString>("finding");
        QTest::addColumn<QStringList>("muellerRow");
        const QString changed = QStringLiteral("Lösung verändert");
        // The row expected when the teacher's key replaces the one in Mueller's file: 8 of 15 is
        // 53,33 %. His own key would give him 15 of 15.
        const QStringList mended{"Mueller", "8", "15", "53,33", "Ü 5", changed};
        QTest::newRow("teacher's copy") << "copy" << true << changed << mended;
        // This source names the difference but keeps the score of the file.
        QTest::newRow("test beside the answer files")
            << "beside" << true << QStringLiteral("Lösung weicht von der Klasse ab")
            << QStringList{"Mueller", "15", "15", "100,00", "Ü  1", "Lösung weicht von der Klasse ab"};
        QTest::newRow("--test") << "option" << true << changed << mended;
        // No finding is expected, so the test returns before it looks at Mueller's row.
        QTest::newRow("honest class, teacher's copy") << "copy" << false << QString() << QStringList();
    }

    void evaluate_checksAgainstTheTest()
    {
        QFETCH(QString, source);
        QFETCH(bool, withMueller);
        QFETCH(QString, finding);
        QFETCH(QStringList, muellerRow);
        TestHome home;
        QTemporaryDir dir;
        const QString project = dir.filePath(QStringLiteral("Klasse 7a"));
        QDir().mkpath(project);
        const QList<AnswerFiles::Pupil> pupils = AnswerFiles::sampleClass();
        QStringList files;
        // Anna and Ben alone: they took the test whose key is used below.
        for (int i : {0, 1}) {
            files << project + QLatin1Char('/') + pupils.at(i).name + QStringLiteral(".done");
            QVERIFY(AnswerFiles::writeAnswerFile(pupils.at(i).grid, files.last()));
        }
        if (withMueller) {
            files << project + QStringLiteral("/Mueller.done");
            // Three questions whose key and ticks are the same single answer, so the file gives
            // itself full marks.
            const QList<AnswerFiles::Question> rewritten(3, AnswerFiles::question(0b00001, 0b00001));
            QVERIFY(AnswerFiles::writeAnswerFile(AnswerFiles::answerGrid(rewritten), files.last()));
        }
        const QByteArray test = AnswerFiles::answerFileBytes(pupils.at(0).grid); // the key, no ticks needed
        QStringList arguments{"--no-feedback"};
        if (source == QLatin1String("copy")) {
            // Stores the copy under the path of a test in the class's folder without creating that
            // test there, so the key can come from the copy alone.
            QVERIFY(TeacherCopies(TeacherCopies::standardFolder()).store(project + QStringLiteral("/Test.test"), test));
        } else {
            // For --test the file lies one level above the class's folder. There it is not beside
            // the answer files, and the option alone leads to it.
            const QString path = source == QLatin1String("beside") ? project + QStringLiteral("/Test.test") : dir.filePath(QStringLiteral("Test.test"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(test) == test.size());
            // Closed before the tool starts, so that it reads the complete test.
            file.close();
            if (source == QLatin1String("option"))
                arguments << QStringLiteral("--test") << path;
        }
        const Result result = ankrix(arguments + files);
        // Findings do not make the run fail: the exit code is 0 in all four rows, and standard
        // error carries the warning.
        QCOMPARE(result.exitCode, 0);
        const QStringList lines = result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.at(0), QStringLiteral("Anna\t15 von 15 Pkt.  => 100,00%\t  Ü  1"));
        const QList<QStringList> table = readCsv(AnswerFiles::readAll(todaysFolder(project) + QStringLiteral("/Ergebnisliste.csv")));
        // The honest pupils keep their score and verdict whichever source the key comes from, also
        // with Mueller in the class.
        QCOMPARE(table.at(1).mid(0, 6), QStringList({"Anna", "15", "15", "100,00", "Ü  1", "in Ordnung"}));
        QCOMPARE(table.at(2).at(5), QStringLiteral("in Ordnung"));
        const QString page = QString::fromUtf8(AnswerFiles::readAll(todaysFolder(project) + QStringLiteral("/Notenspiegel.html")));
        if (!withMueller) {
            // An honest class leaves standard error empty, and the page has no section for
            // conspicuous files.
            QCOMPARE(result.err, QString());
            QVERIFY(!page.contains(QStringLiteral("Auffällige Antwortdateien")));
            return;
        }
        // The whole of standard error, so one line for Mueller and none for Anna or Ben.
        QCOMPARE(result.err, QStringLiteral("ankrix: „Mueller“: %1\n").arg(finding));
        // 4 + 4 + 0 of 15 by the test's key; the file claims 15 of 15.
        QCOMPARE(table.at(3).mid(0, 6), muellerRow);
        QVERIFY(page.contains(QStringLiteral("<h2>Auffällige Antwortdateien</h2>")));
        QVERIFY(page.contains(QStringLiteral("<li><b>Mueller</b>: %1</li>").arg(finding)));
    }

    // --strict: a finding refuses the whole run before anything is created or moved; an honest
    // class is evaluated as without it.
    void evaluate_strict_refusesBeforeAnythingHappens()
    {
        QTemporaryDir dir;
        const QList<AnswerFiles::Pupil> pupils = AnswerFiles::sampleClass();
        QStringList files;
        for (int i : {0, 1}) {
            files << dir.filePath(pupils.at(i).name + QStringLiteral(".done"));
            QVERIFY(AnswerFiles::writeAnswerFile(pupils.at(i).grid, files.last()));
        }
        const QString testPath = dir.filePath(QStringLiteral("Test.test"));
        // The test lies beside the answer files and no copy is stored for it here, hence the
        // milder finding that the key differs from the class.
        QVERIFY(AnswerFiles::writeAnswerFile(pupils.at(0).grid, testPath));
        // Two lists over one folder: the first run gets Mueller's file and the second does not,
        // though it still lies there.
        QStringList withMueller = files;
        withMueller << dir.filePath(QStringLiteral("Mueller.done"));
        QVERIFY(AnswerFiles::writeAnswerFile(AnswerFiles::answerGrid(QList<AnswerFiles::Question>(3, AnswerFiles::question(0b00001, 0b00001))),
                                             withMueller.last()));
        const QStringList before = entries(dir.path());
        // The names alone would not show a file that was rewritten in place, so its bytes are kept
        // for comparison.
        const QByteArray mueller = AnswerFiles::readAll(withMueller.last());
        const Result refused = ankrix(QStringList{"--strict"} + withMueller);
        QCOMPARE(refused.exitCode, 1);
        QCOMPARE(refused.out, QString());
        // The finding comes first and then the line that explains the refusal, so the teacher sees
        // whom it concerns.
        QVERIFY2(refused.err.startsWith(QStringLiteral("ankrix: „Mueller“: Lösung weicht von der Klasse ab\nankrix: Mit --strict")),
                 qPrintable(refused.err));
        QCOMPARE(entries(dir.path()), before);
        QCOMPARE(AnswerFiles::readAll(withMueller.last()), mueller);

        // The refused run left everything in place, so the same files can be evaluated right away.
        const Result honest = ankrix(QStringList{"--strict"} + files);
        QCOMPARE(honest.err, QString());
        QCOMPARE(honest.exitCode, 0);
        QVERIFY(QFileInfo(todaysFolder(dir.path()) + QStringLiteral("/Anna.done")).isFile());
    }

    // A test beside the answer files that is not what the teacher saved is reported once, and a file
    // that matches it rather than the teacher's copy is still marked.
    void evaluate_testChangedAfterSaving_reportedOnce()
    {
        TestHome home;
        QTemporaryDir dir;
        const QList<AnswerFiles::Pupil> pupils = AnswerFiles::sampleClass();
        const QString testPath = dir.filePath(QStringLiteral("Test.test"));
        // The copy holds the true key under the path of the test. The file at that path is written
        // afterwards with another key, which makes the two differ.
        QVERIFY(TeacherCopies(TeacherCopies::standardFolder()).store(testPath, AnswerFiles::answerFileBytes(pupils.at(0).grid)));
        const Grid rewritten = AnswerFiles::answerGrid(QList<AnswerFiles::Question>(3, AnswerFiles::question(0b00001, 0b00001)));
        QVERIFY(AnswerFiles::writeAnswerFile(rewritten, testPath)); // the pupil's key put into the test too
        QStringList files;
        // Mueller and Schulz carry the key of the changed test, Anna the one the teacher saved.
        // Checked against the file beside them, the two would pass; checked against the copy, both
        // are named.
        for (const QString &name : {QStringLiteral("Anna"), QStringLiteral("Mueller"), QStringLiteral("Schulz")}) {
            files << dir.filePath(name + QStringLiteral(".done"));
            QVERIFY(AnswerFiles::writeAnswerFile(name == QLatin1String("Anna") ? pupils.at(0).grid : rewritten, files.last()));
        }
        const Result result = ankrix(files);
        QCOMPARE(result.exitCode, 0);
        // The pupils come first in the order of the files. The line on the test follows once,
        // although three answer files were checked against it.
        QCOMPARE(result.err, QStringLiteral("ankrix: „Mueller“: Lösung verändert\nankrix: „Schulz“: Lösung verändert\n"
                                            "ankrix: Testdatei „%1“: Testdatei nach dem Speichern verändert\n")
                                 .arg(QDir::toNativeSeparators(testPath)));
    }

    // A test of the same name in another class's folder is another test: the teacher's copy of
    // "klasse7/Mathe.test" says nothing about "klasse8/Mathe.test", and --strict takes the class.
    void evaluate_sameNameInAnotherFolder_isAnotherTest()
    {
        TestHome home;
        QTemporaryDir dir;
        const QList<AnswerFiles::Pupil> pupils = AnswerFiles::sampleClass();
        // The copy for the other class holds Dana's grid, which is another test than the one Anna
        // and Ben took.
        QVERIFY(TeacherCopies(TeacherCopies::standardFolder())
                    .store(dir.filePath(QStringLiteral("klasse7/Mathe.test")), AnswerFiles::answerFileBytes(pupils.at(3).grid)));
        const QString project = dir.filePath(QStringLiteral("klasse8"));
        QDir().mkpath(project);
        QVERIFY(AnswerFiles::writeAnswerFile(pupils.at(0).grid, project + QStringLiteral("/Mathe.test")));
        QStringList files;
        for (int i : {0, 1}) {
            files << project + QLatin1Char('/') + pupils.at(i).name + QStringLiteral(".done");
            QVERIFY(AnswerFiles::writeAnswerFile(pupils.at(i).grid, files.last()));
        }
        // With --strict a single finding would refuse the run. A lookup by file name alone would
        // compare both pupils with the other class's test and fail here.
        const Result result = ankrix(QStringList{"--strict", "--no-feedback"} + files);
        QCOMPARE(result.err, QString());
        QCOMPARE(result.exitCode, 0);
    }

    // The list of the teacher's copies cut short (a full disk): said once, and the copies in the
    // folder still mend a rewritten key.
    void evaluate_truncatedCopiesList_saidOnceAndStillChecked()
    {
        TestHome home;
        QTemporaryDir dir;
        const QList<AnswerFiles::Pupil> pupils = AnswerFiles::sampleClass();
        const QString copiesFolder = TeacherCopies::standardFolder();
        // Two copies of different tests go into one folder, so the tool has to find the one that
        // fits the answer files even without a usable list.
        QVERIFY(TeacherCopies(copiesFolder).store(dir.filePath(QStringLiteral("Test.test")), AnswerFiles::answerFileBytes(pupils.at(0).grid)));
        QVERIFY(TeacherCopies(copiesFolder).store(dir.filePath(QStringLiteral("Kurz.test")), AnswerFiles::answerFileBytes(pupils.at(2).grid)));
        const QString list = copiesFolder + QStringLiteral("/Kopien.json");
        QFile file(list);
        // Opened for reading and writing because WriteOnly alone would empty the file, and half of
        // its length is to be kept.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(file.size() / 2));
        file.close();
        QStringList files;
        for (int i : {0, 1}) {
            files << dir.filePath(pupils.at(i).name + QStringLiteral(".done"));
            QVERIFY(AnswerFiles::writeAnswerFile(pupils.at(i).grid, files.last()));
        }
        files << dir.filePath(QStringLiteral("Mueller.done"));
        QVERIFY(AnswerFiles::writeAnswerFile(AnswerFiles::answerGrid(QList<AnswerFiles::Question>(3, AnswerFiles::question(0b00001, 0b00001))),
                                             files.last()));
        const Result result = ankrix(QStringList{"--no-feedback"} + files);
        QCOMPARE(result.exitCode, 0);
        // The finding on the pupil comes first, then one message on the list. It names both the
        // damaged file and the folder whose copies were used instead.
        QCOMPARE(result.err, QStringLiteral("ankrix: „Mueller“: Lösung verändert\n"
                                            "ankrix: Die Liste deiner Testkopien „%1“ ist beschädigt. Verglichen wurde mit den "
                                            "Kopien, die sich im Ordner „%2“ noch finden.\n")
                                 .arg(QDir::toNativeSeparators(list), QDir::toNativeSeparators(copiesFolder)));
        // By the copy's key Mueller gets 8 of 15 points, not the 15 of 15 his own file claims.
        QVERIFY2(result.out.contains(QStringLiteral("Mueller\t8 von 15 Pkt.")), qPrintable(result.out));
    }

    // The teacher corrected a key after the lesson and saved the test again: the class is regraded by
    // the newest version, and the run says which question and when, on standard error and in the
    // class overview.
    void evaluate_correctedKey_regradesAndSaysSo()
    {
        TestHome home;
        QTemporaryDir dir;
        const QList<AnswerFiles::Pupil> pupils = AnswerFiles::sampleClass();
        const QString testPath = dir.filePath(QStringLiteral("Test.test"));
        TeacherCopies copies(TeacherCopies::standardFolder());
        // The lesson is given in local time and stored as UTC; the message has to turn it back
        // into local time.
        const QDateTime lesson(QDate(2026, 11, 3), QTime(8, 0), Qt::LocalTime);
        QVERIFY(copies.store(testPath, AnswerFiles::answerFileBytes(pupils.at(0).grid), nullptr, lesson.toUTC()));
        Grid corrected = pupils.at(0).grid;
        // Marks answer 3 of question 1 as right in the key column; the rest of the key stays the
        // same.
        corrected.setCell(TestLayout::KeyColumn, TestLayout::answerRow(TestLayout::blockRow(1), 3), TestLayout::trueWord());
        // The same path stored a second time, 30 hours later: 8:00 on 3 November plus 30 hours is
        // 14:00 on 4 November, the time the message must show.
        QVERIFY(copies.store(testPath, AnswerFiles::answerFileBytes(corrected), nullptr, lesson.addSecs(3600 * 30).toUTC()));
        QStringList files;
        // The pupils' files still carry the key from before the correction. That is an earlier
        // version of the teacher's own and must not be reported as a changed key.
        for (int i : {0, 1}) {
            files << dir.filePath(pupils.at(i).name + QStringLiteral(".done"));
            QVERIFY(AnswerFiles::writeAnswerFile(pupils.at(i).grid, files.last()));
        }
        const Result result = ankrix(QStringList{"--no-feedback"} + files);
        QCOMPARE(result.exitCode, 0);
        const QString note = QStringLiteral("Aufgabe 1 („Frage“): Lösung am 04.11.2026 um 14:00 Uhr korrigiert; die Klasse ist "
                                            "mit der korrigierten Lösung bewertet.");
        // The note is the whole of standard error: it appears once for the class, with no finding
        // on Anna or Ben.
        QCOMPARE(result.err, QStringLiteral("ankrix: ") + note + QLatin1Char('\n'));
        // Anna ticked answers 1 and 2 of question 1: by the corrected key answer 3 is missing.
        QVERIFY2(!result.out.contains(QStringLiteral("Anna\t15 von 15")), qPrintable(result.out));
        const QString page = QString::fromUtf8(AnswerFiles::readAll(todaysFolder(dir.path()) + QStringLiteral("/Notenspiegel.html")));
        // The note contains text from the test, so it is escaped in the page; the comparison
        // escapes it in the same way.
        QVERIFY(page.contains(QStringLiteral("<h2>Hinweise zur Lösung</h2>\n<ul class=\"notes\">\n<li>") + note.toHtmlEscaped()));
        QVERIFY(!page.contains(QStringLiteral("Auffällige Antwortdateien")));
    }

    // A crafted answer file once took gigabytes and crashed the run after it had moved files.
    void evaluate_refusesFilesBeyondTheReadersLimits_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("size"); // the file is made this large (a sparse tail), 0: as written
        QTest::addColumn<QString>("named");
        QTest::newRow("announces 999 999 999 rows") << QByteArray("5\r\n999999999\r\n") << qint64(0)
                                                     << QStringLiteral("999999999 Zeilen");
        // The resize below brings the file to 17 MB, one above the limit, so it is refused for its
        // size and not for the row count it announces.
        QTest::newRow("larger than 16 MB") << QByteArray("5\r\n1201\r\n") << qint64(17 * 1024 * 1024)
                                           << QStringLiteral("höchstens 16 MB");
    }

    void evaluate_refusesFilesBeyondTheReadersLimits()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, size);
        QFETCH(QString, named);
        QTemporaryDir dir;
        QStringList files = writeClass(dir.path());
        // Added as the last file, so the tool has four good ones before it and must still leave
        // all of them where they are.
        QFile crafted(dir.filePath(QStringLiteral("Zett.done")));
        QVERIFY(crafted.open(QIODevice::WriteOnly));
        crafted.write(bytes);
        if (size > 0)
            QVERIFY(crafted.resize(size));
        // Written out and closed before the run; otherwise the tool could meet a file without its
        // last bytes.
        crafted.close();
        files << crafted.fileName();
        const QStringList before = entries(dir.path());
        const Result result = ankrix(files);
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains(QStringLiteral("Zett.done")) && result.err.contains(named), qPrintable(result.err));
        QCOMPARE(result.out, QString());
        QCOMPARE(entries(dir.path()), before);
    }

    void evaluate_existingResultList_needsForce()
    {
        QTemporaryDir dir;
        const QStringList files = writeClass(dir.path());
        // An empty file is enough: what counts is that a result list of this name lies beside the
        // answer files.
        QFile list(dir.filePath(QStringLiteral("Ergebnisliste.html")));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.close();
        const QStringList before = entries(dir.path());
        Result result = ankrix(files);
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains(QStringLiteral("--force")), qPrintable(result.err));
        // The first run moved nothing, so the second can use the same paths.
        QCOMPARE(entries(dir.path()), before);

        result = ankrix(QStringList{"--force"} + files);
        QCOMPARE(result.exitCode, 0);
        // With --force the answer files go into today's folder. The result list that was there
        // before remains beside it.
        QCOMPARE(entries(dir.path()), QStringList({QFileInfo(todaysFolder(dir.path())).fileName(), "Ergebnisliste.html"}));
    }

    void evaluate_everyRunOnOneDay_takesTheNextFolder()
    {
        // Never an earlier evaluation's folder: the fifth and sixth run go on counting.
        QTemporaryDir dir;
        // The first run takes all four pupils and writes the feedback pages, so its folder differs
        // from all the later ones.
        QCOMPARE(ankrix(writeClass(dir.path())).exitCode, 0);
        for (int run = 2; run <= 6; ++run) {
            // Run k evaluates the first k % 4 + 1 pupils, so each folder shows which run filled it.
            const QStringList chosen = writeClass(dir.path()).mid(0, run % 4 + 1);
            const Result result = ankrix(QStringList{"--no-feedback"} + chosen);
            QCOMPARE(result.err, QString());
            QCOMPARE(result.exitCode, 0);
            // The chosen answer files plus Ergebnisliste.html, Ergebnisliste.csv and
            // Notenspiegel.html. Run 2 takes 2 % 4 + 1 = 3 pupils and so leaves 6 entries, run 4
            // takes one and leaves 4.
            QCOMPARE(entries(todaysFolder(dir.path(), run)).size(), chosen.size() + 3);
            // The number must not skip ahead: the folder after this one does not exist yet.
            QVERIFY(!QFileInfo::exists(todaysFolder(dir.path(), run + 1)));
            for (const QString &file : chosen)
                QVERIFY2(!QFileInfo::exists(file), qPrintable(file));
            // writeClass() writes all four pupils each time. Those who were not chosen are
            // removed, so the folder holds no answer files when the next round begins.
            for (const QString &file : QDir(dir.path()).entryList({QStringLiteral("*.done")}, QDir::Files))
                QVERIFY(QFile::remove(dir.filePath(file)));
        }
        // Looked at again after all six runs: the first folder still has its 11 entries, so no
        // later run added to it or took from it.
        QCOMPARE(entries(todaysFolder(dir.path(), 1)),
                 QStringList({"Anna.done", "Ben.done", "Cem & <Co>.done", "Dana.done", "Ergebnisliste.csv", "Ergebnisliste.html",
                              "Notenspiegel.html", "feedback_Anna.html", "feedback_Ben.html", "feedback_Cem & <Co>.html",
                              "feedback_Dana.html"}));
        QCOMPARE(entries(todaysFolder(dir.path(), 2)),
                 QStringList({"Anna.done", "Ben.done", "Cem & <Co>.done", "Ergebnisliste.csv", "Ergebnisliste.html",
                              "Notenspiegel.html"}));
    }

    // A full disk half-way through the pages: exit 1, nothing created, no answer file moved.
    void evaluate_fullDiskHalfway_movesNothing()
    {
        QTemporaryDir dir;
        QStringList files = writeClass(dir.path());
        QList<AnswerFiles::Question> many;
        for (int k = 0; k < 150; ++k)
            many << AnswerFiles::question(0b00101, k % 32);
        // Placed third, so two pupils come before the page that exceeds the limit; what was made
        // for them has to be taken back.
        files.insert(2, dir.filePath(QStringLiteral("Viele.done")));
        QVERIFY(AnswerFiles::writeAnswerFile(AnswerFiles::answerGrid(many), files.at(2)));
        const QStringList before = entries(dir.path());
        QProcess process;
        // Sets the limit in the child alone, as in the test with the overview. Feedback pages are
        // switched on here, and the long one breaks it.
        process.setChildProcessModifier([] { FileSizeLimit::applyInChild(20 * 1024); });
        process.start(QStringLiteral(ANKRIX_BIN_DIR "/ankrix"), QStringList{QStringLiteral("evaluate")} + files);
        QVERIFY(process.waitForFinished(60000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        // A normal exit shows that the tool handled the failed write itself and was not ended by a
        // signal.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        QVERIFY2(err.contains(QStringLiteral("feedback_Viele.html")) && err.contains(QStringLiteral("nicht genug Platz frei"))
                     && err.contains(QStringLiteral("keine Antwortdatei wurde verschoben")),
                 qPrintable(err));
        // No result lines either: a script must not read grades from a run that was undone.
        QCOMPARE(process.readAllStandardOutput(), QByteArray());
        QCOMPARE(entries(dir.path()), before);
    }

    // The lines cannot be written: the run is undone, as if it had not started.
    void evaluate_outputThatCannotBeWritten_movesNothing()
    {
        if (!QFileInfo::exists(QStringLiteral("/dev/full")))
            QSKIP("this system has no /dev/full");
        QTemporaryDir dir;
        const QStringList files = writeClass(dir.path());
        // The list to return to: the lines are part of the run, so when they cannot be written the
        // result folder must be gone and the answer files back in place.
        const QStringList before = entries(dir.path());
        QProcess process;
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(QStringLiteral(ANKRIX_BIN_DIR "/ankrix"), QStringList{QStringLiteral("evaluate")} + files);
        QVERIFY(process.waitForFinished(60000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QCOMPARE(process.exitCode(), 1);
        QVERIFY2(err.contains(QStringLiteral("Die Ausgabe konnte nicht geschrieben werden")), qPrintable(err));
        // The message also says that the files were not moved, so the teacher knows the run can
        // simply be repeated.
        QVERIFY2(err.contains(QStringLiteral("keine Antwortdatei wurde verschoben")), qPrintable(err));
        QCOMPARE(entries(dir.path()), before);
    }
};

// Starts a full GUI application, unlike the guiless main of the other tool test, because one test
// here clicks through the windows of the teacher program.
QTEST_MAIN(TestToolsEvaluate)
#include "tst_tools_evaluate.moc"
