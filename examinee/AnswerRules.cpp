// Rules of the examinee program that need no window.
#include "examinee/AnswerRules.h"

#include "format/Grid.h"
#include "storage/SafePath.h"
#include "format/TestLayout.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace Examinee {

using namespace TestLayout;

// Moves question blocks between the grid and the plain BlockView, and settles names and folders
// for saving. readBlock and storeBlock cover the same rows, while answersAsShown lays the shown
// block over a copy of the grid. For a save, surnameAccepted filters the input, sameNamedFiles
// finds files that collide regardless of case, and nextFreeSurname proposes a way round them.
// Nothing is remembered between calls: results come from the arguments and, for the folder
// functions, from the disk.
bool keyBoxTicked(const QString &keyCell, int answer, ShowStep step)
{
    // After opening and after a step back, key boxes 2 to 5 count as set unless the cell says "falsch".
    if (answer >= 2 && step != ShowStep::Forward)
        return keyCell != falseWord();
    // Box 1, and every box on a step forward, needs the true word: after opening, an empty cell
    // leaves box 1 clear but sets box 2.
    return keyCell == trueWord();
}

BlockView readBlock(const Grid &grid, int blockRow, ShowStep step)
{
    BlockView view;
    view.question = grid.cell(TextColumn, blockRow);
    // Answers count from 1 in the grid and from 0 in the view's arrays, hence i - 1.
    for (int i = 1; i <= 5; ++i) {
        const int row = answerRow(blockRow, i);
        view.answers[i - 1] = grid.cell(TextColumn, row);
        view.ticks[i - 1] = grid.cell(ChoiceColumn, row) == trueWord();
        view.keys[i - 1] = keyBoxTicked(grid.cell(KeyColumn, row), i, step);
    }
    return view;
}

// Writes a word for every box, so a key cell that was empty and read as set does not stay empty
// after being stored.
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

// Leaves choice and key cells alone, unlike storeBlock.
void storeTexts(Grid &grid, int blockRow, const BlockView &view)
{
    grid.setCell(TextColumn, blockRow, view.question);
    for (int i = 1; i <= 5; ++i)
        grid.setCell(TextColumn, answerRow(blockRow, i), view.answers[i - 1]);
}

Grid answersAsShown(const Grid &testGrid, int blockRow, const BlockView &shown, bool textMode)
{
    // Changes go into a copy; the caller's grid stays as it is.
    Grid grid = testGrid;
    // Without a block, or on the page of the end marker, there are no answers to lay over; storing
    // there would write into rows that belong to no question.
    if (blockRow <= 0 || shown.question == endMarker())
        return grid;
    if (textMode) {
        storeTexts(grid, blockRow, shown);
        return grid;
    }
    for (int i = 1; i <= 5; ++i) {
        const int row = answerRow(blockRow, i);
        // Writes only where the tick differs in meaning from the cell: an empty cell with a clear
        // box stays empty, so merely showing a block does not count as a change. Key cells are not
        // touched.
        if ((grid.cellRef(ChoiceColumn, row) == trueWord()) != shown.ticks[i - 1])
            grid.setCell(ChoiceColumn, row, truthWord(shown.ticks[i - 1]));
    }
    return grid;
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
    // Reads only the first RowsPerBlock rows, not the whole grid.
    for (int row = 1; row <= RowsPerBlock; ++row) {
        if (grid.cell(ChoiceColumn, row) == trueWord())
            return true;
    }
    return false;
}

// Also serves as the value surnameAccepted refuses, so confirming the input box unchanged never
// becomes a file name.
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
    // Starts true because the empty name is already ruled out; one other character clears it.
    // "..", which names the parent folder, is refused this way.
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
        // At least one row remains, even when nothing is stored: 1000 announced rows with 20
        // stored lose 980 in one step.
        const int kept = std::max(1, fileGrid.storedRows());
        removed = fileGrid.rowCount() - kept;
        fileGrid.setRowCount(kept);
    }
    while (fileGrid.rowCount() > 1) {
        const int last = fileGrid.rowCount() - 1;
        // The first row from the end with text, choice or key stops the trimming, so gaps further
        // up survive. Other columns are not looked at: a row filled only there is removed.
        if (!fileGrid.cell(TextColumn, last).isEmpty() || !fileGrid.cell(ChoiceColumn, last).isEmpty()
            || !fileGrid.cell(KeyColumn, last).isEmpty())
            break;
        fileGrid.setRowCount(last);
        ++removed;
    }
    return removed;
}

namespace {

// Hidden and system entries are listed too, because they occupy a name just as visible ones do.
QStringList entryNames(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QString answerFileName(const QString &surname)
{
    return surname + QStringLiteral(".done");
}

} // namespace

QStringList sameNamedFiles(const QString &folder, const QString &fileName)
{
    QStringList same;
    for (const QString &name : entryNames(folder)) {
        if (name.compare(fileName, Qt::CaseInsensitive) != 0)
            continue;
        // A folder of that name is no one's answers; the save refuses to replace it anyway.
        const QFileInfo info(SafePath::join(folder, name));
        // isDir follows links, so a link to a folder needs the second test and stays in the list.
        if (info.isDir() && !info.isSymLink())
            continue;
        same << name;
    }
    return same;
}

QString nextFreeSurname(const QString &folder, const QString &surname)
{
    // Folders count as taken here, although sameNamedFiles skips them: a proposed name must not
    // run into one.
    QSet<QString> taken;
    for (const QString &name : entryNames(folder))
        taken.insert(name.toCaseFolded());
    QString base = surname;
    int number = 2;
    const qsizetype underscore = surname.lastIndexOf(QLatin1Char('_'));
    const QString digits = underscore > 0 ? surname.mid(underscore + 1) : QString();
    // Six digits at most keep toInt within range; a longer number is treated as part of the name.
    const bool counted = !digits.isEmpty() && digits.size() <= 6
        && std::all_of(digits.begin(), digits.end(), [](QChar ch) { return ch >= QLatin1Char('0') && ch <= QLatin1Char('9'); });
    // "Meyer_3" continues with "Meyer_4" rather than "Meyer_3_2", while plain "Meyer" starts at
    // "Meyer_2". "Meyer_0" is not a count and leads to "Meyer_0_2".
    if (counted && digits.toInt() >= 1) {
        base = surname.left(underscore);
        number = digits.toInt() + 1;
    }
    // Ends because the folder holds finitely many names; gaps below the starting number are not
    // filled.
    for (;; ++number) {
        const QString candidate = base + QLatin1Char('_') + QString::number(number);
        if (!taken.contains(answerFileName(candidate).toCaseFolded()))
            return candidate;
    }
}

// The advice to reuse the name works because isOwnSave recognises the earlier file and lets it be
// replaced.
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
    // canonicalFilePath resolves links but is empty for a path that does not exist; the cleaned
    // absolute path then stands in.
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
    // The separator at the end lets callers append a file name directly, as with the program
    // folder.
    return QDir::toNativeSeparators(testFolder) + QDir::separator();
}

QString attachmentPath(const QString &programFolder, const QString &name)
{
    return SafePath::resolveInFolder(programFolder, name);
}

} // namespace Examinee
