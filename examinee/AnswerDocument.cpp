// The examinee's test file in memory: opening a test and writing the answer file.
#include "AnswerDocument.h"

#include "AnswerRules.h"
#include "Dialogs.h"
#include "ExamineeApp.h"
#include "GridFile.h"
#include "SafePath.h"
#include "Scrambler.h"

#include <QDir>
#include <QFileInfo>

namespace Examinee {

AnswerDocument::AnswerDocument(ExamineeApp &app)
    : QObject(nullptr)
    , m_app(app)
{
    setObjectName(QStringLiteral("AnswerDocument"));
    m_programFolder = m_app.state.programFolder;
}

bool AnswerDocument::chooseAndReadTest()
{
    FileDialogRequest request;
    request.initialFolder = m_programFolder;
    request.fileName = m_programFolder + QStringLiteral("*.test");
    request.defaultExtension = QStringLiteral(".test");
    request.filter = QStringLiteral("Aufgaben als .test| *.test");
    const QStringList chosen = Dialogs::instance().openFiles(request);
    if (chosen.isEmpty())
        return false;
    QString error;
    if (!GridFile::read(chosen.first(), fileGrid, &error)) {
        Dialogs::instance().error(error);
        return false;
    }
    m_app.state.openedTestFile = chosen.first();
    Scrambler::decodeAll(fileGrid, testGrid);
    return true;
}

QString AnswerDocument::askSurname()
{
    for (;;) {
        const QString surname = Dialogs::instance().input(
            QStringLiteral("Gib deinen Nachnamen an! "),
            QStringLiteral("Bei Namensgleichheit (Zwillig) bitte Absprache treffen."), surnamePreset());
        if (surnameAccepted(surname))
            return surname;
    }
}

QString AnswerDocument::answerFolder(QString *error)
{
    if (!m_app.state.openedTestFile.isEmpty() && QFileInfo::exists(m_app.state.openedTestFile))
        return testFilesFolder(m_programFolder, m_app.state.openedTestFile);
    const QString fallback = m_app.environment.fallbackFolder;
    const QString shown = QDir::toNativeSeparators(QDir::cleanPath(fallback));
    if (!QDir().mkpath(fallback)) {
        *error = QStringLiteral("Der Ordner „%1“ konnte nicht angelegt werden.").arg(shown);
        return QString();
    }
    Dialogs::instance().message(QStringLiteral("Der Speicherpfad wurde zu %1 verändert! Informiere die Lehrkraft!").arg(shown));
    return fallback;
}

bool AnswerDocument::writeAnswerFile()
{
    const QString surname = askSurname();
    const QString fileName = surname + QStringLiteral(".done");
    QString error;
    const QString folder = answerFolder(&error);
    if (!folder.isEmpty()) {
        Scrambler::encodeAll(testGrid, fileGrid);
        trimTrailingRows(fileGrid);
        const QString path = SafePath::join(folder, fileName);
        if (GridFile::write(fileGrid, path, &error)) {
            m_lastAnswerFile = path;
            Dialogs::instance().message(saveConfirmation(surname));
            return true;
        }
    }
    const QString shownFolder = QDir::toNativeSeparators(QDir::cleanPath(folder.isEmpty() ? m_app.environment.fallbackFolder : folder));
    Dialogs::instance().error(QStringLiteral("Deine Antworten konnten nicht im Ordner „%1“ gespeichert werden!\r\n%2\r\n"
                                             "Informiere die Lehrkraft!")
                                  .arg(shownFolder, error));
    return false;
}

} // namespace Examinee
