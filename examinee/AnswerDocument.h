// The examinee's test file in memory: the test and file grids, opening the test and saving the answers.
#pragma once

#include "storage/FileStamp.h"
#include "format/Grid.h"

#include <QList>
#include <QObject>

namespace Examinee {

class ExamineeApp;

class AnswerDocument : public QObject
{
    Q_OBJECT
public:
    explicit AnswerDocument(ExamineeApp &app);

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
    bool writeAnswerFile();

    // The answer file written last, empty before the first successful save.
    QString lastAnswerFile() const { return m_lastAnswerFile; }

private:
    QString askSurname();
    QString answerFolder(QString *error);
    // The surname, or the one the examinee chose instead, whose answer file in folder is free
    // or holds this program's own earlier save.
    QString surnameFreeIn(const QString &folder, QString surname);
    bool isOwnSave(const QString &path) const;

    ExamineeApp &m_app;
    QString m_programFolder;
    QString m_lastAnswerFile;
    // Every answer file this program wrote, as it left it: a save onto one of them stays one click.
    QList<FileStamp> m_ownSaves;
};

} // namespace Examinee
