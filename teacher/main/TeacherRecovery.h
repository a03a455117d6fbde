// The test being edited kept safe until it is saved: a recovery copy after every change to its
// questions, offered back at the next start when the program did not end normally.
#pragma once

#include "storage/RecoveryStore.h"

#include <QObject>
#include <QString>

#include <memory>

class MainWindow;
class RecoveryWriter;
class TestDocument;
struct TeacherState;

class TeacherRecovery : public QObject
{
    Q_OBJECT
public:
    // Keeps the copies in folder (none when it is empty) of the test in document, edited in
    // window; a copy restored opens there. Removes the copies of the folder that have expired.
    TeacherRecovery(TeacherState &state, MainWindow &window, TestDocument &document, const QString &folder);
    ~TeacherRecovery() override;

    // Offers the copies left by a run that did not end normally, newest first. "Ja" opens the
    // editor with that test, unsaved (true); "Nein" puts the copy aside and asks about the next.
    bool offerAtStart();

    // A question was recorded, inserted or removed, or a picture or sound unlinked: the copy is written.
    void testChanged();
    // The test was written to its file: its copy is not needed any more.
    void testSaved();
    // The program ends through its close handling: the teacher has decided about the changes.
    void programEnds();

    QString copyPath() const { return m_path; }
    // Returns when every write handed over so far is done (tests, the end of the program).
    void waitForWrites();

    // The question asked for a copy found at start.
    static QString restoreQuestion(const Recovery::Header &header, const QDateTime &now);

private:
    bool restore(const Recovery::Copy &copy);
    void writeFailed(const QString &path, const QString &error);

    TeacherState &m_state;
    MainWindow &m_window;
    TestDocument &m_document;
    QString m_folder;
    std::unique_ptr<RecoveryWriter> m_writer;
    Recovery::Header m_header;
    QString m_path; // the copy of the running editing, empty while nothing is unsaved
    bool m_failureShown = false;
};
