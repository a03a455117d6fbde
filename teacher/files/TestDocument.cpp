// The test document: opening and saving tests, the variant, block removal and insertion.
#include "teacher/files/TestDocument.h"

#include "format/GridFile.h"
#include "format/Scrambler.h"
#include "storage/TeacherCopies.h"
#include "teacher/files/TestBlocks.h"
#include "format/TestLayout.h"

#include <QDir>
#include <QFileInfo>

using namespace TestLayout;

namespace {

const QString CopyFailedText = QStringLiteral(
    "Der Test ist gespeichert: „%1“\r"
    "Die Kopie für dich im Ordner „%2“ konnte aber nicht angelegt werden:\r%3\r"
    "Ohne diese Kopie kann die Auswertung die Lösungen der Prüflinge nicht mit deinem Test vergleichen. "
    "Beim nächsten Speichern wird sie wieder versucht.");

} // namespace

TestDocument::TestDocument()
    : QObject(nullptr)
{
    setObjectName(QStringLiteral("TestDocument"));
    // With a single thread the copies run in the order of the saves, so an older copy cannot be
    // stored after a newer one of the same test.
    m_copyWriter.setMaxThreadCount(1);
}

TestDocument::~TestDocument()
{
    // The copy jobs hold this object's pointer, so they must end before it is destroyed.
    m_copyWriter.waitForDone();
}

void TestDocument::waitForTeacherCopies()
{
    // A failure is reported through a queued call, so teacherCopyFailed may still be on its way
    // when this returns; it is emitted once the event loop runs again.
    m_copyWriter.waitForDone();
}

QString TestDocument::tooManyQuestionsText()
{
    return QStringLiteral(
        "Ein Test kann höchstens 199 Aufgaben enthalten.\rEine weitere Aufgabe passt nicht mehr in die Testdatei.");
}

DocumentResult TestDocument::open(const QString &chosen)
{
    if (!chosen.isEmpty()) {
        QString error;
        Grid read;
        FileStamp stamp;
        // Reads into a local grid, so a failed read leaves the file grid, the file name and the
        // known stamps as they were.
        if (!readStampedGridFile(chosen, read, stamp, &error))
            return DocumentResult::failure(error);
        m_knownFiles.insert(stamp.path(), stamp);
        openDialogFileName = chosen;
        fileGrid = read;
    }
    Scrambler::decodeAll(fileGrid, testGrid);
    emit shownFileChanged(openDialogFileName);
    return {};
}

void TestDocument::take(const Grid &test, const QString &saveName)
{
    testGrid = test;
    // Cleared before encoding so that no cells or counts of the previous test remain to be written
    // by the next save.
    fileGrid.clear();
    Scrambler::encodeAll(testGrid, fileGrid);
    openDialogFileName.clear();
    saveDialogFileName = saveName;
    resetSaveCounter();
    emit shownFileChanged(QString());
}

void TestDocument::markEdited()
{
    // The operations that change the test grid do not emit this themselves; the caller does so
    // through this method after its change.
    emit edited();
}

bool TestDocument::isVariantB() const
{
    return testGrid.cell(VariantColumn, VariantRow) == variantRed();
}

bool TestDocument::isSingleChoice() const
{
    return testGrid.cell(SingleChoiceColumn, SingleChoiceRow) == singleChoiceMarker();
}

bool TestDocument::hasTextMarker(int blockRow) const
{
    return testGrid.cell(PictureColumn, textMarkerRow(blockRow)) == textMarker();
}

bool TestDocument::changedSinceKnown(const QString &path) const
{
    // A file this program has not seen was offered for replacing by the save dialog, and a
    // file that went is made again whole from the test in the window: neither loses anything
    // the teacher has not seen.
    const auto known = m_knownFiles.constFind(QFileInfo(path).absoluteFilePath());
    return known != m_knownFiles.constEnd() && known->check() == FileStamp::State::Changed;
}

DocumentResult TestDocument::save(const QString &path, const QString &teacherCopiesFolder)
{
    // The file grid's counts are those of the file read last; a save never drops text
    // the test grid holds beyond them.
    fileGrid.setRowCount(TestBlocks::rowsToSave(testGrid, fileGrid));
    fileGrid.setColumnCount(TestBlocks::columnsToSave(testGrid, fileGrid));
    Scrambler::encodeAll(testGrid, fileGrid);
    // Must follow encodeAll, which fills this cell from the test grid. A first save is marked
    // yellow in the file grid only. makeShuffledVariant leaves the counter alone, so a variant
    // made after that save is written with its own red marker.
    if (saveCounter < 1)
        fileGrid.setCell(VariantColumn, VariantRow, Scrambler::encode(variantYellow()));
    QString error;
    // An unknown path yields a null stamp. The lookup uses the absolute path, as changedSinceKnown
    // does, so a relative and an absolute name of one file meet the same entry.
    FileStamp stamp = m_knownFiles.value(QFileInfo(path).absoluteFilePath());
    const bool written = writeStampedGridFile(fileGrid, path, stamp, &error);
    // Runs before the result is checked, so a stamp that is set after a failed write is remembered
    // too.
    if (!stamp.isNull())
        m_knownFiles.insert(stamp.path(), stamp);
    if (!written)
        return DocumentResult::failure(error);
    // Counted only after a successful write, so repeating a failed first save is still a first
    // save.
    ++saveCounter;
    // The copy never undoes the save: the test is in the project folder all the same.
    if (!teacherCopiesFolder.isEmpty()) {
        TeacherCopies copies(teacherCopiesFolder);
        // The job takes the grid and the path by value, because the teacher may go on editing or
        // save again while it runs on the pool thread.
        m_copyWriter.start([this, copies, path, grid = fileGrid]() mutable {
            QByteArray bytes;
            QString copyError;
            if (GridFile::serialize(grid, bytes, &copyError) && copies.store(path, bytes, &copyError))
                return;
            // One arg call fills all three places in a single pass, so a path that itself contains
            // "%2" stays as it is.
            const QString text = CopyFailedText.arg(QDir::toNativeSeparators(path),
                                                    QDir::toNativeSeparators(copies.folder()), copyError);
            // Queued so that the signal is emitted in this object's thread and not in the pool's.
            QMetaObject::invokeMethod(this, [this, text] { emit teacherCopyFailed(text); }, Qt::QueuedConnection);
        });
    }
    emit shownFileChanged(path);
    emit saved(path);
    return {};
}

void TestDocument::makeShuffledVariant(bool singleChoice)
{
    testGrid.setCell(SingleChoiceColumn, SingleChoiceRow, singleChoice ? singleChoiceMarker() : QString());
    TestBlocks::ShuffleGenerator generator =
        shuffleSeed ? TestBlocks::ShuffleGenerator(*shuffleSeed) : TestBlocks::ShuffleGenerator::fromClock();
    const QVector<int> order = TestBlocks::shuffledBlocks(questionCount(), generator);
    TestBlocks::assembleVariant(testGrid, order, singleChoice, variantGrid);
    // The variant is built in a second grid because its blocks are read from the test grid in a
    // new order; writing in place would overwrite blocks still to be copied.
    for (int c = 0; c < variantGrid.columnCount(); ++c) {
        for (int r = 0; r < variantGrid.rowCount(); ++r)
            testGrid.setCell(c, r, Scrambler::decode(variantGrid.cell(c, r)));
    }
    // The blocks bring their old numbers along: the order 3, 1, 2 would show "Aufgabe 3:" first
    // until it is renumbered here.
    TestBlocks::renumberQuestions(testGrid);
}

int TestDocument::questionCount() const
{
    return TestBlocks::countQuestions(testGrid);
}

void TestDocument::resetSaveCounter()
{
    saveCounter = 0;
}

void TestDocument::removeQuestion(int questionNumber)
{
    TestBlocks::removeBlock(testGrid, questionNumber);
}

DocumentResult TestDocument::insertQuestionAfter(int questionNumber)
{
    // Checked before any row is inserted, so a refusal leaves the test grid unchanged.
    if (questionCount() >= MaxQuestions)
        return DocumentResult::failure(tooManyQuestionsText());
    TestBlocks::insertBlockAfter(testGrid, questionNumber);
    return {};
}
