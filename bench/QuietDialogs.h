// Dialogs for the benchmarks: every question answered yes, every message swallowed, the open
// dialog choosing one file and the input box typing one text, so a run measures the work alone.
#pragma once

#include "platform/Dialogs.h"

#include <optional>

class QuietDialogs : public Dialogs
{
public:
    explicit QuietDialogs(std::optional<QString> typedText = std::nullopt)
        : typed(std::move(typedText))
    {
    }

    QString chosenFile;             // what every open dialog chooses
    std::optional<QString> typed;   // what every input box gets; without it, the box's own text

    void message(const QString &, const QString &) override {}
    void error(const QString &) override {}
    bool confirm(const QString &, const QString &) override { return true; }
    QString input(const QString &, const QString &, const QString &presetText) override
    {
        return typed ? *typed : presetText;
    }
    QStringList openFiles(const FileDialogRequest &) override { return {chosenFile}; }
    QString saveFile(const FileDialogRequest &) override { return QString(); }
    QString chooseFolder(const QString &, const QString &) override { return QString(); }
};
