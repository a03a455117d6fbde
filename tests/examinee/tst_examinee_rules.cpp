// Rules of the examinee program without windows: key reading, blocks, markers, surnames, trimming.
#include "examinee/AnswerRules.h"
#include "examinee/SpokenNames.h"
#include "examinee/TextSize.h"
#include "format/Grid.h"
#include "format/TestLayout.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Examinee;
using namespace TestLayout;

// Checks the examinee rules as plain functions on grids, strings and temporary folders, with no
// window involved. Qt Test runs every private slot on its own; a slot ending in _data fills a
// table first, and the slot of the same name then runs once per row, fetching the columns by name
// and type. Grid rows count from 0 and a question takes six of them: question k starts at row
// 6k-5, with its answers in the five rows below, so the bare row numbers 1, 7, 13 and 19 are the
// blocks of questions 1 to 4. No slot leaves data for another, because grids and folders are built
// afresh inside the slots.
class TestExamineeRules : public QObject
{
    Q_OBJECT

private slots:
    // Only the exact words "wahr" and "falsch" decide the tick. For other content the default
    // depends on the step and the answer: an empty cell of answer 3 reads as unticked going
    // forward but ticked going backward, while answer 1 stays unticked either way. "Wahr" and
    // "Falsch" fall under that default too, which is why they come out opposite to their meaning
    // here.
    void keyBoxTicked_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("ticked");
        // The enum travels through the table as int, so the column needs no metatype of its own;
        // the test casts it back to ShowStep.
        const int opening = int(ShowStep::Opening), forward = int(ShowStep::Forward), backward = int(ShowStep::Backward);
        QTest::newRow("wahr, forward") << "wahr" << 3 << forward << true;
        QTest::newRow("falsch, backward") << "falsch" << 3 << backward << false;
        QTest::newRow("empty answer 1, opening") << "" << 1 << opening << false;
        QTest::newRow("empty answer 1, backward") << "" << 1 << backward << false;
        QTest::newRow("empty answer 3, forward") << "" << 3 << forward << false;
        QTest::newRow("empty answer 3, backward") << "" << 3 << backward << true;
        QTest::newRow("empty answer 5, opening") << "" << 5 << opening << true;
        QTest::newRow("Wahr answer 2, forward") << "Wahr" << 2 << forward << false;
        QTest::newRow("Falsch answer 2, backward") << "Falsch" << 2 << backward << true;
    }

    void keyBoxTicked()
    {
        QFETCH(QString, cell);
        QFETCH(int, answer);
        QFETCH(int, step);
        QFETCH(bool, ticked);
        QCOMPARE(Examinee::keyBoxTicked(cell, answer, ShowStep(step)), ticked);
    }

    // Block row 13 holds the question and rows 14 to 18 the answers, so index i of the view's
    // lists lands in row 14 + i: ticks[1] becomes "wahr" in row 15, and keys[0] becomes "wahr" in
    // row 14.
    void storeBlock_writesAllFiveRowsWithTruthWords()
    {
        Grid grid;
        BlockView view;
        view.question = QStringLiteral("Aufgabe 3: Frage");
        view.answers = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QString(), QString()};
        view.ticks = {false, true, false, false, true};
        view.keys = {true, false, false, false, false};
        storeBlock(grid, 13, view);
        QCOMPARE(grid.cell(TextColumn, 13), QStringLiteral("Aufgabe 3: Frage"));
        // The block row belongs to the question and gets no truth word, not even "falsch".
        QCOMPARE(grid.cell(ChoiceColumn, 13), QString());
        QCOMPARE(grid.cell(ChoiceColumn, 15), QStringLiteral("wahr"));
        QCOMPARE(grid.cell(ChoiceColumn, 17), QStringLiteral("falsch")); // empty answer 4
        QCOMPARE(grid.cell(ChoiceColumn, 18), QStringLiteral("wahr"));
        QCOMPARE(grid.cell(KeyColumn, 14), QStringLiteral("wahr"));
        QCOMPARE(grid.cell(KeyColumn, 18), QStringLiteral("falsch"));

        // Storing only the texts leaves ticks and keys.
        view.answers[1] = QStringLiteral("neu");
        // Clearing the ticks makes the next check meaningful: if storeTexts wrote choices as well,
        // row 15 would turn from "wahr" to "falsch".
        view.ticks = {};
        storeTexts(grid, 13, view);
        QCOMPARE(grid.cell(TextColumn, 15), QStringLiteral("neu"));
        QCOMPARE(grid.cell(ChoiceColumn, 15), QStringLiteral("wahr"));
    }

    // What the recovery copy holds: the test grid with what the shown block holds beyond it. A
    // choice cell whose tick the pupil did not change keeps its spelling, so a copy of a block left
    // alone is the answer file "speichern" would write, cell for cell.
    void answersAsShown_data()
    {
        QTest::addColumn<int>("blockRow");
        QTest::addColumn<bool>("textMode");
        QTest::addColumn<bool>("endShown");
        QTest::addColumn<QList<bool>>("ticks");
        QTest::addColumn<QStringList>("choices");  // the block's five choice cells afterwards
        QTest::addColumn<QString>("firstAnswer"); // its first answer's text afterwards
        const QString typed = QStringLiteral("getippt");
        const QString before = QStringLiteral("Antwort 2.1");
        // Must match the choice cells that the test puts into its grid. The empty second cell is
        // there to show that an unchanged tick does not turn it into "falsch".
        const QStringList unchanged{"falsch", "", "wahr", "falsch", "falsch"};
        // Only answer 1 differs from what was read, so only its cell changes. Answer 2 stays empty
        // although its tick is false, and the typed text is dropped outside text mode.
        QTest::newRow("tick set by keyboard") << 7 << false << false << QList<bool>{true, false, true, false, false}
                                              << QStringList{"wahr", "", "wahr", "falsch", "falsch"} << before;
        // Just answer 3 was ticked, so it alone goes from "wahr" to "falsch"; the empty cell stays
        // empty.
        QTest::newRow("ticks taken away") << 7 << false << false << QList<bool>{false, false, false, false, false}
                                          << QStringList{"falsch", "", "falsch", "falsch", "falsch"} << before;
        // The ticks are all true here, yet no choice cell may follow them: in text mode the block
        // contributes its texts only.
        QTest::newRow("text mode: texts, no ticks") << 7 << true << false << QList<bool>{true, true, true, true, true}
                                                    << unchanged << typed;
        // The end block has no answers of its own, so neither ticks nor texts of the view may
        // reach the grid, even with a valid block row.
        QTest::newRow("end block shown") << 7 << false << true << QList<bool>{true, true, true, true, true} << unchanged
                                         << before;
        // Row 0 lies before question 1 at row 1, so there is no block to write to. Text mode is on
        // to show that the texts are held back as well.
        QTest::newRow("before the first block") << 0 << true << false << QList<bool>{true, true, true, true, true}
                                                << unchanged << before;
    }

    void answersAsShown()
    {
        QFETCH(int, blockRow);
        QFETCH(bool, textMode);
        QFETCH(bool, endShown);
        QFETCH(QList<bool>, ticks);
        QFETCH(QStringList, choices);
        QFETCH(QString, firstAnswer);
        Grid test;
        // The fetched variable blockRow hides the layout function of that name, so the call has to
        // be qualified. Question 2 gives row 7, the same number the table passes as the shown
        // block.
        const int row = TestLayout::blockRow(2);
        test.setCell(TextColumn, row - RowsPerBlock, QStringLiteral("Aufgabe 1"));
        test.setCell(TextColumn, row, QStringLiteral("Aufgabe 2"));
        const QStringList cells{"falsch", "", "wahr", "falsch", "falsch"};
        for (int i = 1; i <= 5; ++i) {
            test.setCell(TextColumn, answerRow(row, i), QStringLiteral("Antwort 2.%1").arg(i));
            test.setCell(ChoiceColumn, answerRow(row, i), cells.at(i - 1));
            test.setCell(KeyColumn, answerRow(row, i), QStringLiteral("wahr"));
        }
        // Starting from the block as read gives ticks that agree with the grid; only what is
        // altered below counts as a change by the pupil.
        BlockView shown = readBlock(test, row, ShowStep::Forward);
        // The end block is recognised by the question text in the view. The grid still says
        // "Aufgabe 2" in that row, so a look at the grid alone would not tell.
        if (endShown)
            shown.question = endMarker();
        // Typed in every case, so the rows expecting the old text prove that it is ignored there.
        shown.answers[0] = QStringLiteral("getippt");
        for (int i = 0; i < 5; ++i)
            shown.ticks[i] = ticks.at(i);

        const Grid answers = Examinee::answersAsShown(test, blockRow, shown, textMode);
        // The expected grid is a copy of the input with only the allowed cells replaced, so the
        // whole-grid comparison at the end also catches stray writes.
        Grid expected = test;
        for (int i = 1; i <= 5; ++i)
            expected.setCell(ChoiceColumn, answerRow(row, i), choices.at(i - 1));
        expected.setCell(TextColumn, answerRow(row, 1), firstAnswer);
        // These single comparisons come before the whole-grid one because they print both values
        // on failure, whereas a failed QVERIFY only says that the grids differ.
        QCOMPARE(answers.cell(TextColumn, answerRow(row, 1)), firstAnswer);
        for (int i = 1; i <= 5; ++i)
            QCOMPARE(answers.cell(ChoiceColumn, answerRow(row, i)), choices.at(i - 1));
        // Nothing else of the grid moves: keys, the question, the block before.
        QVERIFY(answers == expected);
    }

    // Markers are case sensitive and tied to one cell: "red" in column 0, row 3, and "Single" in
    // column 4, row 0. The text marker of a question sits in column 0 four rows below its block
    // row, so for question 2 that is 7 + 4 = 11.
    void markers_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("variant");
        QTest::addColumn<bool>("single");
        QTest::addColumn<bool>("textQuestion2");
        QTest::newRow("red") << 0 << 3 << "red" << true << false << false;
        QTest::newRow("yellow") << 0 << 3 << "yellow" << false << false << false;
        QTest::newRow("Red") << 0 << 3 << "Red" << false << false << false;
        QTest::newRow("Single") << 4 << 0 << "Single" << false << true << false;
        QTest::newRow("single") << 4 << 0 << "single" << false << false << false;
        QTest::newRow("Text in row 11") << 0 << 11 << "Text" << false << false << true;
        QTest::newRow("X in row 11") << 0 << 11 << "X" << false << false << false;
    }

    void markers()
    {
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(QString, value);
        Grid grid;
        grid.setCell(column, row, value);
        // All three checks run on the same one-cell grid, so a row also shows that its marker does
        // not set off the other two. QTEST compares with the table column named in its second
        // argument.
        QTEST(isVariant(grid), "variant");
        QTEST(isSingleChoice(grid), "single");
        QTEST(isTextQuestion(grid, 7), "textQuestion2");
    }

    // Only the choice cells of question 1 count, rows 1 to 6 with the block row included, and only
    // the exact word "wahr". Row 8 is answer 1 of question 2, so a tick there does not refuse the
    // file.
    void carriesAnswers_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("refused");
        QTest::newRow("no tick") << 2 << "falsch" << false;
        QTest::newRow("tick on answer 1") << 2 << "wahr" << true;
        QTest::newRow("tick on answer 5") << 6 << "wahr" << true;
        QTest::newRow("tick in block row") << 1 << "wahr" << true;
        QTest::newRow("tick in question 2 only") << 8 << "wahr" << false;
        QTest::newRow("WAHR") << 3 << "WAHR" << false;
    }

    void carriesAnswers()
    {
        QFETCH(int, row);
        QFETCH(QString, choice);
        Grid grid;
        grid.setCell(ChoiceColumn, row, choice);
        QTEST(Examinee::carriesAnswers(grid), "refused");
    }

    // Four is still allowed and five is the first value that triggers, so the two checks pin the
    // limit from both sides.
    void pacing_triggersAboveFourSteps()
    {
        QVERIFY(!pacingTriggered(4));
        QVERIFY(pacingTriggered(5));
    }

    // The surname becomes part of a file name, so the rules follow what Windows accepts there.
    // Blanks are treated unevenly: a leading one is fine, a trailing one is not.
    void surnameAccepted_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain") << "Huber" << true;
        QTest::newRow("umlaut and a leading blank") << " Müller-Lüdenscheidt" << true;
        // The preset is refused only in its exact spelling; in small letters it passes as an
        // ordinary name.
        QTest::newRow("preset in small letters") << "bitte den nachnamen" << true;
        // Windows cannot hold these, or they hide what the file is.
        QTest::newRow("two blanks") << "  " << false;
        QTest::newRow("trailing blank") << "Huber " << false;
        QTest::newRow("trailing dot") << "Huber." << false;
        // Device names are reserved in any case and also with an extension. What counts is the
        // part before the dot without trailing blanks, so "lpt9 .x" is still LPT9.
        QTest::newRow("device name") << "CON" << false;
        QTest::newRow("device name in small letters") << "nul" << false;
        QTest::newRow("device name with an extension") << "Com1.txt" << false;
        QTest::newRow("device name with a blank before the extension") << "lpt9 .x" << false;
        // Windows takes the superscript digits one, two and three as device numbers too, so COM
        // followed by U+00B9 is as reserved as COM1.
        QTest::newRow("device name with a superscript digit") << QString::fromUtf8("COM\u00B9") << false;
        QTest::newRow("console device") << "CONIN$" << false;
        // U+202E makes the text after it display from right to left, so "rebuh" would appear as
        // "huber". The two isolate characters below are invisible in the same way.
        QTest::newRow("right-to-left override") << QString::fromUtf8("\u202Erebuh") << false;
        QTest::newRow("isolate") << QString::fromUtf8("Hu\u2066ber") << false;
        QTest::newRow("pop directional isolate") << QString::fromUtf8("Huber\u2069") << false;
        // The device check must compare the whole name and not its beginning, or Conrad, COM10 and
        // Nullmeier would be turned away.
        QTest::newRow("like a device name, but longer") << "Conrad" << true;
        QTest::newRow("COM10 is no device") << "COM10" << true;
        QTest::newRow("starts like NUL") << "Nullmeier" << true;
        // A dot is refused only at the end; inside the name it stays allowed.
        QTest::newRow("dot inside") << "St. Clair" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("one blank") << " " << false;
        QTest::newRow("preset") << "Bitte den NACHnamen" << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("drive colon") << "C:Huber" << false;
        QTest::newRow("star") << "Hu*" << false;
        QTest::newRow("question mark") << "Hu?" << false;
        QTest::newRow("double quote") << "\"Hu\"" << false;
        QTest::newRow("less") << "<Hu" << false;
        QTest::newRow("greater") << "Hu>" << false;
        QTest::newRow("bar") << "Hu|ber" << false;
        // A control character, which Windows file names cannot contain either.
        QTest::newRow("tab") << "Hu\tber" << false;
        QTest::newRow("one dot") << "." << false;
        QTest::newRow("two dots") << ".." << false;
        QTest::newRow("three dots") << "..." << false;
    }

    void surnameAccepted()
    {
        QFETCH(QString, surname);
        QTEST(Examinee::surnameAccepted(surname), "accepted");
    }

    // The rows kept are the last row that counts plus one, since rows start at 0: a choice in row
    // 24 leaves 25. Columns 1 to 3 count; the picture and media columns 0 and 4 do not, so a cell
    // there in row 30 still leaves the 20 rows up to the marker.
    void trimTrailingRows_data()
    {
        QTest::addColumn<int>("lastFilledRow");
        QTest::addColumn<int>("filledColumn");
        QTest::addColumn<int>("rowsAfter");
        QTest::newRow("ends at the end marker") << 19 << 1 << 20;
        QTest::newRow("a choice cell keeps its row") << 24 << 2 << 25;
        QTest::newRow("a key cell keeps its row") << 24 << 3 << 25;
        QTest::newRow("picture cells do not count") << 30 << 0 << 20;
        QTest::newRow("media cells do not count") << 30 << 4 << 20;
    }

    void trimTrailingRows()
    {
        QFETCH(int, lastFilledRow);
        QFETCH(int, filledColumn);
        Grid grid(5, 1201);
        // Gives the grid a known end at row 19, which the picture and media cases must fall back
        // to.
        grid.setCell(TextColumn, 19, endMarker());
        grid.setCell(filledColumn, lastFilledRow, QStringLiteral("x"));
        Examinee::trimTrailingRows(grid);
        QTEST(grid.rowCount(), "rowsAfter");
    }

    // A file grid announcing two thousand million rows used to hold the program for many seconds.
    void trimTrailingRows_isBoundedByTheRowsThatExist()
    {
        // Still within a 32-bit int. The size is only announced: two cells are filled, and the
        // trimming time must depend on those and not on the row count.
        Grid grid(5, 2000000000);
        grid.setCell(TextColumn, 19, endMarker());
        // Lies below the marker in a column that does not count, so it is cut off together with
        // the empty rows.
        grid.setCell(PictureColumn, 40, QStringLiteral("bild.png"));
        QElapsedTimer timer;
        timer.start();
        // The return value is the number of rows removed, and rows 0 to 19 remain.
        QCOMPARE(Examinee::trimTrailingRows(grid), 2000000000 - 20);
        QCOMPARE(grid.rowCount(), 20);
        // The limit is generous for slow machines, but a walk over every announced row would be
        // expected to break it. The message shows the milliseconds taken.
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
        // With no filled cell, the search has nothing to stop at, and one row must still remain.
        Grid empty(5, 2000000000);
        QCOMPARE(Examinee::trimTrailingRows(empty), 2000000000 - 1);
        QCOMPARE(empty.rowCount(), 1);
    }

    // The grid never shrinks to zero rows: of 1201 rows 1200 are removed and one stays.
    void trimTrailingRows_keepsOneRowOfAnEmptyGrid()
    {
        Grid grid(5, 1201);
        QCOMPARE(Examinee::trimTrailingRows(grid), 1200);
        QCOMPARE(grid.rowCount(), 1);
    }

    // The comparison is character for character, including the quotes round the name and the CR LF
    // line breaks, so any change to the wording has to be made here as well.
    void saveConfirmation_isTheExactText()
    {
        QCOMPARE(Examinee::saveConfirmation(QStringLiteral("Huber")),
                 QStringLiteral("Der Test wurde unter \"Huber\" gepeichert!\r\nFalls du noch Zeit hast, gehe die Aufgaben "
                                "noch einmal durch.\r\nBei Veränderungen nochmal unter gleichem Namen speichern!"));
    }

    // Entries are files unless their name ends in "/": then a folder.
    void sameNamedFiles_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QStringList>("same");
        // The whole name has to match: neither another extension nor a further suffix after
        // ".done" makes a file the same.
        QTest::newRow("none") << QStringList{"Huber.done", "Mueller.test", "Mueller.done.aZsxlr"} << "Mueller.done" << QStringList{};
        QTest::newRow("exact") << QStringList{"Mueller.done", "Huber.done"} << "Mueller.done" << QStringList{"Mueller.done"};
        // The expected names stand in sort order, capitals before small letters. The three entries
        // are separate files only where the file system tells case apart.
        QTest::newRow("other case, as a FAT stick takes it") << QStringList{"mueller.done", "MUELLER.DONE", "Mueller.Done"}
                                                             << "Mueller.done" << QStringList{"MUELLER.DONE", "Mueller.Done", "mueller.done"};
        QTest::newRow("umlaut in other case") << QStringList{"MÜLLER.DONE"} << "Müller.done" << QStringList{"MÜLLER.DONE"};
        QTest::newRow("a folder is no one's answers") << QStringList{"mueller.done/"} << "Mueller.done" << QStringList{};
    }

    void sameNamedFiles()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, fileName);
        QFETCH(QStringList, same);
        QTemporaryDir dir;
        for (const QString &entry : entries) {
            if (entry.endsWith(QLatin1Char('/'))) {
                // The closing "/" only marks a folder in the table and is cut off before the
                // folder is made.
                QVERIFY(QDir(dir.path()).mkdir(entry.chopped(1)));
            } else {
                QFile file(dir.filePath(entry));
                // Opening for writing is enough to create the empty file; it is closed when the
                // QFile goes out of scope.
                QVERIFY(file.open(QIODevice::WriteOnly));
            }
        }
        QStringList found = Examinee::sameNamedFiles(dir.path(), fileName);
        // The order in which a folder lists its files is not fixed, so the result is sorted before
        // comparing.
        found.sort();
        QCOMPARE(found, same);
    }

    // Counting starts at _2 and takes the first number whose ".done" name is free in any letter
    // case. Unlike in sameNamedFiles, a folder blocks a name too, because no file of that name can
    // be created beside it.
    void nextFreeSurname_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("free");
        QTest::newRow("second") << QStringList{"Mueller.done"} << "Mueller" << "Mueller_2";
        QTest::newRow("second taken in other case") << QStringList{"Mueller.done", "mueller_2.DONE"} << "Mueller" << "Mueller_3";
        QTest::newRow("a folder takes the name too") << QStringList{"Mueller.done", "Mueller_2.done/"} << "Mueller" << "Mueller_3";
        // An existing number is counted on, so the result is Mueller_3 and not Mueller_2_2.
        QTest::newRow("a numbered name counts on") << QStringList{"Mueller_2.done"} << "Mueller_2" << "Mueller_3";
        QTest::newRow("a gap is used") << QStringList{"Mueller.done", "Mueller_3.done"} << "Mueller" << "Mueller_2";
        QTest::newRow("a name with an underscore") << QStringList{"Jan_Peter.done"} << "Jan_Peter" << "Jan_Peter_2";
        // _0 is read as part of the name and not as a number, so the suffix is added after it.
        QTest::newRow("zero is no count") << QStringList{"Mueller_0.done"} << "Mueller_0" << "Mueller_0_2";
        QTest::newRow("other test files do not count") << QStringList{"Mueller.done", "Mueller_2.test"} << "Mueller" << "Mueller_2";
    }

    void nextFreeSurname()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, surname);
        QFETCH(QString, free);
        QTemporaryDir dir;
        for (const QString &entry : entries) {
            if (entry.endsWith(QLatin1Char('/'))) {
                QVERIFY(QDir(dir.path()).mkdir(entry.chopped(1)));
            } else {
                QFile file(dir.filePath(entry));
                QVERIFY(file.open(QIODevice::WriteOnly));
            }
        }
        QCOMPARE(Examinee::nextFreeSurname(dir.path(), surname), free);
        // The suggestion has to pass the same check as a typed surname, otherwise it could not be
        // used for saving.
        QVERIFY(Examinee::surnameAccepted(free));
    }

    // The program folder is used when no test is open or when the test lies directly in it,
    // however the path is spelt. A folder below the program already counts as another folder.
    void testFilesFolder_data()
    {
        QTest::addColumn<QString>("testFile");
        QTest::addColumn<bool>("programFolder");
        QTest::newRow("no test opened") << "" << true;
        QTest::newRow("test beside the program") << "Programm/Bio.test" << true;
        QTest::newRow("test beside the program, path spelt another way") << "Programm/../Programm/./Bio.test" << true;
        QTest::newRow("test in another folder") << "Klasse 7a/Bio.test" << false;
        QTest::newRow("test in a folder below the program") << "Programm/Klasse 7a/Bio.test" << false;
    }

    // An installed program (in /usr/bin) cannot write there: a test opened from another folder
    // has its media and its answer file in its own folder.
    void testFilesFolder()
    {
        QFETCH(QString, testFile);
        QFETCH(bool, programFolder);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        // mkpath also creates the parent, so this one call provides both the program folder and
        // the folder below it. The test files themselves are never created; only their paths are
        // used.
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Programm/Klasse 7a")));
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Klasse 7a")));
        // The program folder is passed with native separators and a closing separator, and the
        // result is expected in that same form.
        const QString program = QDir::toNativeSeparators(home.filePath(QStringLiteral("Programm"))) + QDir::separator();
        // An empty name must stay empty, because filePath would turn it into the path of the home
        // folder and "no test opened" would go unchecked.
        const QString opened = testFile.isEmpty() ? QString() : home.filePath(testFile);
        const QString folder = Examinee::testFilesFolder(program, opened);
        if (programFolder) {
            QCOMPARE(folder, program);
        } else {
            const QString expected = QDir::toNativeSeparators(QFileInfo(opened).absolutePath()) + QDir::separator();
            QCOMPARE(folder, expected);
        }
    }

    // Only a name that stays inside the folder gives a path. Drive letters and backslashes are
    // refused on every platform, also where they would be ordinary characters in a file name.
    void attachmentPath_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("inFolder");
        QTest::newRow("bare name") << "bild.png" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("windows absolute") << "C:\\bild.png" << false;
        QTest::newRow("climbs out") << "../bild.png" << false;
        QTest::newRow("climbs out with backslash") << "..\\..\\bild.png" << false;
    }

    void attachmentPath()
    {
        QFETCH(QString, name);
        QFETCH(bool, inFolder);
        // This test does not create the folder; the result is judged from the path text alone.
        const QString folder = QDir::tempPath() + QStringLiteral("/Projekt/");
        const QString path = Examinee::attachmentPath(folder, name);
        // An empty path is how the function says no.
        QCOMPARE(!path.isEmpty(), inFolder);
        // cleanPath drops the closing slash, so the comparison does not depend on how the folder
        // was spelt.
        if (inFolder)
            QVERIFY(path.startsWith(QDir::cleanPath(folder)));
    }

    // --- what a screen reader says and text size ---
    void questionFieldName_data()
    {
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("endMarker");
        QTest::addColumn<int>("question");
        QTest::addColumn<QString>("name");
        QTest::newRow("first of three") << 3 << true << 1 << "Frage 1 von 3";
        QTest::newRow("last of three") << 3 << true << 3 << "Frage 3 von 3";
        QTest::newRow("no end marker: counted to the last question") << 4 << false << 2 << "Frage 2 von 4";
        QTest::newRow("end block") << 3 << true << 4 << "Testende";
        QTest::newRow("no test open") << 3 << true << 0 << "Frage";
    }

    void questionFieldName()
    {
        QFETCH(int, questions);
        // Hides the layout function endMarker(), hence the qualified calls further down.
        QFETCH(bool, endMarker);
        QFETCH(int, question);
        QFETCH(QString, name);
        Grid grid;
        for (int k = 1; k <= questions; ++k)
            grid.setCell(TextColumn, blockRow(k), QStringLiteral("Frage %1").arg(k));
        if (endMarker)
            grid.setCell(TextColumn, blockRow(questions + 1), TestLayout::endMarker());
        // Row 0 stands for no open test, as the first block only starts at row 1.
        const int row = question > 0 ? blockRow(question) : 0;
        // Whether the end block is shown is worked out from the cell itself, so the flag always
        // agrees with the grid.
        QCOMPARE(Examinee::questionFieldName(row, grid, grid.cell(TextColumn, row) == TestLayout::endMarker()), name);
    }

    // Blanks at the ends go and runs inside shrink to one, so the padded text is read as "Rom am
    // Tiber". If nothing is left, the colon goes as well.
    void tickBoxName_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::newRow("answer") << 2 << "Paris" << "Antwort 2: Paris";
        QTest::newRow("padded answer") << 3 << "  Rom   am Tiber " << "Antwort 3: Rom am Tiber";
        QTest::newRow("empty answer") << 5 << "" << "Antwort 5";
        QTest::newRow("blank answer") << 4 << "   " << "Antwort 4";
    }

    void tickBoxName()
    {
        QFETCH(int, answer);
        QFETCH(QString, text);
        QFETCH(QString, name);
        QCOMPARE(Examinee::tickBoxName(answer, text), name);
    }

    // One step is 25 percent either way, as in 100 to 125 and 175 to 150. At 100 and 200 a further
    // step returns the same value instead of leaving the range.
    void textSizeSteps_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("next");
        QTest::newRow("normal, larger") << 100 << true << 125;
        QTest::newRow("largest stays") << 200 << true << 200;
        QTest::newRow("normal stays") << 100 << false << 100;
        QTest::newRow("175, smaller") << 175 << false << 150;
    }

    void textSizeSteps()
    {
        QFETCH(int, percent);
        QFETCH(bool, up);
        QFETCH(int, next);
        QCOMPARE(Examinee::TextSize::stepped(percent, up), next);
    }
};

// Provides a main with a core application only, so the tests run without a display. The moc file
// is included after the class because Q_OBJECT stands in a source file here and not in a header.
QTEST_GUILESS_MAIN(TestExamineeRules)
#include "tst_examinee_rules.moc"
