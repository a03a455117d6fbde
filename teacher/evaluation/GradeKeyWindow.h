// The grade key window: nine presets of grade names and thresholds, editable before an evaluation starts.
#pragma once

#include "teacher/evaluation/EvaluationRun.h"
#include "evaluation/GradeKey.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class GradeKeyWindow : public QWidget
{
    Q_OBJECT
public:
    // Scaled for a screen of screenSize; "&weiter" starts run with the key shown.
    GradeKeyWindow(QSize screenSize, EvaluationRun run);
    ~GradeKeyWindow() override;

    // The key as the controls show it now: names, thresholds and whether "Sek. II" is chosen.
    Evaluation::GradeKey gradeKey() const;

    // The evaluation run that "&weiter" starts.
    EvaluationRun &evaluationRun() { return m_run; }

    void chooseOneToSix();      // "1 bis 6"
    void chooseFoerderschule(); // "Förderschule"
    void chooseEsa();           // "ESA"
    void chooseMsa();           // "MSA"
    void chooseAhr();           // "AHR"
    void chooseUe8();           // "Ü 8"
    void chooseUe1To7();        // "Ü 1 - Ü 7,  MSA + AHR"
    void chooseUe2To8();        // "Ü 2 - Ü 8,  ESA + MSA"
    void toggleSecondaryTwo();  // "Sek. II": the points panel over the options
    void startEvaluation();     // "&weiter"
    void closePointsPanel();    // "zurück"

    // Controls; objectName is the member name (array elements: name without "s", numbered from 1).
    QLabel *levelCaption = nullptr;   // "Bitte eine zum Test passende Bewertungebene wählen."
    QLabel *percentCaption = nullptr; // "Prozentwerte können auf Wunsch verändert werden."
    // The grade rows 1 … 15: rows 1 … 8 above the options, rows 9 … 15 on the points panel.
    QLineEdit *thresholdEdits[15] = {};
    QLabel *gradeNameLabels[15] = {};
    // The eight presets in the order of their handlers ("1 bis 6", "Förderschule", "ESA", "MSA", "AHR",
    // "Ü 8", "Ü 1 - Ü 7,  MSA + AHR", "Ü 2 - Ü 8,  ESA + MSA").
    QRadioButton *presetButtons[8] = {};
    QRadioButton *secondaryTwoButton = nullptr; // "Sek. II"
    QPushButton *continueButton = nullptr;      // "&weiter"
    QWidget *pointsPanel = nullptr;             // covers the options while "Sek. II" is chosen
    QPushButton *backButton = nullptr;          // "zurück", on the points panel

signals:
    // F1: the program's help is wanted.
    void helpRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createControls();
    void connectHandlers();
    // The grade rows 1 … 15 in order.
    QLineEdit *thresholdField(int row) const;
    QLabel *nameLabel(int row) const;
    void applyPreset(Evaluation::GradePreset preset);
    // Enables or disables the nine options (disabled while the points panel covers them).
    void setOptionsReachable(bool reachable);
    void nameThresholdFields();

    EvaluationRun m_run;
};
