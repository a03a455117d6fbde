// What the teacher program reads from its surroundings at start.
#include "teacher/main/TeacherEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>

// Fills the environment from Qt's application and screen objects, so the QApplication must exist
// before this is called.
TeacherEnvironment TeacherEnvironment::fromSystem()
{
    TeacherEnvironment environment;
    environment.programFolder = QDir::toNativeSeparators(QCoreApplication::applicationDirPath()) + QDir::separator();
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        environment.screenSize = screen->size();
        environment.dotsPerInch = screen->logicalDotsPerInch();
    } else {
        // Without a primary screen dotsPerInch keeps its default of 96.
        environment.screenSize = QSize(1366, 768);
    }
    return environment;
}
