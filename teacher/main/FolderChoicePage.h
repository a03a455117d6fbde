// The folder choice: a blue page over the whole window, "neuen Projektordner erstellen" or
// "vorhandenen Test wählen", shown when the teacher starts to create a test.
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

class FolderChoicePage : public QWidget
{
    Q_OBJECT
public:
    // Fills the parent's client area of the given design size; hidden until the editor opens.
    FolderChoicePage(QWidget *parent, const QSize &designSize);

    QPushButton *newFolderButton = nullptr;  // "neuen Projektordner erstellen"
    QLabel *orLabel = nullptr;               // "oder"
    QPushButton *chooseTestButton = nullptr; // "vorhandenen Test wählen"
};
