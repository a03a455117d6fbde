// Checks each answer file of a class against the tests the teacher saved, and mends a rewritten key.
#include "AnswerCheck.h"

#include "AnswerSheet.h"
#include "Scoring.h"
#include "TestLayout.h"

#include <QHash>

#include <algorithm>

namespace Evaluation {

using namespace TestLayout;

namespace {

constexpr int AnswerRows = RowsPerBlock - 1;

struct Words
{
    QByteArray right = trueWord().toLatin1();
    QByteArray wrong = falseWord().toLatin1();
    QByteArray text = textMarker().toLatin1();
};

const Words &words()
{
    static const Words words;
    return words;
}

bool shownAnswer(QByteArrayView text)
{
    return !text.isEmpty() && text != " ";
}

int questionsOf(const AnswerSheet &sheet)
{
    const int endRow = endRowOf(sheet);
    return endRow < 0 ? 0 : endRow / RowsPerBlock;
}

bool isFreeText(const AnswerSheet &sheet, int question)
{
    return sheet.cell(PictureColumn, textMarkerRow(blockRow(question))) == words().text;
}

quint64 textsHash(const std::vector<int> &sorted)
{
    quint64 hash = 1469598103934665603ull;
    for (const int id : sorted) {
        hash ^= static_cast<quint64>(static_cast<quint32>(id));
        hash *= 1099511628211ull;
    }
    return hash;
}

void appendInt(QByteArray &bytes, int value)
{
    bytes.append(reinterpret_cast<const char *>(&value), sizeof value);
}

} // namespace

QString findingText(Finding finding)
{
    switch (finding) {
    case Finding::InOrder:
        return QStringLiteral("in Ordnung");
    case Finding::KeyChanged:
        return QStringLiteral("Lösung verändert");
    case Finding::NoTest:
        return QStringLiteral("passt zu keinem Test");
    case Finding::DiffersFromClass:
        return QStringLiteral("Lösung weicht von der Klasse ab");
    case Finding::NotChecked:
        return QStringLiteral("nicht geprüft");
    }
    return {};
}

QString changedTestFileText()
{
    return QStringLiteral("Testdatei nach dem Speichern verändert");
}

bool isSuspicious(Finding finding)
{
    return finding == Finding::KeyChanged || finding == Finding::NoTest || finding == Finding::DiffersFromClass;
}

void AnswerCheck::addReference(const AnswerSheet &test, Trust trust)
{
    const int questions = questionsOf(test);
    if (questions == 0)
        return; // nothing an answer file could be matched by
    Reference reference;
    reference.trust = trust;
    reference.singleChoice = test.singleChoice();
    reference.questions.reserve(static_cast<size_t>(questions));
    m_sorted.clear();
    for (int question = 1; question <= questions; ++question) {
        ReferenceQuestion entry;
        const int block = blockRow(question);
        entry.stem = m_texts.internStem(QuestionTexts::stemOf(test.cell(TextColumn, block)));
        if (!isFreeText(test, question)) {
            entry.answers = m_texts.findAnswers(test, question, true);
            for (int i = 0; i < AnswerRows; ++i) {
                const QByteArrayView key = test.cell(KeyColumn, answerRow(block, i + 1));
                if (key == words().right)
                    entry.keyTrue |= quint8(1u << i);
                else if (key == words().wrong)
                    entry.keyFalse |= quint8(1u << i);
            }
        }
        reference.questions.push_back(entry);
        m_sorted.push_back(entry.stem);
    }
    std::sort(m_sorted.begin(), m_sorted.end());
    m_byTexts.insert(textsHash(m_sorted), static_cast<int>(m_references.size()));
    m_references.push_back(std::move(reference));
}

bool AnswerCheck::matches(const AnswerSheet &sheet, const Reference &reference)
{
    const size_t questions = m_stems.size();
    if (reference.questions.size() != questions)
        return false;
    m_mapping.assign(questions, -1);
    m_used.assign(questions, 0);
    const auto fits = [&](size_t k, size_t j) {
        const ReferenceQuestion &candidate = reference.questions[j];
        if (m_used[j] || candidate.stem != m_stems[k])
            return false;
        if (candidate.answers == FreeText)
            return true;
        if (m_answers[k] == NotLookedUp)
            m_answers[k] = m_texts.findAnswers(sheet, static_cast<int>(k) + 1, false);
        return m_answers[k] == candidate.answers;
    };
    for (size_t k = 0; k < questions; ++k) {
        // The same place first: a test's files hold its questions in its order.
        size_t found = questions;
        if (fits(k, k)) {
            found = k;
        } else {
            for (size_t j = 0; j < questions && found == questions; ++j) {
                if (fits(k, j))
                    found = j;
            }
        }
        if (found == questions)
            return false;
        m_used[found] = 1;
        m_mapping[k] = static_cast<int>(found);
    }
    return true;
}

bool AnswerCheck::sameKey(const AnswerSheet &sheet, const Reference &reference) const
{
    if (sheet.singleChoice() != reference.singleChoice)
        return false;
    for (size_t k = 0; k < m_mapping.size(); ++k) {
        const ReferenceQuestion &question = reference.questions[static_cast<size_t>(m_mapping[k])];
        if (question.answers == FreeText)
            continue;
        const int block = blockRow(static_cast<int>(k) + 1);
        for (int i = 0; i < AnswerRows; ++i) {
            const int row = answerRow(block, i + 1);
            if (!shownAnswer(sheet.cell(TextColumn, row)))
                continue;
            if ((question.keyTrue >> i & 1) && sheet.cell(KeyColumn, row) != words().right)
                return false;
            if ((question.keyFalse >> i & 1) && sheet.cell(KeyColumn, row) != words().wrong)
                return false;
        }
    }
    return true;
}

void AnswerCheck::mend(AnswerSheet &sheet, const Reference &reference) const
{
    sheet.setSingleChoice(reference.singleChoice);
    for (size_t k = 0; k < m_mapping.size(); ++k) {
        const ReferenceQuestion &question = reference.questions[static_cast<size_t>(m_mapping[k])];
        if (question.answers == FreeText)
            continue;
        const int block = blockRow(static_cast<int>(k) + 1);
        for (int i = 0; i < AnswerRows; ++i) {
            const int row = answerRow(block, i + 1);
            if (!shownAnswer(sheet.cell(TextColumn, row)))
                continue;
            if (question.keyTrue >> i & 1)
                sheet.setKeyCell(row, words().right);
            else if (question.keyFalse >> i & 1)
                sheet.setKeyCell(row, words().wrong);
        }
    }
}

Finding AnswerCheck::check(AnswerSheet &sheet)
{
    const int questions = questionsOf(sheet);
    m_stems.assign(static_cast<size_t>(questions), QuestionTexts::Unknown);
    m_answers.assign(static_cast<size_t>(questions), NotLookedUp);
    bool known = questions > 0 && !m_references.empty();
    for (int question = 1; question <= questions && known; ++question) {
        m_stems[static_cast<size_t>(question - 1)] = m_texts.findStem(sheet, question);
        known = m_stems[static_cast<size_t>(question - 1)] >= 0;
    }
    if (known) {
        m_sorted.assign(m_stems.begin(), m_stems.end());
        std::sort(m_sorted.begin(), m_sorted.end());
        QList<int> candidates = m_byTexts.values(textsHash(m_sorted));
        std::sort(candidates.begin(), candidates.end()); // in the order they were given
        for (const Trust trust : {Trust::TeacherCopy, Trust::Other}) {
            int first = -1;
            std::vector<int> firstMapping;
            for (const int index : std::as_const(candidates)) {
                const Reference &reference = m_references[static_cast<size_t>(index)];
                if (reference.trust != trust || !matches(sheet, reference))
                    continue;
                if (sameKey(sheet, reference)) {
                    m_anyMatched = true;
                    m_findings << Finding::InOrder;
                    return Finding::InOrder;
                }
                if (first < 0) {
                    first = index;
                    firstMapping = m_mapping;
                }
            }
            if (first >= 0) {
                m_mapping = firstMapping;
                mend(sheet, m_references[static_cast<size_t>(first)]);
                m_anyMatched = true;
                m_findings << Finding::KeyChanged;
                return Finding::KeyChanged;
            }
        }
    }
    recordUnmatched(sheet, questions);
    m_findings << Finding::NotChecked;
    return Finding::NotChecked;
}

void AnswerCheck::recordUnmatched(const AnswerSheet &sheet, int questions)
{
    struct Question
    {
        int stem;
        int answers;
        int question;
    };
    std::vector<Question> list;
    list.reserve(static_cast<size_t>(questions));
    for (int question = 1; question <= questions; ++question) {
        int stem = m_texts.findStem(sheet, question);
        if (stem < 0)
            stem = m_texts.internStem(QuestionTexts::stemOf(sheet.cell(TextColumn, blockRow(question))));
        const int answers = isFreeText(sheet, question) ? FreeText : m_texts.findAnswers(sheet, question, true);
        list.push_back({stem, answers, question});
    }
    std::sort(list.begin(), list.end(), [](const Question &a, const Question &b) {
        return a.stem != b.stem ? a.stem < b.stem : a.answers < b.answers;
    });
    Unmatched unmatched;
    unmatched.file = static_cast<int>(m_findings.size());
    unmatched.key.append(sheet.singleChoice() ? '1' : '0');
    for (const Question &question : list) {
        appendInt(unmatched.test, question.stem);
        appendInt(unmatched.test, question.answers);
        if (question.answers == FreeText)
            continue;
        const int block = blockRow(question.question);
        for (int i = 1; i <= AnswerRows; ++i) {
            const QByteArrayView key = sheet.cell(KeyColumn, answerRow(block, i));
            unmatched.key.append(key == words().right ? '1' : key == words().wrong ? '0' : '-');
        }
    }
    m_unmatched.push_back(std::move(unmatched));
}

QList<Finding> AnswerCheck::findings() const
{
    QList<Finding> findings = m_findings;
    if (m_anyMatched) {
        // The class's test is known: a file that matches none of the tests was changed, or is another test's.
        for (const Unmatched &file : m_unmatched)
            findings[file.file] = Finding::NoTest;
        return findings;
    }
    QHash<QByteArray, QList<const Unmatched *>> byTest;
    for (const Unmatched &file : m_unmatched)
        byTest[file.test] << &file;
    for (const QList<const Unmatched *> &files : std::as_const(byTest)) {
        QHash<QByteArray, int> keys;
        const QByteArray *most = nullptr;
        int mostFiles = 0;
        for (const Unmatched *file : files) {
            const int count = ++keys[file->key];
            if (count > mostFiles) {
                mostFiles = count;
                most = &file->key;
            }
        }
        const bool majority = files.size() > 1 && 2 * mostFiles > files.size();
        for (const Unmatched *file : files) {
            findings[file->file] = !majority          ? Finding::NotChecked
                                 : file->key == *most ? Finding::InOrder
                                                      : Finding::DiffersFromClass;
        }
    }
    return findings;
}

} // namespace Evaluation
