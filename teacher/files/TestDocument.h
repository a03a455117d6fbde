// The test document: not a window; holds the grids and the file, variant and evaluation procedures.
#pragma once

#include "FileStamp.h"
#include "Grid.h"
#include "SheetPrinter.h"

#include <QHash>
#include <QObject>
#include <QThreadPool>
#include <cstdint>
#include <optional>

class TeacherApp;

class TestDocument : public QObject
{
    Q_OBJECT
public:
    explicit TestDocument(TeacherApp &app);
    // Waits for the teacher's copies still being written.
    ~TestDocument() override;

    Grid testGrid; // the test grid, plain text
    Grid fileGrid; // the file grid, cells as on disk
    Grid variantGrid; // the variant grid

    // OpenDialog1 keeps the file name of its last use (shared by opening a test and the evaluation run).
    QString openDialogFileName;
    // SaveDialog1 proposes the file name of its previous use.
    QString saveDialogFileName;
    int saveCounter = 0;

    // --- opening, saving, variants, block removal and insertion ---
    // "öffnen": file dialog, read into the file grid, decode into the test grid, markers, folders.
    // Steps after the dialog run also when it was cancelled. False when a file could not be read.
    bool openTest();
    // "verschlüsseln & speichern": true when the chosen file was written, which also sets the
    // saved flag (a variant generated after it clears the flag until the variant is written).
    // A file this program opened or saved, and that was written by someone else since, is
    // replaced only after the teacher agreed.
    bool saveTest();
    // "vertauschen und speichern": the variant with the questions in a new order, then saved.
    void saveShuffledVariant();
    // The question count of the test grid.
    int questionCount() const;
    // Resets the save counter; every recorded question does.
    void resetSaveCounter();
    // "zeilen weg": removes the editor's question and renumbers the ones after it.
    void removeQuestion();
    // "zeilen hin": inserts an empty question after the editor's and shows it.
    void insertQuestion();

    // "Test ausdrucken" and "Lösung drucken": the test as a printed sheet; the test stays as it is.
    void printTestSheet();
    void printSolutionSheet();
    SheetPrinter sheetPrinter;

    // Returns once every teacher's copy of a save is written (or has failed; the failure is told
    // through the event loop). The evaluation waits for them, so it compares with the newest test.
    void waitForTeacherCopies();

    // Tests fix the variant's shuffle; the program seeds it from the clock.
    std::optional<uint32_t> shuffleSeed;

private:
    // False when the file at path was written by someone else since this program read or wrote
    // it, and the teacher would rather not replace it.
    bool mayReplace(const QString &path);

    TeacherApp &m_app;
    // The test files this program opened or saved, as it left them, by absolute path.
    QHash<QString, FileStamp> m_knownFiles;
    // The teacher's copy of each save is written here, one after the other, so that a save takes no
    // longer than the test's own file (the copy's sync would double it).
    QThreadPool m_copyWriter;
};
