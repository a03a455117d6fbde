// The teacher program's main window: start page, folder choice, editor view and evaluation view.
#pragma once

#include <QWidget>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTimer;
class ClickPanel;
class EvaluationView;
class StartPage;
class FolderChoicePage;
class TeacherApp;

class QLocale;
class QTime;

// The text of the clock panel: the time in the locale's short format and " Uhr   ".
QString clockText(const QTime &time, const QLocale &locale);

class MainWindow : public QWidget
{
    Q_OBJECT
public:
    explicit MainWindow(TeacherApp &app);
    ~MainWindow() override;

    // The start page ("MC erstellen", "MC auswerten", "Hilfe immer F1", "Ende").
    StartPage *startPage() const { return m_startPage.get(); }
    // The evaluation view ("MC auswerten").
    EvaluationView *evaluationView() const { return m_evaluationView.get(); }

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
    void createTest();            // "MC erstellen": the folder choice over the editor
    void showEvaluationView();    // "MC auswerten"
    void createProjectFolder();   // "neuen Projektordner erstellen"
    void chooseExistingTest();    // "vorhandenen Test wählen"
    void showProjectFolder();     // "zum Projektordner"
    void showHelp();              // "Hilfe immer F1"
    void toggleChoiceModelNote(); // the blue "i": the choice-model note
    void tickClock();             // the clock panel, once a second
    void endProgram();            // "Ende"
    // Runs the close guard; true when the window may close (not after a "Ja" whose save failed).
    bool confirmClose();

    // --- question editor (editor) ---
    void openTestIntoEditor();
    void recordQuestion();        // "Frage aufnehmen"
    void stepBack();              // "zurück"
    void saveTest();              // "speichern"
    // After a variant replaced the test grid: shows the variant's question at the shown number.
    void showVariantBlock();
    void removeQuestion();        // "Aufgabe löschen"
    void insertQuestion();        // "Aufgabe einfügen"
    void toggleTextAnswer();      // the box before "Die Frage soll per Text beantwortet werden …"
    void toggleSingleChoice();    // "Single Choice"
    void stopMedia();             // "Stop Media"
    void playAgain();             // "Play again"

    // Controls; objectName is the member name (array elements: name without "s", numbered from 1).
    QLabel *backgroundImage = nullptr;
    QLabel *questionCaption = nullptr;     // "Frage, Rechenaufgabe, Vokabel oder Satzfragment:"
    QLabel *questionNumberLabel = nullptr; // the shown question number
    QLineEdit *questionEdit = nullptr;
    QCheckBox *textAnswerBox = nullptr;
    QLabel *textAnswerNote = nullptr;      // "Die Frage soll per Text beantwortet werden, …"
    QLabel *keyCaption = nullptr;          // " Lösung anklicken "
    QLineEdit *answerEdits[5] = {};        // the five answers
    QCheckBox *keyBoxes[5] = {};           // the key: which answers are right
    QCheckBox *choiceBoxes[5] = {};        // disabled, beside the key boxes
    QPlainTextEdit *choiceModelNote = nullptr; // "Single- oder Multiple-Choice?"
    QWidget *mediaPlayer = nullptr;
    QPushButton *choiceModelButton = nullptr;  // the blue "i"
    QCheckBox *singleChoiceBox = nullptr;      // "Single Choice"
    QPushButton *backButton = nullptr;         // "zurück"
    QPushButton *recordPlainButton = nullptr;  // "Frage aufnehmen", under recordButton
    QPushButton *recordButton = nullptr;       // "Frage aufnehmen, weiter"
    QPushButton *projectFolderButton = nullptr; // "zum Projektordner"
    QPushButton *removeQuestionButton = nullptr; // "Aufgabe löschen"
    QPushButton *saveButton = nullptr;         // "speichern"
    QPushButton *insertQuestionButton = nullptr; // "Aufgabe einfügen"
    QPushButton *printTestButton = nullptr;    // "Test ausdrucken"
    QPushButton *pictureButton = nullptr;      // "Grafik einbinden"
    ClickPanel *removePicturePanel = nullptr;  // red "X": "Grafik löschen"
    QPushButton *printKeyButton = nullptr;     // "Lösung drucken"
    QPushButton *mediaButton = nullptr;        // "Sound oder Film"
    ClickPanel *removeMediaPanel = nullptr;    // red "X": "Film, Sound oder Mikroaufnahme löschen"
    QPushButton *startRecordingButton = nullptr; // "Sprachaufnahme über  Mikrofon starten"
    QPushButton *stopRecordingButton = nullptr;  // "Mikrofonaufnahme stoppen"
    QPushButton *playAgainButton = nullptr;    // "Play again"
    QPushButton *stopMediaButton = nullptr;    // "Stop Media"
    FolderChoicePage *folderChoicePage = nullptr; // over the whole window while the folder is chosen
    QStatusBar *statusBar = nullptr;
    QTimer *clockTimer = nullptr;
    // The variant choice: never shown, only its state is used.
    QRadioButton *variantBButton = nullptr; // "B-Version - roter Testhintergrund"
    QRadioButton *variantAButton = nullptr; // "A-Version - gelber Testhintergrund"

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createControls();
    void connectHandlers();
    void adaptToScreen();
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
    std::unique_ptr<StartPage> m_startPage;
    std::unique_ptr<EvaluationView> m_evaluationView;
    QLabel *m_projectFolderPanel = nullptr; // status panel 0: "Aktueller Projektordner: …"
    QLabel *m_clockPanel = nullptr;         // status panel 1: the clock
    int m_scalePercent = 100;
    bool m_maximise = false;
    bool m_closing = false;
};
