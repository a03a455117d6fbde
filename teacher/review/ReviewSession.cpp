// The review of one answer file: the shown block beside its key, the error count, the marks of
// free-text lines and the save back into the same file.
#include "teacher/review/ReviewSession.h"

#include "storage/FileStamp.h"
#include "storage/SafePath.h"
#include "format/Scrambler.h"
#include "format/TestLayout.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using namespace TestLayout;
using Review::KeyRule;

namespace {

// Walks through one answer file block by block on a decoded copy of its grid, comparing choices
// with the key, counting the differences and recording marks on free-text lines. Opening rewinds
// first and loads afterwards, because loading adds the errors of block 1 to the running count.
// Each step refreshes m_shown from m_testGrid at m_blockRow, and the end test and the step back's
// subtraction read m_shown. Marks go into both, and save() encodes the grid back into the same
// file if its stamp is unchanged. Messages, pictures and media go out through the stage.
const QString UnsavedWarning = QStringLiteral("Die aktuellen Änderungen wurden noch nicht gespeichert!");
const QString OpenPictureMissing = QStringLiteral(
    "Oh, ich finde die angegebene Grafik nicht.\rSie sollte noch im Projektordner sein! Falls benötigt bitte "
    "Testdatei und Grafik im selben Ordner vorhalten");
const QString StepPictureMissing = QStringLiteral(
    "Oh, finde die angegebene Grafik nicht.\rGrafiken müssen im aktuellen Ordner gespeichert sein!");
const QString MediaMissing = QStringLiteral(
    "Oh, finde die angegebene Datei nicht.\rSounddateien müssen im aktuellen Ordner gespeichert sein!");
const QString NothingOpened = QStringLiteral(
    "Es ist noch keine Schüler-/innen-Datei geöffnet; es wurde nichts gespeichert.");
const QString MarksNotSaved = QStringLiteral("Die Korrekturen sind noch nicht gespeichert.");
const QString FileChanged = QStringLiteral(
    "Die Datei „%1“ wurde inzwischen verändert,\r"
    "vielleicht hat der Prüfling noch einmal gespeichert.\r"
    "Damit die neueren Antworten erhalten bleiben, wurde nichts gespeichert.\r"
    "Soll die Datei jetzt neu geöffnet werden?\r"
    "Korrekturen, die noch nicht gespeichert sind, gehen dabei verloren.\r"
    "Bei „Nein“ bleiben sie zum Nachsehen stehen.");
const QString FileGone = QStringLiteral(
    "Die Datei „%1“ gibt es nicht mehr:\r"
    "Sie wurde verschoben (etwa von einer Auswertung) oder gelöscht und wird nicht neu angelegt.\r"
    "Öffne sie an ihrem neuen Ort, um sie dort zu korrigieren.");

} // namespace

ReviewStage::~ReviewStage() = default;

ReviewSession::ReviewSession(ReviewStage &stage)
    : m_stage(stage)
{
}

QString ReviewSession::fileName() const
{
    return QFileInfo(m_filePath).fileName();
}

QString ReviewSession::folder() const
{
    return m_filePath.isEmpty() ? QString() : QFileInfo(m_filePath).absolutePath();
}

ReviewSession::OpenOutcome ReviewSession::open(const QString &projectFolder)
{
    // The warning comes once: m_saved is set although nothing was written, so the next call goes
    // on and gives the marks up, unless a new mark has cleared it again.
    if (!m_saved) {
        m_stage.tell(UnsavedWarning);
        m_saved = true;
        return OpenOutcome::Warned;
    }
    // This runs before the dialog, so after a cancel the earlier file stays loaded, but on block 1
    // with a count of 0.
    rewind();
    const QString path = m_stage.chooseAnswerFile(projectFolder);
    if (path.isEmpty())
        return OpenOutcome::Cancelled;
    return load(path) ? OpenOutcome::Opened : OpenOutcome::Unreadable;
}

ReviewSession::OpenOutcome ReviewSession::openFile(const QString &path)
{
    if (!m_saved) {
        m_stage.tell(UnsavedWarning);
        m_saved = true;
        return OpenOutcome::Warned;
    }
    rewind();
    return load(path) ? OpenOutcome::Opened : OpenOutcome::Unreadable;
}

// Uses stepBack() so that m_shown and the view follow to block 1 of the grid still loaded. The
// count is zeroed after the loop because each step back writes m_priorCount into it.
void ReviewSession::rewind()
{
    while (m_blockRow >= RowsPerBlock)
        stepBack();
    m_errorText = QStringLiteral("Fehlerzahl");
    m_errorCount = 0;
    m_blockRow = 1;
}

// Needs rewind() first: it shows the block at m_blockRow and adds to m_errorCount without
// resetting either.
bool ReviewSession::load(const QString &path)
{
    // Read into grids of its own first: a file that cannot be read leaves the one shown before
    // whole, and no cell of an earlier file shows through beyond the rows of this one.
    Grid fileGrid;
    FileStamp stamp;
    QString error;
    if (!readStampedGridFile(path, fileGrid, stamp, &error)) {
        m_stage.reportError(error);
        return false;
    }
    Grid testGrid;
    Scrambler::decodeAll(fileGrid, testGrid);
    m_fileGrid = std::move(fileGrid);
    m_testGrid = std::move(testGrid);
    m_filePath = path;
    m_fileStamp = stamp;
    // -1 stands for no line marked since loading; save() then keeps the file's dimensions.
    m_lastMarkedRow = -1;
    m_saved = true;

    showAndCompare(KeyRule::AsOpened, true);
    m_stepBackOffered = true;
    setErrorText();
    switchView();
    // A step back on block 1 keeps the count of block 1, whatever an earlier file left behind.
    m_priorCount = m_errorCount;
    m_stage.clearPictureAndMedia();
    present(m_blockRow, OpenPictureMissing);
    return true;
}

// Presents the coming block while m_blockRow still points to the old one. m_priorCount is taken
// before advance() adds the new block's errors, since it is the count a step back returns to.
void ReviewSession::stepForward()
{
    m_stage.closePictureAndMedia();
    present(m_blockRow + RowsPerBlock, StepPictureMissing);
    m_priorCount = m_errorCount;
    if (advance())
        switchView();
}

// Restores the count instead of recounting. With 2, 1 and 3 errors in blocks 1 to 3, block 3 shows
// 6 and m_priorCount is 3. Going back to block 2 shows 3, and its own 1 error is taken off,
// leaving 2 for block 1. On block 1 nothing is subtracted, so pressing again shows the same count.
void ReviewSession::stepBack()
{
    if (m_blockRow > 5)
        m_blockRow -= RowsPerBlock;
    showAndCompare(KeyRule::AsOpened, false);
    if (atEnd())
        clearComparison();
    fillEndMarker();
    switchView();
    m_errorCount = m_priorCount;
    setErrorText();
    if (m_blockRow > 5)
        m_priorCount -= differingLines();
    m_stage.closePictureAndMedia();
    present(m_blockRow, StepPictureMissing);
}

// Blocks passed over still go through advance(), so their errors are counted and their pictures
// and media presented.
void ReviewSession::nextTextAnswer()
{
    m_errorCountHidden = true;
    for (;;) {
        m_stage.closePictureAndMedia();
        present(m_blockRow + RowsPerBlock, StepPictureMissing);
        m_priorCount = m_errorCount;
        // Ends: every block holds a text, or the fill makes an end block of the first empty one.
        if (!advance())
            return;
        if (m_testGrid.cellRef(PictureColumn, textMarkerRow(m_blockRow)) == textMarker()) {
            m_view = View::Marking;
            return;
        }
        m_view = View::Comparison;
    }
}

// Returns false only when the end block was already showing; row and count then stay. The step
// that lands on the end block still returns true.
bool ReviewSession::advance()
{
    if (atEnd()) {
        clearComparison();
        m_stage.hidePicture();
        return false;
    }
    m_blockRow += RowsPerBlock;
    showAndCompare(KeyRule::Forward, true);
    setErrorText();
    fillEndMarker();
    return true;
}

// Makes choice and key both true, so the line no longer differs. A count of 4 drops to 3 if the
// two cells differed; a second press finds them equal and leaves 3. That second press takes the
// note away again but keeps the cells true.
void ReviewSession::markRight(int line)
{
    if (m_view != View::Marking || line < 1 || line > 5)
        return;
    const int row = answerRow(m_blockRow, line);
    const int i = line - 1;
    m_shown.answers[i] = Review::lineWithNoteToggled(m_shown.answers[i], Review::rightNote(line));
    m_reminderShown = true;
    if (m_testGrid.cellRef(ChoiceColumn, row) != m_testGrid.cellRef(KeyColumn, row)) {
        --m_errorCount;
        setErrorText();
    }
    m_saved = false;
    m_testGrid.setCell(ChoiceColumn, row, trueWord());
    m_testGrid.setCell(KeyColumn, row, trueWord());
    m_shown.choices[i] = true;
    m_shown.keys[i] = true;
    m_shown.marks[i] = false;
    m_testGrid.setCell(TextColumn, row, m_shown.answers[i]);
    m_lastMarkedRow = std::max(m_lastMarkedRow, row);
}

// Records wrong as choice true and key false, a pair that differs under both key rules, so the
// error is found again after any step or reopening.
void ReviewSession::markWrong(int line)
{
    if (m_view != View::Marking || line < 1 || line > 5)
        return;
    const int row = answerRow(m_blockRow, line);
    const int i = line - 1;
    m_shown.answers[i] = Review::lineWithNoteToggled(m_shown.answers[i], Review::missingAnswerNote());
    m_reminderShown = true;
    // A line wrong already keeps its cells and its mark; only its note changes.
    if (m_testGrid.cellRef(ChoiceColumn, row) == m_testGrid.cellRef(KeyColumn, row)) {
        ++m_errorCount;
        setErrorText();
        m_shown.marks[i] = true;
        m_testGrid.setCell(ChoiceColumn, row, trueWord());
        m_testGrid.setCell(KeyColumn, row, falseWord());
        m_shown.choices[i] = true;
        m_shown.keys[i] = false;
    }
    m_saved = false;
    m_testGrid.setCell(TextColumn, row, m_shown.answers[i]);
    m_lastMarkedRow = std::max(m_lastMarkedRow, row);
}

// Returns true only when the file was written. After a changed file is reopened the result is
// still false, and unsaved marks are gone.
bool ReviewSession::save()
{
    // Only the file this session opened is ever written: nothing is created before one was.
    if (m_filePath.isEmpty()) {
        m_stage.tell(NothingOpened);
        return false;
    }
    // Pupils are told to save again under the same name after changes, and an evaluation run
    // moves answer files away: writing over either would bring back the older answers.
    const QString shownPath = QDir::toNativeSeparators(m_filePath);
    switch (m_fileStamp.check()) {
    case FileStamp::State::Unchanged:
        break;
    case FileStamp::State::Missing:
        m_stage.reportError(FileGone.arg(shownPath) + QLatin1Char('\r') + MarksNotSaved);
        return false;
    case FileStamp::State::Changed:
        if (m_stage.ask(FileChanged.arg(shownPath))) {
            rewind();
            load(m_filePath);
        }
        return false;
    }
    // The file keeps its dimensions; a marked row beyond them (a file cut short by hand) widens
    // them, so no mark is dropped.
    int columns = m_fileGrid.columnCount();
    int rows = m_fileGrid.rowCount();
    if (m_lastMarkedRow >= 0) {
        columns = std::max(columns, KeyColumn + 1);
        // Rows count from 0: a mark in row 37 of a file with 30 rows makes 38.
        rows = std::max(rows, m_lastMarkedRow + 1);
    }
    Grid fileGrid(columns, rows);
    Scrambler::encodeAll(m_testGrid, fileGrid);
    QString error;
    if (!writeStampedGridFile(fileGrid, m_filePath, m_fileStamp, &error)) {
        m_stage.reportError(error + QLatin1Char('\r') + MarksNotSaved);
        return false;
    }
    // Replaced only after a successful write; a failed one leaves m_saved false and the marks in
    // m_testGrid for another try.
    m_fileGrid = std::move(fileGrid);
    m_saved = true;
    return true;
}

bool ReviewSession::mayEnd()
{
    if (m_saved)
        return true;
    m_stage.tell(UnsavedWarning);
    m_saved = true;
    return false;
}

// counting is false on a step back, because the block was counted on the way forward and
// stepBack() takes the sum from m_priorCount.
void ReviewSession::showAndCompare(KeyRule rule, bool counting)
{
    const int r = m_blockRow;
    m_shown.question = m_testGrid.cell(TextColumn, r);
    for (int i = 0; i < 5; ++i) {
        const int row = answerRow(r, i + 1);
        m_shown.answers[i] = m_testGrid.cell(TextColumn, row);
        m_shown.choices[i] = m_testGrid.cellRef(ChoiceColumn, row) == trueWord();
        m_shown.keys[i] = Review::keyTicked(rule, i + 1, m_testGrid.cellRef(KeyColumn, row));
        m_shown.marks[i] = m_shown.choices[i] != m_shown.keys[i];
        if (counting && m_shown.marks[i])
            ++m_errorCount;
    }
}

void ReviewSession::clearComparison()
{
    m_shown.choices.fill(false);
    m_shown.keys.fill(false);
    m_shown.marks.fill(false);
}

// Two empty questions in a row end the test; a single empty one before a filled block stays an
// ordinary block. The marker goes into the grid too, so the end is recognised when this block is
// shown again.
void ReviewSession::fillEndMarker()
{
    const int r = m_blockRow;
    if (m_testGrid.cellRef(TextColumn, r).isEmpty() && m_testGrid.cellRef(TextColumn, r + RowsPerBlock).isEmpty()) {
        m_testGrid.setCell(TextColumn, r, endMarker());
        m_shown.question = endMarker();
        clearComparison();
    }
}

void ReviewSession::switchView()
{
    m_view = m_testGrid.cellRef(PictureColumn, textMarkerRow(m_blockRow)) == textMarker() ? View::Marking : View::Comparison;
}

void ReviewSession::setErrorText()
{
    m_errorText = QStringLiteral("Fehlerzahl: ") + QString::number(m_errorCount);
}

// Counts from the shown boxes, so the result is 0 after clearComparison().
int ReviewSession::differingLines() const
{
    int lines = 0;
    for (int i = 0; i < 5; ++i)
        lines += m_shown.choices[i] != m_shown.keys[i] ? 1 : 0;
    return lines;
}

bool ReviewSession::atEnd() const
{
    return m_shown.question == endMarker();
}

// An empty cell leaves the stage as it is, so callers clear the previous picture and media first.
// A missing file is only reported, and the step goes on.
void ReviewSession::present(int b, const QString &pictureMissing)
{
    const QString picture = m_testGrid.cell(PictureColumn, b);
    if (!picture.isEmpty()) {
        const QString path = existingFile(picture);
        if (path.isEmpty())
            m_stage.tell(pictureMissing);
        else
            m_stage.showPicture(path);
    }
    const QString media = m_testGrid.cell(MediaColumn, b);
    if (!media.isEmpty()) {
        const QString path = existingFile(media);
        if (path.isEmpty())
            m_stage.tell(MediaMissing);
        else
            m_stage.playMedia(path);
    }
}

QString ReviewSession::existingFile(const QString &name) const
{
    // Pictures and media lie beside the answer file; a name that leads out of its folder is missing.
    const QString dir = folder();
    if (dir.isEmpty())
        return QString();
    const QString path = SafePath::resolveInFolder(dir, name);
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}
