// A Shell for tests that records what it was asked to open, print or show.
#include "tests/support/RecordingShell.h"

RecordingShell::RecordingShell()
{
    Shell::install(this);
}

RecordingShell::~RecordingShell()
{
    Shell::install(nullptr);
}

bool RecordingShell::open(const QString &path)
{
    opened << path;
    return true;
}

bool RecordingShell::print(const QString &path)
{
    printed << path;
    return true;
}

bool RecordingShell::showFolder(const QString &folder)
{
    shownFolders << folder;
    return true;
}
