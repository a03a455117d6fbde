// The Dialogs shown as real Qt dialogs.
#pragma once

#include "platform/Dialogs.h"

// Implements Dialogs with Qt's dialogs; each call returns only when the user has finished.
// Cancelling shows in the result as false, nullopt or something empty, except in input(), which
// then gives back presetText.
class QtDialogs : public Dialogs
{
public:
    void message(const QString &text, const QString &caption) override;
    void error(const QString &text) override;
    bool confirm(const QString &text, const QString &caption) override;
    QString input(const QString &caption, const QString &prompt, const QString &presetText) override;
    std::optional<QString> inputOrCancel(const QString &caption, const QString &prompt,
                                         const QString &presetText) override;
    QStringList openFiles(const FileDialogRequest &request) override;
    QString saveFile(const FileDialogRequest &request) override;
    QString chooseFolder(const QString &title, const QString &initialFolder) override;
};
