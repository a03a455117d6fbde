// The evaluation view of the teacher's main window: the options of an evaluation, the review of text
// answers, "Laden und Auswerten" and the run's progress.
#pragma once

class QCheckBox;
class QLabel;
class QString;
class QProgressBar;
class QPushButton;
class QWidget;

// What the evaluation view asks of the program's other windows; the program's wiring answers.
class EvaluationWindows
{
public:
    virtual ~EvaluationWindows() = default;
    // The grade key window, brought to the front when it is open already.
    virtual void openGradeKey() = 0;
    // The review window in place of the main window, on the answer file the teacher chooses there.
    virtual void openReview() = 0;
    // The review window in place of the main window, on the answer file at path.
    virtual void openReviewOn(const QString &path) = 0;
};

// The view's controls stand in the main window itself (window), between the editor's, so the window
// keeps one stacking and tab order over all its views; the view owns their handlers.
class EvaluationView
{
public:
    EvaluationView(QWidget &window, EvaluationWindows &windows);

    void openGradeKey(); // "Laden und Auswerten"
    void openReview();   // "Textantwort korrigieren/ überprüfen"
    // The review window on the answer file at path, as if the teacher had chosen it there.
    void openReviewOn(const QString &path);

    QWidget *feedbackPanel = nullptr;
    QCheckBox *feedbackBox = nullptr;          // "erzeuge  Rückmeldedatei/-en "
    QWidget *printResultsPanel = nullptr;
    QCheckBox *printResultsBox = nullptr;      // "drucke Ergebnisliste"
    QWidget *openResultsPanel = nullptr;
    QCheckBox *openResultsBox = nullptr;       // "öffne Ergebnisliste"
    QPushButton *reviewButton = nullptr;       // "Textantwort korrigieren/ überprüfen"
    QPushButton *loadAndEvaluateButton = nullptr; // "Laden und Auswerten"
    QWidget *progressPanel = nullptr;
    QProgressBar *progressBar = nullptr;
    QLabel *finishedLabel = nullptr; // the large label the evaluation run marks "fertig!"

private:
    EvaluationWindows &m_windows;
};
