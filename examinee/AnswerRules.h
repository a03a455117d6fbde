// Rules of the examinee program that need no window: blocks, answer modes, the answer-file check, surnames, trimming.
#pragma once

#include <QString>
#include <QStringList>
#include <array>

class Grid;

namespace Examinee {

// Which step shows a block; the key boxes of answers 2 to 5 read an empty key cell differently.
enum class ShowStep { Opening, Forward, Backward };

// What the window shows of one question block.
struct BlockView
{
    QString question;
    std::array<QString, 5> answers;
    std::array<bool, 5> ticks{};
    std::array<bool, 5> keys{};
};

// Whether key box 1 … 5 is ticked for a key cell when the block is shown by step.
bool keyBoxTicked(const QString &keyCell, int answer, ShowStep step);

// The block starting at blockRow as the window shows it after step.
BlockView readBlock(const Grid &grid, int blockRow, ShowStep step);
// Writes question, answers, ticks and key boxes into the block's six rows.
void storeBlock(Grid &grid, int blockRow, const BlockView &view);
// Writes only the question and answer texts; choice and key cells stay.
void storeTexts(Grid &grid, int blockRow, const BlockView &view);

// What "speichern" would write now: testGrid with what the shown block starting at blockRow holds
// beyond it (text typed into a free-text question, ticks set by keyboard). In text mode the texts
// are taken; otherwise only the ticks that differ from the choice cells, so a block the pupil left
// alone stays cell for cell. Before the first block and on the end block, testGrid as it is.
Grid answersAsShown(const Grid &testGrid, int blockRow, const BlockView &shown, bool textMode);

// True when the block starting at blockRow is a free-text question (its text marker is exactly "Text").
bool isTextQuestion(const Grid &grid, int blockRow);
// True when the variant marker of row 3 is exactly "red".
bool isVariant(const Grid &grid);
// True when the single-choice marker of row 0 is exactly "Single".
bool isSingleChoice(const Grid &grid);
// True when a choice cell of rows 1 to 6 holds a tick: the file carries answers already.
bool carriesAnswers(const Grid &grid);

// The pacing guard holds the examinee back once more steps than this fall into one timer interval.
constexpr int PacingStepLimit = 4;
inline bool pacingTriggered(int clickCounter) { return clickCounter > PacingStepLimit; }

// True when the surname can name an answer file: not empty, not one blank, not the preset text,
// no character a Windows or Linux file name cannot hold, not made only of dots, and none of the
// names Windows cannot hold or that hide what they are (SafePath::windowsNameProblem).
bool surnameAccepted(const QString &surname);
QString surnamePreset();

// Removes the trailing rows whose text, choice and key cells are all empty, keeping at least one row.
// Returns the number of rows removed.
int trimTrailingRows(Grid &fileGrid);

// The names of the entries of folder that an answer file named fileName would meet on a FAT
// stick or a Windows share, where names that differ only in case are one: every entry except
// a folder whose name equals fileName ignoring case.
QStringList sameNamedFiles(const QString &folder, const QString &fileName);

// A surname whose answer file no entry of folder holds, ignoring case: surname_2, surname_3, …,
// the first that is free. A surname that ends in "_n" already counts on from n.
QString nextFreeSurname(const QString &folder, const QString &surname);

// The message shown after an answer file was written.
QString saveConfirmation(const QString &surname);

// The folder where a test's pictures and media are looked for and its answer file is written:
// the program folder, or the opened test's own folder when the test lies elsewhere (an installed
// program opening a test from a class folder). With a trailing separator.
QString testFilesFolder(const QString &programFolder, const QString &openedTestFile);

// The path of a picture or media file named in a test: empty (missing) unless it lies in the folder.
QString attachmentPath(const QString &programFolder, const QString &name);

} // namespace Examinee
