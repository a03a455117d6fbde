// Rules of the examinee program that need no window.
#include "AnswerRules.h"

#include "Grid.h"
#include "SafePath.h"
#include "TestLayout.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace Examinee {

using namespace TestLayout;

bool keyBoxTicked(const QString &keyCell, int answer, ShowStep step)
{
    // After opening and after a step back, key boxes 2 to 5 count as set unless the cell says "falsch".
    if (answer >= 2 && step != ShowStep::Forward)
        return keyCell != falseWord();
    return keyCell == trueWord();
}

BlockView readBlock(const Grid &grid, int blockRow, ShowStep step)
{
    BlockView view;
    view.question = grid.cell(TextColumn, blockRow);
    for (int i = 1; i <= 5; ++i) {
        const int row = answerRow(blockRow, i);
        view.answers[i - 1] = grid.cell(TextColumn, row);
        view.ticks[i - 1] = grid.cell(ChoiceColumn, row) == trueWord();
        view.keys[i - 1] = keyBoxTicked(grid.cell(KeyColumn, row), i, step);
    }
    return view;
}

void storeBlock(Grid &grid, int blockRow, const BlockView &view)
{
    grid.setCell(TextColumn, blockRow, view.question);
    for (int i = 1; i <= 5; ++i) {
        const int row = answerRow(blockRow, i);
        grid.setCell(TextColumn, row, view.answers[i - 1]);
        grid.setCell(ChoiceColumn, row, truthWord(view.ticks[i - 1]));
        grid.setCell(KeyColumn, row, truthWord(view.keys[i - 1]));
    }
}

void storeTexts(Grid &grid, int blockRow, const BlockView &view)
{
    grid.setCell(TextColumn, blockRow, view.question);
    for (int i = 1; i <= 5; ++i)
        grid.setCell(TextColumn, answerRow(blockRow, i), view.answers[i - 1]);
}

bool isTextQuestion(const Grid &grid, int blockRow)
{
    return grid.cell(PictureColumn, textMarkerRow(blockRow)) == textMarker();
}

bool isVariant(const Grid &grid)
{
    return grid.cell(VariantColumn, VariantRow) == variantRed();
}

bool isSingleChoice(const Grid &grid)
{
    return grid.cell(SingleChoiceColumn, SingleChoiceRow) == singleChoiceMarker();
}

bool carriesAnswers(const Grid &grid)
{
    for (int row = 1; row <= RowsPerBlock; ++row) {
        if (grid.cell(ChoiceColumn, row) == trueWord())
            return true;
    }
    return false;
}

QString surnamePreset()
{
    return QStringLiteral("Bitte den NACHnamen");
}

bool surnameAccepted(const QString &surname)
{
    if (surname.isEmpty() || surname == QStringLiteral(" ") || surname == surnamePreset())
        return false;
    // The answer file travels to Windows and Linux computers: refuse what their file names cannot hold.
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    bool onlyDots = true;
    for (const QChar ch : surname) {
        if (ch.unicode() < 32 || ch.unicode() == 127 || forbidden.contains(ch))
            return false;
        onlyDots = onlyDots && ch == QLatin1Char('.');
    }
    return !onlyDots && SafePath::windowsNameProblem(surname).isEmpty();
}

int trimTrailingRows(Grid &fileGrid)
{
    int removed = 0;
    // Rows without any stored cell are empty: they go at once, however many the counts announce.
    if (fileGrid.rowCount() > fileGrid.storedRows()) {
        const int kept = std::max(1, fileGrid.storedRows());
        removed = fileGrid.rowCount() - kept;
        fileGrid.setRowCount(kept);
    }
    while (fileGrid.rowCount() > 1) {
        const int last = fileGrid.rowCount() - 1;
        if (!fileGrid.cell(TextColumn, last).isEmpty() || !fileGrid.cell(ChoiceColumn, last).isEmpty()
            || !fileGrid.cell(KeyColumn, last).isEmpty())
            break;
        fileGrid.setRowCount(last);
        ++removed;
    }
    return removed;
}

QString saveConfirmation(const QString &surname)
{
    return QStringLiteral("Der Test wurde unter \"") + surname + QStringLiteral("\" gepeichert!\r\n")
        + QStringLiteral("Falls du noch Zeit hast, gehe die Aufgaben noch einmal durch.\r\n")
        + QStringLiteral("Bei Veränderungen nochmal unter gleichem Namen speichern!");
}

namespace {

QString comparableFolder(const QString &folder)
{
    const QString path = QDir::fromNativeSeparators(folder);
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : canonical;
}

} // namespace

QString testFilesFolder(const QString &programFolder, const QString &openedTestFile)
{
    if (openedTestFile.isEmpty())
        return programFolder;
    const QString testFolder = QFileInfo(QDir::fromNativeSeparators(openedTestFile)).absolutePath();
    // A copy of the program inside the project folder keeps its folder exactly as it was given.
    if (comparableFolder(testFolder) == comparableFolder(programFolder))
        return programFolder;
    return QDir::toNativeSeparators(testFolder) + QDir::separator();
}

QString attachmentPath(const QString &programFolder, const QString &name)
{
    return SafePath::resolveInFolder(programFolder, name);
}

} // namespace Examinee
