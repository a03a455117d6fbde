// The examinee program's main and test window: start panel, question display, steps, pacing cover, saving.
#pragma once

#include "AnswerRules.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace Examinee {

class ClickFrame;
class ClickPicture;
class ExamineeApp;
class FieldNote;
class TickBox;

class Form1 : public QWidget
{
    Q_OBJECT
public:
    explicit Form1(ExamineeApp &app);
    ~Form1() override;

    // Shows the window in the middle of the desktop.
    void showAtStart();

    // --- start and opening ---
    void Panel1Click();
    void Image3Click();
    void Button9Click();
    // Opens a test and shows its first question. False when no test is shown: the dialog was
    // cancelled, the file could not be read or it already holds answers.
    bool Button4Click();
    void Button5Click();  // "Hilfe / Info"

    // --- answering and stepping ---
    void BitBtn1Click();  // "&weiter     ": decide the next block's answer mode, then step forward
    void Button2Click();  // "&weiter": the forward step
    void BitBtn2Click();  // "    &zurück": decide the answer mode, then step back
    void Button8Click();  // "zurück": the backward step
    void Button10Click(); // "Zeig nochmal": forward, then backward
    // A mouse button released over tick box 1 … 5: the shown block is stored.
    void CheckBoxMouseUp();

    // --- pacing guard ---
    void Timer1Timer();
    void Timer2Timer();
    void Button11Click(); // "zurück zum Test"

    // --- saving and closing ---
    void Button3Click();  // "speichern"
    void Button1Click();  // "Ende"
    // True when the window may close; warns once while the answers are unsaved.
    bool FormCloseQuery();

    // --- pictures and media (shown by the media display) ---
    void Button20Click(); // "Stop Media"
    void Button21Click(); // "Play again"

    // The shown block and the answer mode.
    BlockView shownBlock() const;
    void showBlock(const BlockView &view);
    void setTextMode(bool on);
    bool textMode() const { return m_textMode; }

    // Controls in their stacking order; objectName is the same name.
    QLabel *Image1 = nullptr;
    QLabel *Image2 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label3 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button8 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *Button10 = nullptr;
    QPushButton *Button1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QLineEdit *Edit3 = nullptr;
    QLineEdit *Edit4 = nullptr;
    QLineEdit *Edit5 = nullptr;
    QLineEdit *Edit6 = nullptr;
    TickBox *CheckBox1 = nullptr;
    TickBox *CheckBox2 = nullptr;
    TickBox *CheckBox3 = nullptr;
    TickBox *CheckBox4 = nullptr;
    TickBox *CheckBox5 = nullptr;
    TickBox *CheckBox6 = nullptr;
    TickBox *CheckBox7 = nullptr;
    TickBox *CheckBox8 = nullptr;
    TickBox *CheckBox9 = nullptr;
    TickBox *CheckBox10 = nullptr;
    QPushButton *Button3 = nullptr;
    QPushButton *Button4 = nullptr;
    QPushButton *Button5 = nullptr;
    QPushButton *Button20 = nullptr;
    QPushButton *Button21 = nullptr;
    QWidget *MediaPlayer1 = nullptr;
    ClickFrame *Panel1 = nullptr;
    ClickPicture *Image3 = nullptr;
    QPushButton *Button9 = nullptr;
    QWidget *Panel2 = nullptr;
    QLabel *Label2 = nullptr;
    QPushButton *Button11 = nullptr;
    QTimer *Timer1 = nullptr;
    QTimer *Timer2 = nullptr;
    // The note beside an answer field about a character a test file cannot hold.
    FieldNote *characterNote = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void createControls();
    void connectHandlers();
    void FormCreate();

    void openFromStartPanel();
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
    void focusPictureViewer();

    TickBox *tickBox(int answer) const;
    TickBox *keyBox(int answer) const;
    QLineEdit *answerField(int answer) const;

    ExamineeApp &m_app;
    bool m_textMode = false;
    int m_label1Width = 0;
    int m_label1Left = 0;
    bool m_closing = false;
    QPointer<QWidget> m_focusBeforeCover;
};

} // namespace Examinee
