// A Shell for tests that records what it was asked to open, print or show.
#pragma once

#include "platform/Shell.h"

#include <QStringList>

class RecordingShell : public Shell
{
public:
    // Installs itself for its lifetime.
    RecordingShell();
    ~RecordingShell() override;

    bool open(const QString &path) override;
    bool print(const QString &path) override;
    bool showFolder(const QString &folder) override;

    QStringList opened;
    QStringList printed;
    QStringList shownFolders;
};
