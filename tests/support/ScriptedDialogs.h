// Dialogs for tests: answers come from queues, every text shown is recorded.
#pragma once

#include "platform/Dialogs.h"

#include <QList>
#include <QQueue>

#include <optional>
#include <stdexcept>

class ScriptedDialogs : public Dialogs
{
public:
    enum class Kind { Message, Error, Confirm, Input, OpenFiles, SaveFile, ChooseFolder };
    struct Shown
    {
        Kind kind;
        QString text;              // message, prompt, or dialog title
        QString caption;
        FileDialogRequest request; // file dialogs
    };

    // Thrown by a dialog that needs an answer when none is queued, after the test failed naming it.
    class UnexpectedDialog : public std::runtime_error
    {
    public:
        explicit UnexpectedDialog(const std::string &what);
    };

    // Installs itself for its lifetime. Message and error boxes are only recorded; every dialog
    // that returns an answer takes the next queued one and fails the test at once without one.
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    void queueConfirm(bool yes) { m_confirms.enqueue(yes); }
    void queueInput(const QString &text) { m_inputs.enqueue(text); }
    // The box is cancelled: input() returns its preset text, inputOrCancel() no text.
    void queueInputCancel() { m_inputs.enqueue(std::nullopt); }
    void queueOpenFiles(const QStringList &files) { m_openFiles.enqueue(files); }
    void queueOpenFile(const QString &file) { m_openFiles.enqueue(file.isEmpty() ? QStringList() : QStringList{file}); }
    void queueSaveFile(const QString &file) { m_saveFiles.enqueue(file); }
    void queueFolder(const QString &folder) { m_folders.enqueue(folder); }

    const QList<Shown> &shown() const { return m_shown; }
    QStringList texts(Kind kind) const;
    QStringList messages() const { return texts(Kind::Message); }
    QStringList errors() const { return texts(Kind::Error); }
    QStringList confirmations() const { return texts(Kind::Confirm); }
    int count(Kind kind) const { return texts(kind).size(); }
    void clearShown() { m_shown.clear(); }
    // Dialogs that were shown without a queued answer (each has failed the test already).
    int unexpected() const { return m_unexpected; }

    void message(const QString &text, const QString &caption) override;
    void error(const QString &text) override;
    bool confirm(const QString &text, const QString &caption) override;
    QString input(const QString &caption, const QString &prompt, const QString &presetText) override;
    std::optional<QString> inputOrCancel(const QString &caption, const QString &prompt,
                                         const QString &presetText) override;
    QStringList openFiles(const FileDialogRequest &request) override;
    QString saveFile(const FileDialogRequest &request) override;
    QString chooseFolder(const QString &title, const QString &initialFolder) override;

private:
    [[noreturn]] void failUnexpected();

    QList<Shown> m_shown;
    QQueue<bool> m_confirms;
    QQueue<std::optional<QString>> m_inputs;
    QQueue<QStringList> m_openFiles;
    QQueue<QString> m_saveFiles;
    QQueue<QString> m_folders;
    int m_unexpected = 0;
};
