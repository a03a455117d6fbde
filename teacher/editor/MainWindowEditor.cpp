// The main window's question editor: recording, stepping, opening, saving, removing and inserting questions.
#include "MainWindow.h"

#include "ClickPanel.h"
#include "Cp1252.h"
#include "Dialogs.h"
#include "Media.h"
#include "PictureWindow.h"
#include "SafePath.h"
#include "TeacherApp.h"
#include "TestBlocks.h"
#include "TestDocument.h"
#include "TestLayout.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace TestLayout;

namespace {

// Moves the question editor through the blocks of the test grid, where a block holds one question
// and its five answers and state.blockRow marks the shown one. Recording writes the window's
// fields into that block, advances the row and shows the next block, while opening and stepping
// back show a block as it is stored. The show methods read the grid at state.blockRow, so the row
// must be set before they run. Picture and media cells hold file names that are looked up in the
// project folder. The file work of opening and saving and the removing and inserting of blocks are
// left to the test document.
const QString NoTickWarning = QStringLiteral(
    "Soll wirklich kein Haken gesetzt sein?\r  \rFalls ein Haken vergessen wurde, geh´ einfach nochmal zurück!");
const QString PictureMissing = QStringLiteral(
    "Oh, finde die angegebene Grafik nicht.\rGrafiken müssen im Projektordner gespeichert sein!");
const QString MediaMissing = QStringLiteral(
    "Oh, finde die angegebene Datei nicht.\rSounddateien müssen im Projektordner gespeichert sein!");
const QString FirstQuestionRefusal = QStringLiteral(
    "Aufgabe 1 kann leider nicht komplett gelöscht werden, sie muss umformuliert werden oder bleiben");
const QString TooManyQuestions = QStringLiteral(
    "Ein Test kann höchstens 199 Aufgaben enthalten.\rEine weitere Aufgabe passt nicht mehr in die Testdatei.");

QString fileNamePart(const QString &path)
{
    // The cells store a name without its folder, because showing looks it up in the project
    // folder: "C:/Bilder/rose.jpg" is stored as "rose.jpg".
    return QFileInfo(path).fileName();
}

// The file a picture or media cell names, inside the project folder; empty when there is none.
QString existingFileInFolder(const QString &folder, const QString &name)
{
    // An unresolved name, a missing file and a folder of that name all end as an empty string, so
    // callers need only one test.
    const QString path = SafePath::resolveInFolder(folder, name);
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

} // namespace

// --- helpers of the showing steps ---

void MainWindow::setAllTicks(bool ticked)
{
    for (QCheckBox *box : choiceBoxes)
        box->setChecked(ticked);
    for (QCheckBox *box : keyBoxes)
        box->setChecked(ticked);
}

// Keeps a typed answer and ticked keys from being combined: a ticked text box disables the five
// keys, and a single ticked key disables the text box. It reads the boxes and not the grid, so
// both must be filled before the call.
void MainWindow::updateTickEnabling()
{
    bool anyKey = false;
    for (QCheckBox *key : keyBoxes) {
        key->setEnabled(!textAnswerBox->isChecked());
        anyKey = anyKey || key->isChecked();
    }
    textAnswerBox->setEnabled(!anyKey);
}

// Works from the grid cells of the shown block, and treats picture and media independently, so a
// question can have both. It closes nothing itself: callers moving to another block must close the
// old picture and sound first.
void MainWindow::presentPictureAndMedia()
{
    TeacherState &state = m_app.state;
    const Grid &grid = m_app.testDocument()->testGrid;
    const int r = state.blockRow;

    const QString picture = grid.cell(PictureColumn, r);
    if (!picture.isEmpty()) {
        // Set before the file is looked up, so the name is kept even when the file turns out to be
        // missing.
        state.shownPictureName = picture;
        const QString path = existingFileInFolder(state.projectFolder, picture);
        if (!path.isEmpty()) {
            removePicturePanel->show();
            removePicturePanel->raise();
            m_app.pictureWindow()->showPicture(path);
        } else {
            Dialogs::instance().message(PictureMissing);
        }
    } else {
        questionEdit->setFocus();
        questionEdit->selectAll();
    }

    const QString media = grid.cell(MediaColumn, r);
    if (!media.isEmpty()) {
        state.shownMediaName = media;
        const QString path = existingFileInFolder(state.projectFolder, media);
        if (!path.isEmpty()) {
            removeMediaPanel->show();
            removeMediaPanel->raise();
            stopMediaButton->show();
            playAgainButton->show();
            Media::instance().play(path);
        } else {
            Dialogs::instance().message(MediaMissing);
        }
    }
}

// Shows the block after a recording. Two empty question cells in a row mean that the test ends
// here, so the end marker is written and the editor offers a block for a new question. One empty
// cell followed by a filled one is left alone.
void MainWindow::showBlockForward()
{
    const TeacherState &state = m_app.state;
    Grid &grid = m_app.testDocument()->testGrid;
    const int r = state.blockRow;

    if (grid.cell(TextColumn, r).isEmpty() && grid.cell(TextColumn, r + RowsPerBlock).isEmpty()) {
        grid.setCell(TextColumn, r, endMarker());
        setAllTicks(false);
    }
    const QString text = grid.cell(TextColumn, r);
    const bool end = text == endMarker();
    removeQuestionButton->setEnabled(!end);
    insertQuestionButton->setEnabled(!end);
    // recordQuestion raises the question number only after this call, hence the + 1: after
    // recording question 3 the next one is shown with number 4. Raising it earlier would make the
    // shown number one too high.
    questionEdit->setText(end ? endMarker() : TestBlocks::renumbered(text, state.questionNumber + 1));

    for (int i = 1; i <= 5; ++i) {
        answerEdits[i - 1]->setText(grid.cell(TextColumn, answerRow(r, i)));
        choiceBoxes[i - 1]->setChecked(grid.cell(ChoiceColumn, answerRow(r, i)) == trueWord());
        keyBoxes[i - 1]->setChecked(grid.cell(KeyColumn, answerRow(r, i)) == trueWord());
    }
    updateTickEnabling();
    presentPictureAndMedia();
}

// Unlike showBlockForward it writes nothing into the grid and does not renumber the question. The
// text box must already match the block, because updateTickEnabling reads it at the end.
void MainWindow::showBlockAsStored()
{
    const Grid &grid = m_app.testDocument()->testGrid;
    const int r = m_app.state.blockRow;
    questionEdit->setText(grid.cell(TextColumn, r));
    for (int i = 1; i <= 5; ++i) {
        answerEdits[i - 1]->setText(grid.cell(TextColumn, answerRow(r, i)));
        choiceBoxes[i - 1]->setChecked(grid.cell(ChoiceColumn, answerRow(r, i)) == trueWord());
        // After opening or stepping back, keys 2 to 5 count as set unless they say "falsch".
        const QString key = grid.cell(KeyColumn, answerRow(r, i));
        // An empty key cell therefore ticks boxes 2 to 5 but leaves box 1 clear.
        keyBoxes[i - 1]->setChecked(i == 1 ? key == trueWord() : key != falseWord());
    }
    updateTickEnabling();
}

// Media takes precedence over a picture, and a picture over the question field. When the named
// picture file is missing, the focus stays where it is.
void MainWindow::focusAfterStep()
{
    const TeacherState &state = m_app.state;
    const Grid &grid = m_app.testDocument()->testGrid;
    const int r = state.blockRow;
    if (grid.cell(MediaColumn, r).isEmpty()) {
        const QString picture = grid.cell(PictureColumn, r);
        if (picture.isEmpty()) {
            questionEdit->setFocus();
            questionEdit->selectAll();
        } else if (!existingFileInFolder(state.projectFolder, picture).isEmpty()) {
            // The picture window shows itself without becoming active, so it has to be activated
            // here explicitly.
            m_app.pictureWindow()->activateWindow();
        }
    } else {
        mediaPlayer->raise();
    }
}

// --- the teacher's operations ---

void MainWindow::recordQuestion()
{
    // An untouched end marker means that no question has been typed, so there is nothing to
    // record.
    if (questionEdit->text() == endMarker())
        return;
    TeacherState &state = m_app.state;
    TestDocument &testDocument = *m_app.testDocument();
    Grid &grid = testDocument.testGrid;

    // A test file holds Windows-1252 only: a character without a byte there is refused
    // before anything is written.
    for (QLineEdit *field : {questionEdit, answerEdits[0], answerEdits[1], answerEdits[2], answerEdits[3], answerEdits[4]}) {
        const int at = Cp1252::firstUnencodable(field->text());
        if (at >= 0) {
            Dialogs::instance().message(QStringLiteral("Das Zeichen %1 kann in einer Testdatei nicht gespeichert "
                                                       "werden.\rBitte ersetze es; die Frage wurde nicht aufgenommen.")
                                            .arg(Cp1252::describeCharacter(field->text(), at)));
            field->setFocus();
            return;
        }
    }
    // Question 200 would need an end marker in row 1201, which no test file holds.
    if (state.blockRow > blockRow(MaxQuestions)) {
        Dialogs::instance().message(TooManyQuestions);
        return;
    }

    // This has to happen before the next block is shown, since showBlockForward may open that
    // block's own picture and start its sound.
    m_app.pictureWindow()->clearPicture();
    m_app.pictureWindow()->closePicker();
    Media::instance().close();
    state.saved = false;
    testDocument.resetSaveCounter();

    bool anyKey = false;
    for (QCheckBox *key : keyBoxes)
        anyKey = anyKey || key->isChecked();
    // Only a warning: the question is recorded without a key all the same.
    if (!textAnswerBox->isChecked() && !anyKey)
        Dialogs::instance().message(NoTickWarning);

    const int r = state.blockRow;
    // An empty following block means that a new question is being added at the end, so its number
    // is put in front. A question recorded again has a block or the end marker behind it and is
    // stored as it stands in the field, which already carries its number.
    if (grid.cell(TextColumn, r + RowsPerBlock).isEmpty())
        grid.setCell(TextColumn, r, TestBlocks::prefixedQuestion(state.questionNumber, questionEdit->text()));
    else
        grid.setCell(TextColumn, r, questionEdit->text());
    removePicturePanel->hide();
    removeMediaPanel->hide();
    // Without a pending choice the cell keeps its value, so recording a question again does not
    // lose its picture. The flag is cleared so that the same file is not written into the next
    // question too.
    if (state.picturePending) {
        grid.setCell(PictureColumn, r, fileNamePart(state.chosenPictureFile));
        state.picturePending = false;
    }
    if (state.mediaPending) {
        grid.setCell(MediaColumn, r, fileNamePart(state.chosenMediaFile));
        state.mediaPending = false;
    }
    // Cleared before the loop below reads them, so the choice column is written as not ticked for
    // all five answers; only the key boxes carry the teacher's ticks into the grid.
    for (QCheckBox *choice : choiceBoxes)
        choice->setChecked(false);
    for (int i = 1; i <= 5; ++i) {
        grid.setCell(TextColumn, answerRow(r, i), answerEdits[i - 1]->text());
        grid.setCell(ChoiceColumn, answerRow(r, i), truthWord(choiceBoxes[i - 1]->isChecked()));
        grid.setCell(KeyColumn, answerRow(r, i), truthWord(keyBoxes[i - 1]->isChecked()));
    }
    if (variantBButton->isChecked())
        grid.setCell(PictureColumn, answerRow(r, 2), variantRed());
    grid.setCell(SingleChoiceColumn, SingleChoiceRow, singleChoiceBox->isChecked() ? singleChoiceMarker() : QString());
    if (variantAButton->isChecked())
        grid.setCell(PictureColumn, answerRow(r, 2), QString());

    // The row moves on before the text box and the block are read, but the question number follows
    // only after showBlockForward, which counts on the old one.
    state.blockRow = r + RowsPerBlock;
    textAnswerBox->setChecked(!grid.cell(PictureColumn, textMarkerRow(state.blockRow)).isEmpty());
    showBlockForward();

    printTestButton->show();
    saveButton->show();
    printKeyButton->show();
    ++state.questionNumber;
    questionNumberLabel->setText(QString::number(state.questionNumber));
    questionNumberLabel->adjustSize();
    backButton->show();
    focusAfterStep();
}

// The old picture and sound are closed before the block's own are opened. The text box is set
// before showBlockAsStored, which derives from it which ticks are enabled.
void MainWindow::showStoredBlock()
{
    const Grid &grid = m_app.testDocument()->testGrid;
    removePicturePanel->hide();
    removeMediaPanel->hide();
    m_app.pictureWindow()->clearPicture();
    m_app.pictureWindow()->closePicker();
    Media::instance().close();
    textAnswerBox->setChecked(!grid.cell(PictureColumn, textMarkerRow(m_app.state.blockRow)).isEmpty());
    presentPictureAndMedia();
    showBlockAsStored();
}

// Row and question number stay as they are; only what stands in the grid at that row decides. At
// the end marker the window's fields are kept, otherwise they are replaced by the stored block.
void MainWindow::showVariantBlock()
{
    Grid &grid = m_app.testDocument()->testGrid;
    const int r = m_app.state.blockRow;
    if (grid.cell(TextColumn, r) == endMarker()) {
        // The variant ends at the same row: what the teacher is typing into the end-marker block
        // stays, and so does its text marker, which the variant's empty rows have cleared.
        grid.setCell(PictureColumn, textMarkerRow(r), textAnswerBox->isChecked() ? textMarker() : QString());
        return;
    }
    // Another question stands at the shown number now: the editor shows it, so that
    // "Frage aufnehmen" stores it back and not the question shown before over it.
    showStoredBlock();
    focusAfterStep();
}

// Row and number are lowered separately, and each stops at the first question: the first block
// starts at row 1, which fails the > 5 test, so stepping back there just shows it again.
void MainWindow::stepBack()
{
    TeacherState &state = m_app.state;
    if (state.blockRow > 5)
        state.blockRow -= RowsPerBlock;
    showStoredBlock();

    if (state.questionNumber > 1)
        --state.questionNumber;
    questionNumberLabel->setText(QString::number(state.questionNumber));
    questionNumberLabel->adjustSize();
    focusAfterStep();
    if (state.questionNumber > 1) {
        removeQuestionButton->setEnabled(true);
        insertQuestionButton->setEnabled(true);
    } else {
        // The first question cannot be removed; the insert button keeps its state.
        removeQuestionButton->setEnabled(false);
    }
}

void MainWindow::openTestIntoEditor()
{
    TeacherState &state = m_app.state;
    m_app.pictureWindow()->clearPicture();
    m_app.testDocument()->openTest();
    state.blockRow = 1;
    // Nothing lies before the first block, and nothing has been recorded yet. recordQuestion
    // brings these four back.
    for (QWidget *w : {saveButton, printTestButton, printKeyButton, backButton})
        w->hide();
    for (QWidget *w : {startRecordingButton, recordPlainButton, pictureButton, mediaButton, recordButton})
        w->show();
    presentPictureAndMedia();
    showBlockAsStored();
    state.saved = false;
}

// Writes the marker into the grid at once, because recordQuestion does not store the text box.
// Ticking it also clears the keys; unticking enables them again but does not bring the old ticks
// back.
void MainWindow::toggleTextAnswer()
{
    Grid &grid = m_app.testDocument()->testGrid;
    const int row = textMarkerRow(m_app.state.blockRow);
    const bool text = textAnswerBox->isChecked();
    grid.setCell(PictureColumn, row, text ? textMarker() : QString());
    for (QCheckBox *key : keyBoxes) {
        if (text)
            key->setChecked(false);
        key->setEnabled(!text);
    }
}

// The answer counts from 1 while keyBoxes counts from 0, so answer 3 is keyBoxes[2]. With single
// choice, a click clears the four other keys, leaving at most the clicked one.
void MainWindow::keyBoxClick(int answer)
{
    QCheckBox *clicked = keyBoxes[answer - 1];
    textAnswerBox->setEnabled(!clicked->isChecked());
    if (singleChoiceBox->isChecked()) {
        for (QCheckBox *key : keyBoxes) {
            if (key != clicked)
                key->setChecked(false);
        }
    }
}

// The single-choice box has no rule of its own: recording and saving read it.
void MainWindow::toggleSingleChoice() {}

void MainWindow::saveTest()
{
    // The shown tick boxes stay as they are: saving does not change the grid, so recording the
    // shown question afterwards keeps its key.
    Grid &grid = m_app.testDocument()->testGrid;
    // Clicking the box stores nothing, so a change made since the last recording reaches the grid
    // only here.
    grid.setCell(SingleChoiceColumn, SingleChoiceRow, singleChoiceBox->isChecked() ? singleChoiceMarker() : QString());
    // The save sets the saved flag once a file was written; a cancelled or failed save leaves
    // the changes to be asked about at closing.
    m_app.testDocument()->saveTest();
}

void MainWindow::removeQuestion()
{
    // Only the first block, at row 1, lies below 5. The check is needed besides the disabled
    // button, since opening a test does not disable it.
    if (m_app.state.blockRow < 5) {
        Dialogs::instance().message(FirstQuestionRefusal);
        return;
    }
    m_app.testDocument()->removeQuestion();
}

void MainWindow::insertQuestion()
{
    m_app.testDocument()->insertQuestion();
}

void MainWindow::stopMedia()
{
    Media::instance().stop();
}

void MainWindow::playAgain()
{
    Media::instance().playAgain();
}
