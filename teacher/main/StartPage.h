// The start page of the teacher's main window: the start picture over the question area and
// "MC erstellen", "MC auswerten", "Hilfe immer F1", "Ende".
#pragma once

class QLabel;
class QPushButton;
class QSize;
class QWidget;

// The page's controls stand in the main window itself (window), the picture panel over the editor's
// question area, so the window keeps one stacking and tab order over all its views.
class StartPage
{
public:
    StartPage(QWidget &window, const QSize &designSize);

    QWidget *startPanel = nullptr;           // covers the question area at start
    QLabel *startPicture = nullptr;
    QPushButton *createTestButton = nullptr; // "MC erstellen"
    QPushButton *evaluateButton = nullptr;   // "MC auswerten"
    QPushButton *helpButton = nullptr;       // "Hilfe immer F1"
    QPushButton *endButton = nullptr;        // "Ende"
};
