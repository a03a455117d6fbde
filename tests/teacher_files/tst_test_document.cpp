// The test document on its own, without any window: opening, saving, replacing a file someone else
// changed, and a full test refusing another question.
#include "format/Grid.h"
#include "teacher/files/TestBlocks.h"
#include "teacher/files/TestDocument.h"
#include "format/TestLayout.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace TestLayout;

namespace {

// A smaller test than the editor writes: no pictures or sounds, and answer 2 is the right one in
// every question.
Grid testOf(int count)
{
    Grid grid;
    for (int q = 1; q <= count; ++q) {
        const int r = blockRow(q);
        grid.setCell(TextColumn, r, TestBlocks::prefixedQuestion(q, QStringLiteral("Frage %1").arg(q)));
        for (int i = 1; i <= 5; ++i) {
            grid.setCell(TextColumn, r + i, QStringLiteral("Antwort %1.%2").arg(q).arg(i));
            grid.setCell(ChoiceColumn, r + i, falseWord());
            grid.setCell(KeyColumn, r + i, truthWord(i == 2));
        }
    }
    grid.setCell(TextColumn, blockRow(count + 1), endMarker());
    return grid;
}

} // namespace

// Each test makes its own document, and its own temporary folder where it needs files, so the
// tests do not depend on their order.
class TestTestDocument : public QObject
{
    Q_OBJECT
private slots:
    void save_thenOpen_givesTheTestBack();
    void failedSave_namesTheFile_andCountsNothing();
    void unreadableFile_changesNothing();
    void fileWrittenBySomeoneElse_isReported();
    void fullTest_refusesAnotherQuestion();
};

void TestTestDocument::save_thenOpen_givesTheTestBack()
{
    // Declared before the document and so destroyed after it; the folder is deleted with its
    // contents at the end of the test.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Erdkunde.test"));
    TestDocument document;
    // The grid is set directly, so saving is tested without opening a file first.
    document.testGrid = testOf(3);
    // The spies record only signals sent after they are created, so they must stand before save.
    QSignalSpy saved(&document, &TestDocument::saved);
    QSignalSpy shown(&document, &TestDocument::shownFileChanged);
    QVERIFY(document.save(path));
    QCOMPARE(saved.count(), 1);
    QCOMPARE(saved.first().first().toString(), path);
    // Only the last signal is looked at, so shownFileChanged may be sent more than once.
    QCOMPARE(shown.last().first().toString(), path);
    QCOMPARE(document.saveCounter, 1);

    // A second document has nothing in memory from the first: what it shows can only come from the
    // file.
    TestDocument reopened;
    QVERIFY(reopened.open(path));
    QCOMPARE(reopened.openDialogFileName, path);
    QCOMPARE(reopened.questionCount(), 3);
    // Row 9, the second answer of question 2, shows that the blocks come back in their places and
    // in plain text.
    QCOMPARE(reopened.testGrid.cell(TextColumn, blockRow(2) + 2), QStringLiteral("Antwort 2.2"));
    QVERIFY(!reopened.isVariantB());
}

void TestTestDocument::failedSave_namesTheFile_andCountsNothing()
{
    QTemporaryDir dir;
    // The folder "fehlt" is never created, so the file cannot be written.
    const QString path = dir.filePath(QStringLiteral("fehlt/Erdkunde.test"));
    TestDocument document;
    document.testGrid = testOf(2);
    QSignalSpy saved(&document, &TestDocument::saved);
    // The result is kept because it carries two things: as a condition it says whether saving
    // worked, and error holds the text for the user.
    const DocumentResult result = document.save(path);
    QVERIFY(!result);
    QVERIFY2(result.error.contains(QStringLiteral("Erdkunde.test")), qPrintable(result.error));
    // A failed save must not look like a success to listeners: no signal is sent and the counter
    // stays at 0.
    QCOMPARE(saved.count(), 0);
    QCOMPARE(document.saveCounter, 0);
}

void TestTestDocument::unreadableFile_changesNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Gibtsnicht.test"));
    TestDocument document;
    document.testGrid = testOf(2);
    // Kept for the comparison after the failed open, which must not have replaced the test by an
    // empty one.
    const Grid before = document.testGrid;
    QSignalSpy shown(&document, &TestDocument::shownFileChanged);
    const DocumentResult result = document.open(path);
    QVERIFY(!result);
    QVERIFY2(result.error.contains(QStringLiteral("Gibtsnicht.test")), qPrintable(result.error));
    QCOMPARE(shown.count(), 0);
    QVERIFY(document.openDialogFileName.isEmpty());
    QCOMPARE(document.testGrid.cell(TextColumn, blockRow(2)), before.cell(TextColumn, blockRow(2)));
}

void TestTestDocument::fileWrittenBySomeoneElse_isReported()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Erdkunde.test"));
    TestDocument document;
    document.testGrid = testOf(2);
    // Saving makes the file's state known to the document, so its own writing is not reported as a
    // change.
    QVERIFY(document.save(path));
    QVERIFY(!document.changedSinceKnown(path));
    // A path the document has neither opened nor saved has no known state and is not reported.
    QVERIFY(!document.changedSinceKnown(dir.filePath(QStringLiteral("Fremd.test"))));
    QFile file(path);
    // Append keeps the saved content and adds to it, so both content and length differ from what
    // the document knows.
    QVERIFY(file.open(QIODevice::Append));
    file.write("\r\nvon jemand anderem");
    // Closing writes out the buffered bytes; before that the change might not be on the disk yet.
    file.close();
    QVERIFY(document.changedSinceKnown(path));
}

void TestTestDocument::fullTest_refusesAnotherQuestion()
{
    TestDocument document;
    document.testGrid = testOf(MaxQuestions);
    // The refusal must come before anything is changed: the number of questions is compared
    // afterwards.
    const DocumentResult refused = document.insertQuestionAfter(5);
    QVERIFY(!refused);
    QCOMPARE(refused.error, TestDocument::tooManyQuestionsText());
    QCOMPARE(document.questionCount(), MaxQuestions);

    // The same document with room left accepts the insertion, so the refusal depends on the
    // current test alone.
    document.testGrid = testOf(3);
    QVERIFY(document.insertQuestionAfter(1));
    QCOMPARE(document.testGrid.cell(TextColumn, blockRow(2)), QStringLiteral("Aufgabe 2:"));
    // The old question 2 now starts in row 13. Its answer texts move with it unchanged, so row 14
    // still says "Antwort 2.1".
    QCOMPARE(document.testGrid.cell(TextColumn, blockRow(3) + 1), QStringLiteral("Antwort 2.1"));
}

// The document needs a core application but no windows, so this test runs without a display.
QTEST_GUILESS_MAIN(TestTestDocument)
#include "tst_test_document.moc"
