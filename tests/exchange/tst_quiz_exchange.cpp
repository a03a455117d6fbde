// Moodle quizzes in and out: snippets of both formats against the test cells they must give.
#include "format/Grid.h"
#include "format/GridFile.h"
#include "storage/GridFileStorage.h"
#include "tests/print/PrintFixtures.h"
#include "exchange/QuizExchange.h"
#include "format/Scrambler.h"
#include "format/SingleLineText.h"
#include "format/TestLayout.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace QuizExchange;
using namespace TestLayout;

// Runs quiz sources through the importer and exporter and compares the grids, messages and
// pictures that come out with values written by hand. The data slots fill tables of sources and
// expected results, and the slot of the same name without "_data" runs for each row. Import
// results are checked against expectedGrid, which builds the cells from a short notation. The
// round trip goes from test to quiz file and back, and carriedCells first reduces both sides to
// what a quiz can hold. Tests that touch the disk work in temporary folders of their own, so they
// share no files. The metatype declaration lets Format be a column of the tables.
Q_DECLARE_METATYPE(QuizExchange::Format)

namespace {

// A question as a test holds it, written by hand in the tables below:
// "question text|answer*|answer" (a star marks a right answer), "…|#Text" for a free-text question
// (its lines follow), "@picture.png|…" before the text for a picture.
struct Expected
{
    // One string per question, in the order of the blocks in the grid. The question text includes
    // its "Aufgabe n: " prefix, because the importer adds that prefix and the cells are compared
    // whole.
    QStringList blocks;
    // Stands for the word "Single" in cell (4, 0). The tables below set it where the quiz consists
    // of tick questions with exactly one right answer each; a free-text question, a second right
    // answer or a question without a right one leaves it off.
    bool single = false;
};

// The grid the editor records for these questions: five cells a row, "falsch" in every choice cell.
Grid expectedGrid(const Expected &expected)
{
    Grid grid;
    int k = 0;
    for (const QString &block : expected.blocks) {
        ++k;
        const int r = blockRow(k);
        QStringList parts = block.split(QLatin1Char('|'));
        // The picture has to be taken off before the text, because takeFirst shortens the list and
        // the next takeFirst expects the question text at the front.
        if (parts.first().startsWith(QLatin1Char('@')))
            grid.setCell(0, r, parts.takeFirst().mid(1));
        grid.setCell(1, r, parts.takeFirst());
        bool freeText = false;
        // The marker is removed from the list, so what follows it fills the rows from the first
        // answer row on. For "#Text|Name:|Klasse:" these are "Name:" in r + 1 and "Klasse:" in r +
        // 2.
        if (!parts.isEmpty() && parts.first() == QLatin1String("#Text")) {
            freeText = true;
            parts.removeFirst();
            // The free-text marker sits in the picture column four rows below the question text:
            // row 5 for question 1, row 11 for question 2.
            grid.setCell(0, r + 4, QStringLiteral("Text"));
        }
        for (int i = 1; i <= 5; ++i) {
            QString answer = i <= parts.size() ? parts.at(i - 1) : QString();
            // A star in a free-text line stays part of the line, because such a question has no
            // right answers to mark.
            const bool right = !freeText && answer.endsWith(QLatin1Char('*'));
            if (right)
                answer.chop(1);
            grid.setCell(1, r + i, answer);
            grid.setCell(2, r + i, QStringLiteral("falsch"));
            grid.setCell(3, r + i, right ? QStringLiteral("wahr") : QStringLiteral("falsch"));
        }
    }
    // The end marker takes the text cell of the block after the last question. With one question
    // that is row 7, with two it is row 13.
    grid.setCell(1, blockRow(k + 1), QStringLiteral("Testende!"));
    grid.setCell(4, 0, expected.single ? QStringLiteral("Single") : QString());
    return grid;
}

// Every cell that differs, for a readable failure.
QString differences(const Grid &actual, const Grid &expected)
{
    QStringList lines;
    // Takes the longer of the two grids, so that rows stored on one side alone are reported as
    // well.
    const int rows = std::max({actual.storedRows(), expected.storedRows(), 1});
    // The limit is looked at between rows, not between cells. A row begun with 11 lines can still
    // add five, so the list may reach 16 before it stops.
    for (int r = 0; r < rows && lines.size() < 12; ++r) {
        for (int c = 0; c < 5; ++c) {
            // Both texts go into one arg call, which fills its two markers in a single pass.
            // Chained calls would search the first text for markers again, and cell texts such as
            // "%1%" in syntaxInTexts look like markers to arg.
            if (actual.cell(c, r) != expected.cell(c, r))
                lines.append(QStringLiteral("(%1, %2): „%3“ statt „%4“").arg(c).arg(r).arg(actual.cell(c, r), expected.cell(c, r)));
        }
    }
    // The size is compared on its own, as two grids can agree in their cells and still differ in
    // their dimensions. An imported test is expected to have 5 columns and 1201 rows.
    if (actual.columnCount() != 5 || actual.rowCount() != 1201)
        lines.append(QStringLiteral("Maße %1 × %2").arg(actual.columnCount()).arg(actual.rowCount()));
    return lines.join(QLatin1Char('\n'));
}

// Wraps question elements into a complete document. The header declares UTF-8, so the bytes passed
// in have to be UTF-8 and already escaped for XML.
QByteArray xmlQuiz(const QByteArray &questions)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n" + questions + "\n</quiz>\n";
}

// Builds one multichoice question. The texts are inserted as they are, so callers escape their
// markup or wrap it in CDATA, and a row can pass broken XML on purpose. The fixed title is why
// refusals of these questions speak of „Name“, and the feedback "Gut" on each answer must never
// turn up in a cell.
QByteArray xmlChoice(const QByteArray &text, const QByteArray &single, const QList<QPair<QByteArray, QByteArray>> &answers)
{
    // The pair of an answer holds its fraction first and its text second. The fraction stays a
    // string, so a row can use spellings such as "50.0".
    QByteArray q = "<question type=\"multichoice\"><name><text>Name</text></name>"
                   "<questiontext format=\"html\"><text>" + text + "</text></questiontext>"
                   "<penalty>0.3333333</penalty><single>" + single + "</single>";
    for (const auto &answer : answers)
        q += "<answer fraction=\"" + answer.first + "\" format=\"html\"><text>" + answer.second
           + "</text><feedback format=\"html\"><text>Gut</text></feedback></answer>";
    return q + "</question>";
}

// The cells a quiz carries, as the editor would hold them: the question and answer texts, keys,
// pictures and free-text markers of every block up to the end marker. A test's variant markers,
// print marks, sounds and films and the examinee's ticks are not part of a quiz. Texts are what an
// editor field keeps (one line, no control characters, no blanks at the ends), question texts carry
// the editor's prefix (the hand-made fixtures lack it), a tick question's answers without text do
// not travel (the others close up), and a tick question without any answer travels as a free-text
// question.
Grid carriedCells(const Grid &grid)
{
    Grid carried;
    int k = 1;
    // Stops at the end marker or after MaxQuestions blocks, whichever comes first. Afterwards k is
    // the number of the block that takes the end marker, and the last line of the function relies
    // on that.
    for (; k <= MaxQuestions && grid.cell(1, blockRow(k)) != endMarker(); ++k) {
        const int r = blockRow(k);
        QString text = SingleLineText::cleaned(grid.cell(1, r)).trimmed();
        // The prefix carries the number of the question's own block. A text "Was?" in block 3
        // becomes "Aufgabe 3: Was?", while one that already starts with "Aufgabe 3: " stays as it
        // is.
        if (!text.startsWith(QStringLiteral("Aufgabe %1: ").arg(k)))
            text = QStringLiteral("Aufgabe %1: ").arg(k) + text;
        // Text and key travel as a pair, so an answer that moves up keeps its key.
        QList<QPair<QString, bool>> answers;
        bool freeText = grid.cell(0, r + 4) == textMarker();
        for (int i = 1; i <= 5; ++i) {
            const QString answer = SingleLineText::cleaned(grid.cell(1, r + i)).trimmed();
            // Empty answers of a tick question are dropped and the rest move up: "a", empty, "b"
            // with b right becomes "a", "b" with the key now in the second answer row. Lines of a
            // free-text question keep their places, empty ones included, because their position is
            // part of what the examinee sees.
            if (freeText || !answer.isEmpty())
                answers.append({answer, !freeText && grid.cell(3, r + i) == trueWord()});
        }
        // This has to come after the answers were collected, since a tick question whose answers
        // are all blank counts as having none. For a question marked as free text the list always
        // holds five entries, so it does not get here.
        if (answers.isEmpty())
            freeText = true;
        // The file name is copied without cleaning. A change to the name during the round trip
        // therefore shows up as a difference.
        carried.setCell(0, r, grid.cell(0, r));
        carried.setCell(1, r, text.trimmed() == QStringLiteral("Aufgabe %1:").arg(k) ? QStringLiteral("Aufgabe %1: ").arg(k) : text);
        carried.setCell(0, r + 4, freeText ? textMarker() : QString());
        for (int i = 1; i <= 5; ++i) {
            carried.setCell(1, r + i, i <= answers.size() ? answers.at(i - 1).first : QString());
            // Ticks the examinee made are overwritten with the false word, because a filled-in
            // test carries them in this column and a quiz does not.
            carried.setCell(2, r + i, falseWord());
            carried.setCell(3, r + i, truthWord(i <= answers.size() && answers.at(i - 1).second));
        }
    }
    carried.setCell(1, blockRow(k), endMarker());
    return carried;
}

// The check macros return from the function they stand in, which is why this helper returns void.
// By default a failure is recorded for the running test and ends this helper, while the calling
// test goes on to its next line.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A file that cannot be opened gives the same empty result as an empty file. The callers compare
// with bytes that are not empty, so a missing file still fails their check.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The text in UTF-16 with its byte-order mark, as Windows Notepad saves "Unicode" (little-endian) and
// "Unicode big endian".
QByteArray utf16WithMark(const QString &text, bool bigEndian)
{
    QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        // The length of 1 is given explicitly because one of the two bytes is often zero. Read as
        // a C string, a zero byte would end the array before it began and be lost.
        bytes += bigEndian ? QByteArray{&high, 1} + QByteArray{&low, 1} : QByteArray{&low, 1} + QByteArray{&high, 1};
    }
    return bytes;
}

// Texts that hold what the GIFT reader takes for syntax where it stands at the start of an answer
// (a weight, a format mark), in a block (an arrow of a matching question) or anywhere (marks, escapes,
// markup), in a test as the editor records it. Question 5 shows the picture "bild.png".
Grid syntaxInTexts()
{
    // The notation is that of Expected, already split into parts. The blocks put the same signs in
    // different places: a weight at the start of an answer, an arrow in right and wrong answers, a
    // format mark that is meant as plain text. Block 6 has the answers "T" and "F", which must
    // come back as these letters and not as a true-or-false question.
    const QList<QStringList> blocks = {
        {"Aufgabe 1: Was kostet es?", "%50% Rabatt", "%10% Rabatt*"},
        {"Aufgabe 2: [html]Welcher Übergang ist Gefrieren?", "Wasser -> Eis*", "Eis -> Wasser"},
        {"Aufgabe 3: Nur eine Antwort", "[plain]ja*"},
        {"Aufgabe 4: Zeichen {=~#:} \\ // &amp; <b> %1% ::x::", "[markdown]**fett**_x_*", "=a ~b #c", "-> allein*", "%-5%x",
         "[html]<i>y</i>"},
        {"@bild.png", "Aufgabe 5: Bild mit %20% und [html]", "%20% mehr*", "[moodle]x", "a -> b", "[Klammer]"},
        {"Aufgabe 6: T", "T*", "F"},
        {"Aufgabe 7: Alle richtig", "x -> y*", "y -> x*"},
        {"Aufgabe 8: ####", "####*", "\\n", "a  b"},
    };
    Grid grid;
    int k = 0;
    // The block is copied on purpose, as takeFirst below removes the picture and the text from it
    // and the table is const.
    for (QStringList block : blocks) {
        const int r = blockRow(++k);
        if (block.first().startsWith(QLatin1Char('@')))
            grid.setCell(PictureColumn, r, block.takeFirst().mid(1));
        grid.setCell(TextColumn, r, block.takeFirst());
        for (int i = 1; i <= 5; ++i) {
            QString answer = i <= block.size() ? block.at(i - 1) : QString();
            // Only the last star is the mark. "[markdown]**fett**_x_*" is a right answer whose
            // text keeps its inner stars.
            const bool right = answer.endsWith(QLatin1Char('*'));
            if (right)
                answer.chop(1);
            grid.setCell(TextColumn, answerRow(r, i), answer);
            grid.setCell(ChoiceColumn, answerRow(r, i), falseWord());
            grid.setCell(KeyColumn, answerRow(r, i), truthWord(right));
        }
    }
    grid.setCell(TextColumn, blockRow(k + 1), endMarker());
    return grid;
}

// The picture of the tests that need one. They compare these bytes with what an import returns or
// what lies on the disk, so the content must survive base64 and copying unchanged.
const QByteArray PngBytes = QByteArray::fromBase64(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");

} // namespace

// Qt Test calls the private slots in the order they are declared and treats a slot ending in
// "_data" as the table of the slot with the rest of the name. A pair therefore has to be renamed
// together, and a helper must not be declared among the slots or it would run as a test.
class TestQuizExchange : public QObject
{
    Q_OBJECT

private slots:
    // Sources that must import completely. A row gives the format, the bytes as they would stand
    // in the file, the questions in the notation of Expected and whether the mode cell says
    // "Single".
    void import_givesTheEditorsCells_data()
    {
        QTest::addColumn<Format>("format");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QStringList>("blocks");
        QTest::addColumn<bool>("single");

        // Title, comment line and category leave nothing in the cells and do not count as
        // questions. The text after # is feedback and is cut off, so "Paris#Richtig!" gives
        // "Paris"; the general feedback after #### goes the same way and does not stick to
        // "Berlin".
        QTest::newRow("gift: one right answer, name, feedback, comment, category")
            << Format::Gift
            << QByteArray("// ein Kommentar\n$CATEGORY: $course$/Erdkunde\n\n"
                          "::Hauptstadt::Was ist die Hauptstadt von Frankreich? {\n=Paris#Richtig!\n~London#Nein\n~Berlin\n####Allgemein\n}\n")
            << QStringList{"Aufgabe 1: Was ist die Hauptstadt von Frankreich?|Paris*|London|Berlin"} << true;
        // Questions are separated by blank lines, and the three in a row here must not produce an
        // empty question between the two.
        QTest::newRow("gift: answers on one line, several questions")
            << Format::Gift << QByteArray("Eins? {=a ~b}\n\n\n\nZwei? {~c =d ~e}\n")
            << QStringList{"Aufgabe 1: Eins?|a*|b", "Aufgabe 2: Zwei?|c|d*|e"} << true;
        // The weight between the percent signs decides, not the ~ in front. 50 makes "2" and "3"
        // right; -100 and 0 leave "4" and "1" wrong. Two right answers also mean the test is not
        // "Single".
        QTest::newRow("gift: weights, positive is right")
            << Format::Gift << QByteArray("Primzahlen? {~%50%2 ~%50%3 ~%-100%4 ~%0%1}")
            << QStringList{"Aufgabe 1: Primzahlen?|2*|3*|4|1"} << false;
        // A decimal comma is accepted like a decimal point: "%25,5%" is positive and makes "halb"
        // right although it stands behind ~.
        QTest::newRow("gift: weighted right answer with =")
            << Format::Gift << QByteArray("W? {=%100%ja ~%-33.3%nein ~%25,5%halb}")
            << QStringList{"Aufgabe 1: W?|ja*|nein|halb*"} << false;
        // Such a question becomes two fixed answers, "wahr" first and "falsch" second, and the key
        // moves instead of the order. {f} therefore marks the second one. The feedback after # in
        // question C is dropped.
        QTest::newRow("gift: true and false in every spelling")
            << Format::Gift << QByteArray("A {T}\n\nB {FALSE}\n\nC {true#gut#schlecht}\n\nD {f}")
            << QStringList{"Aufgabe 1: A|wahr*|falsch", "Aufgabe 2: B|wahr|falsch*", "Aufgabe 3: C|wahr*|falsch",
                           "Aufgabe 4: D|wahr|falsch*"}
            << true;
        // A block with = answers alone and no ~ has nothing to choose from, so it becomes a
        // free-text question. The accepted answers are not put into its lines, where the examinee
        // would read them.
        QTest::newRow("gift: short answer is a free-text question without its answers")
            << Format::Gift << QByteArray("::K:: Nenne eine Farbe. {=rot =blau =%50%grün}")
            << QStringList{"Aufgabe 1: Nenne eine Farbe.|#Text"} << false;
        QTest::newRow("gift: empty block is an essay")
            << Format::Gift << QByteArray("Beschreibe dich. {}")
            << QStringList{"Aufgabe 1: Beschreibe dich.|#Text"} << false;
        // The answers have no mark of their own and are read in the question's format, so
        // "<i>ja</i>" loses its tags. In the last answer the backslash keeps # from starting
        // feedback; what remains, "&#33;", is then decoded to "!".
        QTest::newRow("gift: html")
            << Format::Gift << QByteArray("[html]<p>Ist 3 &lt; 5 &amp; <b>fett</b>&nbsp;hier?</p> {=<i>ja</i> ~nein&\\#33;}")
            << QStringList{"Aufgabe 1: Ist 3 < 5 & fett\u00A0hier?|ja*|nein!"} << true;
        // Runs of blanks and line breaks collapse to one blank, while a no-break space inside the
        // text stays a character of its own. Comments, the empty paragraph and the break at the
        // end of "x" add nothing, and a no-break space at the end of "y" is trimmed.
        QTest::newRow("gift: html blanks, breaks and comments")
            << Format::Gift << QByteArray("[html]<p>  a\n   b &nbsp;c<!-- weg --></p>\n<p></p> {=x<br> ~y&nbsp;}")
            << QStringList{"Aufgabe 1: a b \u00A0c|x*|y"} << true;
        // The emphasis signs go, a link keeps its text and loses its address, and an escaped star
        // stays a star. The answers take over the markdown format from the question.
        QTest::newRow("gift: markdown")
            << Format::Gift << QByteArray("::M::[markdown]Ein **fetter** und *schiefer* [Link](http://x.de) \\*Stern {=`Code` ~_b_}")
            << QStringList{"Aufgabe 1: Ein fetter und schiefer Link *Stern|Code*|b"} << true;
        // The backslashes are doubled for C++, so the source holds one before each sign and two
        // for the literal backslash. An escaped ~ or # in the second answer neither starts a new
        // answer nor cuts off feedback.
        QTest::newRow("gift: escapes")
            << Format::Gift << QByteArray("Zeichen \\{ \\} \\= \\~ \\# \\: \\\\ hier {=a\\=b ~c\\~d\\#e}")
            << QStringList{"Aufgabe 1: Zeichen { } = ~ # : \\ hier|a=b*|c~d#e"} << true;
        // Text may follow the block. The place of the block is then filled with five underscores,
        // so the sentence still shows where the answer belongs.
        QTest::newRow("gift: block inside the text")
            << Format::Gift << QByteArray("Moodle kostet {~viel =nichts} zum Herunterladen.")
            << QStringList{"Aufgabe 1: Moodle kostet _____ zum Herunterladen.|viel|nichts*"} << true;
        // The byte-order mark stands directly before the title and has to be removed first, or
        // "::N::" would not be at the start of the question. The carriage returns must not end up
        // in the answers.
        QTest::newRow("gift: CRLF, BOM and a format mark")
            << Format::Gift << QByteArray("\xEF\xBB\xBF::N::[plain]Frage?\r\n{\r\n=ja\r\n~nein\r\n}\r\n")
            << QStringList{"Aufgabe 1: Frage?|ja*|nein"} << true;
        // These bytes are not valid UTF-8, so they are read as Windows-1252: F6 is ö, DF is ß, 84
        // and 93 are the quotation marks. The literal is split before "e?" because C++ would take
        // the e as another digit of the hex escape.
        QTest::newRow("gift: Windows-1252 bytes")
            << Format::Gift << QByteArray("Gr\xF6\xDF" "e? {=\x84gro\xDF\x93 ~klein}")
            << QStringList{"Aufgabe 1: Größe?|„groß“*|klein"} << true;
        // A question without a right answer is imported, not refused. It does keep the test from
        // being "Single", although both answers are plain ~ choices.
        QTest::newRow("gift: no right answer at all")
            << Format::Gift << QByteArray("Keine? {~a ~b}")
            << QStringList{"Aufgabe 1: Keine?|a|b"} << false;
        // A tab becomes a blank, but other control characters vanish without leaving one: "here",
        // 01, "?" gives "here?".
        QTest::newRow("gift: control characters and tabs")
            << Format::Gift << QByteArray("Tab\there\x01? {=a\tb ~c}")
            << QStringList{"Aufgabe 1: Tab here?|a b*|c"} << true;

        // The mark may follow the sign directly, a weight or a blank, and it is removed in each
        // case. "[foo]" is not a known format, so it stays as text. The feedback of the fourth
        // answer has a mark of its own and is dropped with it.
        QTest::newRow("gift: format marks before answers")
            << Format::Gift
            << QByteArray("Farben? {~[plain]blue =[html]<b>rot</b> ~%0%[markdown]**blau** ~ [moodle]gr\xC3\xBCn#[html]<b>Nein</b> ~[foo]gelb}")
            << QStringList{"Aufgabe 1: Farben?|blue|rot*|blau|grün|[foo]gelb"} << true;
        // The mark of an answer overrides the question's format, in upper case too. "&amp;" stays
        // as written in the plain answer and becomes "&" in the last one, which is read as HTML
        // like the question.
        QTest::newRow("gift: a plain answer in an html question keeps its markup")
            << Format::Gift << QByteArray("[html]<p>Welches Zeichen?</p> {=[plain]<b> ~[PLAIN]&amp; ~&amp;}")
            << QStringList{"Aufgabe 1: Welches Zeichen?|<b>*|&amp;|&"} << true;
        // Single line breaks in the question text are joined with one blank, together with the
        // blanks around them, and a comment line in between disappears. The last question combines
        // this with text on both sides of its block.
        QTest::newRow("gift: question wrapped over several lines")
            << Format::Gift
            << QByteArray("::Z:: Zwei\nZeilen {=a ~b}\n\n"
                          "Eine Frage,   \n   \u00FCber drei\r\n// ein Kommentar dazwischen\nZeilen verteilt?\n{\n=ja\n~nein\n}\n\n"
                          "::P::[plain]Vor\nund {~a =b}\nnach dem Block.")
            << QStringList{"Aufgabe 1: Zwei Zeilen|a*|b", "Aufgabe 2: Eine Frage, über drei Zeilen verteilt?|ja*|nein",
                           "Aufgabe 3: Vor und _____ nach dem Block.|a|b*"}
            << true;
        // An arrow alone does not make a matching question. The ~ shows that these are choices, so
        // the arrows stay in the answers; compare the row "matching" in the table of refusals,
        // where each answer starts with = and holds an arrow.
        QTest::newRow("gift: an arrow in a choice answer")
            << Format::Gift << QByteArray("Gefrieren? {=Wasser -> Eis ~Eis -> Wasser}")
            << QStringList{"Aufgabe 1: Gefrieren?|Wasser -> Eis*|Eis -> Wasser"} << true;
        // The same question feeds the three rows below, which differ only in their encoding. It
        // contains ö, ß and quotation marks, so reading the bytes in a wrong encoding would change
        // the cells.
        const QString unicode = QStringLiteral("::U::Größe? {=„groß“ ~klein}\r\n");
        QTest::newRow("gift: UTF-16LE with byte-order mark (Notepad's \"Unicode\")")
            << Format::Gift << utf16WithMark(unicode, false) << QStringList{"Aufgabe 1: Größe?|„groß“*|klein"} << true;
        QTest::newRow("gift: UTF-16BE with byte-order mark")
            << Format::Gift << utf16WithMark(unicode, true) << QStringList{"Aufgabe 1: Größe?|„groß“*|klein"} << true;
        QTest::newRow("gift: UTF-8 with byte-order mark")
            << Format::Gift << QByteArray("\xEF\xBB\xBF") + unicode.toUtf8() << QStringList{"Aufgabe 1: Größe?|„groß“*|klein"} << true;

        // The category entry is a question element too but must not be counted, so the imported
        // question is number 1. The escaped tags are first decoded by XML and then removed as
        // HTML.
        QTest::newRow("xml: multichoice single")
            << Format::MoodleXml
            << xmlQuiz("<question type=\"category\"><category><text>$course$/X</text></category></question>"
                       + xmlChoice("&lt;p&gt;Wer?&lt;/p&gt;", "true", {{"100", "Ich"}, {"0", "Du"}}))
            << QStringList{"Aufgabe 1: Wer?|Ich*|Du"} << true;
        // The fractions win over the element that says "true": 100 and 50 are both positive, so
        // two answers are right and the mode cell stays empty.
        QTest::newRow("xml: single with two positive fractions")
            << Format::MoodleXml
            << xmlQuiz(xmlChoice("Welche?", "true", {{"100", "a"}, {"50", "b"}, {"0", "c"}, {"-50", "d"}}))
            << QStringList{"Aufgabe 1: Welche?|a*|b*|c|d"} << false;
        // Inside CDATA the XML reader leaves "&amp;" and "&lt;" alone, and the HTML step decodes
        // them. The break at the end of the question is dropped and not taken for a second line.
        // "50.0" counts like "50".
        QTest::newRow("xml: several right answers")
            << Format::MoodleXml
            << xmlQuiz(xmlChoice("<![CDATA[<p>Tom &amp; \"Jerry\" <br/></p>]]>", "false",
                                 {{"50", "<![CDATA[<p>x &lt; y</p>]]>"}, {"50.0", "&lt;b&gt;z&lt;/b&gt;"}, {"-100", "w"}}))
            << QStringList{"Aufgabe 1: Tom & \"Jerry\"|x < y*|z*|w"} << false;
        // The English words of the two answers are replaced by "wahr" and "falsch". The fraction
        // of 100 belongs to "false", so the second answer gets the key.
        QTest::newRow("xml: true and false")
            << Format::MoodleXml
            << xmlQuiz("<question type=\"truefalse\"><name><text>TF</text></name><questiontext format=\"moodle_auto_format\">"
                       "<text>Die Erde ist flach.</text></questiontext><answer fraction=\"0\"><text>true</text></answer>"
                       "<answer fraction=\"100\"><text>false</text></answer></question>")
            << QStringList{"Aufgabe 1: Die Erde ist flach.|wahr|falsch*"} << true;
        // The accepted answer "rot" does not reach the test. The essay's template does: its break
        // separates two lines, which fill the first two answer rows.
        QTest::newRow("xml: short answer and essay with its template")
            << Format::MoodleXml
            << xmlQuiz("<question type=\"shortanswer\"><questiontext format=\"plain_text\"><text>Farbe?</text></questiontext>"
                       "<answer fraction=\"100\"><text>rot</text></answer></question>"
                       "<question type=\"essay\"><questiontext format=\"html\"><text>&lt;p&gt;Aufsatz&lt;/p&gt;</text></questiontext>"
                       "<responsetemplate format=\"html\"><text>Name:&lt;br&gt;Klasse:</text></responsetemplate></question>")
            << QStringList{"Aufgabe 1: Farbe?|#Text", "Aufgabe 2: Aufsatz|#Text|Name:|Klasse:"} << false;
        // The character reference and the first decoding of "&amp;" are the work of XML. The first
        // answer is plain text and is decoded no further, which gives "a & b".
        QTest::newRow("xml: markdown and entities of the document")
            << Format::MoodleXml
            << xmlQuiz("<!-- Kommentar --><question type=\"multichoice\"><questiontext format=\"markdown\"><text>Ein **b** &#228;</text>"
                       "</questiontext><answer fraction=\"100\" format=\"plain_text\"><text>a &amp; b</text></answer>"
                       "<answer fraction=\"0\"><text>c</text></answer></question>")
            << QStringList{"Aufgabe 1: Ein b ä|a & b*|c"} << true;
    }

    // Imports with the last argument false, so a question that does not fit would fail the whole
    // import. The list of skipped questions must therefore be empty and the count must equal the
    // rows of the notation, before the cells are compared.
    void import_givesTheEditorsCells()
    {
        QFETCH(Format, format);
        QFETCH(QByteArray, source);
        QFETCH(QStringList, blocks);
        QFETCH(bool, single);
        const ImportResult result = importQuiz(source, format, false);
        QVERIFY2(result.ok, qPrintable(result.error));
        QVERIFY(result.skipped.isEmpty());
        QCOMPARE(result.questionCount, blocks.size());
        const Grid expected = expectedGrid({blocks, single});
        QVERIFY2(result.grid == expected, qPrintable(differences(result.grid, expected)));
    }

    // In these rows a sound question comes first and the unfit one second. The refusal must
    // therefore name "Frage 2", and skipping must leave the first question alone. The expected
    // errors are beginnings of the messages, so a row may stop before the end of the wording.
    void import_refusesWhatATestCannotHold_data()
    {
        QTest::addColumn<Format>("format");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("blocksWithSkip"); // what --skip keeps

        // The blank line at the end matters, as it separates this question from the one a row
        // appends to it.
        const QByteArray good = "Gut? {=ja ~nein}\n\n";
        const QStringList goodBlock{"Aufgabe 1: Gut?|ja*|nein"};
        // The message names the question by its title, „Viel“, and gives the number of answers
        // found. The limit of 5 is the number of answer rows in a block.
        QTest::newRow("six answers") << Format::Gift << good + "::Viel:: Sechs? {=a ~b ~c ~d ~e ~f}"
                                     << QStringLiteral("Frage 2 („Viel“): Sie hat 6 Antworten; eine Aufgabe hat höchstens 5.")
                                     << goodBlock;
        // Answers that all start with = and contain an arrow form pairs. The question has no
        // title, so the message uses its text instead.
        QTest::newRow("matching") << Format::Gift << good + "Paare {=a -> 1 =b -> 2 =c -> 3}"
                                  << QStringLiteral("Frage 2 („Paare“): Eine Zuordnungsfrage (matching) hat in einem Test keinen Platz.")
                                  << goodBlock;
        // A # at the start of the block announces a number with its tolerance; it is not feedback
        // here.
        QTest::newRow("numerical") << Format::Gift << good + "::Zahl::Wie viel? {#3:0.5}"
                                   << QStringLiteral("Frage 2 („Zahl“): Eine Zahlenfrage (numerical) hat in einem Test keinen Platz.")
                                   << goodBlock;
        // Texts may use characters of Windows-1252 only. The quotation marks of other rows belong
        // to it, the arrow U+2192 does not. The message still shows the character and its code
        // point.
        QTest::newRow("character outside Windows-1252") << Format::Gift << good + "Pfeil → rechts? {=a ~b}"
                                                        << QStringLiteral("Frage 2 („Pfeil → rechts?“): Der Fragetext enthält das Zeichen „→“ (U+2192)")
                                                        << goodBlock;
        QTest::newRow("character outside Windows-1252 in an answer") << Format::Gift << good + "::A:: Frage {=α ~b}"
                                                                     << QStringLiteral("Frage 2 („A“): Antwort 1 enthält das Zeichen „α“")
                                                                     << goodBlock;
        // The source holds a backslash and an n, which ask for a real line break. A cell holds one
        // line, so the question is refused, unlike one that is merely wrapped in the source text.
        QTest::newRow("line break by escape") << Format::Gift << good + "::Z:: Zwei\\nZeilen {=a ~b}"
                                              << QStringLiteral("Frage 2 („Z“): Der Fragetext enthält einen Zeilenumbruch")
                                              << goodBlock;
        // Joining wrapped lines applies to question texts. In an answer a line break of the source
        // counts as a break of the text and is refused.
        QTest::newRow("line break in an answer in the source text") << Format::Gift << good + "::Z:: Zwei Zeilen {=erste\nZeile ~b}"
                                                                   << QStringLiteral("Frage 2 („Z“): Antwort 1 enthält einen Zeilenumbruch")
                                                                   << goodBlock;
        // The escape is followed by a wrap of the source. Joining the wrapped lines must not
        // swallow the break that was asked for.
        QTest::newRow("line break by escape in a wrapped question") << Format::Gift << good + "::Z:: Zwei\\n\nZeilen {=a ~b}"
                                                                    << QStringLiteral("Frage 2 („Z“): Der Fragetext enthält einen Zeilenumbruch")
                                                                    << goodBlock;
        // Text without a block is refused as a question here because the file has a block
        // elsewhere. A file without a single block is rejected as a whole, see
        // import_refusesWhatIsNoQuiz_data.
        QTest::newRow("description without answers") << Format::Gift << good + "::D:: Nur ein Text."
                                                     << QStringLiteral("Frage 2 („D“): Sie hat keinen Antwortblock")
                                                     << goodBlock;
        QTest::newRow("unclosed block") << Format::Gift << good + "::U:: Offen {=a ~b"
                                        << QStringLiteral("Frage 2 („U“): Ihr Antwortblock „{“ wird nicht mit „}“ geschlossen.")
                                        << goodBlock;
        QTest::newRow("two blocks") << Format::Gift << good + "::B:: Eins {=a ~b} zwei {=c ~d}"
                                    << QStringLiteral("Frage 2 („B“): Sie hat mehr als einen Antwortblock")
                                    << goodBlock;
        // A block has to be empty or start with a sign that tells its kind. "hallo" is none of the
        // words for true and false, and it stands before the first = where no answer has begun.
        QTest::newRow("garbage in the block") << Format::Gift << good + "::G:: Was {hallo =a}"
                                              << QStringLiteral("Frage 2 („G“): Ihr Antwortblock ist nicht zu verstehen")
                                              << goodBlock;
        // importQuiz gets bytes and no folder, so a picture named in GIFT cannot be found.
        // importFile_picturesBesideAGiftFile shows the same kind of question with its file at
        // hand.
        QTest::newRow("gift picture without a folder") << Format::Gift << good + "::P::[html]<img src=\"b.png\"> Bild {=a ~b}"
                                                       << QStringLiteral("Frage 2 („P“): Das Bild „b.png“ liegt nicht bei der Frage.")
                                                       << goodBlock;

        // The XML counterpart of the good question, giving the same cells, so the XML rows share
        // goodBlock. Its title „Name“ does not appear in the grid.
        const QByteArray xmlGood = xmlChoice("Gut?", "true", {{"100", "ja"}, {"0", "nein"}});
        QTest::newRow("xml matching") << Format::MoodleXml
                                      << xmlQuiz(xmlGood + "<question type=\"matching\"><name><text>Paare</text></name>"
                                                 "<subquestion><text>a</text><answer><text>1</text></answer></subquestion></question>")
                                      << QStringLiteral("Frage 2 („Paare“): Eine Zuordnungsfrage (Typ „matching“) hat in einem Test keinen Platz.")
                                      << goodBlock;
        // Without a name element the question is identified by its text, as in GIFT.
        QTest::newRow("xml numerical, named by its text") << Format::MoodleXml
                                        << xmlQuiz(xmlGood + "<question type=\"numerical\"><questiontext><text>Wie viel ist 2 + 2?</text>"
                                                   "</questiontext></question>")
                                        << QStringLiteral("Frage 2 („Wie viel ist 2 + 2?“): Eine Zahlenfrage (Typ „numerical“)")
                                        << goodBlock;
        QTest::newRow("xml cloze") << Format::MoodleXml
                                   << xmlQuiz(xmlGood + "<question type=\"cloze\"><name><text>L</text></name></question>")
                                   << QStringLiteral("Frage 2 („L“): Eine Lückentextfrage (Typ „cloze“)") << goodBlock;
        // One paragraph around a text is harmless, as other rows show; two with text in them give
        // two lines, which a cell cannot hold.
        QTest::newRow("xml paragraphs are line breaks") << Format::MoodleXml
                                                        << xmlQuiz(xmlGood + xmlChoice("&lt;p&gt;a&lt;/p&gt;&lt;p&gt;b&lt;/p&gt;", "true", {{"100", "x"}}))
                                                        << QStringLiteral("Frage 2 („Name“): Der Fragetext enthält einen Zeilenumbruch")
                                                        << goodBlock;
        // The picture's bytes are in order, so the refusal can come from the name alone. Windows
        // does not allow a question mark in a file name.
        QTest::newRow("xml picture name Windows refuses") << Format::MoodleXml
                                             << xmlQuiz(xmlGood + "<question type=\"multichoice\"><name><text>N</text></name>"
                                                        "<questiontext><text>x</text><file name=\"a?b.png\" encoding=\"base64\">"
                                                        + PngBytes.toBase64() + "</file></questiontext>"
                                                        "<answer fraction=\"100\"><text>a</text></answer></question>")
                                             << QStringLiteral("Frage 2 („N“): Der Bildname „a?b.png“ taugt nicht für den Projektordner. Der Name enthält das Zeichen „?“")
                                             << goodBlock;
        // The exclamation marks are not in the base64 alphabet. QByteArray::fromBase64 skips such
        // characters by default and would give an empty picture without complaint, so the row
        // holds the importer to a strict check.
        QTest::newRow("xml broken base64") << Format::MoodleXml
                                           << xmlQuiz(xmlGood + "<question type=\"multichoice\"><name><text>N</text></name>"
                                                      "<questiontext><text>x</text><file name=\"a.png\" encoding=\"base64\">"
                                                      "!!!!</file></questiontext><answer fraction=\"100\"><text>a</text></answer></question>")
                                           << QStringLiteral("Frage 2 („N“): Das Bild „a.png“ ist nicht lesbar (fehlerhaftes base64).")
                                           << goodBlock;
        // The old image element carries only a name. Without the bytes in image_base64 the picture
        // is reported as missing from the quiz, with its path as written.
        QTest::newRow("xml Moodle 1.9 picture without its bytes")
            << Format::MoodleXml
            << xmlQuiz(xmlGood + "<question type=\"multichoice\"><name><text>Alt</text></name><questiontext><text>x</text>"
                       "</questiontext><image>bilder/moodle.png</image><answer fraction=\"100\"><text>a</text></answer></question>")
            << QStringLiteral("Frage 2 („Alt“): Das Bild „bilder/moodle.png“ liegt nicht in der Quizdatei.") << goodBlock;
        // Differs from GIFT, where an empty block is an essay: in XML the type already says
        // multichoice, so a question without answers is an error.
        QTest::newRow("xml choice without answers") << Format::MoodleXml << xmlQuiz(xmlGood + xmlChoice("Leer", "true", {}))
                                                    << QStringLiteral("Frage 2 („Name“): Sie hat keine Antworten.") << goodBlock;
        // The blanks and the empty paragraph leave no text once the HTML is read. The answer is
        // judged by that result and not by its source, and it is refused even though it is the
        // right one.
        QTest::newRow("xml empty answer") << Format::MoodleXml << xmlQuiz(xmlGood + xmlChoice("Leer", "true", {{"0", "a"}, {"100", " <p></p> "}}))
                                          << QStringLiteral("Frage 2 („Name“): Antwort 2 ist leer.") << goodBlock;
        // A block has one picture cell, so a second file has no place even when its bytes equal
        // the first.
        QTest::newRow("xml two pictures") << Format::MoodleXml
                                          << xmlQuiz(xmlGood + "<question type=\"multichoice\"><name><text>N</text></name>"
                                                     "<questiontext><text>x</text><file name=\"a.png\" encoding=\"base64\">"
                                                     + PngBytes.toBase64() + "</file><file name=\"b.png\" encoding=\"base64\">"
                                                     + PngBytes.toBase64() + "</file></questiontext>"
                                                     "<answer fraction=\"100\"><text>a</text></answer></question>")
                                          << QStringLiteral("Frage 2 („N“): Die Frage bringt mehr als ein Bild mit")
                                          << goodBlock;
    }

    // Runs each source twice. Without skipping, the import stops with the error and the number of
    // the question. With skipping, the same message moves to the list of skipped questions and the
    // rest is imported. The mode cell must then follow the questions kept, which is why "Single"
    // is expected in each row.
    void import_refusesWhatATestCannotHold()
    {
        QFETCH(Format, format);
        QFETCH(QByteArray, source);
        QFETCH(QString, error);
        QFETCH(QStringList, blocksWithSkip);
        const ImportResult refused = importQuiz(source, format, false);
        QVERIFY(!refused.ok);
        QVERIFY2(refused.error.startsWith(error), qPrintable(refused.error));
        QCOMPARE(refused.refusedQuestion, 2);

        const ImportResult skipped = importQuiz(source, format, true);
        QVERIFY2(skipped.ok, qPrintable(skipped.error));
        QCOMPARE(skipped.skipped.size(), 1);
        QVERIFY2(skipped.skipped.first().startsWith(error), qPrintable(skipped.skipped.first()));
        const Grid expected = expectedGrid({blocksWithSkip, true});
        QVERIFY2(skipped.grid == expected, qPrintable(differences(skipped.grid, expected)));
    }

    void import_holdsAt199Questions_data()
    {
        QTest::addColumn<Format>("format");
        QTest::newRow("gift") << Format::Gift;
        QTest::newRow("xml") << Format::MoodleXml;
    }

    // Counts two questions over the limit. The strict import fails at number 200, the first
    // without a place; the skipping one keeps 199 and lists numbers 200 and 201 as skipped.
    void import_holdsAt199Questions()
    {
        QFETCH(Format, format);
        QByteArray source;
        for (int k = 1; k <= 201; ++k) {
            const QByteArray text = "F" + QByteArray::number(k);
            source += format == Format::Gift ? text + " {=a ~b}\n\n" : xmlChoice(text, "true", {{"100", "a"}, {"0", "b"}});
        }
        if (format == Format::MoodleXml)
            source = xmlQuiz(source);
        const ImportResult refused = importQuiz(source, format, false);
        QVERIFY(!refused.ok);
        QCOMPARE(refused.error.left(9), QStringLiteral("Frage 200"));
        QVERIFY(refused.error.contains(QStringLiteral("höchstens 199 Aufgaben")));
        const ImportResult kept = importQuiz(source, format, true);
        QVERIFY(kept.ok);
        QCOMPARE(kept.questionCount, 199);
        QCOMPARE(kept.skipped.size(), 2);
        QCOMPARE(kept.grid.cell(1, blockRow(199)), QStringLiteral("Aufgabe 199: F199"));
        // Blocks are six rows apart, starting at row 1. The block after question 199 starts at 1 +
        // 199 × 6 = 1195, which is where the end marker must stand in a full test.
        QCOMPARE(kept.grid.cell(1, 1195), QStringLiteral("Testende!"));
        QCOMPARE(kept.grid.cell(4, 0), QStringLiteral("Single"));
    }

    // Sources that give no test at all. They are imported with skipping switched on, so leaving
    // out questions must not turn an empty result into a success.
    void import_refusesWhatIsNoQuiz_data()
    {
        QTest::addColumn<Format>("format");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty gift") << Format::Gift << QByteArray() << QStringLiteral("Die Quizdatei enthält keine Frage.");
        QTest::newRow("gift of comments") << Format::Gift << QByteArray("// nur\n// Kommentare\n")
                                          << QStringLiteral("Die Quizdatei enthält keine Frage.");
        // Two paragraphs of plain text could be two descriptions without answers. As there is no
        // block in the whole file, the message says that it is no GIFT file instead of naming a
        // question.
        QTest::newRow("text without any block") << Format::Gift << QByteArray("Hallo Welt\n\nZweiter Absatz")
                                                << QStringLiteral("Die Datei ist keine GIFT-Datei");
        QTest::newRow("empty xml") << Format::MoodleXml << QByteArray() << QStringLiteral("Die Moodle-XML-Datei ist fehlerhaft");
        QTest::newRow("other root") << Format::MoodleXml << QByteArray("<html><body/></html>")
                                    << QStringLiteral("Die Datei ist keine Moodle-XML-Datei");
        // Elements are left open, so the document breaks off inside them. The message goes on with
        // the line of the error, which is as far as the row checks.
        QTest::newRow("broken xml") << Format::MoodleXml << xmlQuiz("<question type=\"multichoice\"><questiontext>")
                                    << QStringLiteral("Die Moodle-XML-Datei ist fehlerhaft (Zeile");
        // The entity is not declared in the document, which makes the XML itself faulty. The whole
        // file is refused, not just the question that uses it.
        QTest::newRow("undeclared entity") << Format::MoodleXml << xmlQuiz(xmlChoice("&bogus;", "true", {{"100", "a"}}))
                                           << QStringLiteral("Die Moodle-XML-Datei ist fehlerhaft");
        QTest::newRow("only categories") << Format::MoodleXml
                                         << xmlQuiz("<question type=\"category\"><category><text>x</text></category></question>")
                                         << QStringLiteral("Die Quizdatei enthält keine Frage.");
        // Each question is refused for its own reason, a number and a matching question. With both
        // skipped nothing remains, and that is reported as an error of its own.
        QTest::newRow("nothing a test holds") << Format::Gift << QByteArray("A {#1}\n\nB {=a->b =c->d =e->f}")
                                              << QStringLiteral("Keine Frage der Quizdatei passt in einen Test.");
    }

    // Countless tiny questions are refused before they fill the memory; so are countless empty lines.
    void import_hugeQuizzes_areRefusedEarly_data()
    {
        QTest::addColumn<Format>("format");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("error");
        QByteArray gift;
        QByteArray xml;
        // The loop includes both ends and writes 2001 questions, one more than the message allows.
        // They are as short as the formats permit, so the limit is reached by number and long
        // before the limit on bytes.
        for (int q = 0; q <= 2000; ++q) {
            gift += "{}\n\n";
            xml += "<question type=\"essay\"/>";
        }
        const QString tooMany = QStringLiteral("Die Quizdatei enthält mehr als 2000 Fragen; ein Test fasst höchstens 199 Aufgaben.");
        QTest::newRow("gift") << Format::Gift << gift << tooMany;
        QTest::newRow("xml") << Format::MoodleXml << xmlQuiz(xml) << tooMany;
        QTest::newRow("gift of empty lines") << Format::Gift << QByteArray(20 * 1024 * 1024, '\n')
                                             << QStringLiteral("Die Quizdatei enthält keine Frage.");
        // One byte over the limit. Blanks alone would otherwise count as a file without a
        // question, so the message shows that the size is checked before the content.
        QTest::newRow("too large") << Format::Gift << QByteArray(MaxSourceBytes + 1, ' ')
                                   << QStringLiteral("Die Quizdatei ist größer als 64 MB.");
    }

    // Compares the whole message and not its beginning. Skipping is on, yet the limits still end
    // the import. The clock starts after the source has been fetched and covers the import alone;
    // ten seconds is a generous bound that a slow machine should still meet.
    void import_hugeQuizzes_areRefusedEarly()
    {
        QFETCH(Format, format);
        QFETCH(QByteArray, source);
        QFETCH(QString, error);
        QElapsedTimer timer;
        timer.start();
        const ImportResult result = importQuiz(source, format, true);
        QVERIFY(!result.ok);
        QCOMPARE(result.error, error);
        QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
    }

    void import_refusesWhatIsNoQuiz()
    {
        QFETCH(Format, format);
        QFETCH(QByteArray, source);
        QFETCH(QString, error);
        const ImportResult result = importQuiz(source, format, true);
        QVERIFY(!result.ok);
        QVERIFY2(result.error.startsWith(error), qPrintable(result.error));
    }

    // A document that declares entities expanding into each other must not blow up in memory.
    void import_entityExpansion_isRefused()
    {
        // Each entity from b to k stands for ten times the one before, so ten steps make k worth
        // 10 to the power of 10 copies of a. A few hundred bytes of source would need far more
        // memory than a machine has if they were expanded.
        QByteArray bomb = "<?xml version=\"1.0\"?>\n<!DOCTYPE quiz [\n<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">\n";
        char previous = 'a';
        for (char name = 'b'; name <= 'k'; ++name) {
            bomb += "<!ENTITY " + QByteArray(1, name) + " \"";
            for (int i = 0; i < 10; ++i)
                bomb += "&" + QByteArray(1, previous) + ";";
            bomb += "\">\n";
            // The next entity refers to the one just written, which builds the chain.
            previous = name;
        }
        bomb += "]>\n<quiz>" + xmlChoice("&k;", "true", {{"100", "a"}}) + "</quiz>";
        const ImportResult result = importQuiz(bomb, Format::MoodleXml, true);
        // No wording is checked, since it does not matter here which rule ends the import.
        QVERIFY(!result.ok);
    }

    void import_picturesOfMoodleXml()
    {
        // The text refers to the picture with an encoded blank, "Karte%20A.png", while the file
        // element has a real one, and both must be recognised as the same picture. The base64 text
        // is broken up by a line break and blanks, which have to be passed over in decoding.
        const QByteArray quiz = xmlQuiz(
            "<question type=\"multichoice\"><questiontext format=\"html\"><text><![CDATA[<p>Was zeigt das Bild?</p>"
            "<p><img src=\"@@PLUGINFILE@@/Karte%20A.png\" alt=\"\"></p>]]></text><file name=\"Karte A.png\" path=\"/\" "
            "encoding=\"base64\">\n" + PngBytes.toBase64().insert(20, "\n  ") + "\n</file></questiontext>"
            "<answer fraction=\"100\"><text>Eine Karte</text></answer><answer fraction=\"0\"><text>Nichts</text></answer></question>"
            "<question type=\"essay\"><questiontext format=\"html\"><text>Und jetzt?</text><file name=\"karte a.png\" encoding=\"base64\">"
            + PngBytes.toBase64() + "</file></questiontext></question>");
        const ImportResult result = importQuiz(quiz, Format::MoodleXml, false);
        QVERIFY2(result.ok, qPrintable(result.error));
        // The paragraph that held only the image adds no second line to the text. Each cell keeps
        // the spelling of its own question, and the essay keeps the mode cell empty.
        const Grid expected = expectedGrid({{"@Karte A.png|Aufgabe 1: Was zeigt das Bild?|Eine Karte*|Nichts",
                                             "@karte a.png|Aufgabe 2: Und jetzt?|#Text"},
                                            false});
        QVERIFY2(result.grid == expected, qPrintable(differences(result.grid, expected)));
        // One file for both names that differ only in case, as a Windows folder holds them.
        QCOMPARE(result.pictures.size(), 1);
        QCOMPARE(result.pictures.first().fileName, QStringLiteral("Karte A.png"));
        QCOMPARE(result.pictures.first().data, PngBytes);
    }

    // The counterpart of the shared picture above: the names again differ only in case, but the
    // bytes differ too. One folder cannot hold both files under Windows, so the second question is
    // refused.
    void import_twoDifferentPicturesOfOneName_areRefused()
    {
        const QByteArray other = QByteArray("GIF89a").toBase64();
        const QByteArray quiz = xmlQuiz(
            "<question type=\"essay\"><questiontext><text>A</text><file name=\"b.png\" encoding=\"base64\">"
            + PngBytes.toBase64() + "</file></questiontext></question>"
            "<question type=\"essay\"><name><text>Zwei</text></name><questiontext><text>B</text><file name=\"B.png\" encoding=\"base64\">"
            + other + "</file></questiontext></question>");
        const ImportResult result = importQuiz(quiz, Format::MoodleXml, false);
        QVERIFY(!result.ok);
        QCOMPARE(result.error, QStringLiteral("Frage 2 („Zwei“): Ein anderes Bild derselben Quizdatei heißt ebenfalls „B.png“."));
    }

    // Moodle 1.9 wrote a question's picture beside its text: the name in <image>, the bytes in <image_base64>.
    void import_pictureOfMoodle19()
    {
        // The folder in the image element is dropped, and cell and picture carry "moodle.png"
        // alone. The second question has both elements but empty, which means no picture rather
        // than one without a name.
        const QByteArray quiz = xmlQuiz(
            "<question type=\"multichoice\"><name><text>Alt</text></name><questiontext format=\"html\"><text>Was zeigt das Bild?</text>"
            "</questiontext><image>bilder/moodle.png</image><image_base64>" + PngBytes.toBase64().insert(10, "\n ") + "</image_base64>"
            "<answer fraction=\"100\"><text>Eine Karte</text></answer><answer fraction=\"0\"><text>Nichts</text></answer></question>"
            "<question type=\"essay\"><questiontext><text>Ohne Bild</text></questiontext><image></image><image_base64/></question>");
        const ImportResult result = importQuiz(quiz, Format::MoodleXml, false);
        QVERIFY2(result.ok, qPrintable(result.error));
        const Grid expected = expectedGrid({{"@moodle.png|Aufgabe 1: Was zeigt das Bild?|Eine Karte*|Nichts", "Aufgabe 2: Ohne Bild|#Text"}, false});
        QVERIFY2(result.grid == expected, qPrintable(differences(result.grid, expected)));
        QCOMPARE(result.pictures.size(), 1);
        QCOMPARE(result.pictures.first().fileName, QStringLiteral("moodle.png"));
        QCOMPARE(result.pictures.first().data, PngBytes);
    }

    // Elements nested without end inside a text, or tags nested inside its HTML, must not exhaust the
    // stack: the text is read flat.
    void import_deeplyNestedText_isReadFlat_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("expected");
        constexpr int Depth = 60000;
        QByteArray elements;
        QByteArray markup;
        for (int i = 0; i < Depth; ++i) {
            // The two texts nest on different levels. The first consists of real XML elements that
            // the XML reader meets; the second is escaped, so it looks like flat text to XML and
            // becomes tags only in the HTML step.
            elements += "<b>";
            markup += "&lt;b&gt;";
        }
        elements += "tief";
        markup += "tief";
        for (int i = 0; i < Depth; ++i) {
            elements += "</b>";
            markup += "&lt;/b&gt;";
        }
        QTest::newRow("elements in the text") << elements << QStringLiteral("Aufgabe 1: tief");
        QTest::newRow("tags in the text's HTML") << markup << QStringLiteral("Aufgabe 1: tief");
    }

    // Puts the same text into the question on one pass and into the first answer on the other,
    // since these are separate places to read a text.
    void import_deeplyNestedText_isReadFlat()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, expected);
        for (const QByteArray &element : {QByteArray("questiontext"), QByteArray("answer fraction=\"100\"")}) {
            // Cuts the attribute off the element's name. The result serves to tell which of the
            // two passes is running.
            const QByteArray close = element.left(element.indexOf(' ') < 0 ? element.size() : element.indexOf(' '));
            const bool inQuestion = close == "questiontext";
            const QByteArray quiz = xmlQuiz("<question type=\"multichoice\"><questiontext format=\"html\"><text>"
                                            + (inQuestion ? text : QByteArray("Frage")) + "</text></questiontext>"
                                            "<answer fraction=\"100\" format=\"html\"><text>" + (inQuestion ? QByteArray("a") : text)
                                            + "</text></answer><answer fraction=\"0\"><text>b</text></answer></question>");
            const ImportResult result = importQuiz(quiz, Format::MoodleXml, false);
            QVERIFY2(result.ok, qPrintable(result.error));
            QCOMPARE(result.grid.cell(TextColumn, 1), inQuestion ? expected : QStringLiteral("Aufgabe 1: Frage"));
            // The expected text carries the question's prefix, "Aufgabe 1: ", which is 11
            // characters long. An answer has none, so "tief" is left for it.
            QCOMPARE(result.grid.cell(TextColumn, 2), inQuestion ? QStringLiteral("a") : expected.mid(11));
        }
    }

    // A picture must never take the examinee program's place in the project folder: the teacher
    // program would then not copy the program there. It is renamed as a picture whose name is taken.
    void import_pictureNamedAsTheExamineeProgram_isRenamed_data()
    {
        QTest::addColumn<QStringList>("names");    // the pictures' names in the quiz, one question each
        QTest::addColumn<QStringList>("expected"); // the picture cells of the test
        QTest::newRow("Pupitra") << QStringList{"Pupitra"} << QStringList{"Pupitra_2"};
        QTest::newRow("Pupitra.exe in any case") << QStringList{"pupitra.EXE"} << QStringList{"pupitra_2.EXE"};
        QTest::newRow("upper case") << QStringList{"PUPITRA"} << QStringList{"PUPITRA_2"};
        QTest::newRow("a name near it stays") << QStringList{"Pupitra.png", "Pupitra.exe.png"} << QStringList{"Pupitra.png", "Pupitra.exe.png"};
        // The first question must avoid a name that first appears in the second one, so a new name
        // has to be checked against the pictures of the whole quiz. The third question carries the
        // same picture as the first and must get the same new name, not a further one.
        QTest::newRow("the next name is another picture's")
            << QStringList{"Pupitra", "pupitra_2", "Pupitra"} << QStringList{"Pupitra_3", "pupitra_2", "Pupitra_3"};
    }

    // Checks the picture cells and the list of pictures against the same expected names, because a
    // picture renamed in one place only would no longer be found by the test.
    void import_pictureNamedAsTheExamineeProgram_isRenamed()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, expected);
        QByteArray questions;
        for (int k = 0; k < names.size(); ++k) {
            // The same name carries the same picture; "pupitra_2" is another one.
            const QByteArray bytes = names.at(k).compare(QStringLiteral("pupitra_2"), Qt::CaseInsensitive) == 0 ? QByteArray("GIF89a") : PngBytes;
            questions += "<question type=\"essay\"><questiontext><text>F" + QByteArray::number(k + 1) + "</text><file name=\""
                       + names.at(k).toUtf8() + "\" encoding=\"base64\">" + bytes.toBase64() + "</file></questiontext></question>";
        }
        const ImportResult result = importQuiz(xmlQuiz(questions), Format::MoodleXml, false);
        QVERIFY2(result.ok, qPrintable(result.error));
        QStringList cells;
        for (int k = 1; k <= names.size(); ++k)
            cells.append(result.grid.cell(PictureColumn, blockRow(k)));
        QCOMPARE(cells, expected);
        // Compared without regard to case, as a Windows folder treats such names as equal.
        for (const Picture &picture : result.pictures) {
            QVERIFY2(picture.fileName.compare(QStringLiteral("Pupitra"), Qt::CaseInsensitive) != 0
                         && picture.fileName.compare(QStringLiteral("Pupitra.exe"), Qt::CaseInsensitive) != 0,
                     qPrintable(picture.fileName));
            QVERIFY(expected.contains(picture.fileName));
        }
    }

    // Reads the quiz from a file, which gives the importer a folder to look in. The first question
    // finds its picture there. The second points out of the folder and the third to a file that
    // does not exist; both are skipped, and their messages keep the numbers they have in the quiz,
    // 2 and 3.
    void importFile_picturesBesideAGiftFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        writeFile(dir.filePath(QStringLiteral("bild.png")), PngBytes);
        writeFile(dir.filePath(QStringLiteral("q.gift")),
                  "::A::[html]<p>Was ist das?</p><p><img src=\"bild.png\"></p> {=Ein Punkt ~Nichts}\n\n"
                  "::B::[html]<img src=\"../etc/passwd\"> Raus {=a ~b}\n\n"
                  "::C::[html]<img src=\"fehlt.png\"> Fehlt {=a ~b}\n");
        const ImportResult result = importQuizFile(dir.filePath(QStringLiteral("q.gift")), true);
        QVERIFY2(result.ok, qPrintable(result.error));
        const Grid expected = expectedGrid({{"@bild.png|Aufgabe 1: Was ist das?|Ein Punkt*|Nichts"}, true});
        QVERIFY2(result.grid == expected, qPrintable(differences(result.grid, expected)));
        QCOMPARE(result.pictures.size(), 1);
        QCOMPARE(result.pictures.first().data, PngBytes);
        QCOMPARE(result.skipped.size(), 2);
        QVERIFY2(result.skipped.at(0).startsWith(QStringLiteral("Frage 2 („B“): Das Bild „../etc/passwd“")), qPrintable(result.skipped.at(0)));
        QVERIFY2(result.skipped.at(1).startsWith(QStringLiteral("Frage 3 („C“): Das Bild „fehlt.png“ kann nicht gelesen werden.")),
                 qPrintable(result.skipped.at(1)));
    }

    // The suffixes gift and xml decide by themselves in upper or lower case, which the content "x"
    // shows, as it fits neither format. With txt or no suffix the content decides, after a
    // byte-order mark and leading blanks are passed over and UTF-16 is decoded.
    void formatOfFile_bySuffixAndContent_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("format"); // -1 none, 0 GIFT, 1 Moodle XML
        QTest::newRow("gift") << "a.gift" << QByteArray("x") << 0;
        QTest::newRow("GIFT upper case") << "a.GIFT" << QByteArray("x") << 0;
        QTest::newRow("xml") << "a.xml" << QByteArray("x") << 1;
        QTest::newRow("txt with gift") << "a.txt" << QByteArray("Frage {=a ~b}") << 0;
        QTest::newRow("txt with xml") << "a.txt" << QByteArray("\xEF\xBB\xBF  <?xml version=\"1.0\"?><quiz/>") << 1;
        QTest::newRow("no suffix, quiz root") << "quiz" << QByteArray("<quiz></quiz>") << 1;
        QTest::newRow("txt without either") << "a.txt" << QByteArray("Hallo") << -1;
        QTest::newRow("txt in UTF-16 with gift") << "a.txt" << utf16WithMark(QStringLiteral("Frage {=a ~b}"), false) << 0;
        QTest::newRow("txt in UTF-16 with xml") << "a.txt" << utf16WithMark(QStringLiteral("<?xml version=\"1.0\"?><quiz/>"), false) << 1;
    }

    void formatOfFile_bySuffixAndContent()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(int, format);
        QTemporaryDir dir;
        writeFile(dir.filePath(name), content);
        const std::optional<Format> found = formatOfFile(dir.filePath(name));
        // The number in the table is the value of the enumerator, so Format has to keep Gift at 0
        // and MoodleXml at 1. An empty result becomes -1.
        QCOMPARE(found ? int(*found) : -1, format);
    }

    // The folder has the suffix of a quiz, so the name alone raises no objection and the failure
    // comes from reading it. The large file exceeds the limit by one byte and must be refused with
    // the same limit as a source in memory.
    void importFile_refusesAFolderAndTooLargeFiles()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("ordner.gift")));
        ImportResult result = importQuizFile(dir.filePath(QStringLiteral("ordner.gift")), false);
        QVERIFY(!result.ok);
        QVERIFY2(result.error.contains(QStringLiteral("kann nicht gelesen werden")), qPrintable(result.error));

        QFile big(dir.filePath(QStringLiteral("gross.xml")));
        QVERIFY(big.open(QIODevice::WriteOnly));
        QVERIFY(big.resize(MaxSourceBytes + 1)); // sparse: costs no disk
        big.close();
        result = importQuizFile(big.fileName(), false);
        QVERIFY(!result.ok);
        QVERIFY2(result.error.contains(QStringLiteral("größer als 64 MB")), qPrintable(result.error));
    }

    // A quiz written from a test and read again gives the test's cells back.
    void roundTrip_givesTheSameCells_data()
    {
        QTest::addColumn<QString>("fixture"); // "sample" or an answer file of tests/data
        QTest::addColumn<Format>("format");
        QStringList fixtures{QStringLiteral("sample"), QStringLiteral("syntax in texts")};
        QDirIterator files(QStringLiteral(ANKRIX_TEST_DATA), {QStringLiteral("*.done"), QStringLiteral("*.test")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext())
            fixtures.append(files.next());
        // The iterator promises no order. Sorting keeps the rows in the same order on each
        // machine.
        fixtures.sort();
        for (const QString &fixture : fixtures) {
            const QString name = QFileInfo(fixture).fileName();
            QTest::addRow("%s gift", qPrintable(name)) << fixture << Format::Gift;
            QTest::addRow("%s xml", qPrintable(name)) << fixture << Format::MoodleXml;
        }
    }

    // Exports a test, writes the quiz, reads it again and compares what a quiz can carry. The
    // fixtures differ in where the test comes from; from the export on they take the same path.
    void roundTrip_givesTheSameCells()
    {
        QFETCH(QString, fixture);
        QFETCH(Format, format);
        QTemporaryDir dir;
        Grid test;
        if (fixture == QLatin1String("sample")) {
            test = PrintFixtures::sampleTestForFile(10);
            // The picture has to lie in the folder passed to the export, or it would be reported
            // as missing and not travel.
            writeFile(dir.filePath(QStringLiteral("bild2.png")), PngBytes);
        } else if (fixture == QLatin1String("syntax in texts")) {
            test = syntaxInTexts();
            writeFile(dir.filePath(QStringLiteral("bild.png")), PngBytes);
        } else {
            Grid fileGrid;
            QString error;
            if (!GridFile::read(fixture, fileGrid, &error))
                QSKIP(qPrintable(QStringLiteral("The fixture is a damaged file on purpose: ") + error));
            // The cells of a file are scrambled. The export works on the decoded grid, as the
            // editor does.
            Scrambler::decodeAll(fileGrid, test);
        }
        const ExportResult exported = exportQuiz(test, format, dir.path());
        QVERIFY2(exported.ok, qPrintable(exported.error));
        // The quiz goes into a folder of its own. Pictures of a GIFT quiz are looked for beside
        // it, so the import can find only what writeExport put there and not the original one
        // level up.
        const QString quizPath = dir.filePath(QStringLiteral("quiz/quiz.") + (format == Format::Gift ? "gift" : "xml"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("quiz")));
        QString error;
        QVERIFY2(writeExport(exported, quizPath, &error), qPrintable(error));
        const ImportResult imported = importQuizFile(quizPath, false);
        // A fixture without questions exports to a quiz that the import rightly refuses. That is
        // no failure of the round trip, so the row is skipped; any other error still fails below.
        if (!imported.ok && imported.error == QStringLiteral("Die Quizdatei enthält keine Frage."))
            QSKIP("The fixture holds no question; there is nothing to carry.");
        QVERIFY2(imported.ok, qPrintable(imported.error));
        Grid expected = carriedCells(test);
        // GIFT has no place for the lines a free-text question gives the examinee; it says so.
        for (int k = 1; format == Format::Gift && expected.cell(1, blockRow(k)) != endMarker(); ++k) {
            // Tick questions are left alone. What remains are the questions marked as free text,
            // including those carriedCells turned into one because they had no answers.
            if (expected.cell(0, blockRow(k) + 4) != textMarker())
                continue;
            for (int i = 1; i <= 5; ++i) {
                if (!expected.cell(1, blockRow(k) + i).isEmpty()) {
                    // A line may be missing from the quiz only if the export said so. The expected
                    // cell is cleared after that check, so a line lost without notice fails the
                    // test.
                    QVERIFY(exported.notCarried.join(QLatin1Char('\n')).contains(QStringLiteral("Aufgabe %1:").arg(k)));
                    expected.setCell(1, blockRow(k) + i, QString());
                }
            }
        }
        // The imported grid goes through the same reduction, so both sides are built the same way
        // and stored in the same cells.
        Grid actual = carriedCells(imported.grid);
        QVERIFY2(actual == expected, qPrintable(differences(actual, expected)));
        if (fixture == QLatin1String("sample")) {
            // The picture travels: inside Moodle XML, beside a GIFT file.
            QCOMPARE(imported.grid.cell(0, blockRow(2)), QStringLiteral("bild2.png"));
            if (format == Format::MoodleXml) {
                QCOMPARE(imported.pictures.size(), 1);
                QCOMPARE(imported.pictures.first().data, PngBytes);
            } else {
                QCOMPARE(exported.pictures.size(), 1);
            }
            QVERIFY(exported.notCarried.join(QLatin1Char('\n')).contains(QStringLiteral("Aufgabe 5: Der Ton „ton5.wav“")));
        }
    }

    // Goes through the refusals first and the successful write last, all in one folder. After each
    // refusal it checks the disk as well, because a half-written import would leave pictures
    // without a test.
    void writeImport_writesPicturesAndTest_orNothing()
    {
        QTemporaryDir dir;
        const QByteArray quiz = xmlQuiz("<question type=\"essay\"><questiontext><text>A</text><file name=\"b.png\" encoding=\"base64\">"
                                        + PngBytes.toBase64() + "</file></questiontext></question>");
        const ImportResult result = importQuiz(quiz, Format::MoodleXml, false);
        QVERIFY(result.ok);
        const QString testPath = dir.filePath(QStringLiteral("neu.test"));

        // A different file under the picture's name is never replaced, and no test is written.
        writeFile(dir.filePath(QStringLiteral("b.png")), "anders");
        QString error;
        QVERIFY(!writeImport(result, testPath, &error));
        QVERIFY2(error.contains(QStringLiteral("schon eine andere Datei „b.png“")), qPrintable(error));
        QVERIFY(!QFileInfo::exists(testPath));
        QCOMPARE(readFile(dir.filePath(QStringLiteral("b.png"))), QByteArray("anders"));

        // A test that cannot be written takes its pictures back.
        QVERIFY(QFile::remove(dir.filePath(QStringLiteral("b.png"))));
        // A folder bears the name of the test, so writing the test must fail although its picture
        // could be written. That is the case in which the picture has to be removed again.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("ordner.test")));
        QVERIFY(!writeImport(result, dir.filePath(QStringLiteral("ordner.test")), &error));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("b.png"))));

        // A picture of the test's own name would be overwritten by the test.
        QVERIFY(!writeImport(result, dir.filePath(QStringLiteral("B.PNG")), &error));
        QVERIFY2(error.contains(QStringLiteral("Ein Bild heißt wie die Datei")), qPrintable(error));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("b.png"))));

        // Written: the test as the first save writes it, the picture beside it; the same picture again is fine.
        QVERIFY2(writeImport(result, testPath, &error), qPrintable(error));
        // Writes over the result of the line before. The picture is already there with the same
        // bytes, which is accepted, and the existing test is replaced.
        QVERIFY2(writeImport(result, testPath, &error), qPrintable(error));
        QCOMPARE(readFile(dir.filePath(QStringLiteral("b.png"))), PngBytes);
        Grid fileGrid;
        QVERIFY(GridFile::read(testPath, fileGrid, &error));
        QCOMPARE(fileGrid.rowCount(), 1201);
        Grid test;
        // The file holds scrambled cells, so the texts below can be compared only after decoding.
        Scrambler::decodeAll(fileGrid, test);
        QCOMPARE(test.cell(0, 3), QStringLiteral("yellow"));
        QCOMPARE(test.cell(1, 1), QStringLiteral("Aufgabe 1: A"));
        QCOMPARE(test.cell(0, 1), QStringLiteral("b.png"));
        // Question 1 starts at row 1, so its free-text marker stands at row 5 and the end marker
        // at row 7.
        QCOMPARE(test.cell(0, 5), QStringLiteral("Text"));
        QCOMPARE(test.cell(1, 7), QStringLiteral("Testende!"));
    }

    // What a quiz cannot carry, or Moodle would not take, is named; the quiz is written all the same.
    void export_namesWhatIsNotCarried_data()
    {
        QTest::addColumn<QStringList>("cells"); // "column,row,text"
        QTest::addColumn<QString>("note");
        // One sound question to which a row adds the cell that causes the note: text at row 1, "a"
        // right at row 2, "b" wrong at row 3, end marker at row 7. Rows that need a key or an
        // answer missing write out their own cells.
        const QStringList question{"1,1,Aufgabe 1: Frage", "1,2,a", "3,2,wahr", "1,3,b", "3,3,falsch", "1,7,Testende!"};
        QTest::newRow("sound") << (question + QStringList{"4,1,ton.mp3"})
                               << "Aufgabe 1: Der Ton „ton.mp3“ kann ein Moodle-Quiz nicht tragen; er fehlt im Quiz.";
        // Sound and film share a cell, and the suffix tells them apart, in upper case as well.
        QTest::newRow("film") << (question + QStringList{"4,1,Film.WMV"})
                              << "Aufgabe 1: Der Film „Film.WMV“ kann ein Moodle-Quiz nicht tragen; er fehlt im Quiz.";
        QTest::newRow("missing picture") << (question + QStringList{"0,1,weg.png"})
                                         << "Aufgabe 1: Das Bild „weg.png“ fehlt im Quiz. Die Datei liegt nicht neben dem Test.";
        QTest::newRow("picture outside the folder") << (question + QStringList{"0,1,../x.png"})
                                                    << "Aufgabe 1: Das Bild „../x.png“ fehlt im Quiz. Der Name taugt nicht als Dateiname im Projektordner.";
        QTest::newRow("no right answer") << QStringList{"1,1,Aufgabe 1: Frage", "1,2,a", "3,2,falsch", "1,7,Testende!"}
                                         << "Aufgabe 1 hat keine richtige Antwort; Moodle nimmt sie so nicht an.";
        // Row 4 holds the third answer. It has the key for a right answer but no text, so it
        // cannot be exported, and the note gives its number.
        QTest::newRow("empty right answer") << (question + QStringList{"3,4,wahr"})
                                            << "Aufgabe 1: Die richtige Antwort 3 ist leer und fehlt im Quiz.";
        QTest::newRow("tick question without answers") << QStringList{"1,1,Aufgabe 1: Frage", "1,7,Testende!"}
                                                       << "Aufgabe 1 hat keine Antworten; sie steht im Quiz als Textfrage.";
    }

    // Expects exactly one note, and the same one from both formats. The folder is empty, so a
    // picture named in the cells is missing in any case.
    void export_namesWhatIsNotCarried()
    {
        QFETCH(QStringList, cells);
        QFETCH(QString, note);
        Grid test;
        for (const QString &cell : cells) {
            const QStringList parts = cell.split(QLatin1Char(','));
            // The first two commas separate column and row; the rest is put together again, so a
            // cell text may contain commas.
            test.setCell(parts.at(0).toInt(), parts.at(1).toInt(), parts.mid(2).join(QLatin1Char(',')));
        }
        QTemporaryDir dir;
        for (Format format : {Format::Gift, Format::MoodleXml}) {
            const ExportResult result = exportQuiz(test, format, dir.path());
            QVERIFY(result.ok);
            QCOMPARE(result.notCarried, QStringList{note});
        }
    }

    // One test with four kinds of question, a single choice, true or false, two right answers and
    // free text, whose exported text is checked by fragments. The prefix "Aufgabe 1: " is taken
    // off the text and its number serves as the title.
    void export_givesTheFormatsText()
    {
        Grid test;
        test.setCell(4, 0, QStringLiteral("Single"));
        test.setCell(1, 1, QStringLiteral("Aufgabe 1: Ist 1 < 2 {wirklich}?"));
        test.setCell(1, 2, QStringLiteral("ja = klar"));
        test.setCell(3, 2, QStringLiteral("wahr"));
        test.setCell(1, 3, QStringLiteral("nein"));
        test.setCell(3, 3, QStringLiteral("falsch"));
        test.setCell(1, 7, QStringLiteral("Aufgabe 2: Stimmt das?"));
        // The answers are the words "wahr" and "falsch", so the question is exported as true or
        // false and not as a choice. The key belongs to the second one, which gives {FALSE}.
        test.setCell(1, 8, QStringLiteral("wahr"));
        test.setCell(3, 8, QStringLiteral("falsch"));
        test.setCell(1, 9, QStringLiteral("falsch"));
        test.setCell(3, 9, QStringLiteral("wahr"));
        test.setCell(1, 13, QStringLiteral("Aufgabe 3: Zwei richtig"));
        test.setCell(1, 14, QStringLiteral("a"));
        test.setCell(3, 14, QStringLiteral("wahr"));
        test.setCell(1, 15, QStringLiteral("b"));
        test.setCell(3, 15, QStringLiteral("wahr"));
        // This answer has a text and no key cell at all. An empty key counts as wrong, so it must
        // be exported with a negative weight.
        test.setCell(1, 16, QStringLiteral("c"));
        test.setCell(1, 19, QStringLiteral("Aufgabe 4: Schreib"));
        test.setCell(0, 23, QStringLiteral("Text"));
        test.setCell(4, 19, QStringLiteral("film.mp4"));
        test.setCell(1, 25, QStringLiteral("Testende!"));
        const ExportResult gift = exportQuiz(test, Format::Gift, QDir::tempPath());
        QVERIFY(gift.ok);
        const QString text = QString::fromUtf8(gift.data);
        // The braces and the equals sign are escaped because GIFT would read them as the block and
        // the start of an answer. The sign < stays as it is, under a mark that declares the text
        // plain.
        QVERIFY2(text.contains(QStringLiteral("::Aufgabe 1::[plain]Ist 1 < 2 \\{wirklich\\}? {\n\t=ja \\= klar\n\t~nein\n}\n")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("::Aufgabe 2::Stimmt das? {FALSE}\n")), qPrintable(text));
        // The two right answers share the full mark, 100 / 2 = 50 each, and the wrong one takes 50
        // away. The mode cell says "Single", but a question with two right answers still gets
        // weights, and its XML form says false in the single element.
        QVERIFY2(text.contains(QStringLiteral("{\n\t~%50%a\n\t~%50%b\n\t~%-50%c\n}")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("::Aufgabe 4::Schreib {}\n")), qPrintable(text));
        QCOMPARE(gift.notCarried, QStringList{QStringLiteral("Aufgabe 4: Der Film „film.mp4“ kann ein Moodle-Quiz nicht tragen; er fehlt im Quiz.")});

        const ExportResult xml = exportQuiz(test, Format::MoodleXml, QDir::tempPath());
        const QString doc = QString::fromUtf8(xml.data);
        QVERIFY2(doc.contains(QStringLiteral("<question type=\"truefalse\">")), qPrintable(doc));
        QVERIFY2(doc.contains(QStringLiteral("<question type=\"essay\">")), qPrintable(doc));
        // The sign < is escaped twice: once as HTML, giving "&lt;", and once more because the HTML
        // stands in an XML text, giving "&amp;lt;". Braces mean nothing in XML and stay unchanged.
        QVERIFY2(doc.contains(QStringLiteral("&lt;p&gt;Ist 1 &amp;lt; 2 {wirklich}?&lt;/p&gt;")), qPrintable(doc));
        QVERIFY2(doc.contains(QStringLiteral("<single>false</single>")), qPrintable(doc));
        QVERIFY2(doc.contains(QStringLiteral("<answer fraction=\"-50\" format=\"html\">")), qPrintable(doc));
    }
};

// Runs the tests without a window system, so they also work on a machine without a display. The
// moc output is included below because the class with Q_OBJECT is defined in a source file and not
// in a header.
QTEST_GUILESS_MAIN(TestQuizExchange)
#include "tst_quiz_exchange.moc"
