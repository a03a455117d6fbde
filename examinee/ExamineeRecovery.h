// The pupil's answers kept safe while the test runs: a recovery copy after every stored block and
// shortly after typing pauses (and every few seconds while it goes on), offered back when the same
// test is opened after a crash. Each attempt writes a copy of its own and holds its lock while the
// program runs, so a second Pupitra of the same login never sees or removes it; a copy that holds
// no more than the answer file saved goes, so the next pupil at this computer is not offered it.
#pragma once

#include "examinee/ExamineeState.h"
#include "storage/RecoveryStore.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class Grid;
class QTimer;
class RecoveryWriter;

namespace Examinee {

class AnswerDocument;

class ExamineeRecovery : public QObject
{
    Q_OBJECT
public:
    // How long typing must pause before what was typed goes into the copy.
    static constexpr int TypingPauseMilliseconds = 2000;
    // How long typing that goes on without such a pause waits at most for the copy.
    static constexpr int TypingLongestWaitMilliseconds = 2500;

    // What "speichern" would write now: the test grid with what the shown block holds beyond it.
    using AnswersAsShown = std::function<Grid()>;

    // Keeps its copies in folder (none when it is empty) and removes those that have expired.
    // Listens to the document: a change of the answers is written at once, typing once it
    // pauses, a save removes the copy. A copy holds answersAsShown, the state's block row and how
    // that block was reached.
    ExamineeRecovery(const QString &folder, ExamineeState &state, AnswerDocument &document, AnswersAsShown answersAsShown);
    ~ExamineeRecovery() override;

    // A test was opened and passed the answer-file check. When an unfinished copy of the same test
    // bytes exists that changed within the last lesson (Recovery::OfferMinutes) and no running
    // program holds, asks whether to go on with it: "Ja" puts its answers into the test grid and its
    // block row and how that block was reached into the state (true), and the attempt goes on in
    // that copy; "Nein" puts the copy aside and a new attempt begins with a copy of its own.
    bool offerResume();

    // The program ends through its close handling. Answers saved since their last change need no
    // copy any more; otherwise the copy is brought up to date and kept.
    void programEnds();

    // The copy of the running attempt; empty before a test was opened.
    QString copyPath() const { return m_path; }
    // Returns when every write handed over so far is done (tests, the end of the program).
    void waitForWrites();

    // The question asked when an unfinished copy is found.
    static QString resumeQuestion(const Recovery::Header &header, const QDateTime &now);

signals:
    // A copy could not be written: the German note to show beside the test, told once.
    void copyFailed(const QString &note);
    // A copy was written (or removed as it should be): a note shown before is out of date.
    void copyWritten();

private:
    // A block was stored or the block row moved: the copy is written now.
    void answersChanged();
    // The pupil typed: the copy is written once typing pauses, and while it goes on at least
    // every TypingLongestWaitMilliseconds.
    void typed();
    // The answers were saved under surname as file, and the answer document's file grid holds what
    // was written. The copy goes: until the answers change it holds nothing the file does not.
    void saved(const QString &surname, const QString &file);
    void writeNow();
    void writeFailed(const QString &path, const QString &error);
    void written(const QString &path);
    bool restore(const Recovery::Copy &copy);
    // A copy of its own for a new attempt, locked.
    void beginNewCopy();
    void stopTypingTimers();

    ExamineeState &m_state;
    AnswerDocument &m_document;
    const AnswersAsShown m_answersAsShown;
    QString m_folder;
    std::unique_ptr<RecoveryWriter> m_writer;
    QTimer *m_typingPause = nullptr;
    QTimer *m_typingLongestWait = nullptr;
    Recovery::Header m_header;
    QString m_path;
    std::unique_ptr<Recovery::CopyLock> m_lock; // held while the attempt runs
    bool m_answersSaved = false; // the answers as they stand are in an answer file
    QByteArray m_savedGridBytes; // the grid bytes of the last answer file this attempt saved
    bool m_failureShown = false;
};

} // namespace Examinee
