// The review of one answer file: the shown block beside its key, the error count, the marks of
// free-text lines and the save back into the same file. No widgets: the review window shows what
// a session holds and forwards the teacher's clicks to it.
#pragma once

#include "storage/FileStamp.h"
#include "format/Grid.h"
#include "teacher/review/ReviewRules.h"

#include <QString>

#include <array>
#include <optional>

// Where a review step shows pictures, plays media and talks to the teacher: the picture window,
// the media player and the dialogs in the program, a recording double in tests.
class ReviewStage
{
public:
    virtual ~ReviewStage();

    // Before every step: the picture window hidden and emptied, the media player closed.
    virtual void closePictureAndMedia() = 0;
    // Opening a file: the picture emptied and the media player closed; the picture window stays.
    virtual void clearPictureAndMedia() = 0;
    virtual void hidePicture() = 0;
    // The picture of an existing file at path, shown in the picture window.
    virtual void showPicture(const QString &path) = 0;
    // The sound or film of an existing file at path, played from its beginning.
    virtual void playMedia(const QString &path) = 0;
    // A message box.
    virtual void tell(const QString &text) = 0;
    // An error box: a file that cannot be read or written.
    virtual void reportError(const QString &text) = 0;
    // A question with the buttons "Ja" and "Nein"; true for "Ja".
    virtual bool ask(const QString &text) = 0;
    // The open dialog for an answer file, starting in folder; empty when cancelled.
    virtual QString chooseAnswerFile(const QString &folder) = 0;
};

class ReviewSession
{
public:
    explicit ReviewSession(ReviewStage &stage);

    // What the window shows of the block at the review block row.
    struct ShownBlock
    {
        QString question;
        std::array<QString, 5> answers;
        std::array<bool, 5> choices{}; // the pupil's ticks
        std::array<bool, 5> keys{};    // the key's ticks, read by the rule of the step
        std::array<bool, 5> marks{};   // "!" beside the line
    };
    // Comparison: ticks beside the key. Marking: [f] and [r] beside a free-text question's lines.
    enum class View { Comparison, Marking };
    enum class OpenOutcome { Warned, Cancelled, Unreadable, Opened };

    // "öffnen": warns once about unsaved marks; otherwise walks back to block 1, asks for an answer
    // file in projectFolder and shows its first block. A file that cannot be read is reported and
    // changes nothing: the file shown before stays shown and stays the one a save writes.
    OpenOutcome open(const QString &projectFolder);
    // As "öffnen", with the answer file at path taking the open dialog's place.
    OpenOutcome openFile(const QString &path);
    // "&weiter": the next block, counted.
    void stepForward();
    // "&zurück": the block before, not counted; the count goes back to what it was before the
    // block that is left was counted.
    void stepBack();
    // "nächste  &Textantwort": forward block by block, each counted, to a free-text question or the end.
    void nextTextAnswer();
    // [r] and [f] of answer line 1 … 5 of a free-text question.
    void markRight(int line);
    void markWrong(int line);
    // "speichern", Esc: the test grid written back over the answer file this session opened. Before
    // any file was opened nothing is written. Nor is anything written over a file that is no
    // longer the one read or saved last: a file that went is not made again, and for a file
    // written since (a pupil saving again) the teacher is told and asked whether to open it
    // afresh, which drops the unsaved marks; otherwise the marks stay shown and unsaved.
    // True when the file was written.
    bool save();
    // "Ende" and the window's close button: false (after the warning, once) while marks are unsaved.
    bool mayEnd();
    // The reminder "speichern" button hides itself when it is clicked.
    void hideReminder() { m_reminderShown = false; }

    int blockRow() const { return m_blockRow; }
    int errorCount() const { return m_errorCount; }
    int priorCount() const { return m_priorCount; }
    bool isSaved() const { return m_saved; }
    const ShownBlock &shown() const { return m_shown; }
    // No view before the first block was shown: the window keeps its design look.
    std::optional<View> view() const { return m_view; }
    // "Fehlerzahl" or "Fehlerzahl: " and the count.
    QString errorText() const { return m_errorText; }
    // After "nächste  &Textantwort" the count and its note are no longer shown.
    bool errorCountHidden() const { return m_errorCountHidden; }
    // "&zurück" is offered once a file was opened.
    bool stepBackOffered() const { return m_stepBackOffered; }
    bool reminderShown() const { return m_reminderShown; }
    // The opened answer file: its path (empty before one was opened) and its name without folder.
    QString filePath() const { return m_filePath; }
    QString fileName() const;

    const Grid &testGrid() const { return m_testGrid; }
    const Grid &fileGrid() const { return m_fileGrid; }

private:
    // The first steps of "öffnen": back to block 1, the count cleared.
    void rewind();
    // Reads the answer file at path and shows its first block; a file that cannot be read is
    // reported and changes nothing.
    bool load(const QString &path);
    void showAndCompare(Review::KeyRule rule, bool counting);
    void clearComparison();
    void fillEndMarker();
    void switchView();
    void setErrorText();
    int differingLines() const;
    bool atEnd() const;
    QString folder() const;
    // The file of a picture or media cell beside the answer file; empty when it is not there.
    QString existingFile(const QString &name) const;
    // The picture and then the media of the block at row b, with the picture message of the step.
    void present(int b, const QString &pictureMissing);
    // The forward step inside "&weiter" and "nächste  &Textantwort": false on the end block,
    // which stays shown without its ticks and marks.
    bool advance();

    ReviewStage &m_stage;
    Grid m_testGrid;
    Grid m_fileGrid;
    QString m_filePath;
    FileStamp m_fileStamp; // the answer file as read or saved last
    int m_blockRow = 0;
    int m_errorCount = 0;
    int m_priorCount = 0;
    bool m_saved = true;
    ShownBlock m_shown;
    std::optional<View> m_view;
    QString m_errorText = QStringLiteral("Fehlerzahl");
    bool m_errorCountHidden = false;
    bool m_stepBackOffered = false;
    bool m_reminderShown = false;
    int m_lastMarkedRow = -1;
};
