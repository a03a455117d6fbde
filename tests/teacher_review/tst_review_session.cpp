// The review's rules without a window: walking and counting, the key rule of each step, the end
// marker, the marks and their notes, and the save back into the answer file.
#include "tests/support/DecodedGridFile.h"
#include "tests/teacher_review/ReviewFiles.h"
#include "teacher/review/ReviewRules.h"
#include "teacher/review/ReviewSession.h"
#include "format/TestLayout.h"
#include "storage/GridFileStorage.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QQueue>
#include <QTemporaryDir>
#include <QTest>

using namespace TestLayout;
using ReviewFiles::choice;
using ReviewFiles::markedText;
using ReviewFiles::text;
using View = ReviewSession::View;

namespace {

// Records what a review asks of the screen; answers the open dialog from a queue.
class RecordingStage : public ReviewStage
{
public:
    // One string per call: the verb, a blank, then the file name or text. Order counts, since
    // tests compare the whole list, look at the last entry or filter by the verb. Most tests clear
    // it just before the step they examine, so that the calls made by opening do not get in the
    // way.
    QStringList calls;
    // Paths handed out by the open dialog, oldest first. An empty queue stands for a cancelled
    // dialog, so a test that wants a cancel simply enqueues nothing.
    QQueue<QString> files;
    QQueue<bool> answers; // to questions; a question without a queued answer fails the test
    QStringList folders; // the folders the open dialog started in

    void closePictureAndMedia() override { calls << QStringLiteral("close"); }
    void clearPictureAndMedia() override { calls << QStringLiteral("clear"); }
    void hidePicture() override { calls << QStringLiteral("hide"); }
    // The folder is dropped and the file name kept, so the expected strings do not depend on where
    // the temporary directory lies.
    void showPicture(const QString &path) override { calls << QStringLiteral("picture ") + QFileInfo(path).fileName(); }
    void playMedia(const QString &path) override { calls << QStringLiteral("media ") + QFileInfo(path).fileName(); }
    void tell(const QString &text) override { calls << QStringLiteral("tell ") + text; }
    void reportError(const QString &text) override { calls << QStringLiteral("error ") + text; }
    bool ask(const QString &text) override
    {
        calls << QStringLiteral("ask ") + text;
        if (answers.isEmpty()) {
            // qFail marks the test as failed but does not leave this function, so an answer still
            // has to be returned. False is the same as "Nein" to the review.
            QTest::qFail("a question without a queued answer", __FILE__, __LINE__);
            return false;
        }
        return answers.dequeue();
    }
    QString chooseAnswerFile(const QString &folder) override
    {
        // Recorded before the queue is looked at, so a cancelled dialog leaves its folder here
        // too. The size of this list therefore tells how many times the dialog was opened.
        folders << folder;
        return files.isEmpty() ? QString() : files.dequeue();
    }
    // The texts of the tell calls alone, in order, without their prefix. Errors and questions are
    // left out, so a test can check the messages without listing the picture and media calls
    // between them.
    QStringList told() const
    {
        QStringList texts;
        for (const QString &call : calls) {
            if (call.startsWith(QLatin1String("tell ")))
                texts << call.mid(5);
        }
        return texts;
    }
};

// The warning expected from both open() and mayEnd() while marks are unsaved.
const QString Unsaved = QStringLiteral("Die aktuellen Änderungen wurden noch nicht gespeichert!");

// The raw, still encoded bytes, for proving that a file was or was not rewritten. A file that
// cannot be opened gives an empty array, the same as an empty file, so tests that care about the
// difference check for existence separately.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The marks as a string of five characters: "!" or ".".
QString marksOf(const ReviewSession &session)
{
    // Character i belongs to answer line i + 1. Keys 0b00011 against ticks 0b00101 differ in bits
    // 1 and 2, which gives ".!!..".
    QString marks;
    for (bool mark : session.shown().marks)
        marks += mark ? QLatin1Char('!') : QLatin1Char('.');
    return marks;
}

// The shown key ticks in the same layout as marksOf: "x.x.." means that answers 1 and 3 are
// ticked. These are the ticks after the key rule was applied, so an empty cell may show as either.
QString keysOf(const ReviewSession &session)
{
    QString keys;
    for (bool key : session.shown().keys)
        keys += key ? QLatin1Char('x') : QLatin1Char('.');
    return keys;
}

} // namespace

class TestReviewSession : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Owned by this fixture. The session works through a reference to it, so the stage has to
    // outlive the session.
    RecordingStage *m_stage = nullptr;
    std::unique_ptr<ReviewSession> m_session;

    // A session with the answer file of grid opened.
    QString openGrid(const Grid &grid, const QString &name = QStringLiteral("Huber.done"))
    {
        // Tests that do not pass a name share Huber.done and overwrite it, so the content left by
        // an earlier test does not matter.
        const QString path = m_dir.filePath(name);
        if (!ReviewFiles::write(grid, path))
            qFatal("the answer file cannot be written");
        m_stage->files.enqueue(path);
        // Any outcome but Opened aborts, including Warned. A test that has unsaved marks must
        // therefore call open() itself rather than this helper.
        if (m_session->open(m_dir.path()) != ReviewSession::OpenOutcome::Opened)
            qFatal("the answer file was not opened");
        return path;
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QVERIFY(m_dir.isValid());
    }

    void init()
    {
        // Qt Test calls init() before each test function and each data row. After cleanup() the
        // pointer is null and the delete does nothing.
        delete m_stage;
        m_stage = new RecordingStage;
        m_session = std::make_unique<ReviewSession>(*m_stage);
    }

    void cleanup()
    {
        // The session goes first because it refers to the stage deleted on the next line.
        m_session.reset();
        delete m_stage;
        m_stage = nullptr;
    }

    // The two rules disagree on empty cells and on capitals. As opened, an empty cell is unticked
    // for answer 1 but ticked for answer 2, and "Wahr" counts as ticked. Forward, an empty cell is
    // unticked and "wahr" has to match in its exact spelling.
    void keyRule_data()
    {
        QTest::addColumn<bool>("forward");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("opened, answer 1, empty") << false << 1 << QString() << false;
        QTest::newRow("opened, answer 2, empty") << false << 2 << QString() << true;
        QTest::newRow("opened, answer 5, falsch") << false << 5 << QStringLiteral("falsch") << false;
        QTest::newRow("opened, answer 3, Wahr") << false << 3 << QStringLiteral("Wahr") << true;
        QTest::newRow("forward, answer 2, empty") << true << 2 << QString() << false;
        QTest::newRow("forward, answer 4, wahr") << true << 4 << QStringLiteral("wahr") << true;
        QTest::newRow("forward, answer 4, Wahr") << true << 4 << QStringLiteral("Wahr") << false;
    }

    void keyRule()
    {
        QFETCH(bool, forward);
        QFETCH(int, answer);
        QFETCH(QString, cell);
        QFETCH(bool, ticked);
        QCOMPARE(Review::keyTicked(forward ? Review::KeyRule::Forward : Review::KeyRule::AsOpened, answer, cell), ticked);
    }

    void noteToggle_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("after");
        const QString note = Review::missingAnswerNote();
        QTest::newRow("empty line gets the note") << QString() << note;
        // A single blank is treated like an empty line, two blanks like typed text. The next row
        // holds the other side of that limit.
        QTest::newRow("one blank gets the note") << QStringLiteral(" ") << note;
        QTest::newRow("two blanks stay") << QStringLiteral("  ") << QStringLiteral("  ");
        // Toggling the note off leaves an empty line. A single blank that stood there before the
        // note is not brought back.
        QTest::newRow("the note goes") << note << QString();
        QTest::newRow("typed text stays") << QStringLiteral("Paris") << QStringLiteral("Paris");
        // The toggle reacts to the note it was given and to no other, so a different note is
        // handled like typed text.
        QTest::newRow("another note stays") << Review::extraPointNote() << Review::extraPointNote();
    }

    void noteToggle()
    {
        QFETCH(QString, line);
        QFETCH(QString, after);
        QCOMPARE(Review::lineWithNoteToggled(line, Review::missingAnswerNote()), after);
    }

    // The size falls by two points with each position, from 14 at position 0 to 8 at position 3.
    void answerLineSizes()
    {
        const int points[] = {14, 12, 10, 8};
        for (int position = 0; position < 4; ++position)
            QCOMPARE(Review::answerLinePoints(position), points[position]);
    }

    // Block 1 with two differing lines, block 2 a free-text question with three lines marked wrong.
    void counterOverOpenNextAndBack()
    {
        openGrid(ReviewFiles::grid({choice(0b00011, 0b00101),
                                    markedText({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, {true, true, true})},
                                   {2}));
        QCOMPARE(m_session->errorText(), QStringLiteral("Fehlerzahl: 2"));
        QCOMPARE(marksOf(*m_session), QStringLiteral(".!!.."));
        m_session->nextTextAnswer();
        QCOMPARE(m_session->blockRow(), 7);
        QCOMPARE(m_session->view(), View::Marking);
        QCOMPARE(m_session->errorCount(), 5);
        // Stepping back takes the 3 errors of the block being left out of the count again, 5 - 3 =
        // 2. Without this, walking to and fro would count a block more than once.
        m_session->stepBack();
        QCOMPARE(m_session->blockRow(), 1);
        QCOMPARE(m_session->errorCount(), 2);
        QCOMPARE(m_session->errorText(), QStringLiteral("Fehlerzahl: 2"));
        // Block 1 is the first, so this step goes nowhere and must not subtract anything either.
        m_session->stepBack();
        QCOMPARE(m_session->blockRow(), 1);
        QCOMPARE(m_session->errorCount(), 2);
    }

    // Right after opening, a step back on block 1 keeps the count, also after a file with more errors.
    void stepBackRightAfterOpening()
    {
        // Keys 0b00001 against ticks 0b11110 differ in all five lines, so the two blocks of this
        // file bring the count to 10. The count is built up first so that a remainder carried into
        // the next file would show.
        openGrid(ReviewFiles::grid({choice(0b00001, 0b11110), choice(0b00001, 0b11110)}), QStringLiteral("A.done"));
        m_session->stepForward();
        m_session->nextTextAnswer();
        QCOMPARE(m_session->errorCount(), 10);
        // The dialog takes the path from the queue when open() runs, so it is enough that the file
        // is written before that call.
        m_stage->files.enqueue(m_dir.filePath(QStringLiteral("B.done")));
        ReviewFiles::write(ReviewFiles::grid({choice(0b00001, 0b00011)}), m_dir.filePath(QStringLiteral("B.done")));
        QCOMPARE(m_session->open(m_dir.path()), ReviewSession::OpenOutcome::Opened);
        QCOMPARE(m_session->errorCount(), 1);
        m_session->stepBack();
        QCOMPARE(m_session->errorCount(), 1);
    }

    // The column steps says how many times nextTextAnswer() is called; the others describe the
    // block on which the session then stands.
    void nextTextAnswer_data()
    {
        QTest::addColumn<Grid>("grid");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("blockRow");
        QTest::addColumn<bool>("marking");
        QTest::addColumn<int>("errors");
        QTest::addColumn<QString>("question");
        // Questions 2, 3 and 4 differ in 1, 2 and 0 lines; the free-text question 4 counts none.
        QTest::newRow("three multiple-choice questions to a free-text one")
            << ReviewFiles::grid({choice(0b00001, 0b00001), choice(0b00001, 0b00000), choice(0b00011, 0b01001),
                                  text({QStringLiteral("Paris")}), choice(0b1, 0b0)},
                                 {4})
            << 1 << 19 << true << 3 << QStringLiteral("Aufgabe 4: Schreibe");
        // The end block follows question 3 and starts at row 19, the same row as in the case
        // above. What tells the cases apart is the view and the question text; the errors passed
        // on the way are 0 + 1 + 2 = 3 in both.
        QTest::newRow("no free-text question: to the end block")
            << ReviewFiles::grid({choice(0b00001, 0b00001), choice(0b00001, 0b00000), choice(0b00011, 0b01001)})
            << 1 << 19 << false << 3 << QStringLiteral("Testende!");
        // The first call already goes from block 1 to the end block at row 7. The two further
        // calls have to leave row and count as they are.
        QTest::newRow("on the end block nothing moves")
            << ReviewFiles::grid({choice(0b00001, 0b00001)}) << 3 << 7 << false << 0 << QStringLiteral("Testende!");
    }

    void nextTextAnswer()
    {
        QFETCH(Grid, grid);
        QFETCH(int, steps);
        QFETCH(int, blockRow);
        QFETCH(bool, marking);
        QFETCH(int, errors);
        QFETCH(QString, question);
        openGrid(grid);
        for (int i = 0; i < steps; ++i)
            m_session->nextTextAnswer();
        QCOMPARE(m_session->blockRow(), blockRow);
        QCOMPARE(m_session->view(), marking ? View::Marking : View::Comparison);
        QCOMPARE(m_session->errorCount(), errors);
        QCOMPARE(m_session->shown().question, question);
        // A jump hides the count from view, yet errorCount() has already taken in the blocks
        // passed, as the comparison above shows.
        QVERIFY(m_session->errorCountHidden());
        if (question == endMarker()) {
            // The end block shows no ticks and no marks, and the picture window is hidden there.
            QCOMPARE(marksOf(*m_session), QStringLiteral("....."));
            QCOMPARE(keysOf(*m_session), QStringLiteral("....."));
            QCOMPARE(m_stage->calls.last(), QStringLiteral("hide"));
        }
    }

    // An empty key cell is unticked when a forward step shows it and ticked after a step back.
    void emptyKeyCellForwardAndBack()
    {
        Grid grid = ReviewFiles::grid({choice(0b1, 0b1), choice(0b1, 0b1), choice(0b1, 0b1)});
        // Answer 3 of block 2 is not ticked by the pupil, so whether the empty key cell is read as
        // ticked decides whether the line gets a mark.
        grid.setCell(KeyColumn, answerRow(blockRow(2), 3), QString());
        openGrid(grid);
        m_session->nextTextAnswer(); // stops on the end block, passing block 2
        m_session->stepBack();
        m_session->stepBack();
        m_session->stepBack(); // block 1
        // Block 1 is a multiple-choice question and shown for comparison. That isSaved() stays
        // true is the proof that the call changed nothing.
        m_session->markRight(1); // no marking view: nothing
        QCOMPARE(m_session->isSaved(), true);

        // Arriving by a forward step applies the forward rule: empty means unticked, the pupil's
        // cell is unticked too, so no line differs.
        m_session->stepForward();
        QCOMPARE(m_session->blockRow(), 7);
        QCOMPARE(keysOf(*m_session), QStringLiteral("x...."));
        QCOMPARE(marksOf(*m_session), QStringLiteral("....."));
        m_session->stepForward();
        m_session->stepBack();
        QCOMPARE(m_session->blockRow(), 7);
        QCOMPARE(keysOf(*m_session), QStringLiteral("x.x.."));
        QCOMPARE(marksOf(*m_session), QStringLiteral("..!.."));
    }

    // Two blocks with empty question texts after question 2: the first becomes the end block.
    void fileWithoutEndMarker()
    {
        Grid grid = ReviewFiles::grid({choice(0b1, 0b1), choice(0b1, 0b0)});
        // Replaces the text of the block after the last question, the place where the end marker
        // stands in a complete file.
        grid.setCell(TextColumn, blockRow(3), QString());
        grid.setCell(ChoiceColumn, answerRow(blockRow(3), 1), falseWord()); // rows beyond it are kept
        const QString path = openGrid(grid);
        m_session->nextTextAnswer();
        QCOMPARE(m_session->blockRow(), 13);
        // The marker is put into the session's own grid as well as shown, which is why a later
        // save carries it into the file.
        QCOMPARE(m_session->shown().question, endMarker());
        QCOMPARE(m_session->testGrid().cell(TextColumn, 13), endMarker());
        QCOMPARE(marksOf(*m_session), QStringLiteral("....."));
        // Both ways of going forward have to stop at the block just made the end. The 1 error
        // comes from question 2, whose key 1 is not ticked.
        m_session->nextTextAnswer();
        m_session->stepForward();
        QCOMPARE(m_session->blockRow(), 13);
        QCOMPARE(m_session->errorCount(), 1);
        // The end marker reaches the file with the next save, and the evaluation finds the end there.
        QVERIFY(m_session->save());
        QCOMPARE(decodedGridFile(path).cell(TextColumn, 13), endMarker());
    }

    // A file read before leaves nothing behind in the rows a shorter file does not hold.
    void shorterFileShowsNothingOfTheOneBefore()
    {
        // Row 7 is question 2 in the long file and empty in the short one. If cells of the long
        // file stayed in memory, the walk would find that old question there and not stop at row
        // 7.
        openGrid(ReviewFiles::grid({choice(0b1, 0b1), choice(0b1, 0b1), choice(0b1, 0b1)}), QStringLiteral("Lang.done"));
        Grid shorter = ReviewFiles::grid({choice(0b1, 0b1)});
        shorter.setCell(TextColumn, blockRow(2), QString()); // no end marker
        openGrid(shorter, QStringLiteral("Kurz.done"));
        m_session->nextTextAnswer();
        QCOMPARE(m_session->blockRow(), 7);
        QCOMPARE(m_session->shown().question, endMarker());
    }

    // Both buttons write "wahr" into the choice cell; [r] sets the key to "wahr" and [f] to
    // "falsch". A line is marked when the two differ, so [f] marks and [r] clears. On an empty
    // line the button also toggles its note. countChange compares the count after all clicks with
    // the count before the first.
    void marks_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("typed");     // the pupil's line
        QTest::addColumn<bool>("markedWrong");  // the line was marked wrong before
        QTest::addColumn<QString>("clicks");    // r and f in order
        QTest::addColumn<QString>("shownText");
        QTest::addColumn<QString>("choiceCell");
        QTest::addColumn<QString>("keyCell");
        QTest::addColumn<bool>("mark");
        QTest::addColumn<int>("countChange");
        const QString wahr = trueWord();
        const QString falsch = falseWord();
        const QString extra = QStringLiteral("Extrapunkt für unten stehende Antwort!");
        const QString additional = QStringLiteral("Zusatzpunkt für oben stehende Antwort!");
        const QString missing = QStringLiteral("Hier fehlt eine Antwort!");
        QTest::newRow("[r] on empty line 1: extra point") << 1 << QString() << false << "r" << extra << wahr << wahr << false << 0;
        QTest::newRow("[r] on empty line 4: additional point") << 4 << QString() << false << "r" << additional << wahr << wahr << false << 0;
        QTest::newRow("[r] twice: the note goes") << 2 << QString() << false << "rr" << QString() << wahr << wahr << false << 0;
        QTest::newRow("[f] on an empty line: missing answer") << 3 << QString() << false << "f" << missing << wahr << falsch << true << 1;
        // The second click removes the note, but the line is already marked wrong and must not be
        // counted again: the change is 1, not 2 or 0.
        QTest::newRow("[f] twice: the note goes, the mark stays") << 3 << QString() << false << "ff" << QString() << wahr << falsch << true << 1;
        QTest::newRow("[f] on typed text") << 1 << QStringLiteral("Lyon") << false << "f" << QStringLiteral("Lyon") << wahr << falsch << true << 1;
        // The line was counted when the block was reached, so clearing its mark takes one off.
        QTest::newRow("[r] on a line marked wrong") << 2 << QStringLiteral("Paris") << true << "r" << QStringLiteral("Paris") << wahr << wahr << false << -1;
        // One error is added by [f] and taken off by [r], so the sum is 0. The typed text survives
        // both clicks.
        QTest::newRow("[f] then [r]") << 5 << QStringLiteral("Rom") << false << "fr" << QStringLiteral("Rom") << wahr << wahr << false << 0;
        QTest::newRow("[r] on one blank writes the note") << 2 << QStringLiteral(" ") << false << "r" << additional << wahr << wahr << false << 0;
        QTest::newRow("[r] on two blanks keeps them") << 2 << QStringLiteral("  ") << false << "r" << QStringLiteral("  ") << wahr << wahr << false << 0;
        // The session goes by the text in the line and cannot know who wrote it. A pupil's line
        // that equals the button's note is therefore toggled away.
        QTest::newRow("typed text that is a note is emptied by its button")
            << 1 << missing << false << "f" << QString() << wahr << falsch << true << 1;
        QTest::newRow("typed text that is another line's note stays")
            << 1 << additional << false << "r" << additional << wahr << wahr << false << 0;
    }

    void marks()
    {
        QFETCH(int, line);
        QFETCH(QString, typed);
        QFETCH(bool, markedWrong);
        QFETCH(QString, clicks);
        QFETCH(QString, shownText);
        QFETCH(QString, choiceCell);
        QFETCH(QString, keyCell);
        QFETCH(bool, mark);
        QFETCH(int, countChange);
        // Five empty lines and five unset flags; line counts from 1 and the lists from 0, hence
        // line - 1.
        QStringList lines(5);
        lines[line - 1] = typed;
        QList<bool> wrong(5);
        wrong[line - 1] = markedWrong;
        // Block 1 adds one error of its own (answer 2 ticked but not in the key). The count before
        // the clicks is thus 1, or 2 for a line already marked wrong, and the -1 case stays above
        // zero.
        openGrid(ReviewFiles::grid({choice(0b1, 0b11), markedText(lines, wrong)}, {2}));
        m_session->nextTextAnswer();
        QCOMPARE(m_session->view(), View::Marking);
        const int before = m_session->errorCount();
        for (QChar click : clicks) {
            if (click == QLatin1Char('r'))
                m_session->markRight(line);
            else
                m_session->markWrong(line);
        }
        const int row = answerRow(7, line);
        QCOMPARE(m_session->shown().answers[line - 1], shownText);
        QCOMPARE(m_session->testGrid().cell(TextColumn, row), shownText);
        QCOMPARE(m_session->testGrid().cell(ChoiceColumn, row), choiceCell);
        QCOMPARE(m_session->testGrid().cell(KeyColumn, row), keyCell);
        QCOMPARE(m_session->shown().marks[line - 1], mark);
        QCOMPARE(m_session->shown().choices[line - 1], true);
        // The key tick shown has to follow the cell, so it is derived from the expected cell and
        // needs no column of its own.
        QCOMPARE(m_session->shown().keys[line - 1], keyCell == trueWord());
        QCOMPARE(m_session->errorCount() - before, countChange);
        QCOMPARE(m_session->errorText(), QStringLiteral("Fehlerzahl: %1").arg(m_session->errorCount()));
        QVERIFY(!m_session->isSaved());
        QVERIFY(m_session->reminderShown());
        // The other lines keep their cells.
        for (int other = 1; other <= 5; ++other) {
            if (other != line)
                QCOMPARE(m_session->testGrid().cell(KeyColumn, answerRow(7, other)), falseWord());
        }
        // Shown again by a step back and forth, the marks stand in the comparison of the block.
        m_session->stepBack();
        m_session->stepForward();
        QCOMPARE(m_session->shown().marks[line - 1], mark);
    }

    // Unsaved marks: "öffnen" and "Ende" warn once, then go on.
    void unsavedMarksWarnOnce()
    {
        // Question 1 is free text, so the file opens straight into the marking view and can be
        // marked without a jump.
        openGrid(ReviewFiles::grid({text({QStringLiteral("Paris")})}, {1}));
        m_session->markWrong(1);
        m_stage->calls.clear();
        QCOMPARE(m_session->open(m_dir.path()), ReviewSession::OpenOutcome::Warned);
        QCOMPARE(m_stage->told(), QStringList{Unsaved});
        QVERIFY(m_stage->folders.size() == 1); // the dialog of the first open only
        // The second call goes past the warning to the dialog, whose queue is empty, hence
        // Cancelled.
        QCOMPARE(m_session->open(m_dir.path()), ReviewSession::OpenOutcome::Cancelled);
        // A new mark after the warning makes the session warn again, here through mayEnd(), which
        // then agrees on the second call.
        m_session->markWrong(2);
        QVERIFY(!m_session->mayEnd());
        QVERIFY(m_session->mayEnd());
        // The extra parentheses are needed because the preprocessor would take the comma inside
        // the braces as the start of another macro argument.
        QCOMPARE(m_stage->told(), (QStringList{Unsaved, Unsaved}));
    }

    // Opening starts in the project folder, walks back to block 1 and shows the picture and media
    // of the first block from the answer file's folder; steps name what is missing in their words.
    void picturesAndMedia()
    {
        Grid grid = ReviewFiles::grid({choice(0b1, 0b1), choice(0b1, 0b1), choice(0b1, 0b1)});
        grid.setCell(PictureColumn, blockRow(1), QStringLiteral("Bild.png"));
        grid.setCell(MediaColumn, blockRow(1), QStringLiteral("Ton.wav"));
        grid.setCell(PictureColumn, blockRow(2), QStringLiteral("fehlt.png"));
        grid.setCell(MediaColumn, blockRow(2), QStringLiteral("fehlt.wav"));
        // A file of this name does exist in the answer file's folder, but a path leading out of it
        // must be reported like a missing picture.
        grid.setCell(PictureColumn, blockRow(3), QStringLiteral("../Bild.png")); // outside the folder
        // Empty files are enough, as the stage records the names and loads nothing. The other
        // names in the grid are never created.
        for (const char *name : {"Bild.png", "Ton.wav"}) {
            QFile file(m_dir.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        openGrid(grid);
        QCOMPARE(m_stage->folders, QStringList{m_dir.path()});
        // Opening clears picture and media, whereas a step closes them. The picture comes before
        // the sound in both.
        QCOMPARE(m_stage->calls, (QStringList{QStringLiteral("clear"), QStringLiteral("picture Bild.png"), QStringLiteral("media Ton.wav")}));

        const QString stepPicture = QStringLiteral("tell Oh, finde die angegebene Grafik nicht.\rGrafiken müssen im aktuellen Ordner gespeichert sein!");
        const QString stepMedia = QStringLiteral("tell Oh, finde die angegebene Datei nicht.\rSounddateien müssen im aktuellen Ordner gespeichert sein!");
        m_stage->calls.clear();
        m_session->stepForward();
        QCOMPARE(m_stage->calls, (QStringList{QStringLiteral("close"), stepPicture, stepMedia}));
        m_stage->calls.clear();
        m_session->stepForward();
        // Block 3 names no media file, so there is a message about the picture but none about a
        // sound.
        QCOMPARE(m_stage->calls, (QStringList{QStringLiteral("close"), stepPicture}));
        m_stage->calls.clear();
        m_session->stepBack();
        QCOMPARE(m_stage->calls, (QStringList{QStringLiteral("close"), stepPicture, stepMedia}));

        // Opening again walks back to block 1 and presents it on the way, before the dialog.
        m_stage->calls.clear();
        // Nothing is unsaved, so there is no warning. The walk goes from block 2 to block 1 before
        // the dialog, and cancelling does not take it back.
        QCOMPARE(m_session->open(m_dir.path()), ReviewSession::OpenOutcome::Cancelled);
        QCOMPARE(m_stage->calls,
                 (QStringList{QStringLiteral("close"), QStringLiteral("picture Bild.png"), QStringLiteral("media Ton.wav")}));
        QCOMPARE(m_session->blockRow(), 1);
        // After the cancelled dialog the label stands without a number.
        QCOMPARE(m_session->errorText(), QStringLiteral("Fehlerzahl"));

        // A missing picture at opening has its own words.
        grid.setCell(PictureColumn, blockRow(1), QStringLiteral("weg.png"));
        m_stage->calls.clear();
        openGrid(grid, QStringLiteral("Weg.done"));
        QCOMPARE(m_stage->told(),
                 QStringList{QStringLiteral("Oh, ich finde die angegebene Grafik nicht.\rSie sollte noch im Projektordner sein! "
                                            "Falls benötigt bitte Testdatei und Grafik im selben Ordner vorhalten")});
    }

    // A file that cannot be read is named in an error, and the file shown before stays the one
    // shown and the one a save writes.
    void unreadableFileChangesNothing()
    {
        const QString good = openGrid(ReviewFiles::grid({text({QStringLiteral("Paris")})}, {1}));
        const QString broken = m_dir.filePath(QStringLiteral("Kaputt.done"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("abc\r\n");
        file.close();
        m_stage->files.enqueue(broken);
        QCOMPARE(m_session->open(m_dir.path()), ReviewSession::OpenOutcome::Unreadable);
        QCOMPARE(m_stage->calls.last().left(6), QStringLiteral("error "));
        // The message gives the path with the separators of the platform, so the expected path has
        // to be converted in the same way.
        QVERIFY(m_stage->calls.last().contains(QDir::toNativeSeparators(broken)));
        QCOMPARE(m_session->filePath(), good);
        QCOMPARE(m_session->shown().answers[0], QStringLiteral("Paris"));
        // Taken after the failed open and compared after the save, to show that the save went to
        // the file opened before and not to the one last chosen.
        const QByteArray brokenBytes = bytesOf(broken);
        m_session->markWrong(1);
        QVERIFY(m_session->save());
        QCOMPARE(bytesOf(broken), brokenBytes);
        QCOMPARE(decodedGridFile(good).cell(KeyColumn, 2), falseWord());
        QCOMPARE(decodedGridFile(good).cell(ChoiceColumn, 2), trueWord());
    }

    // Before a file was opened a save writes nothing, anywhere, and says so.
    void saveBeforeAnyFile()
    {
        // The directory is shared with the other tests and need not be empty, so the listing is
        // compared with itself and not with an empty list.
        const QStringList before = QDir(m_dir.path()).entryList(QDir::Files);
        QVERIFY(!m_session->save());
        m_stage->files.enqueue(QString()); // cancelled
        QCOMPARE(m_session->open(m_dir.path()), ReviewSession::OpenOutcome::Cancelled);
        // Moving without a file must not create anything that the following save could write.
        m_session->nextTextAnswer();
        QVERIFY(!m_session->save());
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), before);
        // One message for each of the two refused saves; the cancelled dialog and the jump add
        // none.
        QCOMPARE(m_stage->told().size(), 2);
    }

    void saveWithoutMarksWritesTheSameBytes()
    {
        // Umlauts, ß, braces, a tilde and blanks at both ends have to come through decoding and
        // encoding again without a change.
        const QString path = openGrid(ReviewFiles::grid({choice(0b101, 0b011), text({QStringLiteral("Ä ß {~}"), QStringLiteral("  x ")})}, {2}));
        const QByteArray before = bytesOf(path);
        m_session->nextTextAnswer();
        QVERIFY(m_session->save());
        QCOMPARE(bytesOf(path), before);
        QVERIFY(m_session->isSaved());
    }

    // A marked line changes its three cells; every other cell and the dimensions stay.
    void saveChangesOnlyTheMarkedCells()
    {
        const Grid grid = ReviewFiles::grid({choice(0b101, 0b011), text({QStringLiteral("Paris"), QStringLiteral("Lyon")})}, {2});
        const QString path = openGrid(grid);
        // Read back from the file rather than taken from grid, because writing leaves out empty
        // rows at the end and the row counts could differ.
        const Grid before = decodedGridFile(path);
        m_session->nextTextAnswer();
        m_session->markRight(2);
        QVERIFY(m_session->save());
        QVERIFY(m_session->isSaved());
        const Grid after = decodedGridFile(path);
        QCOMPARE(after.columnCount(), before.columnCount());
        QCOMPARE(after.rowCount(), before.rowCount());
        const int row = answerRow(blockRow(2), 2);
        for (int c = 0; c < before.columnCount(); ++c) {
            for (int r = 0; r < before.rowCount(); ++r) {
                // The cells from the choice to the key column in the marked row are skipped here
                // and checked one by one below.
                if (r == row && c >= ChoiceColumn && c <= KeyColumn)
                    continue;
                QCOMPARE(after.cell(c, r), before.cell(c, r));
            }
        }
        QCOMPARE(after.cell(ChoiceColumn, row), trueWord());
        QCOMPARE(after.cell(KeyColumn, row), trueWord());
        QCOMPARE(after.cell(TextColumn, row), QStringLiteral("Lyon"));
        // After the save "öffnen" asks for the next file at once.
        m_stage->calls.clear();
        QCOMPARE(m_session->open(m_dir.path()), ReviewSession::OpenOutcome::Cancelled);
        QVERIFY(m_stage->told().isEmpty());
    }

    // A mark in a row beyond the file's rows (a file cut short by hand) widens the file.
    void markBeyondTheFileRows()
    {
        // Built by hand and written directly, because the helpers of the other tests lay out
        // complete blocks.
        Grid grid;
        grid.setCell(TextColumn, 1, QStringLiteral("Aufgabe 1: Schreibe"));
        grid.setCell(TextColumn, 2, QStringLiteral("Paris"));
        grid.setCell(ChoiceColumn, 2, falseWord());
        grid.setCell(KeyColumn, 2, falseWord());
        grid.setCell(PictureColumn, textMarkerRow(1), textMarker());
        Grid fileGrid(5, 6); // rows 0 to 5: answer line 5 (row 6) is not in the file
        Scrambler::encodeAll(grid, fileGrid);
        const QString path = m_dir.filePath(QStringLiteral("Kurz.done"));
        QVERIFY(GridFile::write(fileGrid, path));
        m_stage->files.enqueue(path);
        QCOMPARE(m_session->open(m_dir.path()), ReviewSession::OpenOutcome::Opened);
        QCOMPARE(m_session->view(), View::Marking);
        m_session->markRight(5);
        m_session->markWrong(3);
        QVERIFY(m_session->save());
        const Grid after = decodedGridFile(path);
        // Rows 0 to 6 make seven, so the file grew by just the row that was needed.
        QCOMPARE(after.rowCount(), 7);
        QCOMPARE(after.cell(TextColumn, 6), QStringLiteral("Zusatzpunkt für oben stehende Antwort!"));
        QCOMPARE(after.cell(KeyColumn, 6), trueWord());
        QCOMPARE(after.cell(TextColumn, 4), QStringLiteral("Hier fehlt eine Antwort!"));
        QCOMPARE(after.cell(KeyColumn, 4), falseWord());
        QCOMPARE(after.cell(TextColumn, 2), QStringLiteral("Paris"));
    }

    // --- a save never brings back older answers ---

    // A pupil saves again during the review (as told to after changes): the teacher's save
    // writes nothing, names the file and asks whether to open it afresh. "Nein" keeps the marks
    // shown and unsaved; "Ja" shows the pupil's new answers without the marks.
    void saveAfterThePupilSavedAgain_data()
    {
        QTest::addColumn<QStringList>("newLines");
        QTest::addColumn<bool>("reopen");
        // "Parma" is as long as "Paris", so the file keeps its size and the change can be noticed
        // by content but not by length.
        QTest::newRow("same size, kept marks") << QStringList{QStringLiteral("Parma"), QStringLiteral("Lyon")} << false;
        QTest::newRow("same size, opened afresh") << QStringList{QStringLiteral("Parma"), QStringLiteral("Lyon")} << true;
        QTest::newRow("longer, kept marks") << QStringList{QStringLiteral("Paris"), QStringLiteral("Lyon"), QStringLiteral("Nizza")} << false;
        QTest::newRow("longer, opened afresh") << QStringList{QStringLiteral("Paris"), QStringLiteral("Lyon"), QStringLiteral("Nizza")} << true;
    }

    void saveAfterThePupilSavedAgain()
    {
        QFETCH(QStringList, newLines);
        QFETCH(bool, reopen);
        const QString path = openGrid(ReviewFiles::grid({text({QStringLiteral("Paris"), QStringLiteral("Lyon")})}, {1}));
        m_session->markWrong(2);
        // A copy, so that it keeps the state before the save attempt for the comparison below.
        const ReviewSession::ShownBlock marked = m_session->shown();
        QVERIFY(ReviewFiles::write(ReviewFiles::grid({text(newLines)}, {1}), path));
        const QByteArray pupils = bytesOf(path);

        m_stage->calls.clear();
        m_stage->answers.enqueue(reopen);
        // False for both answers: opening the file afresh is not a save either, and the pupil's
        // bytes must stay.
        QVERIFY(!m_session->save());
        QCOMPARE(bytesOf(path), pupils);
        QCOMPARE(m_stage->calls.filter(QStringLiteral("ask ")).size(), 1);
        const QString question = m_stage->calls.filter(QStringLiteral("ask ")).first();
        QVERIFY2(question.contains(QStringLiteral("„%1“ wurde inzwischen verändert").arg(QDir::toNativeSeparators(path))),
                 qPrintable(question));
        QCOMPARE(m_session->filePath(), path);
        if (!reopen) {
            QCOMPARE(m_session->shown().answers, marked.answers);
            QCOMPARE(marksOf(*m_session), QStringLiteral(".!..."));
            QCOMPARE(m_session->testGrid().cell(KeyColumn, 3), falseWord());
            QCOMPARE(m_session->testGrid().cell(ChoiceColumn, 3), trueWord());
            QVERIFY(!m_session->isSaved());
            // Asked again at the next save, and still nothing written.
            m_stage->answers.enqueue(false);
            QVERIFY(!m_session->save());
            QCOMPARE(bytesOf(path), pupils);
            return;
        }
        // The marks belonged to the older answers and go with them, so nothing is left unsaved.
        QVERIFY(m_session->isSaved());
        QCOMPARE(m_session->blockRow(), 1);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(m_session->shown().answers[i], newLines.value(i));
        // Marked afresh, the new answers are saved with the mark.
        m_session->markRight(1);
        QVERIFY(m_session->save());
        const Grid saved = decodedGridFile(path);
        QCOMPARE(saved.cell(TextColumn, 2), newLines.first());
        QCOMPARE(saved.cell(KeyColumn, 2), trueWord());
        QCOMPARE(saved.cell(TextColumn, 3), QStringLiteral("Lyon"));
        QCOMPARE(saved.cell(TextColumn, 4), newLines.value(2));
    }

    // Without marks too: a save would otherwise write the older answers back.
    void saveWithoutMarksAfterThePupilSavedAgain()
    {
        // Nothing is marked here, so the check on the file cannot depend on there being unsaved
        // marks.
        const QString path = openGrid(ReviewFiles::grid({choice(0b011, 0b001)}));
        QVERIFY(ReviewFiles::write(ReviewFiles::grid({choice(0b011, 0b010)}), path));
        const QByteArray pupils = bytesOf(path);
        m_stage->answers.enqueue(false);
        QVERIFY(!m_session->save());
        QCOMPARE(bytesOf(path), pupils);
    }

    // An evaluation run moves answer files into its folder; a file may be deleted. The save
    // does not make it again, says so naming the file, and keeps the marks unsaved.
    void saveOntoAFileThatWent_data()
    {
        QTest::addColumn<bool>("moved");
        QTest::newRow("moved into an evaluation folder") << true;
        QTest::newRow("deleted") << false;
    }

    void saveOntoAFileThatWent()
    {
        QFETCH(bool, moved);
        const QString path = openGrid(ReviewFiles::grid({text({QStringLiteral("Paris")})}, {1}));
        m_session->markWrong(1);
        const QString evaluation = m_dir.filePath(QStringLiteral("Auswertung"));
        if (moved) {
            QVERIFY(QDir().mkpath(evaluation));
            QVERIFY(QFile::rename(path, evaluation + QStringLiteral("/Huber.done")));
        } else {
            QVERIFY(QFile::remove(path));
        }
        // Empty when the file was deleted, and compared further down for the moved file only.
        const QByteArray movedBytes = bytesOf(evaluation + QStringLiteral("/Huber.done"));
        m_stage->calls.clear();
        QVERIFY(!m_session->save());
        QVERIFY(!QFileInfo::exists(path));
        // A single error and no question: there is no newer file that could be opened. A question
        // would also fail the test, as no answer is queued.
        QCOMPARE(m_stage->calls.size(), 1);
        const QString error = m_stage->calls.first();
        QVERIFY2(error.startsWith(QStringLiteral("error Die Datei „%1“ gibt es nicht mehr").arg(QDir::toNativeSeparators(path))),
                 qPrintable(error));
        QVERIFY2(error.endsWith(QStringLiteral("Die Korrekturen sind noch nicht gespeichert.")), qPrintable(error));
        QVERIFY(!m_session->isSaved());
        QCOMPARE(marksOf(*m_session), QStringLiteral("!...."));
        if (moved)
            QCOMPARE(bytesOf(evaluation + QStringLiteral("/Huber.done")), movedBytes);
        // The directory outlives this test, so the subfolder is cleared away. In the deleted case
        // it was never made, and removing a folder that does not exist counts as success.
        QVERIFY(QDir(evaluation).removeRecursively());
    }

    // What this session wrote is its own: the next save writes again, and so does a save after
    // the file was written once more with the very same bytes (copied back, touched).
    void saveAgainAfterOwnSave()
    {
        const QString path = openGrid(ReviewFiles::grid({text({QStringLiteral("Paris"), QStringLiteral("Lyon")})}, {1}));
        m_session->markWrong(1);
        QVERIFY(m_session->save());
        // The second save has to compare the file with what the first save wrote. Compared with
        // the bytes read at opening, the session's own save would look like a change by someone
        // else.
        m_session->markRight(2);
        QVERIFY(m_session->save());
        QCOMPARE(decodedGridFile(path).cell(KeyColumn, 3), trueWord());
        const QByteArray same = bytesOf(path);
        // Removing and writing anew gives a different file with a new time but equal content,
        // which must not lead to a question.
        QVERIFY(QFile::remove(path));
        QFile copy(path);
        QVERIFY(copy.open(QIODevice::WriteOnly));
        QCOMPARE(copy.write(same), same.size());
        copy.close();
        m_session->markRight(1);
        QVERIFY(m_session->save());
        QCOMPARE(decodedGridFile(path).cell(KeyColumn, 2), trueWord());
        QVERIFY(m_stage->calls.filter(QStringLiteral("ask ")).isEmpty());
    }
};

// Runs with a QCoreApplication and no GUI, which is enough since the stage stands in for the
// window. The moc file is included below because the Q_OBJECT class is defined in this source
// file.
QTEST_GUILESS_MAIN(TestReviewSession)
#include "tst_review_session.moc"
