// The worker window: never shown; holds the grids and the file, variant and evaluation procedures.
#pragma once

#include "Grid.h"

#include <QWidget>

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

private:
    TeacherApp &m_app;
};
