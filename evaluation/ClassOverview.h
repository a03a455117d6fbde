// The class overview of an evaluation: grade distribution, averages and the analysis of every question,
// with the questions of a test and its shuffled variant matched to each other.
#pragma once

#include "evaluation/GradeKey.h"
#include "evaluation/QuestionTexts.h"
#include "evaluation/Scoring.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace Evaluation {

class AnswerSheet;

// One grade of the key and how many pupils got it.
struct GradeCount
{
    int index = 0;       // row of the key, or ZeroPointsGrade
    QString name;        // as the key names it, blanks trimmed
    std::optional<int> number; // the number in the name ("Ü 3" → 3), used for the average
    int pupils = 0;
};

// One answer row of a tick question, with the text and key of the file the question is numbered by.
struct AnswerTally
{
    int row = 0;         // 1 … 5
    QString text;
    bool correct = false;
    int ticks = 0;       // pupils who ticked it
};

// One question as the class answered it, matched across the files.
struct QuestionTally
{
    int number = 0;      // in the file the overview is numbered by
    QString text;        // without the "Aufgabe N:" prefix
    bool freeText = false;
    int pupils = 0;      // files that hold the question
    int points = 0;      // reached by the class
    int maximum = 0;     // possible for the class
    int fullyRight = 0;  // pupils with every counted row right
    QList<AnswerTally> answers; // tick questions: the rows with an answer text
};

// One pupil's line: the result list's values and the points of every question of the overview.
struct PupilLine
{
    QString name;
    int points = 0;
    int maximum = 0;
    QString percentText; // two decimals in the locale, as in the result list
    QString grade;
    QList<int> questionPoints; // by the overview's questions; -1 where the pupil's file lacks the question
    QString check;             // what the check of the answer file found: "in Ordnung" or the finding
};

// An answer file (by the pupil's name) or a test file (by its path) that the check found suspicious.
struct CheckNote
{
    QString name;
    QString finding;
};

struct ClassSummary
{
    // Files whose questions are none of the tests the overview follows (see ClassOverview), in the
    // order they were evaluated: their grades count above, their questions nowhere.
    QStringList unmatched;
    QList<GradeCount> grades;      // the key's grades in use, best first, then any other grade given
    int pupils = 0;
    int withGradeNumber = 0;       // pupils whose grade name holds a number
    qint64 gradeNumberSum = 0;
    Fixed4 percentSum = 0;         // the pupils' percentages added up
    QList<QuestionTally> questions; // in the order of their numbers
    QList<PupilLine> lines;        // in the order the files were evaluated
    QList<CheckNote> suspicious;   // the files the check found suspicious, in the order evaluated
    QStringList checkNotes;        // what the check says of the key the class was scored by
};

// The number in a grade name: its first run of digits ("Ü 3" → 3, "12 Pkt." → 12); none without digits.
std::optional<int> gradeNumber(const QString &gradeName);

// The text of a question cell without its prefix: everything up to and including the first ":" goes,
// as renumbering replaces it, then the blanks around the rest.
QByteArray questionStem(QByteArrayView cell);

// numerator ÷ denominator with two decimals, rounded half up, the locale's decimal separator and no
// grouping; "–" when the denominator is 0.
QString formatHundredths(qint64 numerator, qint64 denominator, const QLocale &locale);

// Collects what the overview needs of each evaluated answer file while the run reads it (the file
// is read once), keeping a few bytes per question; the summary then matches the questions across
// the files. Questions are matched by their text without prefix; where two share a text, by their
// answers as well, then in their order. The overview takes the numbers of the first file that is
// not a variant ("red" in its variant marker cell), or of the first file when all are variants.
//
// A class took one test, or a few: a test and its shuffled variant, or a test corrected between two
// groups. A test is known by its question texts, whatever their order, so a test and its variant are
// one test. The overview follows the tests of the first files, at most MaxTests of them; a file
// whose question texts are those of none of them, once that many are followed, is left out of the
// question analysis and listed as matching none (a file without questions matches every test). So
// the questions the overview keeps, and the columns of the result table, stay within
// MaxTests × 199 however many files a class has and whatever they hold.
class ClassOverview
{
public:
    static constexpr int MaxTests = 8;

    void add(const AnswerSheet &sheet, const FileResult &result);

    ClassSummary summary(const GradeKey &key) const;

private:
    // The answers of a free-text question, and answer texts that were not kept: only the files that
    // can give the overview a question of its own (the first of every test, and the file it is
    // numbered by) keep theirs; another file's answers count only where they equal kept ones.
    static constexpr int FreeTextAnswers = -1;
    static constexpr int UnkeptAnswers = -2;

    struct FileQuestion
    {
        int stem = 0;       // interned text without prefix
        int answers = FreeTextAnswers; // interned answer texts
        qint8 points = 0;
        qint8 maximum = 0;
        bool fullyRight = false;
        quint8 ticks = 0;   // bit i: answer row i + 1 ticked
        quint8 keys = 0;    // bit i: answer row i + 1 is a right answer
    };
    struct File
    {
        QString name;
        int points = 0;
        int maximum = 0;
        Fixed4 percent = 0;
        QString percentText;
        QString grade;
        int gradeIndex = 0;
        bool variant = false;
        bool matched = true; // its questions are those of a test the overview follows
        int firstQuestion = 0;
        int questionCount = 0;
    };

    // The test of a file whose stems are given (-1 for a text not interned), a new one when there
    // is room for it (its texts interned then, and stems completed); -1 when it matches none.
    int testOf(const AnswerSheet &sheet, int questions, std::vector<int> &stems);

    std::vector<File> m_files;
    std::vector<FileQuestion> m_questions;
    QuestionTexts m_texts;
    std::vector<std::vector<int>> m_tests; // the interned texts of each test's questions, sorted
    std::vector<int> m_fileStems;
    std::vector<int> m_sortedStems;
    bool m_numberedFileSeen = false; // a file that is no variant was added
};

} // namespace Evaluation
