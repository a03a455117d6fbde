// Test files for the examinee program and a running examinee program under a temporary home.
#include "tests/examinee/ExamineeFixture.h"

#include "examinee/ExamineeWindow.h"
#include "examinee/AnswerDocument.h"
#include "format/GridFile.h"
#include "storage/GridFileStorage.h"
#include "format/Scrambler.h"
#include "examinee/ExamineeWidgets.h"
#include "format/TestLayout.h"

#include <QDir>
#include <QTest>
#include <QTimer>

namespace ExamineeFixture {

using namespace TestLayout;

// Each question fills a block from blockRow(k): the question text in the first row, then five
// answers in rows r + 1 to r + 5. The key marks answers 1 and 3 true, while every choice starts
// out false.
Grid makeTest(int questions)
{
    Grid test;
    for (int k = 1; k <= questions; ++k) {
        const int r = blockRow(k);
        test.setCell(TextColumn, r, QStringLiteral("Aufgabe %1: Frage %1").arg(k));
        for (int i = 1; i <= 5; ++i) {
            test.setCell(TextColumn, r + i, QStringLiteral("Antwort %1.%2").arg(k).arg(i));
            test.setCell(ChoiceColumn, r + i, falseWord());
            test.setCell(KeyColumn, r + i, truthWord(i == 1 || i == 3));
        }
    }
    // The end marker sits where the next block would begin, so three questions put it at
    // blockRow(4), and zero questions leave only the marker at blockRow(1).
    test.setCell(TextColumn, blockRow(questions + 1), endMarker());
    return test;
}

// Converts an existing block in place: it sets the marker and blanks the five answers and their
// key, but keeps the question text and the choice column.
void makeTextQuestion(Grid &test, int question)
{
    const int r = blockRow(question);
    test.setCell(PictureColumn, textMarkerRow(r), textMarker());
    for (int i = 1; i <= 5; ++i) {
        test.setCell(TextColumn, r + i, QString());
        test.setCell(KeyColumn, r + i, falseWord());
    }
}

bool writeGridFile(const Grid &test, const QString &path)
{
    // Encoding goes into a second grid of equal size, so the caller's grid stays readable for
    // later comparisons.
    Grid fileGrid(test.columnCount(), test.rowCount());
    Scrambler::encodeAll(test, fileGrid);
    return GridFile::write(fileGrid, path);
}

Run::Run(int screenHeight)
{
    // The trailing slash is needed because putTest appends the file name directly.
    projectFolder = home.filePath(QStringLiteral("MultipleChoice/Klasse 7a")) + QLatin1Char('/');
    QDir().mkpath(projectFolder);
    Examinee::ExamineeEnvironment environment;
    environment.programFolder = projectFolder;
    environment.screenHeight = screenHeight;
    environment.fallbackFolder = Examinee::ExamineeEnvironment::defaultFallbackFolder();
    app = std::make_unique<Examinee::ExamineeApp>(environment);
    // The pacing timers are driven by the tests through their handlers.
    app->examineeWindow()->pacingTimer->stop();
}

Run::~Run() = default;

// A failed write only logs a warning, and the path is returned regardless.
QString Run::putTest(const Grid &test, const QString &name)
{
    const QString path = projectFolder + name;
    if (!writeGridFile(test, path))
        qWarning("cannot write the test file");
    return path;
}

void Run::openWithStartPanel(const QString &path)
{
    // The path must be queued first, since mouseClick delivers its events before returning.
    dialogs.queueOpenFile(path);
    QTest::mouseClick(examineeWindow().startPanel, Qt::LeftButton, {}, QPoint(10, 10));
}

void Run::open(const Grid &test)
{
    openWithStartPanel(putTest(test));
}

Examinee::ExamineeWindow &Run::examineeWindow() const
{
    return *app->examineeWindow();
}

// This is the document's own grid, not a copy, so writes through it change the running program's
// state.
Grid &Run::testGrid() const
{
    return app->answerDocument()->testGrid;
}

} // namespace ExamineeFixture
