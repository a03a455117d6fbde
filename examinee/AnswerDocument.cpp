// The examinee's test file in memory: opening a test and writing the answer file.
#include "examinee/AnswerDocument.h"

#include "examinee/AnswerRules.h"
#include "platform/Dialogs.h"
#include "storage/FileStamp.h"
#include "format/GridFile.h"
#include "storage/GridFileStorage.h"
#include "storage/SafePath.h"
#include "format/Scrambler.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace Examinee {

// Carries a test from file to file: opening decodes the file grid into the test grid, saving
// encodes the test grid back into the file grid and writes it as a ".done" file. A save asks for
// the surname, then fixes the folder, and only then settles the name, because whether a name is
// free depends on the folder. The stamps of earlier saves tell the program's own files from those
// of others, so saving again under the same name needs no question. The state is held by reference
// and must outlive the document.
AnswerDocument::AnswerDocument(ExamineeState &state, const QString &fallbackFolder)
    : QObject(nullptr)
    , m_state(state)
    , m_fallbackFolder(fallbackFolder)
{
    setObjectName(QStringLiteral("AnswerDocument"));
    // Copied once: a later change of the state's program folder does not reach this document.
    m_programFolder = m_state.programFolder;
}

bool AnswerDocument::chooseAndReadTest(const QString &file)
{
    FileDialogRequest request;
    request.initialFolder = m_programFolder;
    // The pattern is appended directly, so the program folder has to end with a separator.
    request.fileName = m_programFolder + QStringLiteral("*.test");
    request.defaultExtension = QStringLiteral(".test");
    request.filter = QStringLiteral("Aufgaben als .test| *.test");
    const QStringList chosen = file.isEmpty() ? Dialogs::instance().openFiles(request) : QStringList{file};
    if (chosen.isEmpty())
        return false;
    QString error;
    // Reading goes into the file grid, and the test grid is decoded only after success; the opened
    // file is also recorded only then, since answerFolder relies on it.
    if (!GridFile::read(chosen.first(), fileGrid, &error)) {
        Dialogs::instance().error(error);
        return false;
    }
    m_state.openedTestFile = chosen.first();
    Scrambler::decodeAll(fileGrid, testGrid);
    return true;
}

// Asks until surnameAccepted agrees; there is no other way out of the loop, so callers can rely on
// a usable name.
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
    // Checked again at each save, because a stick may have been pulled out since the test was
    // opened.
    if (!m_state.openedTestFile.isEmpty() && QFileInfo::exists(m_state.openedTestFile))
        return testFilesFolder(m_programFolder, m_state.openedTestFile);
    const QString fallback = m_fallbackFolder;
    const QString shown = QDir::toNativeSeparators(QDir::cleanPath(fallback));
    // mkpath also succeeds when the folder already exists, so repeated saves into the fallback
    // folder work.
    if (!QDir().mkpath(fallback)) {
        *error = QStringLiteral("Der Ordner „%1“ konnte nicht angelegt werden.").arg(shown);
        return QString();
    }
    Dialogs::instance().message(QStringLiteral("Der Speicherpfad wurde zu %1 verändert! Informiere die Lehrkraft!").arg(shown));
    return fallback;
}

// Path and stamp must both match: a file this program wrote but that has changed since counts as
// someone else's.
bool AnswerDocument::isOwnSave(const QString &path) const
{
    // A stick that ignores case lists an answer file under the spelling of its first save.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    return std::any_of(m_ownSaves.begin(), m_ownSaves.end(), [&](const FileStamp &stamp) {
        return stamp.path().compare(absolute, Qt::CaseInsensitive) == 0 && stamp.checkAt(path) == FileStamp::State::Unchanged;
    });
}

QString AnswerDocument::surnameFreeIn(const QString &folder, QString surname)
{
    // Classmates with the same surname save into the same folder, FAT sticks and Windows shares
    // take "mueller" for "Mueller", and the fallback folder of a lab computer is shared by every
    // class: a file this program did not write is someone else's answers.
    for (;;) {
        QString stranger;
        // The folder is listed anew on every round, so an offered or retyped name is checked like
        // the first one, even if a classmate saved while the question was open.
        for (const QString &name : sameNamedFiles(folder, surname + QStringLiteral(".done"))) {
            if (!isOwnSave(SafePath::join(folder, name))) {
                stranger = name;
                break;
            }
        }
        if (stranger.isEmpty())
            return surname;
        const QString offered = nextFreeSurname(folder, surname);
        const QString shownPath = QDir::toNativeSeparators(QDir::cleanPath(SafePath::join(folder, stranger)));
        // Both texts go in through one arg call, so a "%2" within the path is not taken for a
        // placeholder.
        if (Dialogs::instance().confirm(
                QStringLiteral("Die Datei „%1“ gibt es schon,\r\n"
                               "und die hast nicht du gespeichert.\r\n"
                               "Vielleicht hat dort jemand mit dem gleichen Nachnamen gespeichert; sie wird nicht überschrieben.\r\n"
                               "Sollen deine Antworten unter dem Namen „%2“ gespeichert werden?\r\n"
                               "Bei „Nein“ kannst du einen anderen Namen eingeben.")
                    .arg(shownPath, offered))) {
            surname = offered;
        } else {
            surname = askSurname();
        }
    }
}

bool AnswerDocument::writeAnswerFile()
{
    QString surname = askSurname();
    QString error;
    const QString folder = answerFolder(&error);
    if (!folder.isEmpty()) {
        surname = surnameFreeIn(folder, surname);
        Scrambler::encodeAll(testGrid, fileGrid);
        // Trims the encoded copy only; the test grid keeps its rows for further work.
        trimTrailingRows(fileGrid);
        const QString path = SafePath::join(folder, surname + QStringLiteral(".done"));
        FileStamp stamp;
        const bool written = writeStampedGridFile(fileGrid, path, stamp, &error);
        // Does not depend on written: whenever a stamp was left, it is remembered, so a retry does
        // not take that file for a stranger's.
        if (!stamp.isNull()) {
            // The older stamp of the same path no longer fits the file and gives way, which leaves
            // one stamp per path.
            m_ownSaves.removeIf([&stamp](const FileStamp &own) { return own.path() == stamp.path(); });
            m_ownSaves << stamp;
        }
        if (written) {
            // Set before the signal, so a receiver of answersSaved already gets the new path from
            // lastAnswerFile.
            m_lastAnswerFile = path;
            Dialogs::instance().message(saveConfirmation(surname));
            emit answersSaved(surname, path);
            return true;
        }
    }
    // An empty folder means that the fallback folder could not be created, so that one is named.
    const QString shownFolder = QDir::toNativeSeparators(QDir::cleanPath(folder.isEmpty() ? m_fallbackFolder : folder));
    Dialogs::instance().error(QStringLiteral("Deine Antworten konnten nicht im Ordner „%1“ gespeichert werden!\r\n%2\r\n"
                                             "Informiere die Lehrkraft!")
                                  .arg(shownFolder, error));
    return false;
}

} // namespace Examinee
