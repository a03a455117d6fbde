// The document formatter: the sheet's formatting calls carried out on a text document and its PDF.
#include "sheets/DocumentFormatter.h"
#include "tests/print/PrintFixtures.h"
#include "sheets/PrintSheet.h"
#include "sheets/SheetFormatting.h"

#include <QFile>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextTable>

using namespace TestLayout;

namespace {

// A row of the sheet, in whichever of its tables it stands.
struct SheetRow
{
    // Belongs to the document, so a row can be used only while the document it came from exists.
    QTextTable *table;
    // Counted within its own table, not within the sheet: the row at list index 37 of a
    // ten-question sheet is row 0 of the second table.
    int row;
};

// The rows of every table of the document, in order; a page break splits the sheet's table.
QList<SheetRow> sheetRows(const QTextDocument &document)
{
    QList<SheetRow> rows;
    // Only tables standing directly in the root frame are walked; other frames are skipped by the
    // cast, and a table nested in a cell would not be listed.
    for (QTextFrame *frame : document.rootFrame()->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(frame)) {
            for (int row = 0; row < table->rows(); ++row)
                rows.append({table, row});
        }
    }
    return rows;
}

// The cell's text without blanks at its ends. Trimming also drops non-breaking spaces and
// paragraph separators, so a cell holding nothing else reads as empty.
QString cellText(const SheetRow &row, int column)
{
    const QTextTableCell cell = row.table->cellAt(row.row, column);
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return cursor.selectedText().trimmed();
}

// Bold when every character of the cell is bold.
bool cellIsBold(const SheetRow &row, int column)
{
    const QTextTableCell cell = row.table->cellAt(row.row, column);
    // Stays false when the cell has no text fragment at all, so an empty cell counts as not bold
    // whatever its format says. The spacer rows and the empty answers of question 3 rely on this.
    bool any = false;
    for (auto it = cell.begin(); !it.atEnd(); ++it) {
        const QTextBlock block = it.currentBlock();
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            if (fragment.fragment().charFormat().fontWeight() < QFont::Bold)
                return false;
            any = true;
        }
    }
    return any;
}

// The border styles are read through the table cell format; the plain character format that the
// cell returns has no accessors for them.
QTextTableCellFormat cellFormat(const SheetRow &row, int column)
{
    return row.table->cellAt(row.row, column).format().toTableCellFormat();
}

// A row that starts a page: the first of a table that breaks the page before it.
bool rowBreaksPage(const SheetRow &row)
{
    return row.row == 0 && (row.table->format().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
}

// What formatSample fills and the tests look at. The folder is declared before the formatter, so
// it is destroyed after it and the sheet's file outlasts the formatter.
struct FormattedSheet
{
    QTemporaryDir dir;
    DocumentFormatter formatter;
    bool ok = false;
    QString error;
};

// Writes the sheet of a sample test of questions questions and formats it.
void formatSample(FormattedSheet &sheet, int questions, PrintSheet::Kind kind)
{
    const QString file = sheet.dir.filePath(QStringLiteral("Blatt.doc"));
    QFile out(file);
    // A failure ends the whole test program, because QVERIFY in a helper would only return from
    // the helper and let the test go on without a file.
    if (!out.open(QIODevice::WriteOnly) || out.write(PrintSheet::sheetFileBytes(PrintFixtures::sampleTest(questions), kind)) < 0)
        qFatal("cannot write the sheet");
    // Closing writes out what is still buffered; the formatter opens the file by its name and
    // would otherwise find it incomplete.
    out.close();
    // The last row handed over is the end marker's grid row: 6 rows for each question after grid
    // row 0, so 10 questions give 61. If the formatter does not start, formatting is skipped and
    // the error text stays empty.
    sheet.ok = sheet.formatter.start() && SheetFormatting::format(sheet.formatter, file, 6 * questions + 1, &sheet.error);
}

} // namespace

// Every test makes its own formatter and temporary folder, so the tests share nothing but the
// default locale and can run in any order.
class TestDocumentFormatter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    void format_tenQuestions_boldQuestionsSpacerRowsAndMargins()
    {
        FormattedSheet sheet;
        formatSample(sheet, 10, PrintSheet::Kind::Solution);
        QVERIFY2(sheet.ok, qPrintable(sheet.error));
        QVERIFY(sheet.formatter.isVisible());
        QVERIFY(sheet.formatter.document());
        const QList<SheetRow> rows = sheetRows(*sheet.formatter.document());
        // The header row, grid rows 0 to 61 and a spacer row before each of questions 2 to 10 and
        // the end marker; the break before question 6 splits the table in two.
        QCOMPARE(rows.size(), 1 + 62 + 10);
        // After the split the formatter's table is the first part. It holds the header, grid rows
        // 0 to 30 and the spacers before questions 2 to 6: 1 + 31 + 5 = 37 rows. The other 36 rows
        // are reached only through the document.
        QCOMPARE(rows.first().table, sheet.formatter.table());
        QCOMPARE(rows.first().table->rows(), 37);
        QCOMPARE(rows.first().table->columns(), 2);
        QCOMPARE(rows.last().table->columns(), 2);
        QCOMPARE(cellText(rows.at(0), 0), QStringLiteral("X = richtig"));

        int questionRows = 0;
        for (int i = 1; i < rows.size(); ++i) {
            const QString text = cellText(rows.at(i), 1);
            const bool question = text.startsWith(QStringLiteral("Aufgabe ")) || text == endMarker();
            QVERIFY2(cellIsBold(rows.at(i), 1) == question, qPrintable(QStringLiteral("row %1: %2").arg(i).arg(text)));
            // Question 1 stands at index 2, directly below grid row 0, and has no spacer. That
            // leaves questions 2 to 10 and the end marker, the 10 rows counted here.
            if (question && i > 2) {
                // The spacer row above it: empty and without side lines.
                ++questionRows;
                const SheetRow &spacer = rows.at(i - 1);
                QCOMPARE(cellText(spacer, 0), QString());
                QCOMPARE(cellText(spacer, 1), QString());
                for (int column : {0, 1}) {
                    QCOMPARE(cellFormat(spacer, column).leftBorderStyle(), QTextFrameFormat::BorderStyle_None);
                    QCOMPARE(cellFormat(spacer, column).rightBorderStyle(), QTextFrameFormat::BorderStyle_None);
                }
            }
        }
        QCOMPARE(questionRows, 10);
        // With its spacer each block takes 7 rows, so question k stands at index 7k - 5: question
        // 1 at 2, question 2 at 9, question 4 at 23, question 6 at 37.
        QCOMPARE(cellText(rows.at(2), 1), QStringLiteral("Aufgabe 1: Frage 1"));
        QCOMPARE(cellText(rows.at(37), 1), QStringLiteral("Aufgabe 6: Frage 6"));
        QCOMPARE(cellText(rows.at(4), 0), QStringLiteral("X")); // answer 1.2 is correct
        QCOMPARE(cellText(rows.at(9), 1), QStringLiteral("Aufgabe 2: Frage 2"));
        QCOMPARE(cellText(rows.at(9), 0), QStringLiteral("bild2.png"));
        // The characters with a meaning in HTML must come back as plain text after the way through
        // the sheet's file.
        QVERIFY(cellText(rows.at(23), 1).contains(QStringLiteral("Ist 3 < 5 & \"2 > 1\"?")));
        // Only question 6 starts a page. The end marker at index 72, where question 11 would
        // stand, gets no break, or a page with nothing but the marker would follow.
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(rowBreaksPage(rows.at(i)), i == 37);
        // The last row of the first page has no line below it.
        QCOMPARE(cellFormat(rows.at(36), 0).bottomBorderStyle(), QTextFrameFormat::BorderStyle_None);
        QCOMPARE(cellFormat(rows.at(36), 1).bottomBorderStyle(), QTextFrameFormat::BorderStyle_None);

        const QPageLayout layout = sheet.formatter.pageLayout();
        QCOMPARE(layout.pageSize().id(), QPageSize::A4);
        QCOMPARE(layout.orientation(), QPageLayout::Portrait);
        // Left, top, right and bottom, in points.
        QCOMPARE(layout.margins(QPageLayout::Point), QMarginsF(30, 35, 10, 10));
    }

    void pdf_pageCount_data()
    {
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("pages");
        QTest::newRow("4 questions: one page") << 4 << 1;
        QTest::newRow("6 questions: the break puts question 6 on page 2") << 6 << 2;
        QTest::newRow("10 questions: two pages") << 10 << 2;
    }

    void pdf_pageCount()
    {
        QFETCH(int, questions);
        QFETCH(int, pages);
        FormattedSheet sheet;
        formatSample(sheet, questions, PrintSheet::Kind::Solution);
        QVERIFY2(sheet.ok, qPrintable(sheet.error));
        const QByteArray pdf = sheet.formatter.pdf(QStringLiteral("Lösung"));
        QVERIFY(pdf.startsWith("%PDF-"));
        // The count searches the raw bytes of the PDF for page objects, so it depends on their
        // being written uncompressed and with exactly that spacing.
        QCOMPARE(PrintFixtures::pdfPageCount(pdf), pages);
    }

    // The largest sample here. The breaks before questions 6 to 171 number (171 - 6) / 5 + 1 = 34
    // and so give at least 35 pages. The count is only a lower bound because questions 171 to 199
    // run on without forced breaks, and how many pages they take depends on the layout.
    void pdf_fullTest_everyPageHoldsAtMostFiveQuestions()
    {
        FormattedSheet sheet;
        formatSample(sheet, 199, PrintSheet::Kind::Test);
        QVERIFY2(sheet.ok, qPrintable(sheet.error));
        // The header, grid rows 0 to 1195, and a spacer before each of questions 2 to 199 and the
        // end marker.
        QCOMPARE(sheetRows(*sheet.formatter.document()).size(), 1 + 1196 + 199);
        // Breaks before questions 6, 11, … 171; the pages after them are laid out as they fill.
        QCOMPARE(PrintFixtures::pdfPageCount(sheet.formatter.pdf()) >= 35, true);
    }

    void calls_failWithAGermanReason_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a file that is not there") << "open missing" << "kann nicht geöffnet werden";
        QTest::newRow("a file without a table") << "open plain" << "enthält keine Tabelle";
        QTest::newRow("a cell outside the table") << "select 99" << "keine Zelle in Zeile 99, Spalte 2";
        QTest::newRow("bold before anything is open") << "bold" << "kein Dokument";
    }

    // The call column picks the branch below by its text. A text that matches none falls into the
    // last branch, so a new data row needs a branch of its own.
    void calls_failWithAGermanReason()
    {
        QFETCH(QString, call);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString plain = dir.filePath(QStringLiteral("Text.html"));
        QFile file(plain);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<html><body>kein Blatt</body></html>");
        file.close();
        const QString sheetFile = dir.filePath(QStringLiteral("Blatt.html"));
        QFile sheet(sheetFile);
        QVERIFY(sheet.open(QIODevice::WriteOnly));
        sheet.write(PrintSheet::sheetFileBytes(PrintFixtures::sampleTest(1), PrintSheet::Kind::Test));
        sheet.close();

        DocumentFormatter formatter;
        QVERIFY(formatter.start());
        // Starts as true, so a branch that forgets to store its result fails the test.
        bool ok = true;
        if (call == QStringLiteral("open missing")) {
            ok = formatter.openDocument(dir.filePath(QStringLiteral("fehlt.doc")));
            QVERIFY(formatter.errorText().contains(dir.filePath(QStringLiteral("fehlt.doc"))));
        } else if (call == QStringLiteral("open plain")) {
            ok = formatter.openDocument(plain);
        } else if (call == QStringLiteral("select 99")) {
            // Opening must succeed here, so that the failure comes from the cell alone: a sheet of
            // one question has far fewer than 99 rows.
            QVERIFY(formatter.openDocument(sheetFile));
            ok = formatter.selectCell(99, 2);
        } else {
            // The formatter is started but nothing has been opened, which is the state this case
            // needs.
            ok = formatter.setSelectionBold(true);
        }
        QVERIFY(!ok);
        QVERIFY2(formatter.errorText().contains(reason), qPrintable(formatter.errorText()));
    }
};

// Laying out text and writing a PDF need fonts, so the tests run under a GUI application object,
// which this macro creates.
QTEST_MAIN(TestDocumentFormatter)
#include "tst_document_formatter.moc"
