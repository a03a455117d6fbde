// Checks each answer file of a class against the tests the teacher saved, and mends a rewritten key.
#pragma once

#include "QuestionTexts.h"

#include <QByteArray>
#include <QList>
#include <QMultiHash>
#include <QString>

#include <vector>

namespace Evaluation {

class AnswerSheet;

// What the check found in one answer file.
enum class Finding {
    InOrder,          // its key is the key of a test it matches (or of most of its class)
    KeyChanged,       // "Lösung verändert": key cells differ from the matching test's; scored by that test's key
    NoTest,           // "passt zu keinem Test": its texts are those of no test, while its class's are
    DiffersFromClass, // "Lösung weicht von der Klasse ab": no test known; its key is not the one most files carry
    NotChecked,       // "nicht geprüft": no test known, and no key most files of its test carry
};

// The text of a finding; "in Ordnung" for InOrder.
QString findingText(Finding finding);
// The finding for a test file beside the answer files that is not the one the teacher saved.
QString changedTestFileText();
// True for the findings that show an answer file may have been tampered with ("nicht geprüft" says only
// that nothing could be compared).
bool isSuspicious(Finding finding);

// An answer file carries the key of its test, and a pupil can rewrite it. The check finds the test an
// answer file was taken from by its question texts and multiple-choice answer texts (a test and its
// variant alike, whatever the order of the questions), among the references it was given: the teacher's
// copies first; only when none of them matches, the other tests (those beside the answer files, or
// named by the teacher). Where one matches with the file's key, the file is in order (any version the
// teacher saved is a key the teacher gave). Where every match has another key, the file is mended: the
// key cells of its shown answer rows where the reference holds "wahr" or "falsch", and the single-choice
// marker, are taken from the first match (the newest copy), so the file scores by the teacher's key.
// Left alone are the answer rows of free-text questions (the review writes its marks there, and what a
// pupil typed there matches no test) and key cells the reference leaves empty (the examinee program
// fills those either way).
//
// When no file of the class matches any reference (a test made on another computer), the files are
// compared with each other: the files of one test (by their texts, as above) carry one key, and a file
// whose key is not the one more than half of them carry is marked. Nothing is mended then: the class's
// majority is not the teacher's key. A test with one file, or without such a majority, is not checked.
class AnswerCheck
{
public:
    enum class Trust { TeacherCopy, Other };

    // A test to compare the files with: the teacher's copies newest first, then the others.
    void addReference(const AnswerSheet &test, Trust trust);
    int referenceCount() const { return static_cast<int>(m_references.size()); }

    // Checks the next answer file and mends its key where a reference says so. Returns InOrder or
    // KeyChanged for a file a reference matched, NotChecked for the others until findings() settles them.
    Finding check(AnswerSheet &sheet);

    // The finding of every file checked, in the order they were checked.
    QList<Finding> findings() const;

private:
    struct ReferenceQuestion
    {
        int stem = 0;
        int answers = FreeText;
        quint8 keyTrue = 0;  // bit i: answer row i + 1 holds "wahr"
        quint8 keyFalse = 0; // bit i: answer row i + 1 holds "falsch"
    };
    struct Reference
    {
        Trust trust = Trust::TeacherCopy;
        bool singleChoice = false;
        std::vector<ReferenceQuestion> questions;
    };
    // A file no reference matched: its test (texts) and its key, compared with the class at the end.
    struct Unmatched
    {
        int file = 0;
        QByteArray test;
        QByteArray key;
    };
    static constexpr int FreeText = -1;
    static constexpr int NotLookedUp = -3;

    // Maps the file's questions onto the reference's (into m_mapping); false when they are not its questions.
    bool matches(const AnswerSheet &sheet, const Reference &reference);
    bool sameKey(const AnswerSheet &sheet, const Reference &reference) const;
    void mend(AnswerSheet &sheet, const Reference &reference) const;
    void recordUnmatched(const AnswerSheet &sheet, int questions);

    QuestionTexts m_texts;
    std::vector<Reference> m_references;
    QMultiHash<quint64, int> m_byTexts; // references by the sorted numbers of their question texts
    QList<Finding> m_findings;
    std::vector<Unmatched> m_unmatched;
    bool m_anyMatched = false;
    // Scratch for one file.
    std::vector<int> m_stems;
    std::vector<int> m_answers;
    std::vector<int> m_sorted;
    std::vector<int> m_mapping; // file question → reference question
    std::vector<char> m_used;
};

} // namespace Evaluation
