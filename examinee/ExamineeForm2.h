// The examinee program's worker window: never shown; holds the grids and the open and save procedures.
#pragma once

#include "Grid.h"

#include <QWidget>

namespace Examinee {

class ExamineeApp;

class Form2 : public QWidget
{
    Q_OBJECT
public:
    explicit Form2(ExamineeApp &app);

    Grid StringGrid1; // the test grid, plain text
    Grid StringGrid2; // the file grid, cells as on disk

    // Open procedure ("öffnen"): lets the examinee choose a test and decodes it into the test grid.
    // False when the dialog was cancelled or (after an error box) the chosen file cannot be read;
    // the test grid is then left as it was.
    bool Button3Click();
    // Save procedure ("verschlüsseln & speichern"): asks for the surname and writes the answer file.
    // False (after a German message naming the folder) when the file could not be written.
    bool Button5Click();

    // The answer file written last, empty before the first successful save.
    QString lastAnswerFile() const { return m_lastAnswerFile; }

private:
    QString askSurname();
    QString answerFolder(QString *error);

    ExamineeApp &m_app;
    QString m_programFolder;
    QString m_lastAnswerFile;
};

} // namespace Examinee
