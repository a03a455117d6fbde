// The examinee's test file in memory: the test and file grids, opening the test and saving the answers,
// and the signals that tell what became of the answers.
#pragma once

#include "examinee/ExamineeState.h"
#include "storage/FileStamp.h"
#include "format/Grid.h"

#include <QList>
#include <QObject>

namespace Examinee {

class AnswerDocument : public QObject
{
    Q_OBJECT
public:
    // The test is looked for in the state's program folder; the answer file goes beside the
    // opened test, or into fallbackFolder when that has gone.
    AnswerDocument(ExamineeState &state, const QString &fallbackFolder);

    Grid testGrid; // the test grid, plain text
    Grid fileGrid; // the file grid, cells as on disk

    // Open procedure ("öffnen"): lets the examinee choose a test and decodes it into the test grid.
    // False when the dialog was cancelled or (after an error box) the chosen file cannot be read;
    // the test grid is then left as it was. A file given (the test Pupitra was started with) takes
    // the dialog's place.
    bool chooseAndReadTest(const QString &file = QString());
    // Save procedure ("verschlüsseln & speichern"): asks for the surname and writes the answer file.
    // An answer file of that name (ignoring case) that this program did not write is never
    // replaced: the examinee is offered the next free name or types another one.
    // False (after a German message naming the folder) when the file could not be written.
    // Written, it tells answersSaved.
    bool writeAnswerFile();

    // The window stored a block or moved the block row: tells answersChanged.
    void noteAnswersChanged() { emit answersChanged(); }

    // The answer file written last, empty before the first successful save.
    QString lastAnswerFile() const { return m_lastAnswerFile; }

signals:
    // A block of the test grid was stored or the block row moved.
    void answersChanged();
    // The pupil typed into an answer of the shown block; the test grid does not hold it yet.
    void answerTyped();
    // The answers were saved under surname as file, and the file grid holds what was written.
    void answersSaved(const QString &surname, const QString &file);

private:
    QString askSurname();
    QString answerFolder(QString *error);
    // The surname, or the one the examinee chose instead, whose answer file in folder is free
    // or holds this program's own earlier save.
    QString surnameFreeIn(const QString &folder, QString surname);
    bool isOwnSave(const QString &path) const;

    ExamineeState &m_state;
    const QString m_fallbackFolder;
    QString m_programFolder;
    QString m_lastAnswerFile;
    // Every answer file this program wrote, as it left it: a save onto one of them stays one click.
    QList<FileStamp> m_ownSaves;
};

} // namespace Examinee
