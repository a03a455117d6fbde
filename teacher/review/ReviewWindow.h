// The review window: one answer file compared with its key, free-text lines marked, the file saved back.
#pragma once

#include "teacher/review/ReviewScreen.h"
#include "teacher/review/ReviewSession.h"

#include <QWidget>

class MediaBar;
class PictureWindowAccess;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
struct TeacherEnvironment;
struct TeacherState;

// The window shows what its review session holds and forwards every click to it.
class ReviewWindow : public QWidget
{
    Q_OBJECT
public:
    // Scaled like the main window for the screen of environment; "öffnen" starts in the state's
    // project folder; pictures show in the picture window.
    ReviewWindow(const TeacherEnvironment &environment, const TeacherState &state, PictureWindowAccess &pictures);
    ~ReviewWindow() override;

    ReviewSession &session() { return m_session; }

    void openAnswerFile();         // "öffnen"
    // The answer file at path, as if chosen after "öffnen".
    ReviewSession::OpenOutcome openAnswerFile(const QString &path);
    void stepForward();            // "&weiter"
    void stepBack();               // "&zurück"
    void nextTextAnswer();         // "nächste  &Textantwort"
    void endReview();              // "Ende"
    void saveAnswers();            // "speichern", Esc
    void saveAndHideReminder();    // the highlighted "speichern"
    void markRight(int line);      // [r] of answer line 1 … 5
    void markWrong(int line);      // [f] of answer line 1 … 5
    void setAnswerSize(int position); // the size bar under the three "A"

    // Controls; objectName is the member name (array elements: name without "s", numbered from 1).
    QLabel *questionCaption = nullptr; // "  Frage, Rechenaufgabe, Vokabel oder Satzfragment: "
    QLineEdit *questionEdit = nullptr;
    QLineEdit *answerEdits[5] = {};
    QCheckBox *choiceBoxes[5] = {};    // the pupil's ticks
    QCheckBox *keyBoxes[5] = {};       // the key
    QLabel *markLabels[5] = {};        // "!" where tick and key differ
    QLabel *pupilCaption = nullptr;    // "P r ü f l  i n g", upright beside the pupil's ticks
    QLabel *teacherCaption = nullptr;  // "L e h r k r a f t", upright beside the key
    QLabel *errorNoteLabel = nullptr;  // "Das ! zeigt einen Fehler an."
    QLabel *errorCountLabel = nullptr; // "Fehlerzahl"
    QLabel *fileNameLabel = nullptr;   // "aktuelle Datei"
    QLabel *markingHintLabel = nullptr; // "Textantwort falsch = [f] drücken, richtig [r] drücken!"
    QSlider *answerSizeBar = nullptr;  // the answer lines' size, 0 … 3
    QLabel *sizeLetters[3] = {};       // "A" large, middle, small above the size bar
    MediaBar *mediaBar = nullptr;
    QLabel *openHintLabel = nullptr;   // "Öffne eine zu überprüfende Schüler-/innen-Datei!"
    QPushButton *openButton = nullptr; // "öffnen"
    QPushButton *saveButton = nullptr; // "speichern"
    QPushButton *reminderSaveButton = nullptr; // "speichern", highlighted over saveButton after a mark
    QPushButton *endButton = nullptr;  // "Ende"
    QPushButton *backButton = nullptr; // "   &zurück"
    QPushButton *nextTextAnswerButton = nullptr; // "nächste  &Textantwort"
    QPushButton *forwardButton = nullptr;        // "                  &weiter        "
    QPushButton *wrongButtons[5] = {}; // "f"
    QPushButton *rightButtons[5] = {}; // "r"
    QPushButton *cornerButtons[2] = {}; // decorative, without an action

signals:
    // F1: the program's help is wanted.
    void helpRequested();
    // The window has closed: the main window it stood in for comes back.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void createControls();
    void connectHandlers();
    // Puts the session's state on the controls.
    void showSession();

    const TeacherState &m_state;
    ReviewScreen m_screen;
    ReviewSession m_session;
    double m_scale = 1.0;
    bool m_shownBefore = false;
};
