// The start page's picture panel and buttons.
#include "teacher/main/StartPage.h"

#include "teacher/main/StartPictures.h"
#include "teacher/main/ViewControls.h"

using namespace ViewControls;

StartPage::StartPage(QWidget &window, const QSize &designSize)
{
    // The start picture panel, aligned to the top, covers the question area.
    startPanel = colourPanel(&window, "startPanel", QColor(0xFF, 0xFF, 0xE1), 0, 0, designSize.width(), 449);
    startPanel->setVisible(true);
    startPicture = new QLabel(startPanel);
    startPicture->setObjectName(QStringLiteral("startPicture"));
    const QSize pictureSize = StartPictures::startPictureSize();
    startPicture->setGeometry((designSize.width() - pictureSize.width()) / 2, 0, pictureSize.width(), pictureSize.height());
    // A click on the picture does nothing: the name says what it shows.
    startPicture->setAccessibleName(QStringLiteral("Startbild: Ankrix, Multiple-Choice-Tests erstellen und auswerten"));

    createTestButton = button(&window, "createTestButton", QStringLiteral("MC erstellen"), 576, 493, 120, 25, true);
    evaluateButton = button(&window, "evaluateButton", QStringLiteral("MC auswerten"), 576, 527, 120, 25, true);
    helpButton = button(&window, "helpButton", QStringLiteral("Hilfe immer F1"), 576, 561, 120, 25, true);
    endButton = button(&window, "endButton", QStringLiteral("Ende"), 576, 595, 120, 25, true);
}
