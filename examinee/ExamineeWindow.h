// The examinee program's main and test window: start panel, question display, steps, pacing cover, saving.
#pragma once

#include "examinee/AnswerRules.h"
#include "examinee/ExamineeAccessibility.h"
#include "examinee/ExamineeState.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class FocusRing;
class QTimer;

namespace Examinee {

class AnswerDocument;
class AnswerField;
class ClickFrame;
class ClickPicture;
class ExamineeRecovery;
class FieldNote;
class PictureViewer;
class TickBox;

class ExamineeWindow : public QWidget, public ExposedControls
{
    Q_OBJECT
public:
    // The picture viewer is asked for when a picture is to be shown or put away; it may be made then.
    using PictureViewerSource = std::function<PictureViewer *()>;

    // Scaled for a screen screenHeight pixels high. The window shows the document's test and
    // stores the pupil's answers into it, tells the document what became of them, opens and ends
    // the attempt with the recovery and shows pictures in the viewer pictureViewer gives.
    ExamineeWindow(ExamineeState &state, int screenHeight, AnswerDocument &document, ExamineeRecovery &recovery,
                   PictureViewerSource pictureViewer);
    ~ExamineeWindow() override;

    // Shows the window in the middle of the desktop.
    void showAtStart();

    // --- start and opening ---
    // A click on the start panel, its picture or "Testdatei öffnen": the open dialog.
    // With a file (the test Pupitra was started with), that test instead of the dialog's.
    void openFromStartPanel(const QString &file = QString());
    // Opens a test and shows its first question. False when no test is shown: the dialog was
    // cancelled, the file could not be read or it already holds answers. A file given takes the
    // dialog's place.
    bool openTest(const QString &file = QString());
    // The command line without the program's name: the first argument, checked as any test file,
    // is opened as if chosen on the start panel; the answer file is then saved beside it. A file
    // that is refused is told in German and the start panel stays. Nothing happens without one.
    void openStartArgument(const QStringList &arguments);
    void showHelp(); // "Hilfe / Info"

    // --- answering and stepping ---
    void stepForward();           // "&weiter     ": decide the next block's answer mode, then step forward
    void stepForwardInSameMode(); // "&weiter": the forward step
    void stepBack();              // "    &zurück": decide the answer mode, then step back
    void stepBackBesideForward(); // "zurück": the backward step
    void showAgain(); // "Zeig nochmal": forward, then backward
    // A mouse button released over tick box 1 … 5: the shown block is stored.
    void storeAfterTick();

    // --- pacing guard ---
    void onPacingTick();   // the pacing timer: the click count starts again
    void onCoverTimeout(); // the cover timer: the cover may be taken away
    void returnToTest(); // "zurück zum Test"

    // --- saving and closing ---
    void saveAnswers(); // "speichern"
    void endProgram();  // "Ende"
    // True when the window may close; warns once while the answers are unsaved.
    bool confirmClose();

    // --- pictures and media ---
    void stopMedia(); // "Stop Media"
    void playAgain(); // "Play again"

    // --- larger text ---
    // The question and answers in larger or smaller text (Ctrl++, Ctrl+-), in steps up to twice
    // the normal size, or back to normal (Ctrl+0). The choice lasts for the program run.
    void enlargeText();
    void reduceText();
    void resetText();
    void setTextPercent(int percent);
    int textPercent() const { return m_textPercent; }

    // The window's controls a pupil can see and reach now, in stacking order: what is hidden,
    // decoration, or lies under the start panel or the pacing cover is left out.
    QList<QWidget *> exposedControls() const override;

    // The shown block and the answer mode.
    BlockView shownBlock() const;
    void showBlock(const BlockView &view);
    void setTextMode(bool on);
    bool textMode() const { return m_textMode; }

    // Shows text in the note at the foot of the window, whole: wrapped, as tall as it needs down to
    // the window's edge, and in a smaller font only when even that is not enough.
    void showRecoveryNote(const QString &text);

    // Controls in their stacking order; objectName is the same name.
    QLabel *blueBackground = nullptr;          // background of a test
    QLabel *greenBackground = nullptr;         // background of a variant
    QLabel *modeLabel = nullptr;               // " Lösung(en) anklicken!    " / "Bitte selbst antworten!"
    QLabel *testEndLabel = nullptr;            // "  Wenn hier Testende erscheint, speichere …"
    QPushButton *forwardButton = nullptr;      // "&weiter", lies under nextButton
    QPushButton *secondBackButton = nullptr;   // "zurück", beside the forward buttons
    QPushButton *nextButton = nullptr;         // "&weiter     " with the arrow
    QPushButton *backButton = nullptr;         // "    &zurück" with the arrow
    QPushButton *showAgainButton = nullptr;    // "Zeig nochmal"
    QPushButton *endButton = nullptr;          // "Ende"
    QLineEdit *questionEdit = nullptr;         // the question
    // The five answer rows, objectNames answerEdit1 … 5, choiceBox1 … 5, keyBox1 … 5.
    std::array<AnswerField *, 5> answerEdits{};  // answer 1 … 5
    std::array<TickBox *, 5> choiceBoxes{};    // the examinee's ticks
    std::array<TickBox *, 5> keyBoxes{};       // the key, never shown
    QPushButton *saveButton = nullptr;         // "speichern"
    QPushButton *openButton = nullptr;         // "öffnen", hidden
    QPushButton *helpButton = nullptr;         // "Hilfe / Info"
    QPushButton *stopMediaButton = nullptr;    // "Stop Media"
    QPushButton *playAgainButton = nullptr;    // "Play again"
    QWidget *mediaPlayer = nullptr;            // place of the media player
    ClickFrame *startPanel = nullptr;          // the start panel over the whole window
    ClickPicture *startPicture = nullptr;      // the picture on the start panel
    QPushButton *openTestButton = nullptr;     // "Testdatei öffnen"
    QWidget *pacingCover = nullptr;            // the cover shown when the examinee clicks too fast
    QLabel *pacingLabel = nullptr;             // "Bitte nicht so schnell, überlege gründlicher !"
    QPushButton *returnToTestButton = nullptr; // "zurück zum Test"
    QTimer *pacingTimer = nullptr;             // every 3 s the click count starts again
    QTimer *coverTimer = nullptr;              // 4 s after the cover came, it may go
    // The note beside an answer field about a character a test file cannot hold.
    FieldNote *characterNote = nullptr;
    // The note that the recovery copy of the answers cannot be written.
    QLabel *recoveryNote = nullptr;
    // The frame round the control that has the keyboard focus.
    FocusRing *focusRing = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createControls();
    void connectHandlers();
    void prepareAtStart();
    void nameControls();
    void orderTabStops();
    // Controls under the start panel or the pacing cover take no keys and no focus while covered.
    void updateCoveredControls();
    bool isCovered(const QWidget *control) const;
    // After a step: the focus on the question, and the new question read out.
    void focusShownQuestion();

    // True while the start panel or the pacing cover hides the test: no step is taken then.
    bool stepsBlocked() const;
    void decideModeBeforeBackwardStep();
    void forwardStep();
    void backwardStep();
    void pacingCheck();
    void storeShownBlock();
    void refuseUnencodable(QLineEdit *edit);

    // Hand-overs to the picture and media display.
    void closePictureAndMedia();
    void showMedia(ShowStep step);
    void presentPicture(ShowStep step);
    void presentMedia(ShowStep step);
    // The path of a picture or sound the test names, empty when it is not in the test's folder.
    QString attachedFile(const QString &name) const;
    void focusPictureViewer();
    PictureViewer *pictureViewer() const { return m_pictureViewer(); }

    ExamineeState &m_state;
    const int m_screenHeight;
    AnswerDocument &m_document;
    ExamineeRecovery &m_recovery;
    const PictureViewerSource m_pictureViewer;
    bool m_textMode = false;
    int m_modeLabelWidth = 0;
    int m_modeLabelLeft = 0;
    bool m_closing = false;
    QPointer<QWidget> m_focusBeforeCover;
    QList<QPointer<QWidget>> m_disabledUnderCover;
    int m_textPercent = 100;
    // The question's and answers' font and field height at normal text size, in window pixels.
    int m_normalTextPixels = 0;
    int m_normalFieldHeight = 0; // of the question; each answer row's field and tick box share one
    std::array<int, 5> m_normalRowHeights{};
    int m_rowPitch = 0;
    int m_questionRoom = 0;
    // The foot note's design font in window pixels.
    int m_recoveryNotePixels = 0;
};

} // namespace Examinee
