// The test being edited kept safe until it is saved: a recovery copy after every change to its
// questions, offered back at the next start when the program did not end normally.
#pragma once

#include "storage/RecoveryStore.h"

#include <QObject>
#include <QString>

#include <memory>

class RecoveryWriter;
class TestDocument;
struct TeacherState;

class TeacherRecovery : public QObject
{
    Q_OBJECT
public:
    // Keeps the copies in folder (none when it is empty) of the test in document: a copy after
    // every edit the document reports, none once it is saved. A copy restored goes back into the
    // document and is announced by restored. Removes the copies of the folder that have expired.
    TeacherRecovery(TeacherState &state, TestDocument &document, const QString &folder);
    ~TeacherRecovery() override;

    // Offers the copies left by a run that did not end normally, newest first. "Ja" puts that test
    // into the document, unsaved, and emits restored, so that the editor shows it (true); "Nein"
    // puts the copy aside and asks about the next.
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

signals:
    // A copy was taken back into the document: the editor is to show it as after "MC erstellen"
    // and a chosen folder, at the question of blockRow. testFile is the test's file, empty for a
    // test never saved.
    void restored(const QString &testFile, int blockRow);

private:
    bool restore(const Recovery::Copy &copy);
    void writeFailed(const QString &path, const QString &error);

    TeacherState &m_state;
    TestDocument &m_document;
    QString m_folder;
    std::unique_ptr<RecoveryWriter> m_writer;
    Recovery::Header m_header;
    QString m_path; // the copy of the running editing, empty while nothing is unsaved
    bool m_failureShown = false;
};
