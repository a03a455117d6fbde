// The printed sheets without a window: the sheet's grid, its print HTML and the formatting calls.
#include "format/Cp1252.h"
#include "tests/print/PrintFixtures.h"
#include "sheets/PrintSheet.h"
#include "tests/support/RecordingWordProcessor.h"
#include "sheets/SheetFormatting.h"

#include <QFile>
#include <QTest>

using namespace TestLayout;
using PrintSheet::Kind;

// QTest carries row values in QVariants, which need both types known to the meta-type system. The
// macro has to stand at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(PrintSheet::Kind)
Q_DECLARE_METATYPE(Grid)

namespace {

QByteArray golden(const QString &name)
{
    QFile file(QStringLiteral(ANKRIX_TEST_DATA "/print/") + name);
    // A missing golden file ends the run at once, as an empty expectation would only show up as a
    // confusing difference in the first line.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("golden file %s missing", qPrintable(name));
    return file.readAll();
}

QList<QByteArray> linesOf(const QByteArray &bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    // Splitting "a\r\nb\r\n" at the line feeds leaves an empty piece after the last one, which is
    // dropped. The carriage returns stay in the lines and are compared with them. One piece goes
    // at most, so a blank line at the end of the file still counts.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList pictureColumn(const Grid &grid)
{
    // Gathers the column of every row, so that a test can say a text occurs nowhere in it,
    // whatever the row.
    QStringList cells;
    for (int row = 0; row < grid.rowCount(); ++row)
        cells << grid.cell(PictureColumn, row);
    return cells;
}

// The calls of one question's pass: bold question row r with an unframed spacer row above it.
QStringList questionPass(int r)
{
    // The rows are inserted above the selected row, so from then on index r names the new row and
    // the question stands at r + 1. The three border calls therefore address the spacer. For r = 9
    // they go to row 9, and the question has moved to row 10.
    return {QStringLiteral("selectCell(%1, 2)").arg(r), QStringLiteral("setSelectionBold(true)"),
            QStringLiteral("insertRowsAbove()"), QStringLiteral("setCellBorder(%1, 2, 2, 0)").arg(r),
            QStringLiteral("setCellBorder(%1, 1, 2, 0)").arg(r), QStringLiteral("setCellBorder(%1, 2, 4, 0)").arg(r)};
}

QStringList pageBreak(int row)
{
    // The break is put in at the given row, but the border calls go to the row before it, column 2
    // first: for row 38 they address row 37. The order matters, since the recorded calls are
    // compared as a list.
    return {QStringLiteral("selectCell(%1, 2)").arg(row), QStringLiteral("insertBreak(7)"),
            QStringLiteral("setCellBorder(%1, 2, 3, 0)").arg(row - 1), QStringLiteral("setCellBorder(%1, 1, 3, 0)").arg(row - 1)};
}

// The same path is spelled out in the first call of opening(), so the two have to change together.
const QString PrintFile = QStringLiteral("/Schule/Test.doc");

QStringList opening()
{
    // Seven calls, numbered 0 to 6 when counted from zero. The failure test relies on this number
    // to hit the first call after them.
    return {QStringLiteral("openDocument(/Schule/Test.doc)"), QStringLiteral("setPageMargin(left, 30)"),
            QStringLiteral("setPageMargin(right, 10)"), QStringLiteral("setPageMargin(top, 35)"),
            QStringLiteral("setPageMargin(bottom, 10)"), QStringLiteral("setViewType(3)"), QStringLiteral("autoFitTable(2)")};
}

QStringList closing()
{
    // Row 3 lies above row 9, where the first pass inserts, so its number is still right after all
    // the spacers are in. These four calls and the four of a page break make up the eight that the
    // full test cuts from the end.
    return {QStringLiteral("selectCell(3, 2)"), QStringLiteral("setSelectionBold(true)"), QStringLiteral("selectCell(2, 1)"),
            QStringLiteral("setVisible(true)")};
}

} // namespace

class TestPrintSheet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    void sheetFile_isTheGoldenFileLineByLine_data()
    {
        QTest::addColumn<int>("questions");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("golden");
        QTest::newRow("4 questions, test sheet") << 4 << Kind::Test << "test_sheet_4.html";
        QTest::newRow("4 questions, solution sheet") << 4 << Kind::Solution << "solution_sheet_4.html";
        QTest::newRow("10 questions, test sheet") << 10 << Kind::Test << "test_sheet_10.html";
        QTest::newRow("10 questions, solution sheet") << 10 << Kind::Solution << "solution_sheet_10.html";
    }

    void sheetFile_isTheGoldenFileLineByLine()
    {
        QFETCH(int, questions);
        QFETCH(Kind, kind);
        QFETCH(QString, golden);
        // The same pair of questions and kind picks both the input and the golden file, so a new
        // row in the table needs a golden file made for exactly that pair.
        const QByteArray bytes = PrintSheet::sheetFileBytes(PrintFixtures::sampleTest(questions), kind);
        const QList<QByteArray> actual = linesOf(bytes);
        // The leading :: is needed because the fetched file name is a local variable called golden
        // too and hides the function.
        const QList<QByteArray> expected = linesOf(::golden(golden));
        // Going line by line lets a failure name the first differing line, counted from 1. The
        // loop stops at the shorter list so that it never reads past an end; a missing or surplus
        // tail is left to the size comparison.
        for (int i = 0; i < std::min(actual.size(), expected.size()); ++i)
            QVERIFY2(actual.at(i) == expected.at(i), qPrintable(QStringLiteral("line %1: %2").arg(i + 1).arg(QString::fromLatin1(actual.at(i)))));
        QCOMPARE(actual.size(), expected.size());
        // Catches what the line lists cannot show: linesOf() gives the same list with or without a
        // line feed at the very end.
        QCOMPARE(bytes, ::golden(golden));
    }

    void sheetGrid_leavesTheTestGridAsItWas_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("test sheet") << Kind::Test;
        QTest::newRow("solution sheet") << Kind::Solution;
    }

    void sheetGrid_leavesTheTestGridAsItWas()
    {
        QFETCH(Kind, kind);
        Grid testGrid = PrintFixtures::sampleTest(10);
        testGrid.setCell(PictureColumn, 20, QStringLiteral("X")); // a mark saved by an older version
        const Grid before = testGrid;
        const Grid sheet = PrintSheet::sheetGrid(testGrid, kind);
        // Trimming and removing marks must happen on a copy. The test grid keeps its default row
        // count, its "X" in row 20 and its variant cell, although the sheet made from it is
        // shorter.
        QCOMPARE(testGrid.rowCount(), Grid::DefaultRows);
        QVERIFY(testGrid == before);
        QCOMPARE(testGrid.cell(VariantColumn, VariantRow), variantRed());
        // With 10 questions the end marker is in row 61, and rows count from 0, so 62 rows remain.
        QCOMPARE(sheet.rowCount(), 62);
    }

    void sheetGrid_marksOfTheKind()
    {
        const Grid testGrid = PrintFixtures::sampleTest(10);
        const Grid solution = PrintSheet::sheetGrid(testGrid, Kind::Solution);
        int marks = 0;
        for (int row = 0; row < solution.rowCount(); ++row) {
            // The key column of the untouched test grid decides which rows are correct, so the
            // sheet is not measured against its own copy. Wrong rows are checked as well, since a
            // mark too many would give an answer away.
            const bool correct = testGrid.cell(KeyColumn, row) == trueWord();
            if (correct)
                QCOMPARE(solution.cell(PictureColumn, row), QStringLiteral("X"));
            else
                QVERIFY(solution.cell(PictureColumn, row) != QStringLiteral("X"));
            marks += correct;
        }
        // Ten questions less the free-text one give 9 marks, and the four second answers make 13.
        // The count guards against a key column that matches nowhere, with which the loop above
        // would pass without having seen a mark.
        QCOMPARE(marks, 13); // one per question but the free-text one, a second one for 2, 4, 6 and 8
        QVERIFY(!pictureColumn(solution).contains(variantRed()));
        // Picture names and the text marker share this column with the marks, so clearing the
        // marks must leave them alone. The same two cells are checked again on the test sheet.
        QCOMPARE(solution.cell(PictureColumn, blockRow(2)), QStringLiteral("bild2.png"));
        QCOMPARE(solution.cell(PictureColumn, textMarkerRow(blockRow(3))), textMarker());

        // The test sheet printed after it, from the same test: no mark at all, "x" and "X" gone.
        Grid marked = testGrid;
        marked.setCell(PictureColumn, 20, QStringLiteral("X"));
        const Grid test = PrintSheet::sheetGrid(marked, Kind::Test);
        QVERIFY(!pictureColumn(test).contains(QStringLiteral("X")));
        QVERIFY(!pictureColumn(test).contains(QStringLiteral("x")));
        QVERIFY(!pictureColumn(test).contains(variantRed()));
        QCOMPARE(test.cell(PictureColumn, blockRow(2)), QStringLiteral("bild2.png"));
        QCOMPARE(test.cell(PictureColumn, textMarkerRow(blockRow(3))), textMarker());
    }

    void sheetGrid_trimsTrailingRows_data()
    {
        QTest::addColumn<Grid>("grid");
        QTest::addColumn<int>("lastRow");
        // Each question takes six rows and the end marker follows: 4 * 6 + 1 = 25. The same sum
        // gives the 61, 67, 73 and 1195 used further down.
        QTest::newRow("4 questions: the end marker's row") << PrintFixtures::sampleTest(4) << 25;
        Grid keyBelow = PrintFixtures::sampleTest(4);
        keyBelow.setCell(KeyColumn, 40, falseWord());
        QTest::newRow("a key cell below the end marker") << keyBelow << 40;
        Grid pictureBelow = PrintFixtures::sampleTest(4);
        pictureBelow.setCell(PictureColumn, 40, QStringLiteral("bild.png"));
        pictureBelow.setCell(MediaColumn, 41, QStringLiteral("ton.wav"));
        QTest::newRow("picture and media cells do not count") << pictureBelow << 25;
        Grid beyond = PrintFixtures::sampleTest(4);
        // Cutting the grid to 20 rows puts the end marker in row 25 out of reach, so the last row
        // that can count is 19.
        beyond.setRowCount(20);
        QTest::newRow("cells beyond the row count do not count") << beyond << 19;
        QTest::newRow("nothing in the grid: row 0 stays") << Grid() << 0;
        // With no rows there is no row 0 to keep either. The sheet has 0 rows, and the last row
        // comes out as -1.
        Grid noRows;
        noRows.setRowCount(0);
        QTest::newRow("a grid without rows") << noRows << -1;
    }

    void sheetGrid_trimsTrailingRows()
    {
        QFETCH(Grid, grid);
        QFETCH(int, lastRow);
        // Rows count from 0, so the last row is one less than the row count.
        QCOMPARE(PrintSheet::sheetGrid(grid, Kind::Test).rowCount() - 1, lastRow);
    }

    void htmlLines_escapeCellTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("printed");
        QTest::newRow("angle bracket") << "Aufgabe 1: Ist 3 < 5?" << "Aufgabe 1: Ist 3 &lt; 5?";
        QTest::newRow("markup") << "<b>fett</b> & <i>" << "&lt;b&gt;fett&lt;/b&gt; &amp; &lt;i&gt;";
        QTest::newRow("quotes") << "Er sagte \"ja\"" << "Er sagte &quot;ja&quot;";
        // An ampersand is escaped even where it already begins an entity. The paper then shows the
        // five characters that were typed and not a single "&".
        QTest::newRow("an entity stays text") << "&amp;" << "&amp;amp;";
        QTest::newRow("umlauts stay") << "Übergrößenträger €" << "Übergrößenträger €";
        // Characters that Windows-1252 lacks become decimal references. The emoji is two UTF-16
        // units in the string but has to give one reference, 128512, not one for each half.
        QTest::newRow("outside Windows-1252") << "π ≈ 3,14 😀" << "&#960; &#8776; 3,14 &#128512;";
        QTest::newRow("empty: one blank") << "" << " ";
        QTest::newRow("one blank") << " " << " ";
        // QStringLiteral takes its length from the literal, so the null character stays inside the
        // text and the D behind it is tested too. Of the escape sequence only the control
        // character goes; "[31m" is printable and stays.
        QTest::newRow("control characters left out") << QStringLiteral("A\u0001B\u001B[31mC\u007F\u0000D") << "AB[31mCD";
        QTest::newRow("undefined Windows-1252 bytes left out") << QStringLiteral("\u0081x\u009D") << "x";
        QTest::newRow("line breaks as blanks, a tab stays") << QStringLiteral("Zeile 1\nZeile 2\rZeile 3\tEnde")
                                                            << QStringLiteral("Zeile 1 Zeile 2 Zeile 3\tEnde");
        QTest::newRow("nothing but control characters: one blank") << QStringLiteral("\u0001\u0002") << " ";
    }

    void htmlLines_escapeCellTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, printed);
        Grid grid;
        grid.setCell(TextColumn, 1, text);
        // The key cell makes row 1 count even when the text is empty. Without it the sheet would
        // be trimmed to row 0 and the lines checked below would not exist.
        grid.setCell(KeyColumn, 1, falseWord());
        const QStringList lines = PrintSheet::htmlLines(PrintSheet::sheetGrid(grid, Kind::Test));
        // Ten lines frame the table and each row adds four, so rows 0 and 1 give 18. Index 13 is
        // the text cell of row 1.
        QCOMPARE(lines.size(), 10 + 2 * 4);
        QCOMPARE(lines.at(13), QStringLiteral("<td width=\"347\" height=\"24\"><div align=\"left\"><font "
                                              "color=\"#80000008\" face=\"MS Sans Serif\">%1</font></div></td>").arg(printed));
        // Every line reaches the file whole, in Windows-1252.
        QCOMPARE(Cp1252::decode(PrintSheet::fileBytes(lines)), lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    }

    void formatting_callsForAShortTest()
    {
        // 4 questions, end marker in row 25: four passes, no page break.
        RecordingWordProcessor recorder;
        QVERIFY(SheetFormatting::format(recorder, PrintFile, 25));
        QStringList expected = opening();
        // The rows are seven apart, not six, because each earlier pass has put in one spacer: 9, 9
        // + 6 + 1 = 16, and so on. The passes therefore run from the top down.
        for (int r : {9, 16, 23, 30})
            expected += questionPass(r);
        expected += closing();
        QCOMPARE(recorder.calls, expected);
    }

    void formatting_callsForLongerTests_data()
    {
        QTest::addColumn<int>("lastRow");
        QTest::addColumn<QList<int>>("questionRows");
        QTest::addColumn<QList<int>>("breakRows");
        QTest::newRow("10 questions: a break before table row 38")
            << 61 << QList<int>{9, 16, 23, 30, 37, 44, 51, 58, 65, 72} << QList<int>{38};
        // Break rows start at 38 and lie 35 apart, as far as the last row reaches. The next one,
        // 73, is beyond 67 and so left out here, but is just reached by the last row 73 of the
        // following case.
        QTest::newRow("11 questions: still one break") << 67 << QList<int>{9, 16, 23, 30, 37, 44, 51, 58, 65, 72, 79}
                                                      << QList<int>{38};
        QList<int> rows12;
        // The same sequence as a formula: k = 1 gives 9, k = 12 gives 86.
        for (int k = 1; k <= 12; ++k)
            rows12 << 7 * k + 2;
        QTest::newRow("12 questions: a break before question 11 too") << 73 << rows12 << QList<int>{73, 38};
    }

    void formatting_callsForLongerTests()
    {
        QFETCH(int, lastRow);
        QFETCH(QList<int>, questionRows);
        QFETCH(QList<int>, breakRows);
        RecordingWordProcessor recorder;
        QVERIFY(SheetFormatting::format(recorder, PrintFile, lastRow));
        QStringList expected = opening();
        for (int r : questionRows)
            expected += questionPass(r);
        // The breaks come after all the passes, because their row numbers already count the
        // spacers. They are listed from the bottom up, 73 before 38, so that a break put in cannot
        // shift a row still to be handled.
        for (int row : breakRows)
            expected += pageBreak(row);
        expected += closing();
        QCOMPARE(recorder.calls, expected);
    }

    void formatting_fullTest_breaksFromTheLastOne()
    {
        // 199 questions, end marker in row 1195: 199 passes, breaks before table rows 1193 down to 38.
        RecordingWordProcessor recorder;
        QVERIFY(SheetFormatting::format(recorder, PrintFile, 1195));
        // One spacer per pass: (1195 - 1) / 6 = 199. The breaks run from 38 in steps of 35, and 38
        // + 33 * 35 = 1193 is the last one not beyond row 1195, which makes 34.
        QCOMPARE(recorder.calls.count(QStringLiteral("insertRowsAbove()")), 199);
        QCOMPARE(recorder.calls.count(QStringLiteral("insertBreak(7)")), 34);
        // The count just checked makes sure that a break is found, so the index is valid. The
        // first one recorded has to be the lowest in the table.
        const qsizetype firstBreak = recorder.calls.indexOf(QStringLiteral("insertBreak(7)"));
        QCOMPARE(recorder.calls.at(firstBreak - 1), QStringLiteral("selectCell(1193, 2)"));
        QCOMPARE(recorder.calls.mid(recorder.calls.size() - 8), pageBreak(38) + closing());
    }

    void formatting_stopsAtTheFirstFailingCall()
    {
        RecordingWordProcessor recorder;
        recorder.failAtCall = 7; // the first question's selection
        QString error;
        QVERIFY(!SheetFormatting::format(recorder, PrintFile, 61, &error));
        QCOMPARE(error, recorder.failureText);
        // The seven opening calls and the failing one make eight: the failing call is itself
        // recorded, and nothing may follow it, not even the closing calls.
        QCOMPARE(recorder.calls.size(), 8);
        QCOMPARE(recorder.calls.last(), QStringLiteral("selectCell(9, 2)"));
    }
};

// No widget is created in these tests, so a core application is enough and they run without a
// display.
QTEST_GUILESS_MAIN(TestPrintSheet)
#include "tst_print_sheet.moc"
