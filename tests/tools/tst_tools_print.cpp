// `ankrix print` on a test file, against "Test ausdrucken" and "Lösung drucken" in the teacher program.
#include "teacher/editor/EditorView.h"
#include "tests/support/FullDisk.h"
#include "format/GridFile.h"
#include "storage/GridFileStorage.h"
#include "teacher/main/MainWindow.h"
#include "tests/print/PrintFixtures.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/RecordingWordProcessor.h"
#include "format/Scrambler.h"
#include "tests/support/ScriptedDialogs.h"
#include "teacher/editor/SheetPrinter.h"
#include "teacher/main/TeacherApp.h"
#include "teacher/files/TestDocument.h"
#include "tests/support/TestHome.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTest>

using namespace TestLayout;

namespace {

// Runs the built ankrix program with its print command as a child process and checks its exit
// code, its error output and the files it leaves. Each test writes an encoded test file into a
// fresh TestHome, hands the paths to ankrix() and reads the results back with readAll(). The HTML
// test also opens the same file in a TeacherApp inside the test process and compares the two
// sheets byte for byte. The other tests check the page count of a PDF, the longest cell accepted,
// and that a failed run leaves an earlier sheet untouched.
struct Result
{
    // A value of -1 marks a run that did not end normally, which matches neither the 0 nor the 1
    // the tests expect.
    int exitCode = -1;
    QString err;
};

// Runs the tool as on a server: no display, no platform chosen.
Result ankrix(const QStringList &arguments, qint64 fileSizeLimit = 0)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Inherited from a desktop session, these variables would let a run pass even if the tool
    // needed a display.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    // LC_ALL outranks LANG and the other LC_ variables, so the child gets the same locale whatever
    // the machine uses.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
    process.setProcessEnvironment(environment);
    // The modifier runs in the child between fork and exec, so the limit binds the tool and not
    // the test program, which still has to write its own files. A limit of 0 means none.
    if (fileSizeLimit > 0)
        process.setChildProcessModifier([fileSizeLimit] { FileSizeLimit::applyInChild(fileSizeLimit); });
    process.start(QStringLiteral(ANKRIX_BIN_DIR "/ankrix"), QStringList{QStringLiteral("print")} + arguments);
    // This is also false when the program could not be started. qFatal ends the whole test
    // program, because QVERIFY returns without a value and does not fit a function that returns a
    // Result.
    if (!process.waitForFinished(60000))
        qFatal("ankrix did not finish");
    // exitCode() means something only after a normal exit. A tool killed by a signal gives -1, so
    // the failure tests, which expect 1, do not take a crash for a refusal.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

// A missing file reads as empty, just like an empty one, so two missing files would compare equal.
// Callers that compare two files need a check on the content as well.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The fixture's grid holds plain cells, while a test file holds encoded ones. The encoded cells
// therefore go into a second grid of the same size, and testGrid stays as it was.
void writeTestFile(const Grid &testGrid, const QString &path)
{
    Grid fileGrid(testGrid.columnCount(), testGrid.rowCount());
    Scrambler::encodeAll(testGrid, fileGrid);
    QString error;
    if (!GridFile::write(fileGrid, path, &error))
        qFatal("cannot write %s", qPrintable(error));
}

} // namespace

class TestToolsPrint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Sets the locale for code in this process, such as the teacher program. The child does
        // not inherit it and gets its locale from LC_ALL.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    void print_html_isTheTeacherWindowsSheet_data()
    {
        QTest::addColumn<bool>("solution");
        QTest::newRow("test sheet") << false;
        QTest::newRow("solution sheet") << true;
    }

    void print_html_isTheTeacherWindowsSheet()
    {
        QFETCH(bool, solution);
        TestHome home;
        const QString test = home.filePath(QStringLiteral("Klasse 7.test"));
        writeTestFile(PrintFixtures::sampleTestForFile(10), test);
        // Kept to show that printing leaves the test file itself unchanged.
        const QByteArray testBytes = readAll(test);
        const QString toolSheet = home.filePath(QStringLiteral("Werkzeug.html"));
        QStringList arguments{test, toolSheet};
        if (solution)
            arguments.prepend(QStringLiteral("--solution"));
        const Result result = ankrix(arguments);
        // Compared before the exit code, so that a failed run shows its message and not just a
        // number.
        QCOMPARE(result.err, QString());
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(readAll(test), testBytes);

        // The same test opened in the teacher program and printed from its editor.
        ScriptedDialogs dialogs;
        RecordingShell shell;
        TeacherEnvironment environment;
        environment.programFolder = home.filePath(QStringLiteral("program/"));
        environment.screenSize = QSize(1366, 768);
        TeacherApp app(environment);
        auto recorder = std::make_shared<RecordingWordProcessor>();
        // Must be set before the print button is clicked. The lambda shares ownership of the
        // recorder, so the test can still ask it afterwards whether printing started.
        app.sheetPrinter()->setFormatterFactory([recorder](const QString &) { return recorder; });
        // The scripted answer has to be waiting before openTest() asks for a file; the same holds
        // for the save name and the click on the print button.
        dialogs.queueOpenFile(test);
        app.mainWindow()->editorView()->openTest();
        const QString windowSheet = home.filePath(QStringLiteral("Fenster.doc"));
        dialogs.queueSaveFile(windowSheet);
        (solution ? app.mainWindow()->editorView()->printKeyButton : app.mainWindow()->editorView()->printTestButton)->click();
        QVERIFY(recorder->started);
        // The names end in .html and .doc, yet the bytes must be the same.
        QCOMPARE(readAll(toolSheet), readAll(windowSheet));
        // Also rules out that both reads came back empty, which the comparison alone would accept.
        QVERIFY(readAll(toolSheet).contains("Aufgabe 10: Frage 10"));
    }

    void print_pdf_tenQuestionsOnTwoPages()
    {
        TestHome home;
        const QString test = home.filePath(QStringLiteral("Test.test"));
        writeTestFile(PrintFixtures::sampleTestForFile(10), test);
        const QString pdf = home.filePath(QStringLiteral("Lösung.pdf"));
        const Result result = ankrix({QStringLiteral("--solution"), test, pdf});
        QCOMPARE(result.err, QString());
        QCOMPARE(result.exitCode, 0);
        const QByteArray bytes = readAll(pdf);
        QVERIFY(bytes.startsWith("%PDF-"));
        QCOMPARE(PrintFixtures::pdfPageCount(bytes), 2);
    }

    // A file with a cell longer than the editor writes is refused at once, as the reader refuses other
    // files no program writes; a cell as long as the editor writes is printed, in a moment.
    void print_cellLength_refusedBeyondWhatTheEditorWrites_data()
    {
        QTest::addColumn<int>("column");
        // The lengths lie on both sides of the limit: MaxCellLength is 32767, so MaxCellLength + 1
        // is the shortest cell refused. The int() casts are there because a row's values must have
        // exactly the type of their column.
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("output");
        QTest::newRow("question of 1 MB, PDF") << int(TextColumn) << 1024 * 1024 << "Blatt.pdf";
        QTest::newRow("question of 1 MB, HTML") << int(TextColumn) << 1024 * 1024 << "Blatt.html";
        QTest::newRow("question of 32768 characters") << int(TextColumn) << MaxCellLength + 1 << "Blatt.pdf";
        QTest::newRow("media cell of 32768 characters") << int(MediaColumn) << MaxCellLength + 1 << "Blatt.pdf";
        QTest::newRow("question as long as the editor writes") << int(TextColumn) << MaxCellLength << "Blatt.pdf";
    }

    void print_cellLength_refusedBeyondWhatTheEditorWrites()
    {
        QFETCH(int, column);
        QFETCH(int, length);
        QFETCH(QString, output);
        TestHome home;
        Grid grid = PrintFixtures::sampleTestForFile(10);
        grid.setCell(column, blockRow(3), QString(length, QLatin1Char('W')));
        const QString test = home.filePath(QStringLiteral("Riesig.test"));
        writeTestFile(grid, test);
        const QString sheet = home.filePath(output);
        QElapsedTimer clock;
        clock.start();
        const Result result = ankrix({QStringLiteral("--solution"), test, sheet});
        // Covers the child's whole run, start included, and is stricter than the 60 seconds
        // ankrix() waits. A tool that first laid out the megabyte of text could fail here even if
        // it refused the file in the end.
        QVERIFY2(clock.elapsed() < 20000, qPrintable(QStringLiteral("%1 ms").arg(clock.elapsed())));
        if (length <= MaxCellLength) {
            QCOMPARE(result.err, QString());
            QCOMPARE(result.exitCode, 0);
            QVERIFY(QFileInfo(sheet).size() > 0);
            return;
        }
        QCOMPARE(result.exitCode, 1);
        // The column appears as the grid counts it, and the length with German grouping: 32768
        // becomes 32.768 and 1024 * 1024 becomes 1.048.576.
        QCOMPARE(result.err, QStringLiteral("ankrix: Die Datei „%1“ wird nicht gedruckt: Zeile 13, Spalte %2 enthält %3 Zeichen, "
                                            "ein Feld des Editors aber höchstens 32.767: Dieser Test wurde nicht mit Ankrix "
                                            "geschrieben.\n")
                                 .arg(test)
                                 .arg(column)
                                 .arg(QLocale(QLocale::German).toString(length)));
        QVERIFY(!QFileInfo::exists(sheet));
    }

    void print_failures_germanMessageAndNothingWritten_data()
    {
        QTest::addColumn<QString>("failure");
        // A part of the expected error output. A %1 in it stands for the home folder, which does
        // not exist yet when the rows are built.
        QTest::addColumn<QString>("message");
        QTest::newRow("test file missing") << "missing test" << "fehlt.test";
        QTest::newRow("not a test file") << "garbage test" << "Müll.test";
        QTest::newRow("output folder missing") << "missing folder" << "konnte nicht gespeichert werden";
        QTest::newRow("output suffix unknown") << "suffix" << "muss auf .pdf, .html oder .doc enden";
        QTest::newRow("one file only") << "one file" << "Aufruf: ankrix print";
        QTest::newRow("unknown option") << "option" << "unbekannte Option „--loesung“";
        QTest::newRow("no room to prepare the PDF") << "full scratch" << "Der Ausdruck kann nicht vorbereitet werden";
        QTest::newRow("PDF on a full disk") << "full pdf" << "„%1/Blatt.pdf“ konnte nicht gespeichert werden";
        QTest::newRow("HTML on a full disk") << "full html" << "konnte nicht gespeichert werden";
    }

    void print_failures_germanMessageAndNothingWritten()
    {
        QFETCH(QString, failure);
        QFETCH(QString, message);
        TestHome home;
        const QString test = home.filePath(QStringLiteral("Test.test"));
        writeTestFile(PrintFixtures::sampleTestForFile(10), test);
        QString output = home.filePath(QStringLiteral("Blatt.pdf"));
        // An earlier sheet of that name stays as it was.
        QFile earlier(output);
        // Every row checks at the end that these bytes survived, even where the arguments name
        // another output.
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("früheres Blatt");
        earlier.close();
        QStringList arguments{test, output};
        qint64 limit = 0;
        if (failure == QStringLiteral("missing test")) {
            arguments = {home.filePath(QStringLiteral("fehlt.test")), output};
        } else if (failure == QStringLiteral("garbage test")) {
            QFile garbage(home.filePath(QStringLiteral("Müll.test")));
            QVERIFY(garbage.open(QIODevice::WriteOnly));
            garbage.write("kein Test\r\n");
            garbage.close();
            arguments = {garbage.fileName(), output};
        } else if (failure == QStringLiteral("missing folder")) {
            arguments = {test, home.filePath(QStringLiteral("fehlt/Blatt.pdf"))};
        } else if (failure == QStringLiteral("suffix")) {
            arguments = {test, home.filePath(QStringLiteral("Blatt.txt"))};
        } else if (failure == QStringLiteral("one file")) {
            arguments = {test};
        } else if (failure == QStringLiteral("option")) {
            arguments.prepend(QStringLiteral("--loesung"));
        } else if (failure == QStringLiteral("full scratch")) {
            // The limit holds per file: 2000 bytes is too little for the print HTML, so the run
            // fails before there is a PDF to write.
            limit = 2000;
        } else if (failure == QStringLiteral("full pdf")) {
            limit = 20000; // room for the print HTML (16 kB), not for the PDF
        } else {
            // Takes every failure name not handled above, so a new row needs its own branch or it
            // will run as "full html".
            output = home.filePath(QStringLiteral("Blatt.html"));
            // Puts the earlier sheet under the HTML name too, so that the check of the old bytes
            // works for this output.
            QVERIFY(QFile::copy(home.filePath(QStringLiteral("Blatt.pdf")), output));
            arguments = {test, output};
            limit = 2000;
        }
        message.replace(QStringLiteral("%1"), home.path());
        const Result result = ankrix(arguments, limit);
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
        QCOMPARE(readAll(output), QByteArray("früheres Blatt"));
        // Two rows name outputs other than Blatt.pdf, so these checks make sure that neither the
        // file with the unknown suffix nor the missing folder was created.
        QVERIFY(!QFileInfo::exists(home.filePath(QStringLiteral("Blatt.txt"))));
        QVERIFY(!QFileInfo::exists(home.filePath(QStringLiteral("fehlt"))));
    }
};

// The teacher program has windows, so the test needs the application object this macro sets up.
// The .moc file is included because the Q_OBJECT class stands in a .cpp file.
QTEST_MAIN(TestToolsPrint)
#include "tst_tools_print.moc"
