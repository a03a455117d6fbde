// The examinee window's steps through the test, the pacing guard, saving and the close guard.
#include "ExamineeForm1.h"

#include "Cp1252.h"
#include "Dialogs.h"
#include "ExamineeApp.h"
#include "ExamineeForm2.h"
#include "ExamineeForm4.h"
#include "ExamineeWidgets.h"
#include "TestLayout.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace Examinee {

namespace {

bool isEndBlockShown(const QLineEdit *questionField)
{
    return questionField->text() == TestLayout::endMarker();
}

} // namespace

bool Form1::stepsBlocked() const
{
    // Neither the start panel nor the pacing cover lets a step through, whatever the input:
    // a mnemonic or a key on a focused button reaches the controls under them.
    return !Panel1->isHidden() || !Panel2->isHidden();
}

void Form1::BitBtn1Click()
{
    if (stepsBlocked())
        return;
    setTextMode(isTextQuestion(m_app.form2()->StringGrid1, m_app.state.blockRow + TestLayout::RowsPerBlock));
    forwardStep();
}

void Form1::Button2Click()
{
    if (stepsBlocked())
        return;
    forwardStep();
}

void Form1::decideModeBeforeBackwardStep()
{
    const int row = m_app.state.blockRow;
    setTextMode(isTextQuestion(m_app.form2()->StringGrid1, row > 5 ? row - TestLayout::RowsPerBlock : row));
}

void Form1::BitBtn2Click()
{
    if (stepsBlocked())
        return;
    decideModeBeforeBackwardStep();
    backwardStep();
}

void Form1::Button8Click()
{
    if (stepsBlocked())
        return;
    // Both "zurück" buttons decide the mode of the block they show: a tick question shown in
    // text mode would let the examinee overwrite the teacher's answer texts and hide the ticks.
    decideModeBeforeBackwardStep();
    backwardStep();
}

void Form1::Button10Click()
{
    if (stepsBlocked())
        return;
    forwardStep();
    backwardStep();
}

void Form1::forwardStep()
{
    if (isEndBlockShown(Edit1)) {
        Label3->setVisible(true);
        for (int i = 1; i <= 5; ++i) {
            tickBox(i)->setChecked(false);
            keyBox(i)->setChecked(false);
        }
        return;
    }
    ExamineeState &state = m_app.state;
    closePictureAndMedia();
    state.saved = false;
    m_app.form4()->setAutoSize(false);
    Button10->setVisible(false);
    ++state.clickCounter;
    storeShownBlock();
    state.blockRow += TestLayout::RowsPerBlock;
    showBlock(readBlock(m_app.form2()->StringGrid1, state.blockRow, ShowStep::Forward));
    showMedia(ShowStep::Forward);
    Button8->setVisible(true);
    Button3->setVisible(true);
    focusPictureViewer();
    pacingCheck();
}

void Form1::backwardStep()
{
    ExamineeState &state = m_app.state;
    Grid &grid = m_app.form2()->StringGrid1;
    // Ticks are not stored here: a mouse click on a tick box stored them already.
    if (state.blockRow > 0)
        storeTexts(grid, state.blockRow, shownBlock());
    ++state.clickCounter;
    closePictureAndMedia();
    state.saved = false;
    m_app.form4()->setAutoSize(false);
    Button10->setVisible(false);
    if (state.blockRow > TestLayout::RowsPerBlock)
        state.blockRow -= TestLayout::RowsPerBlock;
    m_app.form4()->hide();
    showMedia(ShowStep::Backward);
    showBlock(readBlock(grid, state.blockRow, ShowStep::Backward));
    focusPictureViewer();
    pacingCheck();
}

void Form1::storeShownBlock()
{
    storeBlock(m_app.form2()->StringGrid1, m_app.state.blockRow, shownBlock());
}

void Form1::CheckBoxMouseUp()
{
    storeShownBlock();
}

void Form1::refuseUnencodable(QLineEdit *edit)
{
    QString text = edit->text();
    const int index = Cp1252::firstUnencodable(text);
    if (index < 0)
        return;
    const QString character = Cp1252::describeCharacter(text, index);
    int cursor = edit->cursorPosition();
    for (int i = index; i >= 0; i = Cp1252::firstUnencodable(text)) {
        const int length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        text.remove(i, length);
        if (i < cursor)
            cursor -= std::min(length, cursor - i);
    }
    edit->setText(text);
    edit->setCursorPosition(cursor);
    // A message box would take the keys the pupil goes on typing: a note beside the field instead.
    characterNote->showBeside(edit, QStringLiteral("Das Zeichen %1 kann nicht gespeichert werden und wurde entfernt.").arg(character));
    characterNote->stackUnder(Panel2);
}

// --- pacing guard ---

void Form1::pacingCheck()
{
    if (!pacingTriggered(m_app.state.clickCounter) || !Panel2->isHidden())
        return;
    Panel2->raise();
    Panel2->setVisible(true);
    // Keys go to the cover, not to a control it hides.
    m_focusBeforeCover = focusWidget();
    Panel2->setFocus();
    Timer2->start();
}

void Form1::Timer1Timer()
{
    m_app.state.clickCounter = 0;
}

void Form1::Timer2Timer()
{
    if (Button11->isEnabled())
        return;
    Button11->setEnabled(true);
    // The keyboard can take the cover away too, once it may be taken away.
    if (!Panel2->isHidden())
        Button11->setFocus();
}

void Form1::Button11Click()
{
    Panel2->setVisible(false);
    Timer2->stop();
    Button11->setEnabled(false);
    if (m_focusBeforeCover && m_focusBeforeCover->isVisible() && m_focusBeforeCover->isEnabled())
        m_focusBeforeCover->setFocus();
    else
        BitBtn1->setFocus();
    m_focusBeforeCover = nullptr;
}

bool Form1::focusNextPrevChild(bool next)
{
    // Tab does not lead out from under the cover.
    if (!Panel2->isHidden())
        return true;
    return QWidget::focusNextPrevChild(next);
}

// --- saving and closing ---

void Form1::Button3Click()
{
    // What was typed into the shown question or ticked with the keyboard would otherwise be lost.
    // The end block is left alone, so the rows below the end marker stay as they are.
    if (m_app.state.blockRow > 0 && !isEndBlockShown(Edit1))
        storeShownBlock();
    m_app.state.saved = true;
    // A lost answer file must not count as saved: the close guard then warns.
    if (!m_app.form2()->Button5Click())
        m_app.state.saved = false;
}

namespace {

QString notSavedWarning()
{
    return QStringLiteral("Der Test wurde noch nicht gespeichert! Beim nächsten Mal schließe ich das Programm trotzdem!");
}

} // namespace

void Form1::Button1Click()
{
    if (!m_app.state.saved) {
        Dialogs::instance().message(notSavedWarning());
        m_app.state.saved = true;
        return;
    }
    close();
}

bool Form1::FormCloseQuery()
{
    if (m_app.state.saved)
        return true;
    Dialogs::instance().message(notSavedWarning());
    m_app.state.saved = true;
    return false;
}

void Form1::closeEvent(QCloseEvent *event)
{
    if (m_closing) {
        event->accept();
        return;
    }
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    m_closing = true;
    event->accept();
    // Closing the main window ends the program, also while the picture viewer is open.
    m_app.form4()->hide();
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

// --- pictures and media: names are taken here; showing and playing come with the media display ---

void Form1::closePictureAndMedia()
{
    m_app.form4()->clearPicture();
    m_app.form4()->hide();
}

void Form1::showMedia(ShowStep step)
{
    Q_UNUSED(step);
    const Grid &grid = m_app.form2()->StringGrid1;
    const int row = m_app.state.blockRow;
    m_app.state.pictureName = grid.cell(TestLayout::PictureColumn, row);
    m_app.state.mediaName = grid.cell(TestLayout::MediaColumn, row);
}

void Form1::focusPictureViewer()
{
    const ExamineeState &state = m_app.state;
    if (!state.mediaName.isEmpty())
        return;
    const QString path = attachmentPath(state.programFolder, state.pictureName);
    if (!path.isEmpty() && QFileInfo::exists(path) && m_app.form4()->isVisible())
        m_app.form4()->setFocus();
}

void Form1::Button20Click()
{
}

void Form1::Button21Click()
{
}

} // namespace Examinee
