// The test document: the grids, the file names and the save counter, and the operations on them.
// It knows no window and asks nothing: the editor asks the teacher, hands the answers in and shows
// what came back.
#pragma once

#include "storage/FileStamp.h"
#include "format/Grid.h"

#include <QHash>
#include <QObject>
#include <QThreadPool>
#include <cstdint>
#include <optional>

// What an operation of the document did: done, or not done with a German text that names the file.
struct DocumentResult
{
    bool done = true;
    QString error;

    static DocumentResult failure(const QString &error) { return {false, error}; }
    explicit operator bool() const { return done; }
};

class TestDocument : public QObject
{
    Q_OBJECT
public:
    TestDocument();
    // Waits for the teacher's copies still being written.
    ~TestDocument() override;

    Grid testGrid; // the test grid, plain text
    Grid fileGrid; // the file grid, cells as on disk
    Grid variantGrid; // the variant grid

    // The open dialog keeps the file name of its last use (shared by opening a test and the evaluation run).
    QString openDialogFileName;
    // The save dialog proposes the file name of its previous use.
    QString saveDialogFileName;
    int saveCounter = 0;

    // Tests fix the variant's shuffle; the program seeds it from the clock.
    std::optional<uint32_t> shuffleSeed;

    // --- opening ---
    // Reads the chosen test into the file grid, then decodes the file grid into the test grid. An
    // empty name (a cancelled dialog) reads nothing and decodes the file grid as it is. A file that
    // cannot be read changes nothing and comes back as the error.
    DocumentResult open(const QString &chosen);
    // Takes a test made elsewhere (an imported quiz) as the test grid, in no file yet: the file grid
    // is its encoding, the save dialog proposes saveName, and the next save is a first save.
    void take(const Grid &test, const QString &saveName);
    // The markers of the test grid: variant B (red), single choice, and the text-answer marker of the
    // block at blockRow.
    bool isVariantB() const;
    bool isSingleChoice() const;
    bool hasTextMarker(int blockRow) const;

    // --- saving ---
    // True when the file at path was read or written here and someone else has written it since.
    bool changedSinceKnown(const QString &path) const;
    // Encodes the test grid into the file grid and writes it to path; a test not saved since its last
    // change is marked as variant A. Emits shownFileChanged and saved on success. With a folder of
    // teacher's copies, the saved test is also kept there, written in the background; a copy that
    // cannot be written never undoes the save and is told through teacherCopyFailed.
    DocumentResult save(const QString &path, const QString &teacherCopiesFolder = QString());
    // Returns once every teacher's copy of a save is written (or has failed). The evaluation waits
    // for them, so it compares with the newest test.
    void waitForTeacherCopies();
    // Replaces the test grid by a variant with the questions in a new order (single choice as given),
    // renumbered; the save counter stays.
    void makeShuffledVariant(bool singleChoice);

    // The question count of the test grid.
    int questionCount() const;
    // Resets the save counter; every recorded question does.
    void resetSaveCounter();
    // The editor changed the test grid: a question recorded, inserted or removed, a picture or sound
    // unlinked, or a variant made. Emits edited, so that what follows the test (its recovery copy)
    // sees the change.
    void markEdited();

    // --- questions ---
    // Removes the question with the number and moves the ones after it up.
    void removeQuestion(int questionNumber);
    // Inserts an empty question after the one with the number; refused when the test is full.
    DocumentResult insertQuestionAfter(int questionNumber);

    static QString tooManyQuestionsText();

signals:
    // The file the document now stands for: opened (also when the dialog was cancelled) or saved.
    void shownFileChanged(const QString &fileName);
    // A test or a variant was written whole to path.
    void saved(const QString &path);
    // The editor changed the test grid (see markEdited).
    void edited();
    // The teacher's copy of a saved test could not be written; the German text says why.
    void teacherCopyFailed(const QString &message);

private:
    // The test files this program opened or saved, as it left them, by absolute path.
    QHash<QString, FileStamp> m_knownFiles;
    // The teacher's copy of each save is written here, one after the other, so that a save takes no
    // longer than the test's own file (the copy's sync would double it).
    QThreadPool m_copyWriter;
};
