// Dialogs for tests: answers come from queues, every text shown is recorded.
#include "ScriptedDialogs.h"

ScriptedDialogs::ScriptedDialogs()
{
    Dialogs::install(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    Dialogs::install(nullptr);
}

QStringList ScriptedDialogs::texts(Kind kind) const
{
    QStringList result;
    for (const Shown &s : m_shown) {
        if (s.kind == kind)
            result << s.text;
    }
    return result;
}

void ScriptedDialogs::message(const QString &text, const QString &caption)
{
    m_shown.append({Kind::Message, text, caption, {}});
}

void ScriptedDialogs::error(const QString &text)
{
    m_shown.append({Kind::Error, text, {}, {}});
}

bool ScriptedDialogs::confirm(const QString &text, const QString &caption)
{
    m_shown.append({Kind::Confirm, text, caption, {}});
    if (m_confirms.isEmpty()) {
        ++m_unexpected;
        return false;
    }
    return m_confirms.dequeue();
}

QString ScriptedDialogs::input(const QString &caption, const QString &prompt, const QString &presetText)
{
    m_shown.append({Kind::Input, prompt, caption, {}});
    if (m_inputs.isEmpty()) {
        ++m_unexpected;
        return presetText;
    }
    const std::optional<QString> answer = m_inputs.dequeue();
    return answer ? *answer : presetText;
}

std::optional<QString> ScriptedDialogs::inputOrCancel(const QString &caption, const QString &prompt,
                                                      const QString &presetText)
{
    // The same queue as input(); only a queued cancel answers differently.
    if (!m_inputs.isEmpty() && !m_inputs.head()) {
        m_shown.append({Kind::Input, prompt, caption, {}});
        m_inputs.dequeue();
        return std::nullopt;
    }
    return input(caption, prompt, presetText);
}

QStringList ScriptedDialogs::openFiles(const FileDialogRequest &request)
{
    m_shown.append({Kind::OpenFiles, request.title, {}, request});
    if (m_openFiles.isEmpty()) {
        ++m_unexpected;
        return {};
    }
    return m_openFiles.dequeue();
}

QString ScriptedDialogs::saveFile(const FileDialogRequest &request)
{
    m_shown.append({Kind::SaveFile, request.title, {}, request});
    if (m_saveFiles.isEmpty()) {
        ++m_unexpected;
        return {};
    }
    return m_saveFiles.dequeue();
}

QString ScriptedDialogs::chooseFolder(const QString &title, const QString &initialFolder)
{
    FileDialogRequest request;
    request.title = title;
    request.initialFolder = initialFolder;
    m_shown.append({Kind::ChooseFolder, title, {}, request});
    if (m_folders.isEmpty()) {
        ++m_unexpected;
        return {};
    }
    return m_folders.dequeue();
}
