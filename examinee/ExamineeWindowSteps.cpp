// The examinee window's steps through the test, the pacing guard, saving and the close guard.
#include "examinee/ExamineeWindow.h"

#include "format/Cp1252.h"
#include "platform/Dialogs.h"
#include "examinee/ExamineeRecovery.h"
#include "examinee/AnswerDocument.h"
#include "examinee/PictureViewer.h"
#include "examinee/ExamineeWidgets.h"
#include "platform/Media.h"
#include "examinee/MediaMessages.h"
#include "format/TestLayout.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace Examinee {

namespace {

bool isEndBlockShown(const QLineEdit *questionField)
{
    return questionField->text() == TestLayout::endMarker();
}

} // namespace

bool ExamineeWindow::stepsBlocked() const
{
    // Neither the start panel nor the pacing cover lets a step through, whatever the input:
    // a mnemonic or a key on a focused button reaches the controls under them.
    return !startPanel->isHidden() || !pacingCover->isHidden();
}

void ExamineeWindow::stepForward()
{
    if (stepsBlocked())
        return;
    setTextMode(isTextQuestion(m_document.testGrid, m_state.blockRow + TestLayout::RowsPerBlock));
    forwardStep();
}

void ExamineeWindow::stepForwardInSameMode()
{
    if (stepsBlocked())
        return;
    forwardStep();
}

void ExamineeWindow::decideModeBeforeBackwardStep()
{
    const int row = m_state.blockRow;
    setTextMode(isTextQuestion(m_document.testGrid, row > 5 ? row - TestLayout::RowsPerBlock : row));
}

void ExamineeWindow::stepBack()
{
    if (stepsBlocked())
        return;
    decideModeBeforeBackwardStep();
    backwardStep();
}

void ExamineeWindow::stepBackBesideForward()
{
    if (stepsBlocked())
        return;
    // Both "zurück" buttons decide the mode of the block they show: a tick question shown in
    // text mode would let the examinee overwrite the teacher's answer texts and hide the ticks.
    decideModeBeforeBackwardStep();
    backwardStep();
}

void ExamineeWindow::showAgain()
{
    if (stepsBlocked())
        return;
    forwardStep();
    backwardStep();
}

void ExamineeWindow::forwardStep()
{
    if (isEndBlockShown(questionEdit)) {
        testEndLabel->setVisible(true);
        for (int i = 0; i < 5; ++i) {
            choiceBoxes[i]->setChecked(false);
            keyBoxes[i]->setChecked(false);
        }
        focusShownQuestion();
        announce(testEndLabel);
        return;
    }
    ExamineeState &state = m_state;
    closePictureAndMedia();
    state.saved = false;
    pictureViewer()->setAutoSize(false);
    showAgainButton->setVisible(false);
    ++state.clickCounter;
    storeShownBlock();
    state.blockRow += TestLayout::RowsPerBlock;
    state.shownBy = ShowStep::Forward;
    showBlock(readBlock(m_document.testGrid, state.blockRow, ShowStep::Forward));
    showMedia(ShowStep::Forward);
    secondBackButton->setVisible(true);
    saveButton->setVisible(true);
    focusShownQuestion();
    focusPictureViewer();
    m_document.noteAnswersChanged();
    pacingCheck();
}

void ExamineeWindow::backwardStep()
{
    ExamineeState &state = m_state;
    Grid &grid = m_document.testGrid;
    // Ticks are not stored here: a mouse click on a tick box stored them already.
    if (state.blockRow > 0)
        storeTexts(grid, state.blockRow, shownBlock());
    ++state.clickCounter;
    closePictureAndMedia();
    state.saved = false;
    pictureViewer()->setAutoSize(false);
    showAgainButton->setVisible(false);
    if (state.blockRow > TestLayout::RowsPerBlock)
        state.blockRow -= TestLayout::RowsPerBlock;
    pictureViewer()->hide();
    showMedia(ShowStep::Backward);
    state.shownBy = ShowStep::Backward;
    showBlock(readBlock(grid, state.blockRow, ShowStep::Backward));
    focusShownQuestion();
    focusPictureViewer();
    m_document.noteAnswersChanged();
    pacingCheck();
}

void ExamineeWindow::storeShownBlock()
{
    storeBlock(m_document.testGrid, m_state.blockRow, shownBlock());
}

void ExamineeWindow::storeAfterTick()
{
    storeShownBlock();
    m_document.noteAnswersChanged();
}

void ExamineeWindow::refuseUnencodable(QLineEdit *edit)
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
    characterNote->stackUnder(pacingCover);
}

// --- pacing guard ---

void ExamineeWindow::pacingCheck()
{
    if (!pacingTriggered(m_state.clickCounter) || !pacingCover->isHidden())
        return;
    pacingCover->raise();
    pacingCover->setVisible(true);
    // Keys go to the cover, not to a control it hides.
    m_focusBeforeCover = focusWidget();
    pacingCover->setFocus();
    updateCoveredControls();
    announce(pacingCover);
    coverTimer->start();
}

void ExamineeWindow::onPacingTick()
{
    m_state.clickCounter = 0;
}

void ExamineeWindow::onCoverTimeout()
{
    if (returnToTestButton->isEnabled())
        return;
    returnToTestButton->setEnabled(true);
    // The keyboard can take the cover away too, once it may be taken away.
    if (!pacingCover->isHidden())
        returnToTestButton->setFocus();
}

void ExamineeWindow::returnToTest()
{
    pacingCover->setVisible(false);
    updateCoveredControls();
    coverTimer->stop();
    returnToTestButton->setEnabled(false);
    if (m_focusBeforeCover && m_focusBeforeCover->isVisible() && m_focusBeforeCover->isEnabled())
        m_focusBeforeCover->setFocus();
    else
        nextButton->setFocus();
    m_focusBeforeCover = nullptr;
}

bool ExamineeWindow::focusNextPrevChild(bool next)
{
    // Tab does not lead out from under the cover.
    if (!pacingCover->isHidden())
        return true;
    return QWidget::focusNextPrevChild(next);
}

void ExamineeWindow::keyPressEvent(QKeyEvent *event)
{
    // Enter presses the focused button as the space bar does ("Testdatei öffnen" on the start
    // panel first of all); a window that is no dialog gives buttons no Enter of their own.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto *button = qobject_cast<QPushButton *>(focusWidget()); button && button->isEnabled() && button->isVisible()) {
            button->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

// --- saving and closing ---

void ExamineeWindow::saveAnswers()
{
    // What was typed into the shown question or ticked with the keyboard would otherwise be lost.
    // The end block is left alone, so the rows below the end marker stay as they are.
    if (m_state.blockRow > 0 && !isEndBlockShown(questionEdit))
        storeShownBlock();
    m_state.saved = true;
    // A lost answer file must not count as saved: the close guard then warns.
    AnswerDocument &document = m_document;
    if (!document.writeAnswerFile())
        m_state.saved = false;
    else {
        saveButton->setAccessibleDescription(
            QStringLiteral("gespeichert als %1").arg(QFileInfo(document.lastAnswerFile()).fileName()));
        announce(saveButton);
    }
}

namespace {

QString notSavedWarning()
{
    return QStringLiteral("Der Test wurde noch nicht gespeichert! Beim nächsten Mal schließe ich das Programm trotzdem!");
}

} // namespace

void ExamineeWindow::endProgram()
{
    if (!m_state.saved) {
        Dialogs::instance().message(notSavedWarning());
        m_state.saved = true;
        return;
    }
    close();
}

bool ExamineeWindow::confirmClose()
{
    if (m_state.saved)
        return true;
    Dialogs::instance().message(notSavedWarning());
    m_state.saved = true;
    return false;
}

void ExamineeWindow::closeEvent(QCloseEvent *event)
{
    if (m_closing) {
        event->accept();
        return;
    }
    if (!confirmClose()) {
        event->ignore();
        return;
    }
    m_closing = true;
    event->accept();
    m_recovery.programEnds();
    // Closing the main window ends the program, also while the picture viewer is open or a
    // picture is still coming, or a sound plays.
    pictureViewer()->clearPicture();
    pictureViewer()->hide();
    Media::instance().close();
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

// --- pictures and media ---

void ExamineeWindow::closePictureAndMedia()
{
    pictureViewer()->clearPicture();
    pictureViewer()->hide();
    Media::instance().close();
}

void ExamineeWindow::showMedia(ShowStep step)
{
    const Grid &grid = m_document.testGrid;
    const int row = m_state.blockRow;
    m_state.pictureName = grid.cell(TestLayout::PictureColumn, row);
    m_state.mediaName = grid.cell(TestLayout::MediaColumn, row);
    presentPicture(step);
    presentMedia(step);
}

QString ExamineeWindow::attachedFile(const QString &name) const
{
    const ExamineeState &state = m_state;
    const QString path = attachmentPath(testFilesFolder(state.programFolder, state.openedTestFile), name);
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

void ExamineeWindow::presentPicture(ShowStep step)
{
    const QString &name = m_state.pictureName;
    if (name.isEmpty())
        return;
    const QString path = attachedFile(name);
    if (path.isEmpty()) {
        Dialogs::instance().message(missingPictureMessage(step, name));
        return;
    }
    // A damaged or oversized picture is reported and the question goes on without it. A picture
    // that takes long to decode comes when it is ready; the pupil goes on meanwhile, and one
    // stepped past never comes (the step clears the viewer).
    auto late = std::make_shared<bool>(false);
    pictureViewer()->showPicture(path, [this, late, step](const QString &error) {
        if (!error.isEmpty()) {
            Dialogs::instance().message(error);
            return;
        }
        showAgainButton->setVisible(true);
        // A step gives the viewer the focus after its picture; this one came after the step.
        if (*late && step != ShowStep::Opening)
            focusPictureViewer();
    });
    *late = true;
}

void ExamineeWindow::presentMedia(ShowStep step)
{
    const QString &name = m_state.mediaName;
    if (name.isEmpty())
        return;
    const QString path = attachedFile(name);
    if (path.isEmpty()) {
        Dialogs::instance().message(missingMediaMessage(step));
        return;
    }
    stopMediaButton->setVisible(true);
    playAgainButton->setVisible(true);
    Media::instance().play(path);
}

void ExamineeWindow::focusPictureViewer()
{
    const ExamineeState &state = m_state;
    if (!state.mediaName.isEmpty())
        return;
    if (!attachedFile(state.pictureName).isEmpty() && pictureViewer()->isVisible())
        pictureViewer()->setFocus();
}

void ExamineeWindow::stopMedia()
{
    Media::instance().stop();
}

void ExamineeWindow::playAgain()
{
    Media::instance().playAgain();
}

} // namespace Examinee
