// The pupil's answers kept safe while the test runs: a recovery copy after every stored block and
// shortly after typing pauses, offered back when the same test is opened after a crash.
#pragma once

#include "RecoveryStore.h"

#include <QObject>
#include <QString>

#include <memory>

class Grid;
class QTimer;
class RecoveryWriter;

namespace Examinee {

class ExamineeApp;

class ExamineeRecovery : public QObject
{
    Q_OBJECT
public:
    // How long typing must pause before what was typed goes into the copy.
    static constexpr int TypingPauseMilliseconds = 2000;

    // Removes the copies of the recovery folder that have expired.
    explicit ExamineeRecovery(ExamineeApp &app);
    ~ExamineeRecovery() override;

    // A test was opened and passed the answer-file check. When an unfinished copy of the same test
    // bytes exists, asks whether to go on with it: "Ja" puts its answers into the test grid and its
    // block row into the state (true); "Nein" puts the copy aside. Either way a new attempt begins.
    bool offerResume();

    // A block was stored or the block row moved: the copy is written now.
    void answersChanged();
    // The pupil typed or ticked by keyboard: the copy is written once typing pauses.
    void typed();
    // The answers were saved under surname as file.
    void saved(const QString &surname, const QString &file);
    // The program ends through its close handling. Answers saved since their last change need no
    // copy any more; otherwise the copy is brought up to date and kept.
    void programEnds();

    // The copy of the running attempt; empty before a test was opened.
    QString copyPath() const { return m_path; }
    // Returns when every write handed over so far is done (tests, the end of the program).
    void waitForWrites();

    // The question asked when an unfinished copy is found.
    static QString resumeQuestion(const Recovery::Header &header, const QDateTime &now);

private:
    void writeNow();
    void writeFailed(const QString &path, const QString &error);
    void written(const QString &path);
    void restore(const Recovery::Copy &copy);

    ExamineeApp &m_app;
    QString m_folder;
    std::unique_ptr<RecoveryWriter> m_writer;
    QTimer *m_typingPause = nullptr;
    Recovery::Header m_header;
    QString m_path;
    bool m_answersSaved = false; // the answers as they stand are in an answer file
    bool m_failureShown = false;
};

} // namespace Examinee
