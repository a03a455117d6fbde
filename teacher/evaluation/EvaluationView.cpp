// The evaluation view's controls and what they ask of the grade key window and the review window.
#include "teacher/evaluation/EvaluationView.h"

#include "teacher/main/ViewControls.h"

#include <QProgressBar>

using namespace ViewControls;

// Builds the evaluation controls at fixed positions for the window and connects the two buttons to
// the view's own methods, which pass each request on to EvaluationWindows. The check boxes have no
// handlers here: the evaluation run reads their state when it needs it, and it also drives the
// progress bar and the finished label. The click handlers capture the view itself while their
// connections end with the window, so the view must exist for as long as the buttons can be
// clicked.
EvaluationView::EvaluationView(QWidget &window, EvaluationWindows &windows)
    : m_windows(windows)
{
    const QColor optionColour(0xF0, 0xF0, 0xF0);
    feedbackPanel = colourPanel(&window, "feedbackPanel", optionColour, 872, 493, 226, 25);
    feedbackBox = checkBox(&window, "feedbackBox", QStringLiteral("erzeuge  Rückmeldedatei/-en "), 880, 496, false);
    // Feedback pages are therefore written unless the teacher unticks the box.
    feedbackBox->setChecked(true);
    feedbackBox->setToolTip(QStringLiteral("ohne HTML Datei  pruefe ich schneller!"));
    printResultsPanel = colourPanel(&window, "printResultsPanel", optionColour, 872, 527, 226, 25);
    printResultsBox = checkBox(&window, "printResultsBox", QStringLiteral("drucke Ergebnisliste"), 880, 530, false);
    openResultsPanel = colourPanel(&window, "openResultsPanel", optionColour, 872, 561, 226, 25);
    openResultsBox = checkBox(&window, "openResultsBox", QStringLiteral("öffne Ergebnisliste"), 880, 561, false);
    reviewButton = button(&window, "reviewButton", QStringLiteral("Textantwort korrigieren/ überprüfen"), 872, 595, 226, 25, false,
                      QStringLiteral("Textantworten erst korrigieren, speichern dann auswerten!"));
    // Its hint is set but never displayed.
    loadAndEvaluateButton = button(&window, "loadAndEvaluateButton", QStringLiteral("Laden und Auswerten"), 872, 629, 226, 25, false);
    loadAndEvaluateButton->setProperty("hint", QStringLiteral("Bei festgelegtem Notenschlüssel werden Endnoten gleich mitgeliefert."));
    progressPanel = colourPanel(&window, "progressPanel", optionColour, 1112, 632, 161, 25);
    // As a child of the panel, the bar is shown and hidden with it, and its geometry counts from
    // the panel's corner.
    progressBar = new QProgressBar(progressPanel);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    // Only a starting range: the run sets the maximum to five per file and advances by five, so
    // three files give 5, 10 and 15 of 15.
    progressBar->setRange(0, 135);
    progressBar->setValue(0);
    progressBar->setTextVisible(false);
    progressBar->setGeometry(0, 0, 161, 25);
    progressBar->setAccessibleName(QStringLiteral("Fortschritt der Auswertung"));
    // Stays empty until the run writes its caption and colours the background.
    finishedLabel = label(&window, "finishedLabel", QString(), 1112, 664, 32);
    finishedLabel->resize(232, 40);

    QObject::connect(loadAndEvaluateButton, &QPushButton::clicked, &window, [this] { openGradeKey(); });
    QObject::connect(reviewButton, &QPushButton::clicked, &window, [this] { openReview(); });
}

void EvaluationView::openGradeKey()
{
    m_windows.openGradeKey();
}

void EvaluationView::openReview()
{
    m_windows.openReview();
}

// No button here leads to this; it serves callers that already know the answer file.
void EvaluationView::openReviewOn(const QString &path)
{
    m_windows.openReviewOn(path);
}
