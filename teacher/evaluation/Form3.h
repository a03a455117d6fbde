// The grade key window: nine presets of grade names and thresholds, editable before an evaluation starts.
#pragma once

#include "EvaluationRun.h"
#include "GradeKey.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TeacherApp;

class Form3 : public QWidget
{
    Q_OBJECT
public:
    explicit Form3(TeacherApp &app);
    ~Form3() override;

    // The key as the controls show it now: names, thresholds and whether "Sek. II" is chosen.
    Evaluation::GradeKey gradeKey() const;

    // The evaluation run that "&weiter" starts.
    EvaluationRun &evaluationRun() { return m_run; }

    void RadioButton1Click(); // "1 bis 6"
    void RadioButton2Click(); // "Förderschule"
    void RadioButton3Click(); // "ESA"
    void RadioButton4Click(); // "MSA"
    void RadioButton5Click(); // "AHR"
    void RadioButton6Click(); // "Ü 8"
    void RadioButton7Click(); // "Ü 1 - Ü 7,  MSA + AHR"
    void RadioButton8Click(); // "Ü 2 - Ü 8,  ESA + MSA"
    void RadioButton9Click(); // "Sek. II"
    void Button1Click();      // "&weiter"
    void Button2Click();      // "zurück"

    // Controls, named as in the window's design; objectName is the same name.
    QLabel *Label9 = nullptr;
    QLabel *Label10 = nullptr;
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr, *Edit5 = nullptr,
              *Edit6 = nullptr, *Edit7 = nullptr, *Edit8 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
           *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr;
    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr, *RadioButton3 = nullptr,
                 *RadioButton4 = nullptr, *RadioButton5 = nullptr, *RadioButton6 = nullptr,
                 *RadioButton7 = nullptr, *RadioButton8 = nullptr, *RadioButton9 = nullptr;
    QPushButton *Button1 = nullptr;
    QWidget *Panel1 = nullptr;
    QLineEdit *Edit9 = nullptr, *Edit10 = nullptr, *Edit11 = nullptr, *Edit12 = nullptr, *Edit13 = nullptr,
              *Edit14 = nullptr, *Edit15 = nullptr;
    QLabel *Label11 = nullptr, *Label12 = nullptr, *Label13 = nullptr, *Label14 = nullptr, *Label15 = nullptr,
           *Label16 = nullptr, *Label17 = nullptr;
    QPushButton *Button2 = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createControls();
    void connectHandlers();
    // The grade rows 1 … 15 in order: Edit1 … Edit15 and Label1 … Label8, Label11 … Label17.
    QLineEdit *thresholdField(int row) const;
    QLabel *nameLabel(int row) const;
    void applyPreset(Evaluation::GradePreset preset);
    // Enables or disables the nine options (disabled while the points panel covers them).
    void setOptionsReachable(bool reachable);

    TeacherApp &m_app;
    EvaluationRun m_run;
};
