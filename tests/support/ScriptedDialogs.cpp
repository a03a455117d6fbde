// Dialogs for tests: answers come from queues, every text shown is recorded.
#include "tests/support/ScriptedDialogs.h"

#include <QTest>

// Stands in for the user's dialogs while it lives: each request is first recorded in m_shown and
// then answered from the queue for its kind. Messages and errors need no answer and are only
// recorded. If a queue is empty, failUnexpected() reports the dialog as a test failure and throws,
// so tests must queue their answers beforehand, in the order of the questions.
ScriptedDialogs::ScriptedDialogs()
{
    Dialogs::install(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    Dialogs::install(nullptr);
}

namespace {

const char *kindName(ScriptedDialogs::Kind kind)
{
    switch (kind) {
    case ScriptedDialogs::Kind::Message:
        return "message box";
    case ScriptedDialogs::Kind::Error:
        return "error box";
    case ScriptedDialogs::Kind::Confirm:
        return "confirmation";
    case ScriptedDialogs::Kind::Input:
        return "input box";
    case ScriptedDialogs::Kind::OpenFiles:
        return "open dialog";
    case ScriptedDialogs::Kind::SaveFile:
        return "save dialog";
    case ScriptedDialogs::Kind::ChooseFolder:
        return "folder choice";
    }
    return "dialog";
}

} // namespace

ScriptedDialogs::UnexpectedDialog::UnexpectedDialog(const std::string &what)
    : std::runtime_error(what)
{
}

// Describes the newest entry of m_shown, so callers must record the dialog before they call this.
// It never returns, which is why they can take from the queue right after it.
void ScriptedDialogs::failUnexpected()
{
    ++m_unexpected;
    const Shown &shown = m_shown.last();
    QString text = QStringLiteral("\"%1\"").arg(shown.text);
    if (!shown.caption.isEmpty())
        text += QStringLiteral(" (caption \"%1\")").arg(shown.caption);
    if (shown.kind == Kind::OpenFiles || shown.kind == Kind::SaveFile || shown.kind == Kind::ChooseFolder) {
        // A suggested file name says more than the folder, which is named only without one.
        const QString where = shown.request.fileName.isEmpty() ? shown.request.initialFolder : shown.request.fileName;
        if (!where.isEmpty())
            text += QStringLiteral(" at %1").arg(where);
    }
    const QByteArray message = QByteArray("Unexpected ") + kindName(shown.kind) + " without a queued answer: " + text.toUtf8();
    // qFail() records the failure but does not leave the function; the throw below does that.
    QTest::qFail(message.constData(), __FILE__, __LINE__);
    // Going on with a made-up answer could loop for ever (the surname prompt asks until it gets a
    // name). Qt Test ends the run at the exception, after the failure above that names the dialog.
    throw UnexpectedDialog(message.toStdString());
}

// Gives the texts in the order they were shown. For inputs that is the prompt, for file and folder
// dialogs the title.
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
    if (m_confirms.isEmpty())
        failUnexpected();
    return m_confirms.dequeue();
}

QString ScriptedDialogs::input(const QString &caption, const QString &prompt, const QString &presetText)
{
    m_shown.append({Kind::Input, prompt, caption, {}});
    if (m_inputs.isEmpty())
        failUnexpected();
    const std::optional<QString> answer = m_inputs.dequeue();
    // A queued nullopt accepts the preset text, while a queued empty string is an answer of its
    // own.
    return answer ? *answer : presetText;
}

std::optional<QString> ScriptedDialogs::inputOrCancel(const QString &caption, const QString &prompt,
                                                      const QString &presetText)
{
    // The same queue as input(); only a queued cancel answers differently.
    if (!m_inputs.isEmpty() && !m_inputs.head()) {
        // Recorded here because input() is not called on this path; it would answer the same
        // nullopt with the preset text.
        m_shown.append({Kind::Input, prompt, caption, {}});
        m_inputs.dequeue();
        return std::nullopt;
    }
    // An empty queue comes here as well, so that input() reports the unexpected dialog.
    return input(caption, prompt, presetText);
}

QStringList ScriptedDialogs::openFiles(const FileDialogRequest &request)
{
    m_shown.append({Kind::OpenFiles, request.title, {}, request});
    if (m_openFiles.isEmpty())
        failUnexpected();
    return m_openFiles.dequeue();
}

QString ScriptedDialogs::saveFile(const FileDialogRequest &request)
{
    m_shown.append({Kind::SaveFile, request.title, {}, request});
    if (m_saveFiles.isEmpty())
        failUnexpected();
    return m_saveFiles.dequeue();
}

QString ScriptedDialogs::chooseFolder(const QString &title, const QString &initialFolder)
{
    // The folder is packed into a request so that the failure text can name it as for the file
    // dialogs.
    FileDialogRequest request;
    request.title = title;
    request.initialFolder = initialFolder;
    m_shown.append({Kind::ChooseFolder, title, {}, request});
    if (m_folders.isEmpty())
        failUnexpected();
    return m_folders.dequeue();
}
