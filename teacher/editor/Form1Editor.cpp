// The main window's question editor: recording, stepping, opening, saving, removing and inserting questions.
#include "Form1.h"

#include "ClickPanel.h"
#include "Cp1252.h"
#include "Dialogs.h"
#include "Form2.h"
#include "Form4.h"
#include "Media.h"
#include "SafePath.h"
#include "TeacherApp.h"
#include "TestBlocks.h"
#include "TestLayout.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace TestLayout;

namespace {

// Moves questions between the edit fields and tick boxes of the main window and the test grid that
// Form2 holds. state.blockRow names the first grid row of the shown question and
// state.questionNumber the number beside it; recording and stepping back change both together.
// Recording writes the fields into the grid and then shows the next block through
// showBlockForward, while stepping back, opening a test and showing a variant read a block through
// showBlockAsStored. Picture, media and focus are settled by presentPictureAndMedia and
// focusAfterStep, which look into the same grid row. Typed text reaches the grid only when the
// question is recorded.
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

// Picture and media cells hold bare file names, because existingFileInFolder looks them up in the
// project folder again when the question is shown.
QString fileNamePart(const QString &path)
{
    return QFileInfo(path).fileName();
}

// The file a picture or media cell names, inside the project folder; empty when there is none.
QString existingFileInFolder(const QString &folder, const QString &name)
{
    // An empty result covers a name that could not be resolved, a file that is missing and a path
    // that is a directory, so callers need to test for emptiness only.
    const QString path = SafePath::resolveInFolder(folder, name);
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

} // namespace

// --- helpers of the showing steps ---

void Form1::setAllTicks(bool ticked)
{
    for (QCheckBox *box : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6, CheckBox7, CheckBox8,
                           CheckBox9, CheckBox10})
        box->setChecked(ticked);
}

// A text answer and ticked keys exclude each other: a ticked CheckBox14 locks the five key boxes,
// and a ticked key locks CheckBox14. The method reads the boxes themselves, so it has to run after
// CheckBox14 and the keys have been set for the new block.
void Form1::updateTickEnabling()
{
    bool anyKey = false;
    for (QCheckBox *key : {CheckBox6, CheckBox7, CheckBox8, CheckBox9, CheckBox10}) {
        key->setEnabled(!CheckBox14->isChecked());
        anyKey = anyKey || key->isChecked();
    }
    CheckBox14->setEnabled(!anyKey);
}

// This only ever shows things. Panel3 and Panel4 stay visible from the previous question unless
// they are hidden beforehand, as recording and showStoredBlock do.
void Form1::presentPictureAndMedia()
{
    TeacherState &state = m_app.state;
    const Grid &grid = m_app.form2()->StringGrid1;
    const int r = state.blockRow;

    const QString picture = grid.cell(PictureColumn, r);
    if (!picture.isEmpty()) {
        // The name is noted before the file is looked up, so state.shownPictureName is also set
        // when the picture is missing and just the message appears. The media name below is
        // treated the same way.
        state.shownPictureName = picture;
        const QString path = existingFileInFolder(state.projectFolder, picture);
        if (!path.isEmpty()) {
            Panel3->show();
            Panel3->raise();
            m_app.form4()->showPicture(path);
        } else {
            Dialogs::instance().message(PictureMissing);
        }
    } else {
        Edit1->setFocus();
        Edit1->selectAll();
    }

    const QString media = grid.cell(MediaColumn, r);
    if (!media.isEmpty()) {
        state.shownMediaName = media;
        const QString path = existingFileInFolder(state.projectFolder, media);
        if (!path.isEmpty()) {
            Panel4->show();
            Panel4->raise();
            Button20->show();
            Button21->show();
            Media::instance().play(path);
        } else {
            Dialogs::instance().message(MediaMissing);
        }
    }
}

// Shows the block after the one just recorded. Unlike showBlockAsStored, it renumbers the question
// text, ticks a key only where the cell holds trueWord(), and can create the end marker.
void Form1::showBlockForward()
{
    const TeacherState &state = m_app.state;
    Grid &grid = m_app.form2()->StringGrid1;
    const int r = state.blockRow;

    // Two empty question cells in a row mean that the test ends here, so this block becomes the
    // new end-marker block. If only this cell is empty and a question follows, no marker is
    // written, as it would cut the test off in the middle.
    if (grid.cell(TextColumn, r).isEmpty() && grid.cell(TextColumn, r + RowsPerBlock).isEmpty()) {
        grid.setCell(TextColumn, r, endMarker());
        setAllTicks(false);
    }
    const QString text = grid.cell(TextColumn, r);
    const bool end = text == endMarker();
    // The end-marker block is not a question, so Button25 and Button26 are locked while it is
    // shown.
    Button25->setEnabled(!end);
    Button26->setEnabled(!end);
    // The + 1 is needed because Button12Click raises questionNumber only after this call: when
    // question 3 has been recorded the state still says 3, and the block now shown is number 4.
    Edit1->setText(end ? endMarker() : TestBlocks::renumbered(text, state.questionNumber + 1));

    QLineEdit *answers[] = {Edit2, Edit3, Edit4, Edit5, Edit6};
    QCheckBox *choices[] = {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5};
    QCheckBox *keys[] = {CheckBox6, CheckBox7, CheckBox8, CheckBox9, CheckBox10};
    for (int i = 1; i <= 5; ++i) {
        answers[i - 1]->setText(grid.cell(TextColumn, answerRow(r, i)));
        choices[i - 1]->setChecked(grid.cell(ChoiceColumn, answerRow(r, i)) == trueWord());
        keys[i - 1]->setChecked(grid.cell(KeyColumn, answerRow(r, i)) == trueWord());
    }
    updateTickEnabling();
    presentPictureAndMedia();
}

// Puts the cells of the current block into the fields without changing the grid, so the question
// keeps the number stored in its text. CheckBox14 must already be right, because
// updateTickEnabling reads it at the end.
void Form1::showBlockAsStored()
{
    const Grid &grid = m_app.form2()->StringGrid1;
    const int r = m_app.state.blockRow;
    Edit1->setText(grid.cell(TextColumn, r));
    QLineEdit *answers[] = {Edit2, Edit3, Edit4, Edit5, Edit6};
    QCheckBox *choices[] = {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5};
    QCheckBox *keys[] = {CheckBox6, CheckBox7, CheckBox8, CheckBox9, CheckBox10};
    for (int i = 1; i <= 5; ++i) {
        answers[i - 1]->setText(grid.cell(TextColumn, answerRow(r, i)));
        choices[i - 1]->setChecked(grid.cell(ChoiceColumn, answerRow(r, i)) == trueWord());
        // After opening or stepping back, keys 2 to 5 count as set unless they say "falsch".
        const QString key = grid.cell(KeyColumn, answerRow(r, i));
        // An empty key cell therefore leaves the first box clear but ticks any of the other four,
        // whereas showBlockForward would leave all of them clear.
        keys[i - 1]->setChecked(i == 1 ? key == trueWord() : key != falseWord());
    }
    updateTickEnabling();
}

// Media goes first and just raises the player. Without media, a question without a picture gets
// the cursor in its text, and one whose picture file exists brings Form4 to the front. If the
// picture file is missing, the focus stays where it is. It has to run after the fields are filled,
// since setting a new text would drop the selection made here.
void Form1::focusAfterStep()
{
    const TeacherState &state = m_app.state;
    const Grid &grid = m_app.form2()->StringGrid1;
    const int r = state.blockRow;
    if (grid.cell(MediaColumn, r).isEmpty()) {
        const QString picture = grid.cell(PictureColumn, r);
        if (picture.isEmpty()) {
            Edit1->setFocus();
            Edit1->selectAll();
        } else if (!existingFileInFolder(state.projectFolder, picture).isEmpty()) {
            m_app.form4()->activateWindow();
        }
    } else {
        MediaPlayer1->raise();
    }
}

// --- the teacher's operations ---

void Form1::Button12Click()
{
    // An end marker that was not typed over is not a question, so there is nothing to record.
    if (Edit1->text() == endMarker())
        return;
    TeacherState &state = m_app.state;
    Form2 &form2 = *m_app.form2();
    Grid &grid = form2.StringGrid1;

    // A test file holds Windows-1252 only: a character without a byte there is refused
    // before anything is written.
    for (QLineEdit *field : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6}) {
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

    m_app.form4()->clearPicture();
    m_app.form4()->closePicker();
    Media::instance().close();
    // Set only after the checks above, so a refused question does not mark the test as changed.
    state.saved = false;
    form2.Button12Click();

    bool anyKey = false;
    for (QCheckBox *key : {CheckBox6, CheckBox7, CheckBox8, CheckBox9, CheckBox10})
        anyKey = anyKey || key->isChecked();
    // The message is only a hint, and the question is recorded all the same. A question answered
    // by text needs no key and gives no warning.
    if (!CheckBox14->isChecked() && !anyKey)
        Dialogs::instance().message(NoTickWarning);

    const int r = state.blockRow;
    // A block with nothing after it is a new question at the end and gets its number put in front.
    // When a block follows, be it a question or the end marker, an existing question is being
    // recorded again and its text is stored as it stands in the field.
    if (grid.cell(TextColumn, r + RowsPerBlock).isEmpty())
        grid.setCell(TextColumn, r, TestBlocks::prefixedQuestion(state.questionNumber, Edit1->text()));
    else
        grid.setCell(TextColumn, r, Edit1->text());
    Panel3->hide();
    Panel4->hide();
    // Without a newly chosen file the cell keeps its name, so recording a question again does not
    // lose its picture. Clearing the flag keeps the file from being entered for the next question
    // too; media works alike.
    if (state.picturePending) {
        grid.setCell(PictureColumn, r, fileNamePart(state.chosenPictureFile));
        state.picturePending = false;
    }
    if (state.mediaPending) {
        grid.setCell(MediaColumn, r, fileNamePart(state.chosenMediaFile));
        state.mediaPending = false;
    }
    QLineEdit *answers[] = {Edit2, Edit3, Edit4, Edit5, Edit6};
    QCheckBox *choices[] = {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5};
    QCheckBox *keys[] = {CheckBox6, CheckBox7, CheckBox8, CheckBox9, CheckBox10};
    // The choice boxes are cleared before the loop reads them, so ChoiceColumn gets
    // truthWord(false) for all five answers, whatever was shown.
    for (QCheckBox *choice : choices)
        choice->setChecked(false);
    for (int i = 1; i <= 5; ++i) {
        grid.setCell(TextColumn, answerRow(r, i), answers[i - 1]->text());
        grid.setCell(ChoiceColumn, answerRow(r, i), truthWord(choices[i - 1]->isChecked()));
        grid.setCell(KeyColumn, answerRow(r, i), truthWord(keys[i - 1]->isChecked()));
    }
    // The variant mark shares the picture column with the picture name but sits in the row of
    // answer 2. RadioButton1 sets it, RadioButton2 clears it, and with neither chosen the cell
    // stays as it is.
    if (RadioButton1->isChecked())
        grid.setCell(PictureColumn, answerRow(r, 2), variantRed());
    // This is one fixed cell for the whole test, not one per question, so the state of the box at
    // the latest recording or saving counts.
    grid.setCell(SingleChoiceColumn, SingleChoiceRow, CheckBox15->isChecked() ? singleChoiceMarker() : QString());
    if (RadioButton2->isChecked())
        grid.setCell(PictureColumn, answerRow(r, 2), QString());

    state.blockRow = r + RowsPerBlock;
    // CheckBox14 must show the next block's text marker before showBlockForward runs, because the
    // locking of the key boxes there depends on it.
    CheckBox14->setChecked(!grid.cell(PictureColumn, textMarkerRow(state.blockRow)).isEmpty());
    showBlockForward();

    Button13->show();
    Button3->show();
    Button16->show();
    ++state.questionNumber;
    Label4->setText(QString::number(state.questionNumber));
    Label4->adjustSize();
    Button8->show();
    focusAfterStep();
}

// Clears away the picture, player and panels of the previous question before the current block is
// presented, so nothing old stays beside it. The question number, Button25 and Button26 are left
// to the caller.
void Form1::showStoredBlock()
{
    const Grid &grid = m_app.form2()->StringGrid1;
    Panel3->hide();
    Panel4->hide();
    m_app.form4()->clearPicture();
    m_app.form4()->closePicker();
    Media::instance().close();
    CheckBox14->setChecked(!grid.cell(PictureColumn, textMarkerRow(m_app.state.blockRow)).isEmpty());
    presentPictureAndMedia();
    showBlockAsStored();
}

// Expects the variant to be in the grid already. Row and number stay the same; the position is
// merely read again.
void Form1::showVariantBlock()
{
    Grid &grid = m_app.form2()->StringGrid1;
    const int r = m_app.state.blockRow;
    if (grid.cell(TextColumn, r) == endMarker()) {
        // The variant ends at the same row: what the teacher is typing into the end-marker block
        // stays, and so does its text marker, which the variant's empty rows have cleared.
        grid.setCell(PictureColumn, textMarkerRow(r), CheckBox14->isChecked() ? textMarker() : QString());
        return;
    }
    // Another question stands at the shown number now: the editor shows it, so that
    // "Frage aufnehmen" stores it back and not the question shown before over it.
    showStoredBlock();
    focusAfterStep();
}

// Goes back one block, for example from row 13 and question 3 to row 7 and question 2. Nothing is
// recorded on the way, so text typed but not recorded is replaced by the stored block.
void Form1::Button8Click()
{
    TeacherState &state = m_app.state;
    // Row 1 is the first block and the next one starts at row 7, so the step stops at the first
    // question, as the lower limit of questionNumber does.
    if (state.blockRow > 5)
        state.blockRow -= RowsPerBlock;
    showStoredBlock();

    if (state.questionNumber > 1)
        --state.questionNumber;
    Label4->setText(QString::number(state.questionNumber));
    Label4->adjustSize();
    focusAfterStep();
    if (state.questionNumber > 1) {
        Button25->setEnabled(true);
        Button26->setEnabled(true);
    } else {
        Button25->setEnabled(false);
    }
}

void Form1::openTestIntoEditor()
{
    TeacherState &state = m_app.state;
    m_app.form4()->clearPicture();
    // Form2 has to load the test first, because the block shown below is read from its grid.
    m_app.form2()->Button3Click();
    state.blockRow = 1;
    // These four buttons come back when a question is recorded: Button12Click shows each of them
    // again.
    for (QWidget *w : {Button3, Button13, Button16, Button8})
        w->hide();
    for (QWidget *w : {Button4, Button12, Button18, Button19, BitBtn2})
        w->show();
    presentPictureAndMedia();
    showBlockAsStored();
    state.saved = false;
}

// Writes the text marker into the grid at once, without waiting for recording, as Button12Click
// does not store it. Ticking the box also clears the keys; unticking it unlocks them but does not
// bring the old ticks back.
void Form1::CheckBox14Click()
{
    Grid &grid = m_app.form2()->StringGrid1;
    const int row = textMarkerRow(m_app.state.blockRow);
    const bool text = CheckBox14->isChecked();
    grid.setCell(PictureColumn, row, text ? textMarker() : QString());
    for (QCheckBox *key : {CheckBox6, CheckBox7, CheckBox8, CheckBox9, CheckBox10}) {
        if (text)
            key->setChecked(false);
        key->setEnabled(!text);
    }
}

// The answer must be from 1 to 5, as it indexes the key boxes.
void Form1::keyBoxClick(int answer)
{
    QCheckBox *keys[] = {CheckBox6, CheckBox7, CheckBox8, CheckBox9, CheckBox10};
    QCheckBox *clicked = keys[answer - 1];
    CheckBox14->setEnabled(!clicked->isChecked());
    // With single choice on, the clicked box clears the others: if answer 2 is ticked and 4 is
    // clicked, only 4 remains.
    if (CheckBox15->isChecked()) {
        for (QCheckBox *key : keys) {
            if (key != clicked)
                key->setChecked(false);
        }
    }
}

void Form1::CheckBox6Click() { keyBoxClick(1); }
void Form1::CheckBox7Click() { keyBoxClick(2); }
void Form1::CheckBox8Click() { keyBoxClick(3); }
void Form1::CheckBox9Click() { keyBoxClick(4); }
void Form1::CheckBox10Click() { keyBoxClick(5); }

// The single-choice box has no rule of its own: recording and saving read it.
void Form1::CheckBox15Click() {}

void Form1::Button3Click()
{
    // The shown tick boxes stay as they are: saving does not change the grid, so recording the
    // shown question afterwards keeps its key.
    Grid &grid = m_app.form2()->StringGrid1;
    // Written here as well as in recording, so that a change of the box made after the last
    // recorded question still gets into the grid before the save.
    grid.setCell(SingleChoiceColumn, SingleChoiceRow, CheckBox15->isChecked() ? singleChoiceMarker() : QString());
    // The save sets the saved flag once a file was written; a cancelled or failed save leaves
    // the changes to be asked about at closing.
    m_app.form2()->Button5Click();
}

void Form1::Button25Click()
{
    // Only the first block starts below row 5. It is refused here before Form2 is asked to remove
    // anything.
    if (m_app.state.blockRow < 5) {
        Dialogs::instance().message(FirstQuestionRefusal);
        return;
    }
    m_app.form2()->Button6Click();
}

void Form1::Button26Click()
{
    m_app.form2()->Button8Click();
}

void Form1::Button20Click()
{
    Media::instance().stop();
}

void Form1::Button21Click()
{
    Media::instance().playAgain();
}
