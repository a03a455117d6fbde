// The test grid, the Windows-1252 codec, the cell scrambler and the grid file reader and writer.
#include "format/Cp1252.h"
#include "tests/support/FifoWatchdog.h"
#include "tests/support/FullDisk.h"
#include "format/Grid.h"
#include "format/GridFile.h"
#include "storage/GridFileStorage.h"
#include "media/PictureFit.h"
#include "storage/RegularFile.h"
#include "storage/SafePath.h"
#include "storage/SaveFile.h"
#include "media/Scaling.h"
#include "format/Scrambler.h"
#include "format/SingleLineText.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Ends every line with CR LF, the last one too, so {"1", "1"} becomes the six bytes 1 CR LF 1 CR
// LF. Tests that need a cut-off last line or a lone LF write their bytes out by hand instead.
QByteArray crlfLines(const QList<QByteArray> &lines)
{
    QByteArray out;
    for (const QByteArray &line : lines)
        out += line + "\r\n";
    return out;
}

// A file that cannot be opened gives the same empty array as an empty file. A comparison therefore
// proves something only against content that is not empty, such as the 700 or 4096 bytes the save
// tests write first.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The kind of directory entry at path ('f' file, 'd' folder, 'p' FIFO, 'c' device, 'l' link), '-' for none.
char entryKind(const QString &path)
{
    struct stat status {};
    // lstat looks at the entry itself and does not follow a link. With stat, a link to a FIFO
    // would come back as 'p', and a test could not tell whether the link itself is still in place.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return '-';
    if (S_ISREG(status.st_mode))
        return 'f';
    if (S_ISDIR(status.st_mode))
        return 'd';
    if (S_ISFIFO(status.st_mode))
        return 'p';
    if (S_ISCHR(status.st_mode))
        return 'c';
    if (S_ISLNK(status.st_mode))
        return 'l';
    return '?';
}

// Hidden and System make the listing take in dot files, FIFOs, devices and links to nothing, so a
// temporary file left behind by a save shows up. Sorting by name gives a fixed order that can be
// compared with a literal list.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Payloads around the 16 KiB a buffered writer keeps back until it is closed.
void addPayloadRows()
{
    // The sizes decide when a full disk is noticed. A payload that fits into the write buffer
    // fails only when the buffer is flushed or the file is closed, so a writer that checks just
    // its write calls would report success for the 2 KiB row.
    QTest::addColumn<int>("payload");
    QTest::newRow("2 KiB, held in a write buffer") << 2 * 1024;
    QTest::newRow("16 KiB, exactly a write buffer") << 16 * 1024;
    QTest::newRow("17 KiB, beyond a write buffer") << 17 * 1024;
    QTest::newRow("1 MiB") << 1024 * 1024;
}

} // namespace

// Qt Test runs each private slot as one test. A slot ending in _data fills the table for the slot
// of the same name, which then runs once per row and fetches its columns by name, so a column name
// and its QFETCH variable must stay the same.
class TestCommon : public QObject
{
    Q_OBJECT

private slots:
    // --- the test grid ---
    void grid_unsetCellsAreEmpty_andCellsBeyondRowCountKeepCount()
    {
        Grid grid;
        QCOMPARE(grid.columnCount(), 5);
        QCOMPARE(grid.rowCount(), 1201);
        QCOMPARE(grid.cell(3, 700), QString());
        // Row 1500 lies beyond the 1201 rows of a default grid. The text is kept and can be read
        // back, but the row count does not grow; whoever relies on the count, such as a loop over
        // the rows, will not meet this cell.
        grid.setCell(1, 1500, QStringLiteral("unten"));
        QCOMPARE(grid.cell(1, 1500), QStringLiteral("unten"));
        QCOMPARE(grid.rowCount(), 1201);
        // A negative column is answered with an empty text, like a cell that was never set, so
        // callers need no range check before reading.
        QCOMPARE(grid.cell(-1, 2), QString());
    }

    void grid_deleteRow_movesRowsUp()
    {
        Grid grid(5, 10);
        for (int r = 0; r < 10; ++r)
            grid.setCell(1, r, QString::number(r));
        // Removing row 3 of 0 … 9 moves rows 4 … 9 up by one: row 3 now reads "4" and row 8 reads
        // "9". Row 9 is outside the new count and must read empty; a leftover "9" there would mean
        // that the last row was copied and not moved.
        grid.deleteRow(3);
        QCOMPARE(grid.rowCount(), 9);
        QCOMPARE(grid.cell(1, 2), QStringLiteral("2"));
        QCOMPARE(grid.cell(1, 3), QStringLiteral("4"));
        QCOMPARE(grid.cell(1, 8), QStringLiteral("9"));
        QCOMPARE(grid.cell(1, 9), QString());
    }

    void grid_insertRow_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("emptyRow");
        // Row 0 is the header and keeps its place. A position of 0 or below is therefore raised to
        // 1, and the new empty row stands directly under the header.
        QTest::newRow("inside the grid") << 4 << 4;
        QTest::newRow("header row moves to row 1") << 0 << 1;
        QTest::newRow("negative moves to row 1") << -3 << 1;
    }

    void grid_insertRow()
    {
        QFETCH(int, position);
        QFETCH(int, emptyRow);
        Grid grid(5, 10);
        for (int r = 0; r < 10; ++r)
            grid.setCell(0, r, QString::number(r));
        // For position 4 the row above still holds "3", row 4 is empty, row 5 holds the old "4"
        // and the last row, now 10, holds "9". For position 0 the empty row is 1, so row 0 keeps
        // "0" and the old row 1 is found in row 2.
        grid.insertRow(position);
        QCOMPARE(grid.rowCount(), 11);
        QCOMPARE(grid.cell(0, emptyRow), QString());
        QCOMPARE(grid.cell(0, emptyRow - 1), QString::number(emptyRow - 1));
        QCOMPARE(grid.cell(0, emptyRow + 1), QString::number(emptyRow));
        QCOMPARE(grid.cell(0, 10), QStringLiteral("9"));
    }

    void grid_clearRow()
    {
        Grid grid;
        for (int c = 0; c < 5; ++c) {
            grid.setCell(c, 7, QStringLiteral("x"));
            grid.setCell(c, 8, QStringLiteral("y"));
        }
        // Clearing empties the five cells but moves nothing: the "y" stays in row 8, where
        // deleteRow would have brought it up to row 7.
        grid.clearRow(7);
        for (int c = 0; c < 5; ++c) {
            QCOMPARE(grid.cell(c, 7), QString());
            QCOMPARE(grid.cell(c, 8), QStringLiteral("y"));
        }
    }

    // --- Windows-1252 ---
    void cp1252_everyByteMapsToOneCharacterAndBack()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(static_cast<char>(b));
        const QString text = Cp1252::decode(all);
        // Text and bytes have the same length, so an index into the text is also the byte value
        // that produced the character. The checks below rely on this when they read position 0x80
        // or 0xE4.
        QCOMPARE(text.size(), 256);
        QCOMPARE(Cp1252::firstUnencodable(text), -1);
        QCOMPARE(Cp1252::encode(text), all);
        QCOMPARE(text.at(0x80), QChar(0x20AC));
        QCOMPARE(text.at(0xE4), QChar(u'ä'));
        // Windows-1252 assigns no character to byte 0x81. It is decoded to the control character
        // with the same number, which keeps the mapping reversible for all 256 bytes.
        QCOMPARE(text.at(0x81), QChar(0x0081));
    }

    void cp1252_refusesCharactersWithoutByte()
    {
        // The result is the index of the first character that has no byte: P, f, e, i, l and the
        // blank take 0 to 5, so the arrow is found at 6. A text that can be written in full gives
        // -1.
        QCOMPARE(Cp1252::firstUnencodable(QStringLiteral("Pfeil → hier")), 6);
        QCOMPARE(Cp1252::firstUnencodable(QStringLiteral("Größe €")), -1);
        // U+0080 is refused although its number is below 256, because byte 0x80 already stands for
        // the euro sign. Writing it as that byte would bring back a different character.
        QCOMPARE(Cp1252::firstUnencodable(QString(QChar(0x0080))), 0);
        QVERIFY(Cp1252::describeCharacter(QStringLiteral("a→"), 1).contains(QStringLiteral("U+2192")));
    }

    // --- the cell scrambler ---
    void scrambler_shiftArithmetic_data()
    {
        QTest::addColumn<int>("plain");
        QTest::addColumn<int>("draw");
        QTest::addColumn<int>("written");
        // Writing subtracts the draw and stays within the 91 codes 32 … 122; a result below 32 has
        // 91 added. So 97 - 30 = 67 needs no wrap, 32 - 89 = -57 becomes 34, and 33 - 5 = 28
        // becomes 119.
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
        // Reading with the same draw must undo the shift. A change to the wrap in one direction
        // needs the matching change in the other, or stored tests can no longer be read.
        QCOMPARE(Scrambler::shiftCode(written, draw, Scrambler::Direction::Read), plain);
    }

    void scrambler_generatorIsFullPeriodLcgWithDrawsBelow90()
    {
        // Full period for a 32-bit LCG: increment odd, multiplier ≡ 1 (mod 4).
        QVERIFY(Scrambler::Increment % 2 == 1);
        // Both conditions matter together for a modulus that is a power of two: with an odd
        // increment and this multiplier the generator passes through every 32-bit state before it
        // repeats.
        QVERIFY(Scrambler::Multiplier % 4 == 1);
        Scrambler::Generator generator(Scrambler::Seed);
        for (int i = 0; i < 10000; ++i)
            QVERIFY(generator.draw(Scrambler::DrawRange) < 90u);
        Scrambler::Generator a(7);
        // The generator first steps its state, then takes the upper 32 bits of state times range.
        // That scales the state to 0 … 89 without a division remainder. The cast to 64 bits must
        // come before the multiplication by 90, or the upper half would be lost.
        QCOMPARE(a.draw(90), static_cast<uint32_t>((static_cast<uint64_t>(7u * Scrambler::Multiplier + Scrambler::Increment) * 90) >> 32));
    }

    void scrambler_roundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("question") << QStringLiteral("Aufgabe 1: Wie viel ist 3 + 4?");
        QTest::newRow("umlauts braces blanks") << QStringLiteral("  Größe {ä} ~ß|  ");
        // Builds a text of all 91 codes the scrambler may change, from the blank (32) to z (122),
        // so both ends of the range and the wrap between them are passed through once.
        QTest::newRow("every in-range byte") << [] {
            QString s;
            for (int c = 32; c <= 122; ++c)
                s += QChar(c);
            return s;
        }();
        QTest::newRow("control and high bytes") << Cp1252::decode(QByteArray("\x01\x7f\x80\xff\x0a", 5));
    }

    void scrambler_roundTrip()
    {
        QFETCH(QString, text);
        const QString encoded = Scrambler::encode(text);
        // One character stays one character. This also keeps positions comparable between plain
        // and encoded text, which the test of the draws depends on.
        QCOMPARE(encoded.size(), text.size());
        QCOMPARE(Scrambler::decode(encoded), text);
        for (QChar ch : encoded) {
            // A character outside 32 … 122 in the encoded text can only be one that was passed
            // through, so it must occur in the input. A faulty wrap would show up here, for
            // instance as a code of 28.
            if (ch.unicode() < 32 || ch.unicode() > 122)
                QVERIFY(text.contains(ch)); // out-of-range characters are never produced
        }
    }

    void scrambler_outOfRangeTextIsStoredUnchanged()
    {
        // The braces, the bar and the tilde have the codes 123 … 126, just above the last code
        // that is shifted, and the umlauts lie higher still. None of them may change.
        const QString text = QStringLiteral("äöüßÄÖÜ{|}~");
        QCOMPARE(Scrambler::encode(text), text);
    }

    void scrambler_drawsFollowInRangePositions()
    {
        // The n-th in-range character gets the n-th draw, whatever stands before it.
        const QString alone = Scrambler::encode(QStringLiteral("b"));
        // The ä is outside the shifted range and uses up no draw, so the b behind it gets the
        // first draw, just as it does when it stands alone. Drawing for every character would give
        // other results here and make existing files unreadable.
        const QString afterUmlaut = Scrambler::encode(QStringLiteral("äb"));
        QCOMPARE(afterUmlaut.at(1), alone.at(0));
        // Every cell starts from the seed: same text, same encoding.
        QCOMPARE(Scrambler::encode(QStringLiteral("wahr")), Scrambler::encode(QStringLiteral("wahr")));
        // A generator made without an argument has to start where the encoder starts for each
        // cell. The first draw taken here is then the one that shifted the b, and the expected
        // code can be worked out by hand.
        Scrambler::Generator generator;
        const int firstDraw = static_cast<int>(generator.draw(Scrambler::DrawRange));
        QCOMPARE(alone.at(0).unicode(), Scrambler::shiftCode('b', firstDraw, Scrambler::Direction::Write));
    }

    void scrambler_encodeAllAndDecodeAllAreBoundedByTheFileGrid()
    {
        Grid test;
        test.setCell(1, 1, QStringLiteral("Aufgabe 1: x"));
        test.setCell(1, 50, QStringLiteral("unten"));
        Grid file(5, 10);
        // The file grid has 10 rows, so the cell in row 1 is encoded into it while the text in row
        // 50 is left out. The caller must give the file grid its size beforehand; encoding does
        // not enlarge it.
        Scrambler::encodeAll(test, file);
        QCOMPARE(file.cell(1, 1), Scrambler::encode(QStringLiteral("Aufgabe 1: x")));
        QCOMPARE(file.cell(1, 50), QString());

        Grid target;
        target.setCell(2, 5, QStringLiteral("alt"));
        target.setCell(2, 20, QStringLiteral("bleibt"));
        // Decoding covers the area of the 5 by 10 file grid and nothing beyond. An empty file cell
        // inside that area overwrites old text, while rows further down keep theirs, so a caller
        // that wants a fresh grid must empty it first.
        Scrambler::decodeAll(file, target);
        QCOMPARE(target.cell(1, 1), QStringLiteral("Aufgabe 1: x"));
        QCOMPARE(target.cell(2, 5), QString());          // inside the file grid: replaced by the empty cell
        QCOMPARE(target.cell(2, 20), QStringLiteral("bleibt")); // outside: untouched
    }

    // --- grid files ---
    void gridFile_writesCountsThenColumnMajorCellsWithCrlf()
    {
        Grid grid(2, 3);
        grid.setCell(0, 0, QStringLiteral("a"));
        grid.setCell(0, 2, QStringLiteral("c"));
        grid.setCell(1, 1, QStringLiteral(" ü "));
        QByteArray bytes;
        QVERIFY(GridFile::serialize(grid, bytes));
        // First come the column count and the row count, then column 0 from top to bottom (a,
        // empty, c), then column 1 (empty, ü, empty). The blanks around the ü are kept, and the ü
        // is the single byte FC.
        QCOMPARE(bytes, crlfLines({"2", "3", "a", "", "c", "", " \xfc ", ""}));
    }

    void gridFile_fullGridHas6007LinesAndCellLineFormula()
    {
        Grid grid;
        grid.setCell(1, 3, QStringLiteral("hier"));
        QByteArray bytes;
        QVERIFY(GridFile::serialize(grid, bytes));
        const QList<QByteArray> lines = bytes.split('\n');
        // Two count lines and 5 × 1201 cells make 6007 lines. Splitting at LF yields one more
        // piece, the empty rest after the last line end.
        QCOMPARE(lines.size(), 6008); // 6007 lines, the last one ended too
        QVERIFY(lines.last().isEmpty());
        QCOMPARE(lines.at(1207 - 1), QByteArray("hier\r"));
    }

    void gridFile_reader_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        // Cells in file order, column by column from (0, 0); every other cell inside the counts is empty.
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("plain") << crlfLines({"1", "3", "a", "b", "c"}) << 1 << 3 << QStringList{"a", "b", "c"};
        QTest::newRow("lone LF stays in a cell") << QByteArray("1\r\n2\r\na\nb\r\nc\r\n") << 1 << 2 << QStringList{"a\nb", "c"};
        // The literal is split after \x1a because the following c is a hexadecimal digit and would
        // be read as part of the escape. Byte 26 ends the cell "b" and the whole file, so the "c"
        // and "d" behind it are not read.
        QTest::newRow("byte 26 ends the file") << QByteArray("1\r\n3\r\na\r\nb\x1a" "c\r\nd\r\n") << 1 << 3 << QStringList{"a", "b", ""};
        QTest::newRow("missing cells are empty") << crlfLines({"1", "4", "a"}) << 1 << 4 << QStringList{"a", "", "", ""};
        // The list of expected cells may be shorter than the grid: the check treats every missing
        // entry as empty, so two entries are enough for 5 × 1201 cells.
        QTest::newRow("ends after the counts") << crlfLines({"5", "1201"}) << 5 << 1201 << QStringList{"", ""};
        // A count of 0 or -4 is a readable number and is raised to 1. This differs from a count
        // that is no number at all, which makes the reader refuse the file.
        QTest::newRow("counts below 1 become 1") << crlfLines({"0", "-4", "x"}) << 1 << 1 << QStringList{"x"};
        QTest::newRow("empty file") << QByteArray() << 1 << 1 << QStringList{""};
        QTest::newRow("missing row count") << QByteArray("3") << 3 << 1 << QStringList{""};
        // Before a number, blanks and whole empty lines are skipped; after it the rest of the line
        // is dropped, here "junk". That gives 2 columns and 1 row, so x is cell (0, 0) and y is
        // cell (1, 0).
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
                // Cells follow one another column by column, so column c begins at c × rows. With
                // 2 columns and 1 row, column 1 has the index 1 and finds "y". The index is
                // widened before the multiplication, and value() returns an empty text past the
                // end of the list.
                const qsizetype index = static_cast<qsizetype>(c) * rows + r;
                QCOMPARE(grid.cell(c, r), cells.value(index));
            }
        }
    }

    void gridFile_readerRefusesBadCounts_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("letters") << crlfLines({"abc", "3"});
        // A number followed directly by a letter is refused, whereas "2 junk" with a blank in
        // between is accepted. The blank or the line end is what closes a count.
        QTest::newRow("bad row count") << crlfLines({"5", "1x"});
        QTest::newRow("overflow") << crlfLines({"5", "99999999999"});
        QTest::newRow("hex") << crlfLines({"$5", "3"});
        QTest::newRow("sign only") << crlfLines({"-", "3"});
        QTest::newRow("control character") << QByteArray("\x01\r\n3\r\n");
    }

    void gridFile_readerRefusesBadCounts()
    {
        QFETCH(QByteArray, bytes);
        // The grid holds a loaded test before the attempt. A refused file must leave counts and
        // cells as they were, because the caller goes on working with this grid after showing the
        // error.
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
        // The limits are 5 columns, 12010 rows and 16 MB. The counts are checked as announced and
        // not against the bytes that follow, so a file of a few bytes cannot make the reader set
        // up millions of rows.
        QTest::newRow("14 bytes announcing 999 999 999 rows") << crlfLines({"5", "999999999"}) << QStringLiteral("999999999 Zeilen");
        QTest::newRow("huge counts and a cell") << crlfLines({"2000000000", "2000000000", "a"}) << QStringLiteral("2000000000 Spalten");
        QTest::newRow("six columns") << crlfLines({"6", "3", "a"}) << QStringLiteral("höchstens 5");
        QTest::newRow("one row beyond the limit") << crlfLines({"5", "12011"}) << QStringLiteral("höchstens 12010");
        QByteArray large = crlfLines({"1", "1"});
        // The head "1", "1" with its line ends takes 6 bytes. Filling up to MaxFileBytes + 1 puts
        // the file exactly one byte over the limit; the test of the largest size stops one byte
        // earlier and must succeed.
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
        // Setting a cell in row 1 created storage for rows 0 and 1. Still finding 2 shows that the
        // refused file led to no storage for its announced rows.
        QCOMPARE(grid.storedRows(), 2);
    }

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
        // The single cell has no line end and takes everything after the head, so its length is
        // the file limit less the 6 bytes of the two count lines.
        QCOMPARE(grid.cell(0, 0).size(), GridFile::MaxFileBytes - 6);
    }

    // One cell of line feeds is one cell: no storage for rows the file does not fill.
    void gridFile_readerReservesOnlyTheCellsInTheFile()
    {
        Grid grid;
        // A lone LF does not end a cell, so the whole 1 MiB belongs to cell (0, 0). Of the 12010
        // announced rows only one is stored; a reader that took each LF for a line would fill them
        // all.
        QVERIFY(GridFile::parse(crlfLines({"1", "12010"}) + QByteArray(1024 * 1024, '\n'), grid));
        QCOMPARE(grid.storedRows(), 1);
        QCOMPARE(grid.cell(0, 0).size(), 1024 * 1024);
    }

    void gridFile_readRefusesLargeFilesBeforeReadingThem_data()
    {
        QTest::addColumn<QString>("path"); // empty: a sparse file made by the test from head and size
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("named");
        QTest::newRow("17 MB") << QString() << QByteArray("5\r\n1201\r\n") << qint64(17 * 1024 * 1024)
                               << QStringLiteral("höchstens 16 MB");
        // This file is exactly as large as allowed and passes the size check. It has to be refused
        // because of the row count in its first bytes, and that within the time limit of the test.
        QTest::newRow("16 MB announcing 999 999 999 rows")
            << QString() << QByteArray("5\r\n999999999\r\n") << qint64(GridFile::MaxFileBytes) << QStringLiteral("999999999 Zeilen");
        // The device reports no useful size and delivers zeros without end, so neither a size
        // check nor reading to the end would stop the reader. It has to be recognised by its kind.
        QTest::newRow("endless device") << QStringLiteral("/dev/zero") << QByteArray() << qint64(0) << QStringLiteral("Gerät");
    }

    void gridFile_readRefusesLargeFilesBeforeReadingThem()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, head);
        QFETCH(qint64, size);
        QFETCH(QString, named);
        QTemporaryDir dir;
        if (path.isEmpty()) {
            path = dir.filePath(QStringLiteral("riesig.done"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(head);
            // Growing the file after the head leaves a hole instead of written data, so 17 MB cost
            // neither time nor disk space. The file is closed when the block ends, which puts the
            // buffered head on the disk before the reader opens it.
            QVERIFY(file.resize(size));
        }
        Grid grid;
        QString error;
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!GridFile::read(path, grid, &error));
        QVERIFY2(error.contains(QDir::toNativeSeparators(path)) && error.contains(named), qPrintable(error));
        QCOMPARE(grid.rowCount(), Grid::DefaultRows);
        // The bound catches a reader that loads the whole file first and checks it afterwards: the
        // result would be the same refusal, just later.
        QVERIFY2(timer.elapsed() < 50, qPrintable(QString::number(timer.elapsed())));
    }

    void gridFile_readRefusesWhatIsNoFileWithoutWaiting_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("told");
        QTest::newRow("FIFO") << "fifo" << "Pipe (FIFO)";
        QTest::newRow("link to a FIFO") << "link" << "Pipe (FIFO)";
        QTest::newRow("folder named like an answer file") << "folder" << "Ordner";
        QTest::newRow("device") << "device" << "Gerät";
    }

    // A FIFO opened for reading waits for a writer, for ever if none comes; a watchdog frees the
    // reader after a while, so a reader that waits fails here instead of hanging the test.
    void gridFile_readRefusesWhatIsNoFileWithoutWaiting()
    {
        QFETCH(QString, kind);
        QFETCH(QString, told);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.done"));
        // For the link case the FIFO gets a name of its own and path is the link that leads to it.
        // In the other cases both names are the same, so the watchdog is given the place where a
        // reader would wait.
        const QString fifo = kind == QLatin1String("link") ? dir.filePath(QStringLiteral("rohr")) : path;
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(path));
        else if (kind == QLatin1String("device"))
            QVERIFY(QFile::link(QStringLiteral("/dev/null"), path));
        else
            QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0666), 0);
        if (kind == QLatin1String("link"))
            QVERIFY(QFile::link(fifo, path));
        Grid grid;
        grid.setCell(0, 0, QStringLiteral("bleibt"));
        QString error;
        QElapsedTimer timer;
        timer.start();
        bool read = true;
        {
            // The watchdog lives only inside this block, around the one call that might wait. Its
            // 1000 ms are also the bound checked for the elapsed time below.
            FifoWatchdog watchdog(fifo, 1000);
            read = GridFile::read(path, grid, &error);
            QVERIFY2(!watchdog.fired(), "the reader waited on the FIFO");
        }
        QVERIFY(!read);
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
        QVERIFY2(error.contains(QStringLiteral("„%1“").arg(QDir::toNativeSeparators(path))) && error.contains(told),
                 qPrintable(error));
        // The system's own text for opening a folder is English. The reader has to name the cause
        // itself, in German, and must not pass that text on.
        QVERIFY2(!error.contains(QLatin1String("directory"), Qt::CaseInsensitive), qPrintable(error));
        QCOMPARE(grid.cell(0, 0), QStringLiteral("bleibt"));
    }

    // The evaluation reads a class's files with one call each: a regular file whole, anything else
    // refused at once (a FIFO without waiting for a writer), a file above the limit not read.
    void regularFile_readAll_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("result");
        QTest::newRow("regular file") << "file" << int(RegularFile::ReadResult::Read);
        QTest::newRow("empty file") << "empty" << int(RegularFile::ReadResult::Read);
        QTest::newRow("above the limit") << "large" << int(RegularFile::ReadResult::TooLarge);
        QTest::newRow("FIFO") << "fifo" << int(RegularFile::ReadResult::CannotOpen);
        QTest::newRow("folder") << "folder" << int(RegularFile::ReadResult::CannotOpen);
        QTest::newRow("missing") << "missing" << int(RegularFile::ReadResult::CannotOpen);
    }

    void regularFile_readAll()
    {
        QFETCH(QString, kind);
        QFETCH(int, result);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Anna.done"));
        // The length 16 takes in the literal's closing zero byte: 3 + 6 + 6 characters and the
        // zero. The content thus also checks that reading does not stop at a zero byte, and it is
        // one byte above the limit of 15 used for "large".
        const QByteArray content = kind == QLatin1String("empty") ? QByteArray() : QByteArray("5\r\n1201\r\nInhalt", 16);
        if (kind == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0666), 0);
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(path));
        } else if (kind != QLatin1String("missing")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(content), content.size());
        }
        // The array starts with old content. For an empty file the result must be empty, so the
        // reader has to replace what is there and may not append to it or leave it standing.
        QByteArray bytes("vorher");
        QString cause;
        QElapsedTimer timer;
        timer.start();
        RegularFile::ReadResult got;
        {
            FifoWatchdog watchdog(path, 1000);
            // With 15 bytes allowed, the 16-byte file is too large by one; the other cases get 1
            // MiB, far more than they need, so their result depends on the kind of entry alone.
            got = RegularFile::readAll(path, bytes, kind == QLatin1String("large") ? 15 : 1 << 20, &cause);
            if (kind == QLatin1String("fifo"))
                QVERIFY2(!watchdog.fired(), "the reader waited on the FIFO");
        }
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(int(got), result);
        if (got == RegularFile::ReadResult::Read)
            QCOMPARE(bytes, content);
        // A cause is expected when the file could not be opened. It must be filled in and must not
        // contain the system's English wording for a missing file.
        if (got == RegularFile::ReadResult::CannotOpen) {
            QVERIFY2(!cause.isEmpty() && !cause.contains(QLatin1String("No such"), Qt::CaseInsensitive), qPrintable(cause));
        }
    }

    void gridFile_readErrorsAreGerman()
    {
        QTemporaryDir dir;
        Grid grid;
        QString error;
        QVERIFY(!GridFile::read(dir.filePath(QStringLiteral("fehlt.test")), grid, &error));
        QVERIFY2(error.contains(QStringLiteral("Die Datei oder der Ordner existiert nicht.")), qPrintable(error));
    }

    // Counts set in memory, never read from a file, cost no time either.
    void gridFile_hugeCountsInMemoryCostNothing()
    {
        Grid grid;
        // Setting a count only stores a number and reserves nothing. 2000000000 × 2000000000 cells
        // are far beyond what a loop could visit, so code that walks over the announced cells
        // would hang in this test.
        grid.setColumnCount(2000000000);
        grid.setRowCount(2000000000);
        grid.setCell(0, 0, QStringLiteral("a"));
        Grid test;
        Scrambler::decodeAll(grid, test); // must return at once
        QByteArray bytes;
        QString error;
        // The file's size has to be judged from the counts before any cell is written out.
        // Otherwise the writer would try to produce a line for every one of these cells.
        QVERIFY(!GridFile::serialize(grid, bytes, &error));
        QVERIFY(error.contains(QStringLiteral("zu groß")));
    }

    void gridFile_anyBytesSurviveReadAndWrite()
    {
        QByteArray cell;
        for (int b = 0; b < 256; ++b) {
            // CR and byte 26 are left out because the format uses them: CR begins a line end and
            // byte 26 ends the file. The remaining 254 values, among them zero and LF, may stand
            // in a cell and must come back byte for byte.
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
        // The message counts as the grid does, from 0: setCell(1, 7) is reported as row 7, column
        // 1, with the row named first although the call takes the column first.
        QVERIFY2(error.contains(QStringLiteral("Zeile 7, Spalte 1")), qPrintable(error));
    }

    void gridFile_writerRefusesWhatEndsACellOrTheFile_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("named");
        QTest::newRow("carriage return") << QStringLiteral("Frage\rzwei") << QStringLiteral("Wagenrücklauf");
        QTest::newRow("CR LF") << QStringLiteral("a\r\nb") << QStringLiteral("Wagenrücklauf");
        // Byte 26 has a place in the code page, so the check for characters without a byte would
        // let it through. It needs its own refusal, because the reader would take it for the end
        // of the file and lose every cell behind it.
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
        // The output stays empty after a refusal, so a caller that overlooks the return value does
        // not get a file cut off in the middle of the grid.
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
        // The two characters CR LF give one blank, so the text gets shorter and the cursor has to
        // follow: position 4, behind the LF in "ab\r\ncd", becomes 3, behind the blank in "ab cd".
        QTest::newRow("CR LF is one break") << QStringLiteral("ab\r\ncd") << 4 << QStringLiteral("ab cd") << 3;
        QTest::newRow("empty line between") << QStringLiteral("a\n\nb") << 0 << QStringLiteral("a  b") << 0;
        QTest::newRow("tab") << QStringLiteral("a\tb") << 3 << QStringLiteral("a b") << 3;
        // The literal is split because b and c are hexadecimal digits and would be drawn into the
        // escapes before them. The three controls vanish without a blank, so a cursor at the end
        // moves from 6 to 3.
        QTest::newRow("other controls dropped") << QStringLiteral("a\x01" "b\x1a" "c\x7f") << 6 << QStringLiteral("abc") << 3;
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
        // The quick check must agree with the real cleaning in both directions: true exactly when
        // cleaning would change the text. A caller may then skip the cleaning for ordinary input.
        QCOMPARE(SingleLineText::needsCleaning(text), text != expected);
        QCOMPARE(SingleLineText::cleaned(text, &cursor), expected);
        QTEST(cursor, "expectedCursor");
    }

    void gridFile_fileRoundTripAndOpenError()
    {
        QTemporaryDir dir;
        Grid grid;
        grid.setCell(1, 1, Scrambler::encode(QStringLiteral("Aufgabe 1: Hallo")));
        const QString path = dir.filePath(QStringLiteral("a.test"));
        QString error;
        QVERIFY2(GridFile::write(grid, path, &error), qPrintable(error));
        // The target starts as a 1 × 1 grid, so the comparison succeeds only if reading takes the
        // counts from the file as well as the cells.
        Grid back(1, 1);
        QVERIFY(GridFile::read(path, back, &error));
        QCOMPARE(back, grid);

        QVERIFY(!GridFile::read(dir.filePath(QStringLiteral("fehlt.test")), back, &error));
        QVERIFY(error.contains(QStringLiteral("fehlt.test")));
    }

    void saveFile_failedWriteKeepsEarlierFileWhole()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Test.test"));
        const QByteArray earlier(4096, 'a');
        QVERIFY(SaveFile::write(path, earlier));

        // A full disk: the process may not write more than 64 KiB into any file.
        struct rlimit old {};
        getrlimit(RLIMIT_FSIZE, &old);
        struct rlimit limited = old;
        // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise
        // the soft one again afterwards without special rights.
        limited.rlim_cur = 64 * 1024;
        // A write beyond the limit sends SIGXFSZ, which ends the process by default. With the
        // signal ignored the write fails with EFBIG instead, and the writer under test can report
        // it.
        auto previous = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &limited);
        QString error;
        const bool ok = SaveFile::write(path, QByteArray(1024 * 1024, 'b'), &error);
        // Limit and signal handler are put back before the first check. A failing QVERIFY leaves
        // the function at once, and the limit would then stay in force for the tests that follow.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previous);

        QVERIFY(!ok);
        QVERIFY2(error.contains(QStringLiteral("Test.test")), qPrintable(error));
        QCOMPARE(readAll(path), earlier);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Test.test")});
    }

    void saveFile_missingFolderIsReported()
    {
        QTemporaryDir dir;
        QString error;
        QVERIFY(!SaveFile::write(dir.filePath(QStringLiteral("weg/Test.test")), "x", &error));
        QVERIFY(error.contains(QStringLiteral("Test.test")));
    }

    void saveFile_fileSizeLimitKeepsEarlierFileWhole_data() { addPayloadRows(); }

    // The limit lets the earlier file stand but no new one of the payload's size.
    void saveFile_fileSizeLimitKeepsEarlierFileWhole()
    {
        QFETCH(int, payload);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Huber.done"));
        const QByteArray earlier(700, 'a');
        QVERIFY(SaveFile::write(path, earlier));
        QString error;
        bool ok = true;
        {
            // 1024 bytes lie above the 700 of the earlier file and below the smallest payload of
            // 2048, so every row of the table hits the limit. The block lifts it again before the
            // checks, which may leave the function early.
            FileSizeLimit limit(1024);
            ok = SaveFile::write(path, QByteArray(payload, 'b'), &error);
        }
        QVERIFY2(!ok, "a write cut off by the limit was reported as saved");
        QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("nicht genug Platz")), qPrintable(error));
        QCOMPARE(readAll(path), earlier);
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("Huber.done")});
    }

    void saveFile_fullFileSystemKeepsEarlierFileWhole_data() { addPayloadRows(); }

    void saveFile_fullFileSystemKeepsEarlierFileWhole()
    {
        QFETCH(int, payload);
        QTemporaryDir dir;
        // The small file system is mounted over the temporary folder itself, so everything below
        // dir.path() lies on it. Where mounting is not possible the test is skipped with the
        // reason and does not count as failed.
        SmallFileSystem stick(dir.path(), 64 * 1024);
        if (!stick.isMounted())
            QSKIP(qPrintable(stick.whyNot()));
        const QString path = dir.filePath(QStringLiteral("Huber.done"));
        const QByteArray earlier(700, 'a');
        QVERIFY(SaveFile::write(path, earlier));
        // The earlier file has to be written before the rest of the space is used up, or there
        // would be no room for it. The filling shows up as a file of its own in the listing at the
        // end.
        QVERIFY(stick.fill());
        QString error;
        QVERIFY2(!SaveFile::write(path, QByteArray(payload, 'b'), &error), "a write onto a full disk was reported as saved");
        QVERIFY2(error.contains(QStringLiteral("nicht genug Platz")), qPrintable(error));
        QCOMPARE(readAll(path), earlier);
        // The parentheses are needed: the preprocessor does not treat braces as a group and would
        // split the list at its comma into two macro arguments.
        QCOMPARE(entries(dir.path()), (QStringList{QStringLiteral("Füllung"), QStringLiteral("Huber.done")}));
    }

    void saveFile_refusesToReplaceWhatIsNoRegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<char>("entry");
        QTest::newRow("folder") << QStringLiteral("folder") << 'd';
        QTest::newRow("FIFO") << QStringLiteral("fifo") << 'p';
        QTest::newRow("device") << QStringLiteral("device") << 'c';
        QTest::newRow("link to a FIFO") << QStringLiteral("link to fifo") << 'l';
        QTest::newRow("link to nothing") << QStringLiteral("dangling link") << 'l';
    }

    void saveFile_refusesToReplaceWhatIsNoRegularFile()
    {
        QFETCH(QString, kind);
        QFETCH(char, entry);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Ziel.test"));
        const QByteArray encoded = QFile::encodeName(path);
        const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("rohr")));
        if (kind == QStringLiteral("folder")) {
            QVERIFY(QDir().mkdir(path));
        } else if (kind == QStringLiteral("fifo")) {
            QCOMPARE(::mkfifo(encoded.constData(), 0644), 0);
        } else if (kind == QStringLiteral("device")) {
            if (::mknod(encoded.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                QSKIP("creating a device node (a copy of /dev/null) needs root");
        } else if (kind == QStringLiteral("link to fifo")) {
            QCOMPARE(::mkfifo(fifo.constData(), 0644), 0);
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("rohr")), path));
        } else {
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("fehlt")), path));
        }
        // The listing is taken once the obstacle stands and before the save, so for the link to a
        // FIFO it already holds both entries. Comparing it afterwards shows that nothing was
        // added, such as a temporary file, and nothing was removed.
        const QStringList before = entries(dir.path());
        QString error;
        QVERIFY(!SaveFile::write(path, QByteArray("5\r\n1\r\n"), &error));
        QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
        // The kind is that of the entry itself. If the save had put a regular file in place of a
        // link or a FIFO, this would read 'f', even though the name in the listing had not
        // changed.
        QCOMPARE(entryKind(path), entry);
        QCOMPARE(entries(dir.path()), before);
    }

    void saveFile_systemErrorText_data()
    {
        QTest::addColumn<int>("errorNumber");
        QTest::addColumn<QString>("text");
        const QString noSpace = QStringLiteral("Auf dem Datenträger ist nicht genug Platz frei.");
        const QString noPermission = QStringLiteral("Dafür fehlt die Berechtigung.");
        const QString missing = QStringLiteral("Die Datei oder der Ordner existiert nicht.");
        // Three error numbers lead to the same sentence: a full disk, a used-up quota and a file
        // size limit all mean to the teacher that the space is not enough. The tests with a size
        // limit depend on EFBIG being among them.
        QTest::newRow("ENOSPC") << ENOSPC << noSpace;
        QTest::newRow("EDQUOT") << EDQUOT << noSpace;
        QTest::newRow("EFBIG") << EFBIG << noSpace;
        QTest::newRow("EACCES") << EACCES << noPermission;
        QTest::newRow("EPERM") << EPERM << noPermission;
        QTest::newRow("EROFS") << EROFS << QStringLiteral("Der Datenträger ist schreibgeschützt.");
        QTest::newRow("ENOENT") << ENOENT << missing;
        QTest::newRow("ENOTDIR") << ENOTDIR << missing;
        QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << QStringLiteral("Der Name ist zu lang.");
        QTest::newRow("EEXIST") << EEXIST << QStringLiteral("Eine Datei oder ein Ordner dieses Namens existiert schon.");
        QTest::newRow("EXDEV") << EXDEV << QStringLiteral("Die Datei liegt auf einem anderen Datenträger.");
        // An error number without a sentence of its own falls back to the system's text behind a
        // German introduction. That text depends on the system's language, so the expected value
        // is fetched while the test runs and not written down.
        QTest::newRow("other: the system's text") << ETXTBSY
                                                  << QStringLiteral("Fehlermeldung des Systems: %1")
                                                         .arg(QString::fromLocal8Bit(std::strerror(ETXTBSY)));
    }

    void saveFile_systemErrorText()
    {
        QFETCH(int, errorNumber);
        QTEST(SaveFile::systemErrorText(errorNumber), "text");
    }

    void saveFile_missingFolderIsReportedInGerman()
    {
        QTemporaryDir dir;
        QString error;
        QVERIFY(!SaveFile::write(dir.filePath(QStringLiteral("weg/Test.test")), "x", &error));
        QVERIFY2(error.contains(QStringLiteral("Die Datei oder der Ordner existiert nicht.")), qPrintable(error));
        QVERIFY2(!error.contains(QStringLiteral("No such")), qPrintable(error));
    }

    // --- small rules ---
    void scaling_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("dpi");
        QTest::addColumn<int>("percent");
        QTest::addColumn<bool>("maximise");
        // The percentage does not simply follow the resolution: going from 96 to 120 dpi raises it
        // from 129 to 158 at a width of 1920 but lowers it from 100 to 76 at 1366. A new width or
        // dpi therefore needs its own expected value and cannot be interpolated from these rows.
        QTest::newRow("1920 at 96") << 1920 << 96.0 << 129 << false;
        QTest::newRow("1920 at 120") << 1920 << 120.0 << 158 << false;
        QTest::newRow("1280 at 96") << 1280 << 96.0 << 94 << false;
        QTest::newRow("1366 at 120") << 1366 << 120.0 << 76 << false;
        QTest::newRow("1366 at 96") << 1366 << 96.0 << 100 << false;
        QTest::newRow("1024 at 96") << 1024 << 96.0 << 75 << false;
        QTest::newRow("1280 at 120 maximised") << 1280 << 120.0 << 100 << true;
    }

    void scaling()
    {
        QFETCH(int, width);
        QFETCH(double, dpi);
        QFETCH(int, percent);
        QFETCH(bool, maximise);
        const MainWindowScaling s = mainWindowScaling(width, dpi);
        QCOMPARE(s.percent, percent);
        QCOMPARE(s.maximise, maximise);
    }

    void roundHalfEven()
    {
        // The leading :: is needed because this slot has the same name as the function and would
        // hide it. A half goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, while 2.4999
        // is no half and is rounded as usual.
        QCOMPARE(::roundHalfEven(2.5L), 2LL);
        QCOMPARE(::roundHalfEven(3.5L), 4LL);
        QCOMPARE(::roundHalfEven(2.4999L), 2LL);
        QCOMPARE(::roundHalfEven(-0.5L), 0LL);
    }

    void pictureFit_data()
    {
        QTest::addColumn<QSize>("natural");
        QTest::addColumn<QSize>("shown");
        QTest::newRow("narrow stays") << QSize(400, 300) << QSize(400, 300);
        // Only the width is limited. A picture 500 wide keeps its 900 pixels of height, and a
        // wider one is brought to 500 with its height reduced in the same ratio, as in 750 × 500 /
        // 1000 = 375.
        QTest::newRow("exactly 500 stays") << QSize(500, 900) << QSize(500, 900);
        QTest::newRow("1000x750") << QSize(1000, 750) << QSize(500, 375);
        QTest::newRow("half rounds to even") << QSize(1000, 5) << QSize(500, 2); // 2.5 → 2
        QTest::newRow("800x601") << QSize(800, 601) << QSize(500, 376);          // 375.625
        // A very wide picture is still shown, at least one pixel high.
        QTest::newRow("2001x1 is a line, not 0 high") << QSize(2001, 1) << QSize(500, 1); // 0.2499…
        // 1 × 500 / 1000 = 0.5 is rounded to the even 0 and then raised to 1. The lower bound has
        // to come after the rounding, since a height of 0 would show nothing.
        QTest::newRow("1000x1: the half rounds to 0, shown 1 high") << QSize(1000, 1) << QSize(500, 1);
        QTest::newRow("20000x3") << QSize(20000, 3) << QSize(500, 1); // 0.075
    }

    void pictureFit()
    {
        QFETCH(QSize, natural);
        QFETCH(QSize, shown);
        QCOMPARE(fittedPictureSize(natural), shown);
    }

    void safePath_resolveInFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("resolves");
        QTest::newRow("bare name") << QStringLiteral("bild.jpg") << true;
        QTest::newRow("subfolder") << QStringLiteral("medien/ton.mp3") << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("absolute") << QStringLiteral("/etc/passwd") << false;
        QTest::newRow("climbs out") << QStringLiteral("../geheim.jpg") << false;
        // Backslashes count as separators here although Linux allows them in a file name. A test
        // folder may travel between systems, and the same name must be judged alike on both.
        QTest::newRow("climbs out with backslash") << QStringLiteral("..\\geheim.jpg") << false;
        QTest::newRow("drive letter") << QStringLiteral("C:\\bild.jpg") << false;
        // Going into a and up twice ends one level above the folder. The climb has to be followed
        // step by step, since the name does not start with "..".
        QTest::newRow("inner climb") << QStringLiteral("a/../../b") << false;
        QTest::newRow("this folder") << QStringLiteral("./bild.jpg") << true;
        QTest::newRow("device name") << QStringLiteral("CON") << false;
        QTest::newRow("device name with an extension") << QStringLiteral("nul.wav") << false;
        QTest::newRow("device name as a folder") << QStringLiteral("medien/COM1/ton.mp3") << false;
        QTest::newRow("trailing dot") << QStringLiteral("bild.jpg.") << false;
        QTest::newRow("trailing blank") << QStringLiteral("bild.jpg ") << false;
        QTest::newRow("folder with a trailing dot") << QStringLiteral("medien./bild.jpg") << false;
        QTest::newRow("stream of a file") << QStringLiteral("bild.jpg:zweiter") << false;
    }

    void safePath_resolveInFolderFollowsLinks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("resolves");
        QTest::newRow("plain file") << QStringLiteral("bild.png") << true;
        QTest::newRow("link to a file inside") << QStringLiteral("auch.png") << true;
        QTest::newRow("link to a file outside") << QStringLiteral("geheim.png") << false;
        QTest::newRow("file in a linked folder outside") << QStringLiteral("medien/geheim.png") << false;
        QTest::newRow("file in a linked folder inside") << QStringLiteral("innen/bild.png") << true;
        // A link whose target is missing is refused, but a name with no entry at all resolves. The
        // caller can then report the plain missing file under its path.
        QTest::newRow("link to nothing") << QStringLiteral("weg.png") << false;
        QTest::newRow("missing file stays a missing path") << QStringLiteral("fehlt.png") << true;
    }

    void safePath_resolveInFolderFollowsLinks()
    {
        QFETCH(QString, name);
        QFETCH(bool, resolves);
        QTemporaryDir dir;
        // The project folder is reached through a link itself, as a mounted stick may be.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("echt/projekt/unter")));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("echt")), dir.filePath(QStringLiteral("stick"))));
        // The project path runs through the link "stick", while resolved files lie under "echt".
        // Both sides must be resolved before they are compared; otherwise even bild.png would seem
        // to lie outside its own folder.
        const QString project = dir.filePath(QStringLiteral("stick/projekt/"));
        for (const QString &file : {dir.filePath(QStringLiteral("echt/geheim.png")), project + QStringLiteral("bild.png"),
                                    project + QStringLiteral("unter/bild.png")}) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QVERIFY(QFile::link(project + QStringLiteral("bild.png"), project + QStringLiteral("auch.png")));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("echt/geheim.png")), project + QStringLiteral("geheim.png")));
        // This link leads two levels up in effect, from the project to "echt", where geheim.png
        // lies. The name medien/geheim.png contains no "..", so only following the link shows that
        // it leaves the project.
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("echt")), project + QStringLiteral("medien")));
        QVERIFY(QFile::link(project + QStringLiteral("unter"), project + QStringLiteral("innen")));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("nichts")), project + QStringLiteral("weg.png")));
        const QString resolved = SafePath::resolveInFolder(project, name);
        QCOMPARE(!resolved.isEmpty(), resolves);
    }

    void safePath_resolveInFolder()
    {
        QFETCH(QString, name);
        QFETCH(bool, resolves);
        // This folder need not exist: these names are judged by their text, without any file being
        // there. The check below includes the closing slash, so a neighbour such as /tmp/projektor
        // would not pass as the folder.
        const QString resolved = SafePath::resolveInFolder(QStringLiteral("/tmp/projekt"), name);
        QCOMPARE(!resolved.isEmpty(), resolves);
        if (resolves)
            QVERIFY(resolved.startsWith(QStringLiteral("/tmp/projekt/")));
    }

    void safePath_fileNameProblem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("refused");
        QTest::newRow("plain") << QStringLiteral("Test_1") << false;
        QTest::newRow("umlauts and blanks") << QStringLiteral("Bio Klasse 7ä") << false;
        QTest::newRow("slash") << QStringLiteral("a/b") << true;
        QTest::newRow("backslash") << QStringLiteral("a\\b") << true;
        QTest::newRow("dot dot") << QStringLiteral("..") << true;
        QTest::newRow("dots inside") << QStringLiteral("a..b") << true;
        QTest::newRow("only dots") << QStringLiteral("...") << true;
        QTest::newRow("colon") << QStringLiteral("a:b") << true;
        QTest::newRow("star") << QStringLiteral("a*") << true;
        QTest::newRow("control") << QStringLiteral("a\tb") << true;
        QTest::newRow("device name") << QStringLiteral("CON") << true;
        QTest::newRow("device name in small letters") << QStringLiteral("prn") << true;
        QTest::newRow("device name with an extension") << QStringLiteral("aux.test") << true;
        // Windows ignores what follows the device name from the extension on, along with blanks
        // before it, so the name has to be cut at the dot and trimmed before it is compared with
        // the list.
        QTest::newRow("device name, blank before the extension") << QStringLiteral("NUL .txt") << true;
        QTest::newRow("numbered devices") << QStringLiteral("COM1") << true;
        QTest::newRow("printer port 9") << QStringLiteral("lpt9.done") << true;
        QTest::newRow("port 0") << QStringLiteral("COM0") << true;
        // Windows also takes the superscript digits 1 to 3 as port numbers, so U+00B2 after LPT
        // names a printer port like an ordinary 2.
        QTest::newRow("superscript port") << (QStringLiteral("LPT") + QChar(0xB2)) << true;
        QTest::newRow("console") << QStringLiteral("conout$") << true;
        // The device name must match as a whole. A longer word, a two-digit port and a device name
        // behind other text are ordinary file names, so a search by beginning or by content would
        // refuse too much.
        QTest::newRow("not a device: longer") << QStringLiteral("CONTRA") << false;
        QTest::newRow("not a device: port 10") << QStringLiteral("COM10") << false;
        QTest::newRow("not a device: device name inside") << QStringLiteral("Test CON") << false;
        QTest::newRow("trailing dot") << QStringLiteral("Test.") << true;
        QTest::newRow("trailing blank") << QStringLiteral("Test ") << true;
        QTest::newRow("leading blank") << QStringLiteral(" Test") << false;
        QTest::newRow("blanks only") << QStringLiteral("   ") << true;
        QTest::newRow("left-to-right embedding") << (QStringLiteral("a") + QChar(0x202A) + QStringLiteral("b")) << true;
        // The override makes the rest appear from right to left, so "tset.exe" would be displayed
        // as "exe.test" and look like a test file. The control characters are refused, while real
        // right-to-left letters, as in the last row, stay allowed.
        QTest::newRow("right-to-left override") << (QChar(0x202E) + QStringLiteral("tset.exe")) << true;
        QTest::newRow("first strong isolate") << (QStringLiteral("a") + QChar(0x2068)) << true;
        QTest::newRow("pop directional isolate") << (QStringLiteral("a") + QChar(0x2069)) << true;
        QTest::newRow("right-to-left text is fine") << QString::fromUtf8("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d") << false;
    }

    void safePath_fileNameProblem()
    {
        QFETCH(QString, name);
        QFETCH(bool, refused);
        // The function returns the text of the objection, and an empty text means the name is
        // accepted. The test checks just this difference, so the wording may change freely.
        QCOMPARE(!SafePath::fileNameProblem(name).isEmpty(), refused);
    }
};

// Runs the tests with a core application and without a graphical one, so no display is needed. A
// test added here must not create widgets or pixmaps.
QTEST_GUILESS_MAIN(TestCommon)
#include "tst_common.moc"
