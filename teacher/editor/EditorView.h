// The question editor of the teacher's main window: the question area, the editor's buttons, the
// media controls, and recording, stepping, opening, saving, removing and inserting questions.
#pragma once

#include <QString>

class ClickPanel;
class PictureWindowAccess;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;
class SheetPrinter;
class TestDocument;
struct TeacherEnvironment;
struct TeacherState;

// The view's controls stand in the main window itself, around the start page's and between them and
// the evaluation view's, so the window keeps one stacking and tab order over all its views; the view
// owns their handlers. It is built in three steps so that every control keeps its place in that order.
// The view edits the test in its document, at the place the state holds; the recovery copy follows the
// document.
class EditorView
{
public:
    // The question area in window, which the start page's picture panel covers at start. The
    // environment names the program's folder and the teacher's copies; printer prints the sheets;
    // a question's picture shows in the picture window.
    EditorView(QWidget &window, TeacherState &state, const TeacherEnvironment &environment, TestDocument &document,
               SheetPrinter &printer, PictureWindowAccess &pictures);
    // The choice-model note, the media player and the editor's buttons, in front of the start page.
    void createButtons();
    // The variant choice, after the evaluation view's controls.
    void createVariantChoice();

    // The test into the editor: chosen in the open dialog, or the file given (one named when the
    // program was started), which then takes the dialog's place and nothing else changes.
    void openTestIntoEditor(const QString &file = QString());
    // A test the document took from elsewhere (an imported quiz), not yet saved, shown as an opened
    // test is: its markers, its first question, "speichern" offered.
    void showTakenTest();
    // "öffnen": the open dialog (or the file given instead of it), the chosen test into the
    // document, its markers into the editor, the folders and the examinee program. False when the
    // chosen file could not be read.
    bool openTest(const QString &file = QString());
    void recordQuestion();        // "Frage aufnehmen"
    void stepBack();              // "zurück"
    // "speichern": true when the chosen file was written, which also sets the saved flag (a
    // variant generated after it clears the flag until the variant is written).
    bool saveTest();
    // "vertauschen und speichern": the variant with the questions in a new order, then saved.
    void saveShuffledVariant();
    // After a variant replaced the test grid: shows the variant's question at the shown number.
    void showVariantBlock();
    // A recovery copy now in the document: its markers, its buttons, and the question of blockRow
    // shown as a step back shows it.
    void showRestoredTest(int blockRow);
    void removeQuestion();        // "Aufgabe löschen"
    void insertQuestion();        // "Aufgabe einfügen"
    void toggleTextAnswer();      // the box before "Die Frage soll per Text beantwortet werden …"
    void toggleSingleChoice();    // "Single Choice"
    void toggleChoiceModelNote(); // the blue "i": the choice-model note
    void showProjectFolder();     // "zum Projektordner"
    void stopMedia();             // "Stop Media"
    void playAgain();             // "Play again"

    // Controls; objectName is the member name (array elements: name without "s", numbered from 1).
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
    // The variant choice: never shown, only its state is used.
    QRadioButton *variantBButton = nullptr; // "B-Version - roter Testhintergrund"
    QRadioButton *variantAButton = nullptr; // "A-Version - gelber Testhintergrund"

private:
    // The save dialog and the write, without touching the grid first; offers the variant after
    // the first save.
    bool writeTest();
    void recordUpToEndMarker();
    void closePictureWindow();
    void keyBoxClick(int answer);
    void showBlockForward();
    void showBlockAsStored();
    void showStoredBlock();
    void presentPictureAndMedia();
    void focusAfterStep();
    void showQuestionNumber();
    void updateTickEnabling();
    void setAllTicks(bool ticked);

    QWidget &m_window;
    TeacherState &m_state;
    const TeacherEnvironment &m_environment;
    TestDocument &m_document;
    SheetPrinter &m_printer;
    PictureWindowAccess &m_pictures;
};
