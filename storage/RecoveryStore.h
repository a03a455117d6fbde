// Recovery copies: what the programs keep in the user's own data folder while work is unsaved.
//
// A copy is one file: a line naming the format, one line of JSON describing the work (which test,
// since when, how far), then the grid exactly as a grid file holds it. One file, so the one atomic
// write of the save layer keeps description and grid together whatever moment a crash hits.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

class QLockFile;

namespace Recovery {

enum class Program { Examinee, Teacher };

// Copies are removed once they have not changed for this many days.
constexpr int KeepDays = 30;
// The examinee program offers a copy back only this long after its last change: one lesson. An
// older one is another lesson's, most likely another pupil's; it stays for `ankrix recover`.
constexpr int OfferMinutes = 90;

// The program's recovery folder: "Wiederherstellung" in the data folder of the program's fixed
// name ("Pupitra" or "Ankrix") below the user's data location (~/.local/share on Linux, AppData\Local
// on Windows). Fixed names, so the examinee program, the teacher program and `ankrix recover` find
// the same folder whatever their own application names, and never in a project folder.
QString folder(Program program);

// Creates the folder with its parents; readable by its owner only where the system allows it.
bool ensureFolder(const QString &folder, QString *error = nullptr);

// What a copy says about the work it holds.
struct Header
{
    Program program = Program::Examinee;
    QString testFile;      // the opened test (examinee); the test's file name, perhaps empty (teacher)
    QString projectFolder; // teacher: the project folder of the test being edited
    QByteArray testSha256; // examinee: hex SHA-256 of the opened test's bytes
    QDateTime started;     // when the attempt or the editing began
    QDateTime updated;     // when this copy was written
    int blockRow = 1;      // the first row of the question block shown
    int question = 1;      // the number of that question
    bool atEnd = false;    // examinee: the end block ("Testende!") was shown
    int questions = 0;     // teacher: the number of questions in the test
    QString savedName;     // examinee: the surname of the last successful save, empty when none
    QString savedFile;     // examinee: the answer file written by it
    bool shownByForwardStep = false; // examinee: the block shown was reached by "weiter" (not by opening or "zurück")
};

// A copy as read back from the folder.
struct Copy
{
    QString path;
    bool setAside = false; // put aside by "Nein": kept, never offered again
    Header header;
    QByteArray gridBytes;  // the grid file's bytes
};

// The bytes of a copy.
QByteArray compose(const Header &header, const QByteArray &gridBytes);
// Reads the bytes of a copy; false (with a German reason) when they are not one or its grid
// cannot be read.
bool parse(const QByteArray &bytes, Copy &copy, QString *error = nullptr);
// Reads the copy at path (a regular file of at most the grid file size limit and its header).
bool read(const QString &path, Copy &copy, QString *error = nullptr);

// The file name of a new copy: the test's name, the start time and a short hash of the test's
// path, its bytes' hash and the start time, so copies of two tests or two attempts never meet.
QString fileName(const Header &header);
// The file name endings of a live copy and of one put aside.
QString liveSuffix();
QString asideSuffix();

// The copies in folder, newest change first; files that are not copies are skipped.
QList<Copy> list(const QString &folder);
// The newest live copy for the test with these bytes, if any.
bool findLive(const QString &folder, const QByteArray &testSha256, Copy &copy);

// The lock a running program holds on the copy of its attempt: a file beside the copy (its name
// and lockSuffix()) that names the program's process. Another program finds it taken and leaves
// the copy alone. A lock whose process no longer runs (a crash, a killed session, a power cut)
// is stale: the next program takes it over, and the copy is offered as any other. The system's
// own lock on the open lock file ends with the process, so a lock that merely looks old is never
// taken from a program that still runs.
class CopyLock
{
public:
    explicit CopyLock(const QString &copyPath);
    // Releases the lock; the copy stays.
    ~CopyLock();
    CopyLock(const CopyLock &) = delete;
    CopyLock &operator=(const CopyLock &) = delete;

    // Takes the lock when it is free or stale. False when a running program holds it, or (heldElsewhere
    // false) when the lock file cannot be made at all.
    bool tryLock(bool *heldElsewhere = nullptr);
    // Releases the lock and removes its file.
    void unlock();
    bool isLocked() const;
    QString copyPath() const { return m_copyPath; }

private:
    QString m_copyPath;
    std::unique_ptr<QLockFile> m_file;
};

QString lockSuffix();

// Removes the stale locks in folder whose copy is gone (a program killed after its save had
// removed the copy); a lock that a running program holds stays. Returns how many were removed.
int removeOrphanLocks(const QString &folder);

// Whether a copy that last changed at updated (its start when that is missing) may still be
// offered at now: at most OfferMinutes apart either way (a clock set back makes a copy look newer).
bool isRecent(const Header &header, const QDateTime &now);

// The newest live examinee copy of the test with these bytes that may be offered at now: recent
// (isRecent) and held by no running program. Its lock is taken into lock; false when there is none.
bool findOffered(const QString &folder, const QByteArray &testSha256, const QDateTime &now, Copy &copy,
                 std::unique_ptr<CopyLock> &lock);
// Puts a live copy aside (renamed, kept until it expires). False with a German reason naming it.
bool setAside(const QString &path, QString *error = nullptr);
// Removes every file in folder that has not changed for KeepDays days before now (copies, copies
// put aside, the save layer's leftovers of an interrupted write). Returns how many were removed.
int removeExpired(const QString &folder, const QDateTime &now);

// Hex SHA-256.
QByteArray sha256Hex(const QByteArray &bytes);

} // namespace Recovery
