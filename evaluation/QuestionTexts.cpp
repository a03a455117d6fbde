// The question and answer texts of answer files and tests, each kept once and known by a number.
#include "evaluation/QuestionTexts.h"

#include "evaluation/AnswerSheet.h"
#include "format/TestLayout.h"

#include <QtEndian>

namespace Evaluation {

using namespace TestLayout;

namespace {

// Looks up an answer sheet's texts in two stages: first against the two numbers last seen at the
// same question place, then through a hash that leads from the text to its index in a list. A
// question is reduced to its stem, while the answer cells of a block are packed into one byte
// array that serves as a single key. The lists only grow, so a number once given stays valid as
// long as the object lives.
constexpr int AnswerRows = RowsPerBlock - 1;

// A fixed ASCII set: independent of the locale, and defined for negative char values, which
// std::isspace is not.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// True when joined (the answer texts, each after its length) holds exactly the answer cells of the block.
bool sameAnswers(const QByteArray &joined, const AnswerSheet &sheet, int block)
{
    qsizetype at = 0;
    for (int i = 1; i <= AnswerRows; ++i) {
        const QByteArrayView text = sheet.cell(TextColumn, answerRow(block, i));
        // Lengths are compared before bytes, so a cell "ab" does not match a kept "abc".
        if (at + 4 > joined.size() || qFromLittleEndian<quint32>(joined.constData() + at) != quint32(text.size()))
            return false;
        at += 4;
        if (QByteArrayView(joined.constData() + at, text.size()) != text)
            return false;
        at += text.size();
    }
    return at == joined.size();
}

// The new number is the list's size before appending, so list and hash must grow together; the
// first text gets 0.
int intern(QHash<QByteArray, int> &ids, QList<QByteArray> &texts, const QByteArray &text)
{
    const auto found = ids.constFind(text);
    if (found != ids.constEnd())
        return found.value();
    const int id = static_cast<int>(texts.size());
    texts << text;
    ids.insert(text, id);
    return id;
}

} // namespace

QByteArrayView QuestionTexts::stemOf(QByteArrayView cell)
{
    // Only the first colon separates: "Aufgabe 3: Was ist 4:2?" gives "Was ist 4:2?". The result
    // points into the cell's bytes and must not outlive them.
    const qsizetype colon = cell.indexOf(':');
    QByteArrayView rest = colon < 0 ? cell : cell.sliced(colon + 1);
    while (!rest.isEmpty() && isSpace(rest.front()))
        rest = rest.sliced(1);
    while (!rest.isEmpty() && isSpace(rest.back()))
        rest.chop(1);
    return rest;
}

void QuestionTexts::joinAnswers(const AnswerSheet &sheet, int block, QByteArray &joined)
{
    joined.clear();
    for (int i = 1; i <= AnswerRows; ++i) {
        const QByteArrayView text = sheet.cell(TextColumn, answerRow(block, i));
        char size[4];
        // The lengths keep the key unambiguous: "ab", "c" and "a", "bc" would otherwise join to
        // the same bytes.
        qToLittleEndian<quint32>(static_cast<quint32>(text.size()), size);
        joined.append(size, 4);
        joined.append(text);
    }
}

QList<QByteArray> QuestionTexts::splitAnswers(const QByteArray &joined)
{
    QList<QByteArray> texts;
    qsizetype at = 0;
    while (at + 4 <= joined.size()) {
        const quint32 size = qFromLittleEndian<quint32>(joined.constData() + at);
        at += 4;
        texts << joined.mid(at, size);
        at += size;
    }
    return texts;
}

QuestionTexts::Recent &QuestionTexts::recentAt(int question)
{
    // Grows on demand, which can move the entries: the returned reference holds only until the
    // next call.
    if (m_recent.size() < static_cast<size_t>(question))
        m_recent.resize(static_cast<size_t>(question));
    return m_recent[static_cast<size_t>(question - 1)];
}

int QuestionTexts::findStem(const AnswerSheet &sheet, int question)
{
    Recent &recent = recentAt(question);
    const QByteArrayView stem = stemOf(sheet.cell(TextColumn, blockRow(question)));
    // A hit leaves the order of the two slots alone; only a find through the hash pushes the older
    // one out.
    for (const int seen : recent.stems) {
        if (seen >= 0 && m_stems.at(seen) == stem)
            return seen;
    }
    // The lookup borrows the sheet's bytes without copying; internStem makes a real copy because
    // its key is kept.
    const int id = m_stemIds.value(QByteArray::fromRawData(stem.data(), stem.size()), Unknown);
    if (id >= 0) {
        recent.stems[1] = recent.stems[0];
        recent.stems[0] = id;
    }
    return id;
}

int QuestionTexts::internStem(QByteArrayView stem)
{
    return intern(m_stemIds, m_stems, stem.toByteArray());
}

int QuestionTexts::findAnswers(const AnswerSheet &sheet, int question, bool add)
{
    const int block = blockRow(question);
    Recent &recent = recentAt(question);
    for (const int id : recent.answers) {
        if (id >= 0 && sameAnswers(m_answerTexts.at(id), sheet, block))
            return id;
    }
    joinAnswers(sheet, block, m_scratch);
    // Interning shares the scratch's data with list and hash; the next clear leaves theirs intact,
    // since QByteArray copies on write.
    const int id = add ? intern(m_answerIds, m_answerTexts, m_scratch) : m_answerIds.value(m_scratch, Unknown);
    if (id >= 0) {
        recent.answers[1] = recent.answers[0];
        recent.answers[0] = id;
    }
    return id;
}

} // namespace Evaluation
