// The teacher program's main window: start page, folder choice, editor view and evaluation view.
#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTimer;
class ClickPanel;
class TeacherApp;

class QLocale;
class QTime;

// The text of the clock panel: the time in the locale's short format and " Uhr   ".
QString clockText(const QTime &time, const QLocale &locale);

class Form1 : public QWidget
{
    Q_OBJECT
public:
    explicit Form1(TeacherApp &app);
    ~Form1() override;

    // Shows the window with the start page, centred (or maximised on a small high-DPI screen).
    void showAtStart();

    // The scaling percentage applied at creation.
    int scalePercent() const { return m_scalePercent; }
    bool maximiseAtStart() const { return m_maximise; }

    void setStatusText(int panel, const QString &text);
    QString statusText(int panel) const;

    // Copies the examinee program into the project folder unless it is there, or says it is missing.
    void provideExamineeProgram();

    // --- start page, folders, help (main) ---
    void Button9Click();   // "MC erstellen"
    void Button10Click();  // "MC auswerten"
    void Button22Click();  // "neuen Projektordner erstellen"
    void Button23Click();  // "vorhandenen Test wählen"
    void Button24Click();  // "zum Projektordner"
    void Button6Click();   // "Hilfe immer F1"
    void BitBtn1Click();   // choice-model note
    void Timer1Timer();
    void Button1Click();   // "Ende"
    // Runs the close guard; true when the window may close (not after a "Ja" whose save failed).
    bool FormCloseQuery();

    // --- question editor (editor) ---
    void openTestIntoEditor();
    void Button12Click();  // "Frage aufnehmen"
    void Button8Click();   // "zurück"
    void Button3Click();   // "speichern"
    // After a variant replaced the test grid: shows the variant's question at the shown number.
    void showVariantBlock();
    void Button25Click();  // "Aufgabe löschen"
    void Button26Click();  // "Aufgabe einfügen"
    void CheckBox14Click();
    void CheckBox15Click();
    void CheckBox6Click();  // key boxes 1 … 5
    void CheckBox7Click();
    void CheckBox8Click();
    void CheckBox9Click();
    void CheckBox10Click();
    void Button20Click();  // "Stop Media"
    void Button21Click();  // "Play again"

    // --- evaluation hand-over (evaluation) ---
    void Button7Click();   // "Laden und Auswerten"
    void Button27Click();  // "Textantwort korrigieren/ überprüfen"

    // Controls, named as in the window's design; objectName is the same name.
    QLabel *Image2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QCheckBox *CheckBox14 = nullptr;
    QLabel *TransparentMemo1 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QLineEdit *Edit3 = nullptr;
    QLineEdit *Edit4 = nullptr;
    QLineEdit *Edit5 = nullptr;
    QLineEdit *Edit6 = nullptr;
    QCheckBox *CheckBox6 = nullptr;
    QCheckBox *CheckBox7 = nullptr;
    QCheckBox *CheckBox8 = nullptr;
    QCheckBox *CheckBox9 = nullptr;
    QCheckBox *CheckBox10 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QCheckBox *CheckBox2 = nullptr;
    QCheckBox *CheckBox3 = nullptr;
    QCheckBox *CheckBox4 = nullptr;
    QCheckBox *CheckBox5 = nullptr;
    QWidget *Panel1 = nullptr;
    QLabel *Image1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QWidget *MediaPlayer1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QCheckBox *CheckBox15 = nullptr;
    QPushButton *Button8 = nullptr;
    QPushButton *Button12 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *Button9 = nullptr;
    QPushButton *Button24 = nullptr;
    QPushButton *Button25 = nullptr;
    QPushButton *Button10 = nullptr;
    QPushButton *Button3 = nullptr;
    QPushButton *Button26 = nullptr;
    QPushButton *Button6 = nullptr;
    QPushButton *Button13 = nullptr;
    QPushButton *Button18 = nullptr;
    ClickPanel *Panel3 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button16 = nullptr;
    QPushButton *Button19 = nullptr;
    ClickPanel *Panel4 = nullptr;
    QPushButton *Button4 = nullptr;
    QPushButton *Button15 = nullptr;
    QPushButton *Button21 = nullptr;
    QPushButton *Button20 = nullptr;
    QWidget *Panel7 = nullptr;
    QCheckBox *CheckBox11 = nullptr;
    QWidget *Panel6 = nullptr;
    QCheckBox *CheckBox12 = nullptr;
    QWidget *Panel8 = nullptr;
    QCheckBox *CheckBox13 = nullptr;
    QPushButton *Button27 = nullptr;
    QPushButton *Button7 = nullptr;
    QWidget *Panel2 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QLabel *Label2 = nullptr; // the large label the evaluation run marks "fertig!"
    QWidget *Panel5 = nullptr;
    QPushButton *Button22 = nullptr;
    QLabel *Label6 = nullptr;
    QPushButton *Button23 = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QTimer *Timer1 = nullptr;
    // The variant choice: never shown, only its state is used.
    QRadioButton *RadioButton1 = nullptr; // "B-Version - roter Testhintergrund"
    QRadioButton *RadioButton2 = nullptr; // "A-Version - gelber Testhintergrund"

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createControls();
    void connectHandlers();
    void FormCreate();
    void hideFolderChoice();

    // Question editor steps (editor).
    void keyBoxClick(int answer);
    void showBlockForward();
    void showBlockAsStored();
    void showStoredBlock();
    void presentPictureAndMedia();
    void focusAfterStep();
    void updateTickEnabling();
    void setAllTicks(bool ticked);

    TeacherApp &m_app;
    QLabel *m_statusPanel0 = nullptr;
    QLabel *m_statusPanel1 = nullptr;
    int m_scalePercent = 100;
    bool m_maximise = false;
    bool m_closing = false;
};
