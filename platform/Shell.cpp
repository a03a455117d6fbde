// Asking the desktop to open, print or show files and folders.
#include "platform/Shell.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {
Shell *g_installed = nullptr;
}

Shell::~Shell() = default;

Shell &Shell::instance()
{
    static DesktopShell desktop;
    return g_installed ? *g_installed : desktop;
}

void Shell::install(Shell *shell)
{
    g_installed = shell;
}

bool DesktopShell::open(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool DesktopShell::print(const QString &path)
{
    const QString lp = QStandardPaths::findExecutable(QStringLiteral("lp"));
    if (!lp.isEmpty()) {
        // The path goes as one argument, never through a shell.
        return QProcess::startDetached(lp, {QStringLiteral("--"), path});
    }
    return open(path);
}

bool DesktopShell::showFolder(const QString &folder)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}
