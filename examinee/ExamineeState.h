// What the examinee program reads from its surroundings at start, and the state its parts share
// while a test runs.
#pragma once

#include "examinee/AnswerRules.h"
#include "storage/RecoveryStore.h"

#include <QString>

namespace Examinee {

// What the program reads from its surroundings at start; tests set these explicitly.
struct ExamineeEnvironment
{
    QString programFolder;   // folder of the program file, with a trailing separator
    int screenHeight = 1080; // primary screen in pixels
    QString fallbackFolder;  // where answer files go when the test file has gone, with a trailing separator
    // Where recovery copies of the answers are kept; never a project folder.
    QString recoveryFolder = Recovery::folder(Recovery::Program::Examinee);
    static ExamineeEnvironment fromSystem();
    // C:\MC\ on Windows, the folder MC in the user's home elsewhere.
    static QString defaultFallbackFolder();
};

// State that the window, the answer document and the recovery share.
struct ExamineeState
{
    QString programFolder;
    int blockRow = 0;
    ShowStep shownBy = ShowStep::Opening; // how the block shown was reached: its key boxes depend on it
    int clickCounter = 0;
    bool saved = true;
    QString pictureName;
    QString mediaName;
    QString openedTestFile; // the file chosen in the open dialog, empty when none was chosen
};

} // namespace Examinee
