// The class overview of an evaluation: grade distribution, averages and the analysis of every question,
// with the questions of a test and its shuffled variant matched to each other.
#include "evaluation/ClassOverview.h"

#include "evaluation/AnswerSheet.h"
#include "format/Cp1252.h"
#include "evaluation/QuestionTexts.h"
#include "format/TestLayout.h"

#include <QMap>

#include <algorithm>

namespace Evaluation {

using namespace TestLayout;

namespace {

// Ticks and keys are kept as one bit per answer row in a quint8, so this must not grow beyond
// eight.
constexpr int AnswerRows = RowsPerBlock - 1;

// The markers and truth words as the cells hold them.
struct Words
{
    // Converted to bytes once, so that every comparison with a sheet's cell is one of bytes and
    // needs no string.
    QByteArray red = variantRed().toLatin1();
    QByteArray text = textMarker().toLatin1();
    QByteArray right = trueWord().toLatin1();
};

const Words &words()
{
    // Built at the first call and shared by all later ones.
    static const Words words;
    return words;
}

bool shownAnswer(const QByteArray &text)
{
    // A cell holding a single blank counts as empty, as does a cell without any text.
    return !text.isEmpty() && text != " ";
}

} // namespace

std::optional<int> gradeNumber(const QString &gradeName)
{
    qsizetype start = 0;
    // Skips to the first digit: "Note 2 (gut)" gives 2, and a name without a digit, such as "sehr
    // gut", gives no number at all, not 0.
    while (start < gradeName.size() && !(gradeName.at(start) >= QLatin1Char('0') && gradeName.at(start) <= QLatin1Char('9')))
        ++start;
    if (start == gradeName.size())
        return std::nullopt;
    int number = 0;
    // The limit stops the reading before int can overflow: "1234567" ends at 123456, as that is no
    // longer below 100000.
    for (qsizetype i = start; i < gradeName.size() && gradeName.at(i) >= QLatin1Char('0') && gradeName.at(i) <= QLatin1Char('9')
         && number < 100000;
         ++i)
        number = number * 10 + (gradeName.at(i).unicode() - '0');
    return number;
}

QByteArray questionStem(QByteArrayView cell)
{
    // Copied, because the view points into the caller's cell and would not outlive it.
    return QuestionTexts::stemOf(cell).toByteArray();
}

QString formatHundredths(qint64 numerator, qint64 denominator, const QLocale &locale)
{
    // An average over nothing, for example over no pupils, is shown as a dash and not divided.
    if (denominator == 0)
        return QStringLiteral("–");
    // The sign is moved to the numerator, so that the rounding below only deals with a positive
    // divisor.
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const bool negative = numerator < 0;
    const qint64 magnitude = negative ? -numerator : numerator;
    // Half up on the exact quotient: (2 · 100 · n + d) div 2d.
    const qint64 hundredths = (magnitude * 200 + denominator) / (2 * denominator);
    return (negative && hundredths != 0 ? QStringLiteral("-") : QString()) + QString::number(hundredths / 100)
        + locale.decimalPoint() + QString::number(hundredths % 100).rightJustified(2, QLatin1Char('0'));
}

int ClassOverview::testOf(const AnswerSheet &sheet, int questions, std::vector<int> &stems)
{
    if (questions == 0)
        return 0; // nothing to match: such a file belongs to any test
    // -1 stands for a text the overview does not keep yet. No known test can contain such a text,
    // so the search is worth doing only when all are known.
    const bool allKnown = std::find(stems.begin(), stems.end(), -1) == stems.end();
    if (allKnown) {
        // Sorted numbers make the order irrelevant: a test with the texts 4, 7, 5 and its shuffled
        // variant with 7, 5, 4 both become 4, 5, 7. A text that occurs twice must occur twice in
        // both.
        m_sortedStems.assign(stems.begin(), stems.end());
        std::sort(m_sortedStems.begin(), m_sortedStems.end());
        for (size_t test = 0; test < m_tests.size(); ++test) {
            if (m_tests[test] == m_sortedStems)
                return static_cast<int>(test);
        }
    }
    // Tested before any text is added, so a file refused here leaves nothing behind in the kept
    // texts.
    if (m_tests.size() >= size_t(MaxTests))
        return -1;
    for (int question = 1; question <= questions; ++question) {
        // The numbers are filled in through the reference, so the caller's list is complete
        // afterwards; add() takes the stems of its questions from it.
        int &stem = stems[static_cast<size_t>(question - 1)];
        if (stem < 0)
            stem = m_texts.internStem(QuestionTexts::stemOf(sheet.cell(TextColumn, blockRow(question))));
    }
    m_sortedStems.assign(stems.begin(), stems.end());
    std::sort(m_sortedStems.begin(), m_sortedStems.end());
    m_tests.push_back(m_sortedStems);
    return static_cast<int>(m_tests.size() - 1);
}

void ClassOverview::add(const AnswerSheet &sheet, const FileResult &result)
{
    File file;
    file.name = result.name;
    file.points = result.score.points;
    file.maximum = result.score.maximum;
    file.percent = result.percent;
    file.percentText = result.percentText;
    file.grade = result.grade;
    file.gradeIndex = result.gradeIndex;
    file.variant = sheet.cell(VariantColumn, VariantRow) == words().red;
    // The questions of all files lie one after the other in m_questions. A file owns questionCount
    // of them from firstQuestion on, so they must be appended without a gap.
    file.firstQuestion = static_cast<int>(m_questions.size());
    file.questionCount = result.score.questions;

    const int questions = result.score.questions;
    // The question texts the overview already keeps; nothing of a file is kept before its test is known.
    m_fileStems.assign(static_cast<size_t>(questions), -1);
    for (int question = 1; question <= questions; ++question)
        m_fileStems[static_cast<size_t>(question - 1)] = m_texts.findStem(sheet, question);
    const size_t testsBefore = m_tests.size();
    if (testOf(sheet, questions, m_fileStems) < 0) {
        // The file still counts for the grades and averages, but has no questions in the analysis;
        // summary() lists it under unmatched.
        file.matched = false;
        file.questionCount = 0;
        m_files.push_back(file);
        return;
    }
    // Only a file that may give the overview questions of its own keeps its answer texts.
    const bool numbersTheOverview = !file.variant && !m_numberedFileSeen;
    const bool keepsAnswers = m_tests.size() > testsBefore || numbersTheOverview;
    if (!file.variant)
        m_numberedFileSeen = true;

    for (int question = 1; question <= questions; ++question) {
        const int block = blockRow(question);
        FileQuestion entry;
        entry.stem = m_fileStems[static_cast<size_t>(question - 1)];
        const QuestionScore score = scoreQuestion(sheet, question);
        entry.fullyRight = score.fullyRight();
        // A single-choice test gives a point for a question fully right, as its score does.
        entry.points = static_cast<qint8>(result.score.singleChoice ? (entry.fullyRight ? 1 : 0) : score.points());
        entry.maximum = static_cast<qint8>(result.score.singleChoice ? 1 : score.counted);
        for (int i = 0; i < AnswerRows; ++i) {
            const int row = answerRow(block, i + 1);
            // Row 1 is bit 0: ticks in the first and third answer give 1 + 4 = 5. The keys use the
            // same bits, so the two can be compared row by row.
            if (sheet.cell(ChoiceColumn, row) == words().right)
                entry.ticks |= quint8(1u << i);
            if (sheet.cell(KeyColumn, row) == words().right)
                entry.keys |= quint8(1u << i);
        }
        // The answer rows of a free-text question hold what the pupil wrote: they tell nothing about
        // which question it is.
        const bool freeText = sheet.cell(PictureColumn, textMarkerRow(block)) == words().text;
        // The question is stored before its answers are looked up, so entry.answers keeps its
        // initial value and no pupil's writing enters the kept answer texts.
        if (freeText) {
            m_questions.push_back(entry);
            continue;
        }
        entry.answers = m_texts.findAnswers(sheet, question, keepsAnswers);
        // Answers that are not kept get a mark of their own, so that they are not mistaken for
        // those of a free-text question.
        if (entry.answers < 0)
            entry.answers = UnkeptAnswers;
        m_questions.push_back(entry);
    }
    m_files.push_back(file);
}

ClassSummary ClassOverview::summary(const GradeKey &key) const
{
    ClassSummary summary;

    // Grade distribution and averages.
    QMap<int, int> byGrade;
    for (const File &file : m_files) {
        // Counted by the grade's index and not by its name; files without matched questions are
        // included.
        ++byGrade[file.gradeIndex];
        ++summary.pupils;
        summary.percentSum += file.percent;
        // Grades without a number are left out of both the sum and the count, so they do not pull
        // the average down.
        if (const std::optional<int> number = gradeNumber(file.grade)) {
            ++summary.withGradeNumber;
            summary.gradeNumberSum += *number;
        }
    }
    const auto addGrade = [&](int index) {
        GradeCount grade;
        grade.index = index;
        grade.name = gradeName(key, index).trimmed();
        grade.number = gradeNumber(grade.name);
        grade.pupils = byGrade.value(index);
        summary.grades << grade;
    };
    const QList<int> inUse = gradesInUse(key);
    for (const int index : inUse)
        addGrade(index);
    // A grade some pupil got but the key does not list as in use is added behind the others, so
    // the distribution adds up to the number of pupils.
    for (auto it = byGrade.constBegin(); it != byGrade.constEnd(); ++it) {
        if (!inUse.contains(it.key()))
            addGrade(it.key());
    }

    // The questions of the file the overview is numbered by come first, in its order.
    struct Entry
    {
        // Points into m_questions, which does not change during summary(), so it stays valid while
        // entries grows.
        const FileQuestion *source;
        bool freeText() const { return source->answers == FreeTextAnswers; }
        QuestionTally tally;
        int ticks[AnswerRows] = {};
    };
    std::vector<Entry> entries;
    QHash<qint64, QList<int>> byTextAndAnswers;
    QHash<int, QList<int>> byText;
    // The text's number takes the upper 32 bits and the answers' number the lower ones: text 3
    // with answers 5 becomes 3 · 2^32 + 6. The cast to quint32 keeps a negative value from
    // spilling into the upper half.
    const auto exactKey = [](const FileQuestion &q) { return (qint64(q.stem) << 32) | quint32(q.answers + 1); };
    const auto addEntry = [&](const FileQuestion &q) {
        const int index = static_cast<int>(entries.size());
        Entry entry{&q, {}, {}};
        entry.tally.number = index + 1;
        entries.push_back(entry);
        byTextAndAnswers[exactKey(q)] << index;
        byText[q.stem] << index;
        return index;
    };
    int reference = -1;
    for (int i = 0; i < static_cast<int>(m_files.size()) && reference < 0; ++i) {
        if (m_files[i].matched && !m_files[i].variant)
            reference = i;
    }
    // Runs only when the first loop found nothing, that is when every matched file is a variant.
    // The first of them then gives the numbering.
    for (int i = 0; i < static_cast<int>(m_files.size()) && reference < 0; ++i) {
        if (m_files[i].matched)
            reference = i;
    }
    if (reference >= 0) {
        const File &file = m_files[reference];
        for (int q = 0; q < file.questionCount; ++q)
            addEntry(m_questions[file.firstQuestion + q]);
    }

    // Each file's questions: first to a question of the same text and answers, then of the same
    // text, and a question of a text not seen yet becomes a question of its own.
    std::vector<std::vector<int>> assignments(m_files.size());
    std::vector<char> used;
    for (size_t f = 0; f < m_files.size(); ++f) {
        const File &file = m_files[f];
        std::vector<int> &assigned = assignments[f];
        assigned.assign(file.questionCount, -1);
        // The marks start anew for each file: within one file a question of the overview is given
        // away once, but every file may claim it.
        used.assign(entries.size(), 0);
        const auto take = [&](const QList<int> &candidates, int q) {
            for (const int e : candidates) {
                if (!used[e]) {
                    used[e] = 1;
                    assigned[q] = e;
                    return;
                }
            }
        };
        // All exact matches are made before any match by text alone. With two questions of the
        // same text, one whose answers differ could otherwise take the place that a later question
        // fits exactly.
        for (int q = 0; q < file.questionCount; ++q)
            take(byTextAndAnswers.value(exactKey(m_questions[file.firstQuestion + q])), q);
        for (int q = 0; q < file.questionCount; ++q) {
            if (assigned[q] < 0)
                take(byText.value(m_questions[file.firstQuestion + q].stem), q);
        }
        for (int q = 0; q < file.questionCount; ++q) {
            if (assigned[q] < 0) {
                // Reached for a text not seen before, or when the file holds a text more often
                // than the overview does so far. The new question is then open to the files that
                // follow.
                assigned[q] = addEntry(m_questions[file.firstQuestion + q]);
                used.push_back(1);
            }
        }
        for (int q = 0; q < file.questionCount; ++q) {
            const FileQuestion &question = m_questions[file.firstQuestion + q];
            // The reference is taken only now that all questions of the file are assigned:
            // addEntry() can move the elements of entries.
            Entry &entry = entries[assigned[q]];
            ++entry.tally.pupils;
            entry.tally.points += question.points;
            entry.tally.maximum += question.maximum;
            if (question.fullyRight)
                ++entry.tally.fullyRight;
            if (question.answers != FreeTextAnswers && !entry.freeText()) {
                for (int i = 0; i < AnswerRows; ++i) {
                    if (question.ticks & (1u << i))
                        ++entry.ticks[i];
                }
            }
        }
    }

    for (Entry &entry : entries) {
        QuestionTally &tally = entry.tally;
        tally.text = Cp1252::decode(m_texts.stem(entry.source->stem));
        tally.freeText = entry.freeText();
        // Without kept answer texts the question is listed with its points, but without answer
        // rows.
        if (!tally.freeText && entry.source->answers >= 0) {
            const QList<QByteArray> texts = QuestionTexts::splitAnswers(m_texts.answers(entry.source->answers));
            for (int i = 0; i < texts.size() && i < AnswerRows; ++i) {
                if (!shownAnswer(texts.at(i)))
                    continue;
                AnswerTally answer;
                // The row keeps its place in the block: with the third answer empty, the rows are
                // 1, 2 and 4.
                answer.row = i + 1;
                answer.text = Cp1252::decode(texts.at(i));
                answer.correct = (entry.source->keys & (1u << i)) != 0;
                answer.ticks = entry.ticks[i];
                tally.answers << answer;
            }
        }
        summary.questions << tally;
    }

    for (size_t f = 0; f < m_files.size(); ++f) {
        const File &file = m_files[f];
        PupilLine line;
        line.name = file.name;
        line.points = file.points;
        line.maximum = file.maximum;
        line.percentText = file.percentText;
        line.grade = file.grade;
        // -1 marks a question the pupil's file does not contain, as opposed to 0 for one that
        // brought no points. Each line gets as many values as there are questions, so the columns
        // match in all lines.
        line.questionPoints = QList<int>(static_cast<qsizetype>(entries.size()), -1);
        if (!file.matched)
            summary.unmatched << file.name;
        for (int q = 0; q < file.questionCount; ++q)
            line.questionPoints[assignments[f][q]] = m_questions[file.firstQuestion + q].points;
        summary.lines << line;
    }
    return summary;
}

} // namespace Evaluation
