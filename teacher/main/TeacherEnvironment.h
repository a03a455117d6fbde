// What the teacher program reads from its surroundings at start: folders and the screen.
#pragma once

#include "storage/RecoveryStore.h"
#include "storage/TeacherCopies.h"

#include <QSize>
#include <QString>

// Tests set these explicitly; the program takes them from the system.
struct TeacherEnvironment
{
    QString programFolder;    // folder of the program file, with a trailing separator
    QSize screenSize;         // primary screen in pixels
    double dotsPerInch = 96;  // primary screen
    // Where recovery copies of the test being edited are kept; never a project folder.
    QString recoveryFolder = Recovery::folder(Recovery::Program::Teacher);
    // Where a copy of every test saved is kept (TeacherCopies); never a project folder.
    QString teacherCopiesFolder = TeacherCopies::standardFolder();
    static TeacherEnvironment fromSystem();
};
