// Block rules of a test: question prefixes, counting, the variant shuffle, removal, insertion, save size.
#include "format/Grid.h"
#include "format/Scrambler.h"
#include "teacher/files/TestBlocks.h"
#include "format/TestLayout.h"

#include <QSet>
#include <QTest>

using namespace TestLayout;

namespace {

// A test of count questions as the editor writes it, with "Testende!" after them.
Grid testOf(int count)
{
    // A default grid already has its full height of 1201 rows, which the removal and insertion
    // tests count from.
    Grid grid;
    for (int q = 1; q <= count; ++q) {
        // blockRow steps by six, one question row and five answer rows: question 1 starts in row
        // 1, question 2 in row 7, question 3 in row 13.
        const int r = blockRow(q);
        grid.setCell(TextColumn, r, TestBlocks::prefixedQuestion(q, QStringLiteral("Frage %1").arg(q)));
        grid.setCell(PictureColumn, r, QStringLiteral("bild%1.png").arg(q));
        grid.setCell(MediaColumn, r, QStringLiteral("ton%1.wav").arg(q));
        for (int i = 1; i <= 5; ++i) {
            grid.setCell(TextColumn, r + i, QStringLiteral("Antwort %1.%2").arg(q).arg(i));
            grid.setCell(ChoiceColumn, r + i, falseWord());
            // The right answer moves with the question number, so mixed-up blocks differ in their
            // keys too: question 1 has answer 2 right, question 4 has answer 5, question 5 has
            // answer 1.
            grid.setCell(KeyColumn, r + i, truthWord(i == 1 + q % 5));
        }
    }
    // The marker stands where the next question would begin: row 19 after three questions, row 1
    // when count is 0.
    grid.setCell(TextColumn, blockRow(count + 1), endMarker());
    return grid;
}

// The variant is encoded cell by cell, so a cell has to be decoded before it can be compared with
// the plain test.
QString decodedCell(const Grid &encoded, int column, int row)
{
    return Scrambler::decode(encoded.cell(column, row));
}

} // namespace

// Qt Test runs each private slot as a test of its own; a slot with a partner ending in _data runs
// once per row added there.
class TestTestBlocks : public QObject
{
    Q_OBJECT

private slots:
    void renumbered_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("expected");
        QTest::newRow("editor prefix") << "Aufgabe 4: Wer war Goethe?" << 2 << "Aufgabe 2: Wer war Goethe?";
        // Only the text up to the first colon is replaced, so the colon of "2:1" survives.
        QTest::newRow("colon in the question stays") << "Aufgabe 1: Was ist 2:1?" << 3 << "Aufgabe 3: Was ist 2:1?";
        // Without a colon nothing is cut off. No space follows the new prefix, because the space
        // in the other rows belongs to the kept remainder.
        QTest::newRow("no colon keeps the whole text") << "Frage ohne Doppelpunkt" << 5
                                                       << "Aufgabe 5:Frage ohne Doppelpunkt";
        QTest::newRow("inserted empty question") << "Aufgabe 3:" << 4 << "Aufgabe 4:";
        QTest::newRow("empty text") << "" << 1 << "Aufgabe 1:";
    }

    void renumbered()
    {
        QFETCH(QString, text);
        QFETCH(int, number);
        QFETCH(QString, expected);
        QCOMPARE(TestBlocks::renumbered(text, number), expected);
    }

    void countQuestions_data()
    {
        QTest::addColumn<int>("questions");
        QTest::newRow("none") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("five") << 5;
        QTest::newRow("full test") << MaxQuestions;
    }

    void countQuestions()
    {
        QFETCH(int, questions);
        QCOMPARE(TestBlocks::countQuestions(testOf(questions)), questions);
    }

    void countQuestions_gridFullOfText_endsAtLastStoredRow()
    {
        // No end marker here, so only the grid's size can stop the count. Blocks start in rows 1,
        // 7, 13 and 19; a fifth would need rows 25 to 30, but the last row is 29. The expected
        // value is 28 / 6, which is 4 in integer division.
        Grid grid(5, 30);
        for (int r = 0; r < 30; ++r) {
            grid.setCell(TextColumn, r, QStringLiteral("x"));
            grid.setCell(ChoiceColumn, r, falseWord());
        }
        QCOMPARE(TestBlocks::countQuestions(grid), (30 - 2) / 6);
    }

    void shuffledBlocks_isAPermutationFixedBySeed()
    {
        // Two generators with the same seed must give the same order, so a seed is enough to
        // repeat a shuffle.
        for (uint32_t seed : {0u, 1u, 42u, 0xDEADBEEFu}) {
            TestBlocks::ShuffleGenerator a(seed);
            TestBlocks::ShuffleGenerator b(seed);
            const QVector<int> order = TestBlocks::shuffledBlocks(12, a);
            QCOMPARE(TestBlocks::shuffledBlocks(12, b), order);
            // Sorted, the order must read 1 to 12: no block is lost or doubled, and blocks are
            // numbered from 1, not 0.
            QVector<int> sorted = order;
            std::sort(sorted.begin(), sorted.end());
            QVector<int> identity(12);
            std::iota(identity.begin(), identity.end(), 1);
            QCOMPARE(sorted, identity);
        }
        // The smallest sizes: no blocks give an empty order, a single block stays where it is.
        TestBlocks::ShuffleGenerator g(7);
        QVERIFY(TestBlocks::shuffledBlocks(0, g).isEmpty());
        QCOMPARE(TestBlocks::shuffledBlocks(1, g), QVector<int>{1});
    }

    void shuffledBlocks_reachesEveryOrderOfThree()
    {
        // Forward Fisher–Yates draws j from [i, N]: all six orders of three blocks appear.
        QSet<QString> seen;
        // The fixed seeds make the result the same in every run. The unsigned product wraps at 32
        // bits and spreads neighbouring seeds far apart: 1 gives 2654435761, 2 gives 1013904226.
        for (uint32_t seed = 0; seed < 200; ++seed) {
            TestBlocks::ShuffleGenerator g(seed * 2654435761u);
            const QVector<int> order = TestBlocks::shuffledBlocks(3, g);
            // The order becomes a short key for the set, {3, 1, 2} for example "312"; equal orders
            // fall together.
            seen.insert(QStringLiteral("%1%2%3").arg(order[0]).arg(order[1]).arg(order[2]));
        }
        QCOMPARE(seen.size(), 6);
    }

    void assembleVariant_movesWholeBlocksAndMarksRed()
    {
        const Grid test = testOf(3);
        Grid variant;
        // The order names the source block for each place: rows 1 to 6 of the variant come from
        // rows 13 to 18 of the test, rows 7 to 12 from rows 1 to 6.
        TestBlocks::assembleVariant(test, {3, 1, 2}, true, variant);
        const int sources[] = {3, 1, 2};
        for (int q = 0; q < 3; ++q) {
            for (int s = 0; s < 6; ++s) {
                for (int c = 0; c < 5; ++c) {
                    // The variant mark is written into this cell, so it need not match the source;
                    // it is checked separately below.
                    if (blockRow(q + 1) + s == VariantRow && c == VariantColumn)
                        continue;
                    // The question rows are compared unchanged as well: assembling does not
                    // renumber, and the first block still says "Aufgabe 3:".
                    QCOMPARE(decodedCell(variant, c, blockRow(q + 1) + s), test.cell(c, blockRow(sources[q]) + s));
                }
            }
        }
        QCOMPARE(decodedCell(variant, TextColumn, 19), endMarker());
        QCOMPARE(decodedCell(variant, VariantColumn, VariantRow), variantRed());
        QCOMPARE(decodedCell(variant, SingleChoiceColumn, SingleChoiceRow), singleChoiceMarker());

        // The same grid is filled again on purpose: the single choice marker of the first run must
        // not remain. The cell is compared undecoded, so it has to be really empty.
        TestBlocks::assembleVariant(test, {1, 2, 3}, false, variant);
        QCOMPARE(variant.cell(SingleChoiceColumn, SingleChoiceRow), QString());
    }

    void assembleVariant_noQuestions_endMarkerOnly()
    {
        // With an empty order the end marker moves up to row 1, and the variant mark is still set.
        Grid variant;
        TestBlocks::assembleVariant(testOf(0), {}, false, variant);
        QCOMPARE(decodedCell(variant, TextColumn, 1), endMarker());
        QCOMPARE(decodedCell(variant, VariantColumn, VariantRow), variantRed());
    }

    void renumberQuestions_stopsAtEndMarker()
    {
        Grid grid = testOf(3);
        // A wrong number, a missing prefix and a text behind the end marker. The first two are put
        // right; row 25, where a fifth question would start, must stay as it is because the marker
        // in row 19 ends the work.
        grid.setCell(TextColumn, 1, QStringLiteral("Aufgabe 3: Was ist 2:1?"));
        grid.setCell(TextColumn, 7, QStringLiteral("ohne Doppelpunkt"));
        grid.setCell(TextColumn, 25, QStringLiteral("Aufgabe 9: hinter dem Ende"));
        TestBlocks::renumberQuestions(grid);
        QCOMPARE(grid.cell(TextColumn, 1), QStringLiteral("Aufgabe 1: Was ist 2:1?"));
        QCOMPARE(grid.cell(TextColumn, 7), QStringLiteral("Aufgabe 2:ohne Doppelpunkt"));
        QCOMPARE(grid.cell(TextColumn, 13), QStringLiteral("Aufgabe 3: Frage 3"));
        QCOMPARE(grid.cell(TextColumn, 19), endMarker());
        QCOMPARE(grid.cell(TextColumn, 25), QStringLiteral("Aufgabe 9: hinter dem Ende"));
    }

    void removeBlock_thirdOfFive()
    {
        Grid grid = testOf(5);
        // Rows 13 to 18 are taken out and the rest moves up by six: question 4 from row 19 to 13,
        // the end marker from row 31 to 25.
        TestBlocks::removeBlock(grid, 3);
        QCOMPARE(grid.rowCount(), 1201 - 6);
        // Removal leaves the old number standing; giving new numbers is the task of
        // renumberQuestions.
        QCOMPARE(grid.cell(TextColumn, 13), QStringLiteral("Aufgabe 4: Frage 4"));
        QCOMPARE(grid.cell(TextColumn, 14), QStringLiteral("Antwort 4.1"));
        QCOMPARE(grid.cell(TextColumn, 25), endMarker());
        QCOMPARE(grid.cell(TextColumn, 31), QString());
        QCOMPARE(TestBlocks::countQuestions(grid), 4);
    }

    void insertBlockAfter_secondOfFive()
    {
        Grid grid = testOf(5);
        // The new block takes rows 13 to 18, and what stood there moves down by six, the end
        // marker from row 31 to 37.
        TestBlocks::insertBlockAfter(grid, 2);
        QCOMPARE(grid.rowCount(), 1201 + 6);
        QCOMPARE(grid.cell(TextColumn, 13), QStringLiteral("Aufgabe 3:"));
        for (int r = 14; r <= 18; ++r) {
            for (int c = 0; c < 5; ++c)
                QCOMPARE(grid.cell(c, r), QString());
        }
        QCOMPARE(grid.cell(TextColumn, 12), QStringLiteral("Antwort 2.5"));
        // Until renumberQuestions runs, two questions are called "Aufgabe 3": the new empty one
        // and the one pushed down.
        QCOMPARE(grid.cell(TextColumn, 19), QStringLiteral("Aufgabe 3: Frage 3"));
        QCOMPARE(grid.cell(TextColumn, 37), endMarker());
    }

    void rowsToSave_data()
    {
        QTest::addColumn<int>("fileRows");
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("expected");
        QTest::newRow("new test") << 1201 << 5 << 1201;
        // Five questions put the end marker in row 31, so 32 rows are needed although the file had
        // 20. The grid's own 1201 rows do not count.
        QTest::newRow("short answer file read before") << 20 << 5 << 32;
        // The file's size is a lower limit: two questions need only 14 rows, but the 1207 are
        // kept.
        QTest::newRow("grid grown by an insertion") << 1207 << 2 << 1207;
        QTest::newRow("empty test") << 7 << 0 << 7;
    }

    void rowsToSave()
    {
        QFETCH(int, fileRows);
        QFETCH(int, questions);
        QFETCH(int, expected);
        const Grid file(5, fileRows);
        QCOMPARE(TestBlocks::rowsToSave(testOf(questions), file), expected);
    }

    void columnsToSave_keepsTheKeyColumnOfANarrowFile()
    {
        // The filled key column widens a file of three columns to five; an empty grid leaves it at
        // three.
        QCOMPARE(TestBlocks::columnsToSave(testOf(2), Grid(3, 1201)), 5);
        QCOMPARE(TestBlocks::columnsToSave(Grid(), Grid(3, 1201)), 3);
    }
};

// No application object is created, so the functions tested here have to work without an event
// loop.
QTEST_APPLESS_MAIN(TestTestBlocks)
#include "tst_test_blocks.moc"
