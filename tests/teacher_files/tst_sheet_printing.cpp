// "Test ausdrucken" and "Lösung drucken" in the real main window: the print file, the formatter or
// the browser, and a test that stays as it was.
#include "sheets/DocumentFormatter.h"
#include "teacher/editor/EditorView.h"
#include "tests/support/FullDisk.h"
#include "teacher/main/MainWindow.h"
#include "print/PreviewFormatter.h"
#include "tests/print/PrintFixtures.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/RecordingWordProcessor.h"
#include "tests/support/ScriptedDialogs.h"
#include "teacher/editor/SheetPrinter.h"
#include "teacher/main/TeacherApp.h"
#include "teacher/files/TestDocument.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>

#include <memory>

using namespace TestLayout;

namespace {

// An unreadable or missing file gives an empty array, the same as an empty file. Comparisons stay
// meaningful because golden() never returns empty bytes, so a sheet that was not written cannot
// match.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray golden(const QString &name)
{
    const QByteArray bytes = readAll(QStringLiteral(ANKRIX_TEST_DATA "/print/") + name);
    // Without this stop a missing golden file would compare equal to a sheet that was never
    // written, both being empty. qFatal ends the whole run, since a helper that returns a value
    // cannot leave the calling test the way QVERIFY does.
    if (bytes.isEmpty())
        qFatal("golden file %s missing", qPrintable(name));
    return bytes;
}

// The teacher program holding the sample test of ten questions in its editor, with scripted
// dialogs, a recording shell, and a recording formatter unless a test asks for the real one.
struct Printing
{
    // Members are destroyed in reverse order, so home, dialogs and shell outlive app. Keep them
    // declared before it.
    TestHome home;
    ScriptedDialogs dialogs;
    RecordingShell shell;
    std::unique_ptr<TeacherApp> app;
    // The factory hands out this one recorder for each print, so calls pile up over several clicks
    // within a test. The shared pointer keeps it readable after the print has let go of it.
    std::shared_ptr<RecordingWordProcessor> recorder = std::make_shared<RecordingWordProcessor>();
    // Counts factory calls; 0 after a click shows that the print ended before it asked for a
    // formatter.
    int formattersMade = 0;
    QStringList titles;
    Grid before;

    // The default of ten questions fits the golden files ending in _10 and the counts the tests
    // expect. The grid is filled after the app exists, and the copy in before is taken before
    // anything can print.
    explicit Printing(int questions = 10)
    {
        TeacherEnvironment environment;
        environment.programFolder = home.filePath(QStringLiteral("program/"));
        environment.screenSize = QSize(1366, 768);
        app = std::make_unique<TeacherApp>(environment);
        document()->testGrid = PrintFixtures::sampleTest(questions);
        before = document()->testGrid;
        app->state.currentFolder = home.path();
        // The lambda keeps a pointer to this object, so a Printing must stay where it was built
        // for as long as app may print.
        app->sheetPrinter()->setFormatterFactory([this](const QString &title) {
            ++formattersMade;
            titles << title;
            return recorder;
        });
        app->mainWindow()->editorView()->printTestButton->show();
        app->mainWindow()->editorView()->printKeyButton->show();
    }

    TestDocument *document() const { return app->testDocument(); }
    QPushButton *button(bool solution) const
    {
        return solution ? app->mainWindow()->editorView()->printKeyButton : app->mainWindow()->editorView()->printTestButton;
    }
    QString file(const QString &name) const { return home.filePath(name); }
    // Compares the whole grid with the copy from the constructor. The row count is checked against
    // DefaultRows as well, so the result does not rest on the copy alone. A test that edits the
    // grid after construction cannot use this.
    bool testUnchanged() const { return document()->testGrid == before && document()->testGrid.rowCount() == Grid::DefaultRows; }
};

} // namespace

// Each test builds its own Printing, queues the answer to the save dialog, clicks a button, and
// then reads what the dialogs, shell and recorder noted. The answer has to be queued before the
// click, because the click runs the print through to its end.
class TestSheetPrinting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Runs once before the first test and holds for the whole process, so number formats do
        // not depend on the machine's locale.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    void printButtons_writeTheSheetAndDriveTheFormatter_data()
    {
        QTest::addColumn<bool>("solution");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("golden");
        QTest::addColumn<QString>("title");
        // The two rows cover both buttons and both endings once each. The .doc file is compared
        // with an .html golden file, so its content is HTML too.
        QTest::newRow("Test ausdrucken, .doc") << false << "Test.doc" << "test_sheet_10.html" << "Test ausdrucken";
        QTest::newRow("Lösung drucken, .html") << true << "Lösung.html" << "solution_sheet_10.html" << "Lösung drucken";
    }

    void printButtons_writeTheSheetAndDriveTheFormatter()
    {
        QFETCH(bool, solution);
        QFETCH(QString, fileName);
        QFETCH(QString, golden);
        QFETCH(QString, title);
        Printing printing;
        const QString chosen = printing.file(fileName);
        printing.dialogs.queueSaveFile(chosen);
        printing.button(solution)->click();

        const FileDialogRequest request = printing.dialogs.shown().first().request;
        QCOMPARE(printing.dialogs.shown().first().kind, ScriptedDialogs::Kind::SaveFile);
        QCOMPARE(request.title, title);
        QCOMPARE(request.initialFolder, printing.home.path());
        QCOMPARE(request.defaultExtension, QStringLiteral(".doc"));
        QCOMPARE(request.filter, QStringLiteral("Ankrix-Test als .doc| *.doc|Ankrix-Test als .html| *.html"));
        // The fetched variable golden hides the helper of that name, hence the leading colons.
        QCOMPARE(readAll(chosen), ::golden(golden));

        QCOMPARE(printing.formattersMade, 1);
        // The formatter's title is the bare file name, without its folder.
        QCOMPARE(printing.titles, QStringList{fileName});
        QVERIFY(printing.recorder->started);
        const QStringList &calls = printing.recorder->calls;
        QCOMPARE(calls.first(), QStringLiteral("openDocument(%1)").arg(chosen));
        // One call for each of the ten questions; a change to the sample's size changes this
        // number.
        QCOMPARE(calls.count(QStringLiteral("insertRowsAbove()")), 10);
        QCOMPARE(calls.count(QStringLiteral("insertBreak(7)")), 1);
        // The document is shown only after the last formatting step.
        QCOMPARE(calls.last(), QStringLiteral("setVisible(true)"));
        QCOMPARE(printing.dialogs.shown().size(), 1); // nothing but the save dialog
        QVERIFY(printing.shell.opened.isEmpty());
        QVERIFY(printing.testUnchanged());
    }

    void solutionThenTestSheet_leaveTheTestAsItWas()
    {
        Printing printing;
        printing.dialogs.queueSaveFile(printing.file(QStringLiteral("Lösung.doc")));
        printing.button(true)->click();
        QVERIFY(printing.testUnchanged());
        // Named on its own besides testUnchanged(), so this check does not depend on the copy in
        // before.
        QCOMPARE(printing.document()->testGrid.cell(VariantColumn, VariantRow), variantRed());

        printing.dialogs.queueSaveFile(printing.file(QStringLiteral("Test.doc")));
        printing.button(false)->click();
        // The dialog proposes the name of its previous use.
        QCOMPARE(printing.dialogs.shown().last().request.fileName, printing.file(QStringLiteral("Lösung.doc")));
        QCOMPARE(readAll(printing.file(QStringLiteral("Test.doc"))), golden(QStringLiteral("test_sheet_10.html")));
        QVERIFY(printing.testUnchanged());
        for (int row = 0; row < Grid::DefaultRows; ++row)
            QVERIFY(printing.document()->testGrid.cell(PictureColumn, row) != QStringLiteral("X"));
    }

    void cancelledDialog_writesAndChangesNothing()
    {
        Printing printing;
        // An empty file name is the scripted form of a cancelled dialog.
        printing.dialogs.queueSaveFile(QString());
        printing.button(true)->click();
        QCOMPARE(printing.formattersMade, 0);
        QCOMPARE(printing.dialogs.shown().size(), 1);
        QVERIFY(printing.shell.opened.isEmpty());
        QCOMPARE(QDir(printing.home.path()).entryList(QDir::Files), QStringList());
        QVERIFY(printing.testUnchanged());
    }

    // A cell longer than the editor writes (a file not made by the programs) is refused before a
    // file name is asked for, with the cell named; one as long as the editor writes prints.
    void cellLongerThanTheEditorWrites_refused_data()
    {
        // The data columns are typed as int, and Qt Test insists on the exact type, so the enum
        // values below are cast.
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("printed");
        QTest::newRow("a question of 1 MB") << int(TextColumn) << 1024 * 1024 << false;
        QTest::newRow("a picture name of 32768 characters") << int(PictureColumn) << MaxCellLength + 1 << false;
        QTest::newRow("a key cell of 32768 characters") << int(KeyColumn) << MaxCellLength + 1 << false;
        QTest::newRow("a question as long as the editor writes") << int(TextColumn) << MaxCellLength << true;
    }

    void cellLongerThanTheEditorWrites_refused()
    {
        QFETCH(int, column);
        QFETCH(int, length);
        QFETCH(bool, printed);
        Printing printing;
        // This edit comes after the copy in before was taken, so testUnchanged() would fail here
        // whatever the print does. The cell in blockRow(2) is the one the message calls Zeile 7.
        printing.document()->testGrid.setCell(column, blockRow(2), QString(length, QLatin1Char('W')));
        if (printed)
            printing.dialogs.queueSaveFile(printing.file(QStringLiteral("Test.doc")));
        printing.button(false)->click();
        if (printed) {
            QCOMPARE(printing.dialogs.messages(), QStringList());
            QCOMPARE(printing.formattersMade, 1);
            return;
        }
        // %1 is the plain column number and %2 the length with German grouping: 32768 appears as
        // 32.768, and 1024 * 1024 as 1.048.576.
        QCOMPARE(printing.dialogs.messages(),
                 QStringList(QStringLiteral("Der Test wird nicht gedruckt: Zeile 7, Spalte %1 enthält %2 Zeichen, ein Feld des "
                                            "Editors aber höchstens 32.767: Dieser Test wurde nicht mit Ankrix geschrieben.")
                                 .arg(column)
                                 .arg(QLocale(QLocale::German).toString(length))));
        // The one dialog shown is the message itself, so no save dialog came up.
        QCOMPARE(printing.dialogs.shown().size(), 1);
        QCOMPARE(printing.formattersMade, 0);
        QCOMPARE(QDir(printing.home.path()).entryList(QDir::Files), QStringList());
    }

    void unwritableFile_germanMessageAndNoFormatter_data()
    {
        QTest::addColumn<QString>("place");
        QTest::newRow("a folder that does not exist") << "missing folder";
        QTest::newRow("a folder of that name") << "folder";
        QTest::newRow("a full memory stick") << "full";
    }

    void unwritableFile_germanMessageAndNoFormatter()
    {
        QFETCH(QString, place);
        Printing printing;
        // The path for the missing folder; the other two rows replace it with Test.doc directly in
        // the home folder.
        QString chosen = printing.file(QStringLiteral("fehlt/Test.doc"));
        if (place == QStringLiteral("folder")) {
            chosen = printing.file(QStringLiteral("Test.doc"));
            QVERIFY(QDir().mkpath(chosen));
        }
        printing.dialogs.queueSaveFile(place == QStringLiteral("full") ? printing.file(QStringLiteral("Test.doc")) : chosen);
        if (place == QStringLiteral("full")) {
            chosen = printing.file(QStringLiteral("Test.doc"));
            // The limit object lives only around this click. The sheet has to be larger than the
            // limit, or the write would succeed and the row would test nothing.
            FileSizeLimit stickFull(1000);
            printing.button(false)->click();
        } else {
            printing.button(false)->click();
        }
        QCOMPARE(printing.dialogs.errors().size(), 1);
        const QString error = printing.dialogs.errors().first();
        QVERIFY2(error.contains(QDir::toNativeSeparators(chosen)) && error.contains(QStringLiteral("nicht gespeichert")), qPrintable(error));
        QCOMPARE(printing.formattersMade, 0);
        QVERIFY(printing.shell.opened.isEmpty());
        // Asks for a file rather than for mere existence, because in the folder row the path does
        // exist. In the full row it also rules out a partly written sheet.
        QVERIFY(!QFileInfo(chosen).isFile());
        QVERIFY(printing.testUnchanged());
    }

    void formatterCannotStart_browserShowsTheFile()
    {
        Printing printing;
        printing.recorder->canStart = false;
        const QString chosen = printing.file(QStringLiteral("Test.doc"));
        printing.dialogs.queueSaveFile(chosen);
        printing.button(false)->click();
        QCOMPARE(printing.dialogs.messages(), QStringList{QStringLiteral("WORD konnte nicht gestartet werden, ich benutze den Browser!")});
        QCOMPARE(printing.shell.opened, QStringList{chosen});
        // The sheet is complete on disk even though the formatter never started, and the browser
        // gets that same file.
        QCOMPARE(readAll(chosen), golden(QStringLiteral("test_sheet_10.html")));
        QVERIFY(printing.recorder->calls.isEmpty());
        QVERIFY(printing.testUnchanged());
    }

    void formatterFails_errorBoxWithItsText()
    {
        Printing printing;
        printing.recorder->failAtCall = 9; // inside the first question's pass
        printing.dialogs.queueSaveFile(printing.file(QStringLiteral("Test.doc")));
        printing.button(true)->click();
        QCOMPARE(printing.dialogs.errors(), QStringList{printing.recorder->failureText});
        // Calls are counted from 0 and the failing one is recorded too: failing at 9 leaves
        // entries 0 to 9, ten in all. An eleventh would mean the print went on after the error.
        QCOMPARE(printing.recorder->calls.size(), 10);
        QVERIFY(printing.testUnchanged());
    }

    void documentFormatter_showsTheGermanPrintPreview()
    {
        Printing printing;
        // Replaces the recorder's factory, so formattersMade and titles stay untouched in this
        // test.
        printing.app->sheetPrinter()->setFormatterFactory(
            [](const QString &title) { return std::make_shared<PreviewFormatter>(title); });
        const QString chosen = printing.file(QStringLiteral("Lösung.doc"));
        printing.dialogs.queueSaveFile(chosen);
        printing.button(true)->click();
        // Only the save dialog passes through the scripted dialogs; the preview is a real window,
        // fetched separately below.
        QCOMPARE(printing.dialogs.shown().size(), 1);

        auto *preview = qobject_cast<QPrintPreviewDialog *>(PreviewFormatter::lastPreview());
        QVERIFY(preview);
        QVERIFY(preview->isVisible());
        QCOMPARE(preview->windowTitle(), QStringLiteral("Druckvorschau – Lösung.doc"));
        QCOMPARE(preview->printer()->pageLayout().pageSize().id(), QPageSize::A4);
        // The margins are left, top, right and bottom, in points.
        QCOMPARE(preview->printer()->pageLayout().margins(QPageLayout::Point), QMarginsF(30, 35, 10, 10));
        // The default printer is preselected; where none exists, a PDF beside the print file.
        if (QPrinterInfo::availablePrinterNames().isEmpty())
            QCOMPARE(preview->printer()->outputFileName(), printing.file(QStringLiteral("Lösung.pdf")));
        else
            QCOMPARE(preview->printer()->outputFormat(), QPrinter::NativeFormat);
        auto *document = preview->findChild<QTextDocument *>();
        QVERIFY(document);
        // The tenth question is the last of the sample, so finding it shows that the text reaches
        // the end.
        QVERIFY(document->toPlainText().contains(QStringLiteral("Aufgabe 10: Frage 10")));
        QVERIFY(printing.testUnchanged());

        // The preview lives on its own: a closed one is gone.
        preview->close();
        // The preview may vanish only once the event loop runs again, so this polls instead of
        // checking once.
        QTRY_VERIFY(!PreviewFormatter::lastPreview());
    }
};

// The tests click real widgets and open a preview window, which need the full application object
// this macro creates.
QTEST_MAIN(TestSheetPrinting)
#include "tst_sheet_printing.moc"
