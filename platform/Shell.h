// Asking the desktop to open, print or show files and folders.
#pragma once

#include <QString>

class Shell
{
public:
    virtual ~Shell();
    // Opens a file with its associated program; false when nothing could be started.
    virtual bool open(const QString &path) = 0;
    // Prints a file through the desktop's print command where one exists, otherwise opens it.
    virtual bool print(const QString &path) = 0;
    // Shows a folder in the file manager.
    virtual bool showFolder(const QString &folder) = 0;

    static Shell &instance();
    // Installs an implementation (not owned); nullptr restores the desktop one.
    static void install(Shell *shell);
};

class DesktopShell : public Shell
{
public:
    bool open(const QString &path) override;
    bool print(const QString &path) override;
    bool showFolder(const QString &folder) override;
};
