// The worker window: never shown; holds the grids and the file, variant and evaluation procedures.
#pragma once

#include "Grid.h"

#include <QWidget>
#include <cstdint>
#include <optional>

class TeacherApp;

class Form2 : public QWidget
{
    Q_OBJECT
public:
    explicit Form2(TeacherApp &app);

    Grid StringGrid1; // the test grid, plain text
    Grid StringGrid2; // the file grid, cells as on disk
    Grid StringGrid4; // the variant grid

    // OpenDialog1 keeps the file name of its last use (shared by opening a test and the evaluation run).
    QString openDialogFileName;
    // SaveDialog1 proposes the file name of its previous use.
    QString saveDialogFileName;
    int saveCounter = 0;

    // --- opening, saving, variants, block removal and insertion ---
    // "öffnen": file dialog, read into the file grid, decode into the test grid, markers, folders.
    // Steps after the dialog run also when it was cancelled. False when a file could not be read.
    bool Button3Click();
    // "verschlüsseln & speichern": true when the chosen file was written, which also sets the
    // saved flag (a variant generated after it clears the flag until the variant is written).
    bool Button5Click();
    // "vertauschen und speichern": the variant with the questions in a new order, then saved.
    void Button10Click();
    // The question count of the test grid.
    int Button11Click() const;
    // Resets the save counter; every recorded question does.
    void Button12Click();
    // "zeilen weg": removes the editor's question and renumbers the ones after it.
    void Button6Click();
    // "zeilen hin": inserts an empty question after the editor's and shows it.
    void Button8Click();

    // Tests fix the variant's shuffle; the program seeds it from the clock.
    std::optional<uint32_t> shuffleSeed;

private:
    TeacherApp &m_app;
};
