// Checks each answer file of a class against the tests the teacher saved and against its class, and
// mends a rewritten key.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace Evaluation {

class AnswerSheet;

// What the check found in one answer file.
enum class Finding {
    InOrder,          // its key is one the teacher gave, or the one its class carries
    KeyChanged,       // "Lösung verändert": its key is none the teacher saved, nor its class's; scored by the teacher's key
    NoTest,           // "passt zu keinem Test": its texts are those of no test, while its class's are
    DiffersFromClass, // "Lösung weicht von der Klasse ab": its key is not the one most files of its test carry
    NotChecked,       // "nicht geprüft": nothing trustworthy to compare it with
};

// The text of a finding; "in Ordnung" for InOrder.
QString findingText(Finding finding);
// The finding for a test file beside the answer files that is not the one the teacher saved.
QString changedTestFileText();
// True for the findings that show an answer file may have been tampered with ("nicht geprüft" says only
// that nothing could be compared).
bool isSuspicious(Finding finding);

// An answer file carries the key of its test, and a pupil can rewrite it, in the answer file and in
// the test beside it. The check weighs three witnesses, question by question:
// - the teacher's tests: every saved version in the teacher's own copies, and tests the teacher names
//   (they go before the copies). They are trusted, and they alone may change a file's score;
// - the class: the key more than half of the answer files of a test carry;
// - the tests beside the answer files, which pupils can write: believed only where the class agrees.
// A question is known by everything that makes it one (its text without the prefix, its answers,
// picture and sound), so a test and its variant match whatever their order, and two questions that
// differ only in their picture are told apart. Two questions of a test that are truly alike are
// neither compared nor mended.
//
// Per question of a test the teacher saved:
// - the class is scored by the teacher's newest key (a correction after the lesson regrades every
//   file, and a note says so, naming the question and when it was corrected);
// - a file whose key is none the teacher saved is "Lösung verändert" (and scored by the newest key);
// - when most files carry a key none of the teacher's versions has, the test was changed on another
//   computer: the files keep their key, a note says so, and only a file that disagrees with the
//   class as well is named ("Lösung weicht von der Klasse ab", not mended: there is no key to trust).
// Per question of a test the teacher did not save here: a file that disagrees with the class is
// named, nothing is mended. Free-text questions are never compared (the review writes its marks
// there), nor are key cells the teacher's test leaves empty (the examinee program fills those).
//
// The check takes the answer files in two passes: addAnswerFile() for every file, settle(), then
// applyKey() on each file as it is scored.
class AnswerCheck
{
public:
    enum class Source {
        Named,       // a test the teacher named for this evaluation
        TeacherCopy, // a version from the teacher's own copies
        Beside,      // a test lying beside the answer files
    };

    struct Test
    {
        Source source = Source::TeacherCopy;
        QDateTime saved;      // when the teacher saved it (a copy), or when the file was last written
        QString path;         // the file, for notes
        QString projectFolder; // a copy: the folder it was saved into; a test beside: its folder
        QString fileName;     // the name it was saved under, or its name
        QByteArray sha256;    // hex, of the file's bytes
    };

    AnswerCheck();
    ~AnswerCheck();
    AnswerCheck(AnswerCheck &&) noexcept;
    AnswerCheck &operator=(AnswerCheck &&) noexcept;

    // A test file's bytes; one the grid reader cannot read, or without questions, is left out.
    void addTest(QByteArrayView bytes, const Test &about);
    int testCount() const;

    // The first pass: the bytes of every answer file of the class, in the order of the run. Only the
    // cells the check compares are looked at, most of them still scrambled, so the pass costs little.
    void addAnswerFile(QByteArrayView bytes);
    // Weighs the witnesses once every file was added.
    void settle();

    // The second pass: the answer file at index, read again (bytes, and sheet parsed from them), gets
    // the key it is to be scored by. Bytes that are not those of the first pass change nothing.
    void applyKey(int index, QByteArrayView bytes, AnswerSheet &sheet) const;

    // The finding of every file, in the order they were added.
    QList<Finding> findings() const;
    // Tests beside the answer files that are not what the teacher saved, or whose key the class does
    // not carry, with the finding's text.
    struct TestFinding
    {
        QString path;
        QString finding;
    };
    QList<TestFinding> testFindings() const;
    // What the teacher should know about the key the class was scored by: corrected questions,
    // questions changed on another computer. German sentences.
    QStringList notes() const;

private:
    struct Data;
    std::unique_ptr<Data> d;
};

} // namespace Evaluation
