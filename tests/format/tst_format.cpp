// The test file format: the test grid, the Windows-1252 codec, the cell scrambler, the grid file's bytes
// read and written, single-line texts.
#include "format/Cp1252.h"
#include "format/Grid.h"
#include "format/GridFile.h"
#include "format/Scrambler.h"
#include "format/SingleLineText.h"

#include <QTest>

namespace {

// Checks the layers of the test format in memory, without touching a file on disk: the grid, the
// character codec, the scrambler that works on cell texts, and the conversion between a grid and
// the bytes of a file. Most file contents are built with crlfLines, which ends every line with CR
// LF, and go through GridFile::parse; GridFile::serialize takes the opposite way. Fixed expected
// values pin the layout and the arithmetic, while round trips show that both directions fit
// together. Functions ending in _data supply the rows for the test of the same name.
QByteArray crlfLines(const QList<QByteArray> &lines)
{
    QByteArray out;
    for (const QByteArray &line : lines)
        out += line + "\r\n";
    return out;
}

} // namespace

class TestFormat : public QObject
{
    Q_OBJECT

private slots:
    // --- the test grid ---
    void grid_unsetCellsAreEmpty_andCellsBeyondRowCountKeepCount()
    {
        // A new grid has columns 0 to 4 and rows 0 to 1200. Writing to row 1500 keeps the text but
        // does not raise the row count, and reading an unset cell or a negative column gives an
        // empty string.
        Grid grid;
        QCOMPARE(grid.columnCount(), 5);
        QCOMPARE(grid.rowCount(), 1201);
        QCOMPARE(grid.cell(3, 700), QString());
        grid.setCell(1, 1500, QStringLiteral("unten"));
        QCOMPARE(grid.cell(1, 1500), QStringLiteral("unten"));
        QCOMPARE(grid.rowCount(), 1201);
        QCOMPARE(grid.cell(-1, 2), QString());
    }

    void grid_deleteRow_movesRowsUp()
    {
        // Each row holds its own number, so a shift can be read off directly: once row 3 is gone,
        // row 3 shows "4", row 8 shows "9", and the old last row is empty.
        Grid grid(5, 10);
        for (int r = 0; r < 10; ++r)
            grid.setCell(1, r, QString::number(r));
        grid.deleteRow(3);
        QCOMPARE(grid.rowCount(), 9);
        QCOMPARE(grid.cell(1, 2), QStringLiteral("2"));
        QCOMPARE(grid.cell(1, 3), QStringLiteral("4"));
        QCOMPARE(grid.cell(1, 8), QStringLiteral("9"));
        QCOMPARE(grid.cell(1, 9), QString());
    }

    // Row 0 is the header and must stay on top, so position 0 and negative positions both insert
    // at row 1.
    void grid_insertRow_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("emptyRow");
        QTest::newRow("inside the grid") << 4 << 4;
        QTest::newRow("header row moves to row 1") << 0 << 1;
        QTest::newRow("negative moves to row 1") << -3 << 1;
    }

    // Traced for position 4: row 3 keeps "3", row 4 is empty, row 5 shows "4" and the last row,
    // now 10, shows "9". For position 0 the header keeps "0", row 1 is empty and row 2 shows "1".
    void grid_insertRow()
    {
        QFETCH(int, position);
        QFETCH(int, emptyRow);
        Grid grid(5, 10);
        for (int r = 0; r < 10; ++r)
            grid.setCell(0, r, QString::number(r));
        grid.insertRow(position);
        QCOMPARE(grid.rowCount(), 11);
        QCOMPARE(grid.cell(0, emptyRow), QString());
        QCOMPARE(grid.cell(0, emptyRow - 1), QString::number(emptyRow - 1));
        QCOMPARE(grid.cell(0, emptyRow + 1), QString::number(emptyRow));
        QCOMPARE(grid.cell(0, 10), QStringLiteral("9"));
    }

    // Clearing differs from deleting: the row below must stay where it is instead of moving up.
    void grid_clearRow()
    {
        Grid grid;
        for (int c = 0; c < 5; ++c) {
            grid.setCell(c, 7, QStringLiteral("x"));
            grid.setCell(c, 8, QStringLiteral("y"));
        }
        grid.clearRow(7);
        for (int c = 0; c < 5; ++c) {
            QCOMPARE(grid.cell(c, 7), QString());
            QCOMPARE(grid.cell(c, 8), QStringLiteral("y"));
        }
    }

    // --- Windows-1252 ---
    void cp1252_everyByteMapsToOneCharacterAndBack()
    {
        // Byte values equal positions in this string, so text.at(0x80) is the character for byte
        // 0x80.
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(static_cast<char>(b));
        const QString text = Cp1252::decode(all);
        QCOMPARE(text.size(), 256);
        QCOMPARE(Cp1252::firstUnencodable(text), -1);
        QCOMPARE(Cp1252::encode(text), all);
        QCOMPARE(text.at(0x80), QChar(0x20AC));
        QCOMPARE(text.at(0xE4), QChar(u'ä'));
        // Windows-1252 assigns no character to 0x81. It is mapped to the control character of the
        // same number, so that the byte is not lost when a file is read and written again.
        QCOMPARE(text.at(0x81), QChar(0x0081));
    }

    void cp1252_refusesCharactersWithoutByte()
    {
        // The result is the index of the first character without a byte, and -1 if there is none.
        // "Pfeil " takes indexes 0 to 5, so the arrow is at 6.
        QCOMPARE(Cp1252::firstUnencodable(QStringLiteral("Pfeil → hier")), 6);
        QCOMPARE(Cp1252::firstUnencodable(QStringLiteral("Größe €")), -1);
        // Byte 0x80 already belongs to the euro sign, so U+0080 has no byte left.
        QCOMPARE(Cp1252::firstUnencodable(QString(QChar(0x0080))), 0);
        QVERIFY(Cp1252::describeCharacter(QStringLiteral("a→"), 1).contains(QStringLiteral("U+2192")));
    }

    // --- the cell scrambler ---
    void scrambler_shiftArithmetic_data()
    {
        // Codes 32 to 122 form a ring of 91. Writing subtracts the draw and adds 91 if the result
        // falls below 32: 97 - 30 = 67 needs no wrap, 32 - 89 = -57 becomes 34, and 33 - 5 = 28
        // becomes 119.
        QTest::addColumn<int>("plain");
        QTest::addColumn<int>("draw");
        QTest::addColumn<int>("written");
        QTest::newRow("a with 30 gives C") << 97 << 30 << 67;
        QTest::newRow("blank with 89 gives quote") << 32 << 89 << 34;
        QTest::newRow("z with 89 gives !") << 122 << 89 << 33;
        QTest::newRow("! with 5 wraps to w") << 33 << 5 << 119;
        QTest::newRow("draw 0 keeps the byte") << 65 << 0 << 65;
    }

    void scrambler_shiftArithmetic()
    {
        QFETCH(int, plain);
        QFETCH(int, draw);
        QFETCH(int, written);
        QCOMPARE(Scrambler::shiftCode(plain, draw, Scrambler::Direction::Write), written);
        // Reading adds the draw and wraps at the upper end, for example 119 + 5 = 124, less 91
        // gives 33.
        QCOMPARE(Scrambler::shiftCode(written, draw, Scrambler::Direction::Read), plain);
    }

    void scrambler_generatorIsFullPeriodLcgWithDrawsBelow90()
    {
        // Full period for a 32-bit LCG: increment odd, multiplier ≡ 1 (mod 4).
        QVERIFY(Scrambler::Increment % 2 == 1);
        QVERIFY(Scrambler::Multiplier % 4 == 1);
        Scrambler::Generator generator(Scrambler::Seed);
        // Draws of at most 89 are smaller than the ring of 91 codes, so one wrap is enough in
        // either direction.
        for (int i = 0; i < 10000; ++i)
            QVERIFY(generator.draw(Scrambler::DrawRange) < 90u);
        Scrambler::Generator a(7);
        // The state moves on once before it is used. Multiplying it by 90 in 64 bits and dropping
        // the low 32 bits scales it to 0 to 89; a state of 2^31, for example, would give 45.
        QCOMPARE(a.draw(90), static_cast<uint32_t>((static_cast<uint64_t>(7u * Scrambler::Multiplier + Scrambler::Increment) * 90) >> 32));
    }

    void scrambler_roundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("question") << QStringLiteral("Aufgabe 1: Wie viel ist 3 + 4?");
        QTest::newRow("umlauts braces blanks") << QStringLiteral("  Größe {ä} ~ß|  ");
        // A lambda called on the spot builds the string of all 91 characters that the scrambler
        // shifts.
        QTest::newRow("every in-range byte") << [] {
            QString s;
            for (int c = 32; c <= 122; ++c)
                s += QChar(c);
            return s;
        }();
        // The bytes are decoded first because the scrambler works on characters: 0x80 enters as
        // the euro sign. The length is given explicitly to match the five bytes.
        QTest::newRow("control and high bytes") << Cp1252::decode(QByteArray("\x01\x7f\x80\xff\x0a", 5));
    }

    void scrambler_roundTrip()
    {
        QFETCH(QString, text);
        const QString encoded = Scrambler::encode(text);
        // One character is written for one character, so scrambling never changes the length of a
        // cell.
        QCOMPARE(encoded.size(), text.size());
        QCOMPARE(Scrambler::decode(encoded), text);
        for (QChar ch : encoded) {
            if (ch.unicode() < 32 || ch.unicode() > 122)
                QVERIFY(text.contains(ch)); // out-of-range characters are never produced
        }
    }

    void scrambler_outOfRangeTextIsStoredUnchanged()
    {
        // The ASCII characters here have codes 123 to 126, just above the range, and the umlauts
        // and ß lie higher still.
        const QString text = QStringLiteral("äöüßÄÖÜ{|}~");
        QCOMPARE(Scrambler::encode(text), text);
    }

    void scrambler_drawsFollowInRangePositions()
    {
        // The n-th in-range character gets the n-th draw, whatever stands before it.
        const QString alone = Scrambler::encode(QStringLiteral("b"));
        // The umlaut is out of range and uses up no draw, so "b" gets the first draw in both
        // texts. If it did use one, the two results would come from different draws.
        const QString afterUmlaut = Scrambler::encode(QStringLiteral("äb"));
        QCOMPARE(afterUmlaut.at(1), alone.at(0));
        // Every cell starts from the seed: same text, same encoding.
        QCOMPARE(Scrambler::encode(QStringLiteral("wahr")), Scrambler::encode(QStringLiteral("wahr")));
        // A generator made without a seed must begin like the one inside encode, so its first draw
        // reproduces the scrambled "b".
        Scrambler::Generator generator;
        const int firstDraw = static_cast<int>(generator.draw(Scrambler::DrawRange));
        QCOMPARE(alone.at(0).unicode(), Scrambler::shiftCode('b', firstDraw, Scrambler::Direction::Write));
    }

    void scrambler_encodeAllAndDecodeAllAreBoundedByTheFileGrid()
    {
        Grid test;
        test.setCell(1, 1, QStringLiteral("Aufgabe 1: x"));
        test.setCell(1, 50, QStringLiteral("unten"));
        // The file grid has rows 0 to 9, so the text in row 50 of the test is not carried over.
        Grid file(5, 10);
        Scrambler::encodeAll(test, file);
        QCOMPARE(file.cell(1, 1), Scrambler::encode(QStringLiteral("Aufgabe 1: x")));
        QCOMPARE(file.cell(1, 50), QString());

        // Decoding overwrites just the area that the file grid covers, empty cells included. A
        // caller who wants nothing of an earlier test to remain must therefore pass a fresh
        // target, or a file grid that covers all of it.
        Grid target;
        target.setCell(2, 5, QStringLiteral("alt"));
        target.setCell(2, 20, QStringLiteral("bleibt"));
        Scrambler::decodeAll(file, target);
        QCOMPARE(target.cell(1, 1), QStringLiteral("Aufgabe 1: x"));
        QCOMPARE(target.cell(2, 5), QString());          // inside the file grid: replaced by the empty cell
        QCOMPARE(target.cell(2, 20), QStringLiteral("bleibt")); // outside: untouched
    }

    // --- grid files ---
    void gridFile_writesCountsThenColumnMajorCellsWithCrlf()
    {
        // The columns follow each other: "a", "", "c" from column 0, then "", " ü ", "" from
        // column 1. Blanks around a text are kept, and ü becomes the single byte 0xFC.
        Grid grid(2, 3);
        grid.setCell(0, 0, QStringLiteral("a"));
        grid.setCell(0, 2, QStringLiteral("c"));
        grid.setCell(1, 1, QStringLiteral(" ü "));
        QByteArray bytes;
        QVERIFY(GridFile::serialize(grid, bytes));
        QCOMPARE(bytes, crlfLines({"2", "3", "a", "", "c", "", " \xfc ", ""}));
    }

    void gridFile_fullGridHas6007LinesAndCellLineFormula()
    {
        Grid grid;
        grid.setCell(1, 3, QStringLiteral("hier"));
        QByteArray bytes;
        QVERIFY(GridFile::serialize(grid, bytes));
        const QList<QByteArray> lines = bytes.split('\n');
        // Splitting at the line feeds adds an empty piece after the last one, which proves that
        // the last line is ended as well.
        QCOMPARE(lines.size(), 6008); // 6007 lines, the last one ended too
        QVERIFY(lines.last().isEmpty());
        QCOMPARE(lines.at(1207 - 1), QByteArray("hier\r"));
    }

    // These rows describe what the reader accepts although the writer would not produce it. Where
    // the file stops early, the remaining cells are empty, not an error.
    void gridFile_reader_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        // Cells in file order, column by column from (0, 0); every other cell inside the counts is empty.
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("plain") << crlfLines({"1", "3", "a", "b", "c"}) << 1 << 3 << QStringList{"a", "b", "c"};
        QTest::newRow("lone LF stays in a cell") << QByteArray("1\r\n2\r\na\nb\r\nc\r\n") << 1 << 2 << QStringList{"a\nb", "c"};
        // Text before byte 26 still counts, so the second cell is "b"; everything after it is
        // ignored. The literal is split because "\x1ac" would be read as one longer hexadecimal
        // escape.
        QTest::newRow("byte 26 ends the file") << QByteArray("1\r\n3\r\na\r\nb\x1a" "c\r\nd\r\n") << 1 << 3 << QStringList{"a", "b", ""};
        QTest::newRow("missing cells are empty") << crlfLines({"1", "4", "a"}) << 1 << 4 << QStringList{"a", "", "", ""};
        // Two entries stand for 6005 cells, because the test takes any entry beyond the list as
        // empty.
        QTest::newRow("ends after the counts") << crlfLines({"5", "1201"}) << 5 << 1201 << QStringList{"", ""};
        QTest::newRow("counts below 1 become 1") << crlfLines({"0", "-4", "x"}) << 1 << 1 << QStringList{"x"};
        QTest::newRow("empty file") << QByteArray() << 1 << 1 << QStringList{""};
        QTest::newRow("missing row count") << QByteArray("3") << 3 << 1 << QStringList{""};
        // Empty lines before a number are passed over, so the row count is the 1 on the third
        // line. With 2 columns and 1 row, "x" is cell (0, 0) and "y" is cell (1, 0).
        QTest::newRow("blanks around counts, rest of line skipped") << QByteArray("  2 junk\r\n\r\n 1\r\nx\r\ny\r\n") << 2 << 1 << QStringList{"x", "y"};
        QTest::newRow("extra lines ignored") << crlfLines({"1", "1", "a", "b", "c"}) << 1 << 1 << QStringList{"a"};
        QTest::newRow("last cell without line end") << QByteArray("1\r\n2\r\na\r\nb") << 1 << 2 << QStringList{"a", "b"};
        QTest::newRow("high bytes") << QByteArray("1\r\n1\r\n\x80\x81\xe4\r\n") << 1 << 1 << QStringList{QStringLiteral("€\u0081ä")};
    }

    // Read into a grid that holds a whole earlier test, so every cell the file leaves empty must
    // really be emptied.
    void gridFile_reader()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(QStringList, cells);
        Grid grid;
        for (int c = 0; c < grid.columnCount(); ++c) {
            for (int r = 0; r < grid.rowCount(); ++r)
                grid.setCell(c, r, QStringLiteral("alt %1/%2").arg(c).arg(r));
        }
        QString error;
        QVERIFY2(GridFile::parse(bytes, grid, &error), qPrintable(error));
        QCOMPARE(grid.columnCount(), columns);
        QCOMPARE(grid.rowCount(), rows);
        for (int c = 0; c < columns; ++c) {
            for (int r = 0; r < rows; ++r) {
                // This is the file's own order: with 2 columns of 1 row, cell (1, 0) has index 1 *
                // 1 + 0 = 1. Beyond the end of the list, value() returns an empty string instead
                // of failing.
                const qsizetype index = static_cast<qsizetype>(c) * rows + r;
                QCOMPARE(grid.cell(c, r), cells.value(index));
            }
        }
    }

    void gridFile_readerRefusesBadCounts_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("letters") << crlfLines({"abc", "3"});
        // Text directly attached to the digits is refused, whereas "2 junk" is accepted above
        // because a blank ends the number.
        QTest::newRow("bad row count") << crlfLines({"5", "1x"});
        // The number does not fit into 32 bits and must be refused rather than wrapped to a
        // smaller count.
        QTest::newRow("overflow") << crlfLines({"5", "99999999999"});
        QTest::newRow("hex") << crlfLines({"$5", "3"});
        QTest::newRow("sign only") << crlfLines({"-", "3"});
        QTest::newRow("control character") << QByteArray("\x01\r\n3\r\n");
    }

    // A refusal must happen before the grid is touched: counts and content stay as they were, so
    // the caller keeps the test it already had.
    void gridFile_readerRefusesBadCounts()
    {
        QFETCH(QByteArray, bytes);
        Grid grid(5, 1201);
        grid.setCell(1, 1, QStringLiteral("bleibt"));
        QString error;
        QVERIFY(!GridFile::parse(bytes, grid, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(grid.columnCount(), 5);
        QCOMPARE(grid.rowCount(), 1201);
        QCOMPARE(grid.cell(1, 1), QStringLiteral("bleibt"));
    }

    void gridFile_readerRefusesWhatNoProgramWrites_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("named");
        // The file is tiny, 3 bytes for the first line and 11 for the second, so a limit on file
        // size alone would not stop it. The counts have to be checked before anything is reserved
        // for them.
        QTest::newRow("14 bytes announcing 999 999 999 rows") << crlfLines({"5", "999999999"}) << QStringLiteral("999999999 Zeilen");
        QTest::newRow("huge counts and a cell") << crlfLines({"2000000000", "2000000000", "a"}) << QStringLiteral("2000000000 Spalten");
        QTest::newRow("six columns") << crlfLines({"6", "3", "a"}) << QStringLiteral("höchstens 5");
        QTest::newRow("one row beyond the limit") << crlfLines({"5", "12011"}) << QStringLiteral("höchstens 12010");
        QByteArray large = crlfLines({"1", "1"});
        // The two count lines take 6 bytes, and the padding brings the total to exactly one byte
        // over the limit.
        large += QByteArray(GridFile::MaxFileBytes + 1 - large.size(), 'x');
        QTest::newRow("one byte beyond 16 MB") << large << QStringLiteral("höchstens 16 MB");
    }

    void gridFile_readerRefusesWhatNoProgramWrites()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, named);
        Grid grid(5, 1201);
        grid.setCell(1, 1, QStringLiteral("bleibt"));
        QString error;
        QVERIFY(!GridFile::parse(bytes, grid, &error));
        QVERIFY2(error.contains(named), qPrintable(error));
        QCOMPARE(grid.columnCount(), 5);
        QCOMPARE(grid.rowCount(), 1201);
        QCOMPARE(grid.cell(1, 1), QStringLiteral("bleibt"));
        // Setting cell (1, 1) stored rows 0 and 1. A higher number would mean that the refused
        // file had still claimed storage.
        QCOMPARE(grid.storedRows(), 2);
    }

    // The limits are inclusive: 5 columns, 12010 rows and MaxFileBytes itself must pass, matching
    // the refusals one step further in the test above. The first call also shows that the error
    // pointer may be left out.
    void gridFile_readerTakesTheLargestCountsAndSize()
    {
        Grid grid;
        QVERIFY(GridFile::parse(crlfLines({"5", "12010"}), grid));
        QCOMPARE(grid.columnCount(), 5);
        QCOMPARE(grid.rowCount(), 12010);
        QByteArray full = crlfLines({"1", "1"});
        full += QByteArray(GridFile::MaxFileBytes - full.size(), 'x');
        QString error;
        QVERIFY2(GridFile::parse(full, grid, &error), qPrintable(error));
        // All bytes after the 6 of the two count lines belong to one cell, which has no line end.
        QCOMPARE(grid.cell(0, 0).size(), GridFile::MaxFileBytes - 6);
    }

    // One cell of line feeds is one cell: no storage for rows the file does not fill.
    void gridFile_readerReservesOnlyTheCellsInTheFile()
    {
        Grid grid;
        // A line feed without a carriage return does not end a cell, so this megabyte fills cell
        // (0, 0) while the other 12009 announced rows take no storage.
        QVERIFY(GridFile::parse(crlfLines({"1", "12010"}) + QByteArray(1024 * 1024, '\n'), grid));
        QCOMPARE(grid.storedRows(), 1);
        QCOMPARE(grid.cell(0, 0).size(), 1024 * 1024);
    }

    // Counts set in memory, never read from a file, cost no time either.
    void gridFile_hugeCountsInMemoryCostNothing()
    {
        Grid grid;
        grid.setColumnCount(2000000000);
        grid.setRowCount(2000000000);
        grid.setCell(0, 0, QStringLiteral("a"));
        Grid test;
        // Visiting each announced position would mean 4 * 10^18 cells, so the work must depend on
        // what is stored, not on the counts.
        Scrambler::decodeAll(grid, test); // must return at once
        QByteArray bytes;
        QString error;
        // Writing would need a line for every announced cell, so the writer has to refuse instead
        // of trying to build the bytes.
        QVERIFY(!GridFile::serialize(grid, bytes, &error));
        QVERIFY(error.contains(QStringLiteral("zu groß")));
    }

    void gridFile_anyBytesSurviveReadAndWrite()
    {
        QByteArray cell;
        for (int b = 0; b < 256; ++b) {
            // Byte 13 ends a cell and byte 26 ends the file, so neither can be inside a text. The
            // other 254 values, line feed included, must come back unchanged.
            if (b != '\r' && b != 26)
                cell.append(static_cast<char>(b));
        }
        const QByteArray bytes = "1\r\n2\r\n" + cell + "\r\nzwei\r\n";
        Grid grid;
        QVERIFY(GridFile::parse(bytes, grid));
        QByteArray written;
        QVERIFY(GridFile::serialize(grid, written));
        QCOMPARE(written, bytes);
    }

    void gridFile_writerNamesCellWithUnencodableCharacter()
    {
        Grid grid(5, 10);
        grid.setCell(1, 7, QStringLiteral("Pfeil →"));
        QByteArray bytes;
        QString error;
        QVERIFY(!GridFile::serialize(grid, bytes, &error));
        // The message gives the row first, the opposite order of setCell(column, row).
        QVERIFY2(error.contains(QStringLiteral("Zeile 7, Spalte 1")), qPrintable(error));
    }

    // Written as they are, these characters would damage the file on the next reading: "a\r\nb"
    // would become two cells and push all later cells down by one, and byte 26 would cut off the
    // rest.
    void gridFile_writerRefusesWhatEndsACellOrTheFile_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("named");
        QTest::newRow("carriage return") << QStringLiteral("Frage\rzwei") << QStringLiteral("Wagenrücklauf");
        QTest::newRow("CR LF") << QStringLiteral("a\r\nb") << QStringLiteral("Wagenrücklauf");
        QTest::newRow("byte 26") << (QStringLiteral("a") + QChar(0x1A) + QStringLiteral("b")) << QStringLiteral("U+001A");
    }

    void gridFile_writerRefusesWhatEndsACellOrTheFile()
    {
        QFETCH(QString, text);
        QFETCH(QString, named);
        Grid grid(5, 10);
        grid.setCell(2, 7, text);
        QByteArray bytes;
        QString error;
        QVERIFY(!GridFile::serialize(grid, bytes, &error));
        QVERIFY2(error.contains(QStringLiteral("Zeile 7, Spalte 2")), qPrintable(error));
        QVERIFY2(error.contains(named), qPrintable(error));
        // The output stays empty after a refusal, so a caller cannot mistake half a grid for a
        // file.
        QVERIFY(bytes.isEmpty());
    }

    void singleLineText_cleaned_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("expectedCursor");
        QTest::newRow("plain text stays") << QStringLiteral("Größe 5 € {}") << 3 << QStringLiteral("Größe 5 € {}") << 3;
        QTest::newRow("CR") << QStringLiteral("a\rb") << 3 << QStringLiteral("a b") << 3;
        QTest::newRow("LF") << QStringLiteral("a\nb") << 3 << QStringLiteral("a b") << 3;
        // Cursor 4 stands after the line feed. CR and LF together become one blank, so the text
        // before the cursor shrinks by one and the cursor moves to 3.
        QTest::newRow("CR LF is one break") << QStringLiteral("ab\r\ncd") << 4 << QStringLiteral("ab cd") << 3;
        QTest::newRow("empty line between") << QStringLiteral("a\n\nb") << 0 << QStringLiteral("a  b") << 0;
        QTest::newRow("tab") << QStringLiteral("a\tb") << 3 << QStringLiteral("a b") << 3;
        // The three control characters vanish without a blank, so the cursor at the end moves from
        // 6 to 3. The literals are split because "b" and "c" would otherwise extend the
        // hexadecimal escapes.
        QTest::newRow("other controls dropped") << QStringLiteral("a\x01" "b\x1a" "c\x7f") << 6 << QStringLiteral("abc") << 3;
        // Unicode's own line breaks are treated like CR and LF and become blanks, although NEL
        // lies in the same range as the C1 control dropped in the next row.
        QTest::newRow("NEL, line and paragraph separators")
            << (QStringLiteral("a") + QChar(0x85) + QStringLiteral("b") + QChar(0x2028) + QStringLiteral("c") + QChar(0x2029))
            << 0 << QStringLiteral("a b c ") << 0;
        QTest::newRow("C1 control dropped") << (QStringLiteral("a") + QChar(0x90) + QStringLiteral("b")) << 3
                                            << QStringLiteral("ab") << 2;
    }

    void singleLineText_cleaned()
    {
        QFETCH(QString, text);
        QFETCH(int, cursor);
        QFETCH(QString, expected);
        // The quick check must agree with the cleaning itself, answering true exactly when the
        // text would change.
        QCOMPARE(SingleLineText::needsCleaning(text), text != expected);
        // The cursor is passed by pointer and corrected in place, so the comparison after this
        // call sees the new position.
        QCOMPARE(SingleLineText::cleaned(text, &cursor), expected);
        QTEST(cursor, "expectedCursor");
    }
};

QTEST_GUILESS_MAIN(TestFormat)
#include "tst_format.moc"
