// The examinee program's surroundings as the system tells them.
#include "examinee/ExamineeState.h"

#include "storage/FileSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>

namespace Examinee {

// Takes the program folder, screen height and fallback folder from the running application, so the
// QGuiApplication must exist before the call. Without a primary screen the height stays at 1080,
// and recoveryFolder keeps the value its initializer gave it.
ExamineeEnvironment ExamineeEnvironment::fromSystem()
{
    ExamineeEnvironment environment;
    environment.programFolder = QDir::toNativeSeparators(QCoreApplication::applicationDirPath()) + QDir::separator();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        environment.screenHeight = screen->size().height();
    environment.fallbackFolder = defaultFallbackFolder();
    return environment;
}

QString ExamineeEnvironment::defaultFallbackFolder()
{
    return QDir::toNativeSeparators(FileSystem::localBaseFolder() + QStringLiteral("/MC")) + QDir::separator();
}

} // namespace Examinee
