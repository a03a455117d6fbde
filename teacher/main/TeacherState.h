// The state the teacher program's windows share, one instance for the whole run.
#pragma once

#include <QString>

struct TeacherState
{
    QString baseFolder;      // parent of the project folders
    QString projectFolder;   // ends with a separator once a folder was chosen or a test opened
    QString examineeTarget;  // where the examinee program must lie in the project folder
    QString currentFolder;   // the test document's folder for file dialogs; the base folder at start
    bool saved = true;       // false while the editor holds unsaved changes
    int blockRow = 1;        // grid row of the question shown in the editor
    int questionNumber = 1;  // number of the question shown in the editor
    bool picturePending = false;
    bool mediaPending = false;
    QString chosenPictureFile; // picture last chosen in the picture picker (full path)
    QString chosenMediaFile;   // sound or film last chosen, or the last microphone recording
    QString shownPictureName;  // picture and media cells of the question shown last
    QString shownMediaName;
};
