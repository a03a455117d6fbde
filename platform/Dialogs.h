// Every message box, confirmation, input box and file dialog of both programs goes through here.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What a file dialog is asked to show. The filter keeps the form "Beschreibung| *.ext|…".
struct FileDialogRequest
{
    QString title;
    QString initialFolder;
    QString fileName;          // proposed name (a dialog keeps the name of its previous use)
    QString defaultExtension;  // e.g. ".test"
    QString filter;
    bool confirmOverwrite = false; // save dialogs: ask before replacing a file
    bool multiSelect = false;      // open dialogs: several files at once
    QStringList places;            // folders offered beside the files (a file dialog's sidebar), by their own names
};

class Dialogs
{
public:
    virtual ~Dialogs();

    // A message box with an OK button. "\r" and "\r\n" in text are line breaks.
    virtual void message(const QString &text, const QString &caption = QString()) = 0;
    // The platform's error box for unexpected failures.
    virtual void error(const QString &text) = 0;
    // A confirmation box with the buttons Yes and No; true for Yes.
    virtual bool confirm(const QString &text, const QString &caption = QString()) = 0;
    // An input box; returns the preset text when cancelled.
    virtual QString input(const QString &caption, const QString &prompt, const QString &presetText) = 0;
    // An input box that tells a cancel apart: no text when it was cancelled. Implementations
    // that cannot be cancelled answer as input() does.
    virtual std::optional<QString> inputOrCancel(const QString &caption, const QString &prompt,
                                                 const QString &presetText);
    // Open dialog: the chosen files (existing ones only), empty when cancelled.
    virtual QStringList openFiles(const FileDialogRequest &request) = 0;
    // Save dialog: the chosen file name, empty when cancelled.
    virtual QString saveFile(const FileDialogRequest &request) = 0;
    // Folder choice: the chosen folder, empty when cancelled.
    virtual QString chooseFolder(const QString &title, const QString &initialFolder) = 0;

    // The implementation every window uses; the Qt one unless a test installed another.
    static Dialogs &instance();
    // Installs an implementation (not owned); nullptr restores the Qt one.
    static void install(Dialogs *dialogs);

    // Turns "\r" and "\r\n" into the line breaks a Qt label shows.
    static QString displayText(const QString &text);
    // Turns a filter "Beschreibung| *.ext|alle| *.*" into Qt's "Beschreibung (*.ext);;alle (*.*)".
    static QString qtFilter(const QString &filter);

private:
    // The real Qt dialogs, made on first use; defined beside them in QtDialogs.cpp so that this
    // interface knows nothing of its implementation.
    static Dialogs &platformDialogs();
};
