// The folder choice page and its two buttons.
#include "teacher/main/FolderChoicePage.h"

#include "platform/DesignLayout.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>

// Builds the page in one pass: it colours itself, takes its place in the parent at the design
// size, then creates its two buttons and the word between them as children. It connects no
// signals; the buttons are public members, so code that holds the page can attach handlers. The
// page is placed hidden and its children visible, so showing or hiding the page switches them
// together.
FolderChoicePage::FolderChoicePage(QWidget *parent, const QSize &designSize)
    : QWidget(parent)
{
    // A plain child widget paints no background of its own; without this the Window colour set
    // below would not appear.
    setAutoFillBackground(true);
    QPalette pagePalette = palette();
    // The design's blue, one step darker: white "oder" reaches 4.5:1 on it.
    pagePalette.setColor(QPalette::Window, QColor(0x00, 0x77, 0xD6));
    setPalette(pagePalette);
    placed(this, "folderChoicePage", 0, 0, designSize.width(), designSize.height(), false);
    setFont(pixelFont(24));

    newFolderButton = new QPushButton(QStringLiteral("neuen Projektordner erstellen"), this);
    newFolderButton->setFont(pixelFont(24));
    newFolderButton->setCursor(Qt::PointingHandCursor);
    newFolderButton->setToolTip(QStringLiteral("Um einen neuen Test zu erstellen, drücke hier und erzeuge einen neuen  Ordner!"));
    placed(newFolderButton, "newFolderButton", 465, 217, 425, 57, true);
    orLabel = new QLabel(QStringLiteral("oder"), this);
    orLabel->setFont(pixelFont(32));
    QPalette labelPalette = orLabel->palette();
    labelPalette.setColor(QPalette::WindowText, Qt::white);
    orLabel->setPalette(labelPalette);
    placed(orLabel, "orLabel", 643, 341, 0, 0, true);
    chooseTestButton = new QPushButton(QStringLiteral("vorhandenen Test wählen"), this);
    chooseTestButton->setFont(pixelFont(24));
    chooseTestButton->setCursor(Qt::PointingHandCursor);
    chooseTestButton->setToolTip(QStringLiteral("Nachdem du einen Ordner gewählt hast, kannst du den entsprechenden Test öffnen und verändern."));
    placed(chooseTestButton, "chooseTestButton", 465, 465, 425, 57, true);
}
