// Checks each answer file of a class against the tests the teacher saved and against its class, and
// mends a rewritten key.
#include "evaluation/AnswerCheck.h"

#include "evaluation/AnswerFileHead.h"
#include "evaluation/AnswerSheet.h"
#include "format/Cp1252.h"
#include "format/Scrambler.h"
#include "evaluation/Scoring.h"
#include "evaluation/QuestionTexts.h"
#include "format/TestLayout.h"

#include <QHash>
#include <QSet>
#include <QRandomGenerator>

#include <algorithm>
#include <cstring>
#include <optional>

namespace Evaluation {

using namespace TestLayout;

namespace {

constexpr int AnswerRows = RowsPerBlock - 1;
// The single-choice marker is weighed as one more question with one answer row.
constexpr quint64 SingleChoiceItem = 0;

// The cells the check compares are compared as the file holds them, scrambled: the scrambler starts
// anew in every cell and shifts each character by its place alone, so two cells are equal exactly
// when their scrambled bytes are. Only the question text is unscrambled (its prefix goes).
struct Scrambled
{
    static QByteArray of(const QString &text) { return Scrambler::encode(text).toLatin1(); }
    QByteArray right = of(trueWord());
    QByteArray wrong = of(falseWord());
    QByteArray text = of(textMarker());
    QByteArray single = of(singleChoiceMarker());
    QByteArray end = of(endMarker());
    QByteArray blank = of(QStringLiteral(" "));
};

const Scrambled &scrambled()
{
    static const Scrambled words;
    return words;
}

// Where the cells of a grid file stand in its bytes, read by the grid file's rules (AnswerSheet reads
// the same cells, unscrambled).
class RawCells
{
public:
    bool read(QByteArrayView bytes)
    {
        for (auto &column : m_cells)
            column.clear();
        m_bytes = bytes;
        AnswerFileHead head;
        if (!readAnswerFileHead(bytes, head))
            return false;
        const char *data = bytes.data();
        const qsizetype end = head.cellsEnd;
        qsizetype pos = head.cellsStart;
        const int lastColumn = std::min(head.columns - 1, MediaColumn);
        for (int c = 0; c <= lastColumn && pos < end; ++c) {
            m_cells[c].reserve(static_cast<size_t>(std::min<qsizetype>(head.rows, (end - pos) / 2 + 1)));
            for (int r = 0; r < head.rows && pos < end; ++r) {
                const qsizetype start = pos;
                const void *cr = std::memchr(data + pos, '\r', static_cast<size_t>(end - pos));
                pos = cr ? static_cast<const char *>(cr) - data : end;
                m_cells[c].emplace_back(start, static_cast<int>(pos - start));
                if (pos < end) {
                    ++pos;
                    if (pos < end && data[pos] == '\n')
                        ++pos;
                }
            }
        }
        return true;
    }
    QByteArrayView cell(int column, int row) const
    {
        const auto &cells = m_cells[column];
        if (row < 0 || static_cast<size_t>(row) >= cells.size())
            return {};
        return m_bytes.sliced(cells[static_cast<size_t>(row)].first, cells[static_cast<size_t>(row)].second);
    }
    // The bytes from the cell of row first to that of row last of a column, with what stands between
    // them; rows beyond the file's end count as empty.
    QByteArrayView span(int column, int first, int last) const
    {
        const auto &cells = m_cells[column];
        if (first < 0 || static_cast<size_t>(first) >= cells.size())
            return {};
        const size_t end = std::min(static_cast<size_t>(last), cells.size() - 1);
        const qsizetype from = cells[static_cast<size_t>(first)].first;
        return m_bytes.sliced(from, cells[end].first + cells[end].second - from);
    }
    // The first row from row 1 on whose text is the end marker, as the scoring finds it; -1 without one.
    int endRow() const
    {
        size_t rows = 0;
        for (int column = TextColumn; column <= KeyColumn; ++column)
            rows = std::max(rows, m_cells[column].size());
        const QByteArrayView marker(scrambled().end);
        for (int row = 1; row < static_cast<int>(rows); ++row) {
            if (cell(TextColumn, row) == marker)
                return row;
        }
        return -1;
    }

private:
    QByteArrayView m_bytes;
    std::vector<std::pair<qsizetype, int>> m_cells[5];
};

// The unscrambled text of a cell. The n-th character of every cell takes the same draw, so the
// characters of the first draws are looked up.
void unscramble(QByteArrayView cell, QByteArray &out)
{
    constexpr int Lowest = 32;
    constexpr int Highest = 122;
    constexpr int Tabled = 256;
    struct Table
    {
        unsigned char plain[Tabled][Highest - Lowest + 1];
        Scrambler::Generator after;
        Table()
        {
            for (int n = 0; n < Tabled; ++n) {
                const int draw = static_cast<int>(after.draw(Scrambler::DrawRange));
                for (int code = Lowest; code <= Highest; ++code)
                    plain[n][code - Lowest] = static_cast<unsigned char>(Scrambler::shiftCode(code, draw, Scrambler::Direction::Read));
            }
        }
    };
    static const Table table;
    out.resize(cell.size());
    Scrambler::Generator generator = table.after;
    int drawn = 0;
    for (qsizetype i = 0; i < cell.size(); ++i) {
        const int code = static_cast<unsigned char>(cell[i]);
        if (code < Lowest || code > Highest) {
            out[i] = cell[i];
            continue;
        }
        out[i] = static_cast<char>(drawn < Tabled ? table.plain[drawn][code - Lowest]
                                                  : Scrambler::shiftCode(code, static_cast<int>(generator.draw(Scrambler::DrawRange)),
                                                                         Scrambler::Direction::Read));
        ++drawn;
    }
}


// A key as its cells hold it: bit i of right ("wahr") and wrong ("falsch") for answer row i + 1, only
// for rows that show an answer.
struct Key
{
    quint8 right = 0;
    quint8 wrong = 0;
    friend bool operator==(Key a, Key b) { return a.right == b.right && a.wrong == b.wrong; }
    friend bool operator!=(Key a, Key b) { return !(a == b); }
    // The rows this key says anything about.
    quint8 set() const { return right | wrong; }
};

// True when key says on every row that the teacher's key sets what the teacher's key says.
bool agrees(Key key, Key teachers)
{
    const quint8 mask = teachers.set();
    return ((key.right ^ teachers.right) & mask) == 0 && ((key.wrong ^ teachers.wrong) & mask) == 0;
}

struct Question
{
    quint64 id = 0; // what makes it this question
    Key key;
    bool freeText = false;
};

// The questions of a test or answer file by their place, and their key.
struct Sheet
{
    std::vector<Question> questions;
    Key single; // the single-choice marker: right when set, wrong when not
    quint64 signature = 0; // the questions whatever their order
    quint64 order = 0;     // the questions in their order
    // item → place (from 0). A question that occurs once is its own item; questions that are alike
    // in everything but their key (twins) are items by their turn among the twins, which only files
    // of the same order share.
    std::vector<std::pair<quint64, int>> places; // sorted by item
    std::vector<quint64> items;      // the questions that occur once, in their order
    std::vector<quint64> twinItems;  // the twins, in their order

    int placeOf(quint64 item) const
    {
        const auto found = std::lower_bound(places.begin(), places.end(), std::pair<quint64, int>(item, -1));
        return found != places.end() && found->first == item ? found->second : -1;
    }
    std::optional<Key> keyOf(quint64 item) const
    {
        if (item == SingleChoiceItem)
            return single;
        const int place = placeOf(item);
        if (place < 0)
            return std::nullopt;
        return questions[static_cast<size_t>(place)].key;
    }
};

quint64 seed()
{
    // Drawn per run, so a pupil cannot make two questions look alike to the check.
    static const quint64 value = QRandomGenerator::system()->generate64();
    return value;
}

quint64 mix(quint64 hash, QByteArrayView field)
{
    hash ^= static_cast<quint64>(field.size()) * 0x9E3779B97F4A7C15ull;
    return static_cast<quint64>(qHashBits(field.data(), static_cast<size_t>(field.size()), static_cast<size_t>(hash))) * 0xff51afd7ed558ccdull
        ^ hash;
}

quint64 questionId(const RawCells &cells, int question, bool freeText, QByteArray &scratch)
{
    const int block = blockRow(question);
    quint64 hash = seed();
    unscramble(cells.cell(TextColumn, block), scratch);
    hash = mix(hash, QuestionTexts::stemOf(scratch));
    hash = mix(hash, cells.cell(PictureColumn, block));
    hash = mix(hash, cells.cell(MediaColumn, block));
    hash = mix(hash, freeText ? QByteArrayView("T") : QByteArrayView("M"));
    // What a pupil types into a free-text question is no part of it. The answer cells stand one after
    // the other in the file, with their line ends between them.
    if (!freeText)
        hash = mix(hash, cells.span(TextColumn, answerRow(block, 1), answerRow(block, AnswerRows)));
    return hash == SingleChoiceItem ? 1 : hash;
}

Key keyOf(const RawCells &cells, int question, const Scrambled &words)
{
    const int block = blockRow(question);
    Key key;
    for (int i = 0; i < AnswerRows; ++i) {
        const int row = answerRow(block, i + 1);
        const QByteArrayView text = cells.cell(TextColumn, row);
        if (text.isEmpty() || text == QByteArrayView(words.blank))
            continue;
        const QByteArrayView cell = cells.cell(KeyColumn, row);
        if (cell == QByteArrayView(words.right))
            key.right |= quint8(1u << i);
        else if (cell == QByteArrayView(words.wrong))
            key.wrong |= quint8(1u << i);
    }
    return key;
}

// A seeded hash of the whole file: the second pass mends only the file the first pass weighed.
quint64 fingerprint(QByteArrayView bytes)
{
    return mix(seed() ^ 0x5bd1e995ull, bytes);
}

void read(const RawCells &cells, Sheet &into, QByteArray &scratch)
{
    const int endRow = cells.endRow();
    const int questions = endRow < 0 ? 0 : endRow / RowsPerBlock;
    into.questions.clear();
    into.questions.reserve(static_cast<size_t>(questions));
    const Scrambled &words = scrambled();
    for (int question = 1; question <= questions; ++question) {
        Question entry;
        entry.freeText = cells.cell(PictureColumn, textMarkerRow(blockRow(question))) == QByteArrayView(words.text);
        entry.id = questionId(cells, question, entry.freeText, scratch);
        if (!entry.freeText)
            entry.key = keyOf(cells, question, words);
        into.questions.push_back(entry);
    }
    into.single = cells.cell(SingleChoiceColumn, SingleChoiceRow) == QByteArrayView(words.single) ? Key{1, 0} : Key{0, 1};
    std::vector<quint64> ids;
    ids.reserve(into.questions.size());
    for (const Question &question : into.questions)
        ids.push_back(question.id);
    quint64 order = 1469598103934665603ull;
    for (const quint64 id : ids) {
        order ^= id;
        order *= 1099511628211ull;
    }
    into.order = order ^ static_cast<quint64>(ids.size());
    std::sort(ids.begin(), ids.end());
    quint64 signature = 1469598103934665603ull;
    for (const quint64 id : ids) {
        signature ^= id;
        signature *= 1099511628211ull;
    }
    into.signature = signature ^ static_cast<quint64>(ids.size());
    into.places.clear();
    into.items.clear();
    into.twinItems.clear();
    std::vector<std::pair<quint64, int>> turns; // twins seen so far, and how often
    into.places.reserve(into.questions.size());
    for (size_t i = 0; i < into.questions.size(); ++i) {
        const Question &question = into.questions[i];
        if (question.freeText)
            continue;
        const auto range = std::equal_range(ids.begin(), ids.end(), question.id);
        if (range.second - range.first == 1) {
            into.places.emplace_back(question.id, static_cast<int>(i));
            into.items.push_back(question.id);
        } else {
            auto seen = std::find_if(turns.begin(), turns.end(), [&](const auto &t) { return t.first == question.id; });
            if (seen == turns.end())
                seen = turns.insert(turns.end(), {question.id, 0});
            const int turn = seen->second++;
            const quint64 item = (question.id ^ (0x9E3779B97F4A7C15ull * static_cast<quint64>(turn + 1))) | 1;
            into.places.emplace_back(item, static_cast<int>(i));
            into.twinItems.push_back(item);
        }
    }
    std::sort(into.places.begin(), into.places.end());
}

QString germanTime(const QDateTime &time)
{
    const QDateTime local = time.toLocalTime();
    return QStringLiteral("am %1 um %2 Uhr").arg(local.toString(QStringLiteral("dd.MM.yyyy")), local.toString(QStringLiteral("HH:mm")));
}

int rank(Finding finding)
{
    switch (finding) {
    case Finding::InOrder:
        return 0;
    case Finding::NotChecked:
        return 1;
    case Finding::DiffersFromClass:
        return 2;
    case Finding::NoTest:
        return 3;
    case Finding::KeyChanged:
        return 4;
    }
    return 0;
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

struct AnswerCheck::Data
{
    struct TestEntry
    {
        Test about;
        Sheet sheet;
        QList<QByteArray> stems; // by place, for the notes
        int order = 0;
    };
    // A key cell to set in a file as it is scored.
    struct Mend
    {
        int place = 0; // from 0; -1 for the single-choice marker
        Key key; // the teacher's key; only its set rows are written
    };
    struct File
    {
        Sheet sheet;
        quint64 fingerprint = 0;
        Finding finding = Finding::InOrder;
        std::vector<Mend> mends;
    };

    std::vector<TestEntry> tests;
    std::vector<File> files;
    RawCells cells;     // scratch for one file
    QByteArray scratch; // one cell unscrambled
    QList<TestFinding> testFindings;
    QStringList notes;
    QSet<QPair<quint64, quint64>> changedElsewhere; // (group, item) whose key was changed on another computer
    bool settled = false;

    // The teacher's versions of a test, the one the class is scored by first.
    std::vector<const TestEntry *> trustedOf(quint64 signature) const;
    void settleGroup(quint64 signature, const std::vector<int> &members, bool anyTestMatched,
                     QHash<QPair<quint64, quint64>, Key> &majorities);
    // Weighs items of the files members against the teacher's versions and the tests beside them;
    // the class's keys are kept in majorities under the group's key.
    void settleItems(quint64 group, const std::vector<quint64> &items, const std::vector<int> &members,
                     const std::vector<const TestEntry *> &trusted, const std::vector<const TestEntry *> &beside,
                     bool markUnchecked, QHash<QPair<quint64, quint64>, Key> &majorities);
    void settleBesideTests(const QHash<quint64, std::vector<int>> &groups, const QHash<QPair<quint64, quint64>, Key> &majorities);
    void raise(File &file, Finding finding)
    {
        if (rank(finding) > rank(file.finding))
            file.finding = finding;
    }
    static QString label(const TestEntry &test, quint64 item);
};

AnswerCheck::AnswerCheck()
    : d(std::make_unique<Data>())
{
}

AnswerCheck::~AnswerCheck() = default;
AnswerCheck::AnswerCheck(AnswerCheck &&) noexcept = default;
AnswerCheck &AnswerCheck::operator=(AnswerCheck &&) noexcept = default;

void AnswerCheck::addTest(QByteArrayView bytes, const Test &about)
{
    Data::TestEntry entry;
    if (!d->cells.read(bytes))
        return;
    read(d->cells, entry.sheet, d->scratch);
    if (entry.sheet.questions.empty())
        return; // nothing an answer file could be matched by
    entry.about = about;
    entry.order = static_cast<int>(d->tests.size());
    for (int question = 1; question <= static_cast<int>(entry.sheet.questions.size()); ++question) {
        unscramble(d->cells.cell(TextColumn, blockRow(question)), d->scratch);
        entry.stems << QuestionTexts::stemOf(d->scratch).toByteArray();
    }
    d->tests.push_back(std::move(entry));
}

int AnswerCheck::testCount() const
{
    return static_cast<int>(d->tests.size());
}

void AnswerCheck::addAnswerFile(QByteArrayView bytes)
{
    Data::File file;
    // A file the grid reader cannot read has no questions, as the scoring sees it.
    if (d->cells.read(bytes))
        read(d->cells, file.sheet, d->scratch);
    file.fingerprint = fingerprint(bytes);
    d->files.push_back(std::move(file));
    d->settled = false;
}

std::vector<const AnswerCheck::Data::TestEntry *> AnswerCheck::Data::trustedOf(quint64 signature) const
{
    std::vector<const TestEntry *> trusted;
    for (const TestEntry &test : tests) {
        if (test.about.source != Source::Beside && test.sheet.signature == signature)
            trusted.push_back(&test);
    }
    // Named tests first, in the order given; then the copies, newest first.
    std::stable_sort(trusted.begin(), trusted.end(), [](const TestEntry *a, const TestEntry *b) {
        const bool aNamed = a->about.source == Source::Named;
        const bool bNamed = b->about.source == Source::Named;
        if (aNamed != bNamed)
            return aNamed;
        if (aNamed)
            return a->order < b->order;
        return a->about.saved > b->about.saved;
    });
    return trusted;
}

QString AnswerCheck::Data::label(const TestEntry &test, quint64 item)
{
    if (item == SingleChoiceItem)
        return QStringLiteral("Die Einstellung „Single Choice“");
    const int place = test.sheet.placeOf(item);
    if (place < 0)
        return {};
    QString stem = Cp1252::decode(test.stems.at(place));
    stem.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (stem.size() > 60)
        stem = stem.left(59).trimmed() + QStringLiteral("…");
    return QStringLiteral("Aufgabe %1 („%2“)").arg(place + 1).arg(stem);
}

void AnswerCheck::Data::settleGroup(quint64 signature, const std::vector<int> &members, bool anyTestMatched,
                                    QHash<QPair<quint64, quint64>, Key> &majorities)
{
    const std::vector<const TestEntry *> trusted = trustedOf(signature);
    std::vector<const TestEntry *> beside;
    for (const TestEntry &test : tests) {
        if (test.about.source == Source::Beside && test.sheet.signature == signature)
            beside.push_back(&test);
    }
    if (trusted.empty() && beside.empty() && members.size() == 1) {
        // A file alone with its questions: another test's, or texts changed so no test matches.
        files[static_cast<size_t>(members.front())].finding = anyTestMatched ? Finding::NoTest : Finding::NotChecked;
        return;
    }

    const Sheet &first = files[static_cast<size_t>(members.front())].sheet;
    std::vector<quint64> items{SingleChoiceItem};
    items.insert(items.end(), first.items.begin(), first.items.end());
    settleItems(signature, items, members, trusted, beside, true, majorities);

    // Twins are told apart by their place only among files and tests of one order.
    QHash<quint64, std::vector<int>> byOrder;
    QList<quint64> orders;
    for (const int member : members) {
        const quint64 order = files[static_cast<size_t>(member)].sheet.order;
        if (!byOrder.contains(order))
            orders << order;
        byOrder[order].push_back(member);
    }
    for (const quint64 order : std::as_const(orders)) {
        const std::vector<int> &sameOrder = byOrder[order];
        const Sheet &sample = files[static_cast<size_t>(sameOrder.front())].sheet;
        if (sample.twinItems.empty())
            continue;
        std::vector<const TestEntry *> trustedInOrder;
        std::vector<const TestEntry *> besideInOrder;
        for (const TestEntry *test : trusted) {
            if (test->sheet.order == order)
                trustedInOrder.push_back(test);
        }
        for (const TestEntry *test : beside) {
            if (test->sheet.order == order)
                besideInOrder.push_back(test);
        }
        settleItems(order, sample.twinItems, sameOrder, trustedInOrder, besideInOrder, false, majorities);
    }
}

void AnswerCheck::Data::settleItems(quint64 group, const std::vector<quint64> &items, const std::vector<int> &members,
                                    const std::vector<const TestEntry *> &trusted, const std::vector<const TestEntry *> &beside,
                                    bool markUnchecked, QHash<QPair<quint64, quint64>, Key> &majorities)
{
    const int n = static_cast<int>(members.size());
    std::vector<Key> keys(members.size());
    for (const quint64 item : items) {
        for (int m = 0; m < n; ++m)
            keys[static_cast<size_t>(m)] = files[static_cast<size_t>(members[static_cast<size_t>(m)])].sheet.keyOf(item).value_or(Key{});
        // The class's key: the one more than half of the files carry.
        std::optional<Key> majority;
        if (n >= 2) {
            std::vector<std::pair<Key, int>> counts;
            for (const Key key : keys) {
                auto found = std::find_if(counts.begin(), counts.end(), [key](const auto &c) { return c.first == key; });
                if (found == counts.end())
                    counts.emplace_back(key, 1);
                else
                    ++found->second;
            }
            for (const auto &count : counts) {
                if (2 * count.second > n)
                    majority = count.first;
            }
        }
        if (majority)
            majorities.insert({group, item}, *majority);

        if (trusted.empty()) {
            for (int m = 0; m < n; ++m) {
                File &file = files[static_cast<size_t>(members[static_cast<size_t>(m)])];
                if (!majority) {
                    if (markUnchecked)
                        raise(file, Finding::NotChecked);
                } else if (keys[static_cast<size_t>(m)] != *majority) {
                    raise(file, Finding::DiffersFromClass);
                }
            }
            continue;
        }

        std::vector<Key> teachers;
        for (const TestEntry *test : trusted)
            teachers.push_back(test->sheet.keyOf(item).value_or(Key{}));
        const auto anyTeachers = [&](Key key) {
            return std::any_of(teachers.begin(), teachers.end(), [key](Key t) { return agrees(key, t); });
        };

        const bool someFileHasTeachersKey = std::any_of(keys.begin(), keys.end(), anyTeachers);
        if (majority && !anyTeachers(*majority) && !someFileHasTeachersKey) {
            // Most files carry a key the teacher never saved here, and none carries one the teacher
            // did: the test was changed on another computer. The files keep their key; a file that
            // disagrees with the class as well is named, but there is no key to trust that could mend it.
            changedElsewhere.insert({group, item});
            for (int m = 0; m < n; ++m) {
                const Key key = keys[static_cast<size_t>(m)];
                if (key != *majority && !anyTeachers(key))
                    raise(files[static_cast<size_t>(members[static_cast<size_t>(m)])], Finding::DiffersFromClass);
            }
            const TestEntry *confirming = nullptr;
            for (const TestEntry *test : beside) {
                if (test->sheet.keyOf(item).value_or(Key{}) == *majority) {
                    confirming = test;
                    break;
                }
            }
            const QString what = label(confirming ? *confirming : *trusted.front(), item);
            const QString text = confirming
                ? QStringLiteral("%1: Die Testdatei „%2“ und die Antwortdateien tragen eine andere Lösung als deine Kopie "
                                 "auf diesem Computer. Der Test wurde wohl an einem anderen Computer geändert; bewertet ist "
                                 "mit der Lösung der Antwortdateien.")
                      .arg(what, confirming->about.path)
                : QStringLiteral("%1: Die Antwortdateien tragen übereinstimmend eine andere Lösung als deine Kopie auf "
                                 "diesem Computer. Der Test wurde wohl an einem anderen Computer geändert; bewertet ist mit "
                                 "der Lösung der Antwortdateien.")
                      .arg(what);
            if (!notes.contains(text))
                notes << text;
            continue;
        }

        // The class is scored by the teacher's newest key.
        const TestEntry &newest = *trusted.front();
        const Key newestKey = teachers.front();
        bool corrected = false;
        for (int m = 0; m < n; ++m) {
            const Key key = keys[static_cast<size_t>(m)];
            if (agrees(key, newestKey))
                continue;
            File &file = files[static_cast<size_t>(members[static_cast<size_t>(m)])];
            Mend mend;
            mend.key = newestKey;
            mend.place = item == SingleChoiceItem ? -1 : file.sheet.placeOf(item);
            file.mends.push_back(mend);
            if (anyTeachers(key))
                corrected = true; // a key the teacher gave, and changed since
            else
                raise(file, Finding::KeyChanged);
        }
        if (corrected) {
            // When: the oldest of the newest versions that carry the key the class is scored by.
            QDateTime since = newest.about.saved;
            for (size_t v = 1; v < trusted.size() && newest.about.source != Source::Named; ++v) {
                if (teachers[v] != newestKey)
                    break;
                since = trusted[v]->about.saved;
            }
            QString text = item == SingleChoiceItem
                ? QStringLiteral("Die Einstellung „Single Choice“ wurde %1 geändert").arg(germanTime(since))
                : QStringLiteral("%1: Lösung %2 korrigiert").arg(label(newest, item), germanTime(since));
            if (newest.about.source == Source::Named)
                text += QStringLiteral(" (Testdatei „%1“)").arg(newest.about.path);
            text += QStringLiteral("; die Klasse ist mit der korrigierten Lösung bewertet.");
            if (!notes.contains(text))
                notes << text;
        }
    }
}

void AnswerCheck::Data::settleBesideTests(const QHash<quint64, std::vector<int>> &groups,
                                          const QHash<QPair<quint64, quint64>, Key> &majorities)
{
    for (const TestEntry &test : tests) {
        if (test.about.source != Source::Beside)
            continue;
        // The teacher's copies of this test: saved under its name into its folder, or with its questions.
        bool anyCopy = false;
        bool sameBytes = false;
        bool sameQuestions = false;
        for (const TestEntry &copy : tests) {
            if (copy.about.source != Source::TeacherCopy)
                continue;
            const bool sameFile = !copy.about.projectFolder.isEmpty() && copy.about.projectFolder == test.about.projectFolder
                && copy.about.fileName.compare(test.about.fileName, Qt::CaseInsensitive) == 0;
            if (!sameFile && copy.sheet.signature != test.sheet.signature)
                continue;
            anyCopy = true;
            sameBytes = sameBytes || (!copy.about.sha256.isEmpty() && copy.about.sha256 == test.about.sha256);
            sameQuestions = sameQuestions || copy.sheet.signature == test.sheet.signature;
        }
        if (sameBytes)
            continue;
        const bool taken = groups.contains(test.sheet.signature);
        if (anyCopy && !sameQuestions) {
            // Questions the teacher never saved here: a test the class did not take is a changed one.
            if (!taken)
                testFindings << TestFinding{test.about.path, changedTestFileText()};
            continue;
        }
        const std::vector<const TestEntry *> trusted = trustedOf(test.sheet.signature);
        std::vector<std::pair<quint64, bool>> items{{SingleChoiceItem, false}}; // item, twin
        for (const quint64 item : test.sheet.items)
            items.emplace_back(item, false);
        for (const quint64 item : test.sheet.twinItems)
            items.emplace_back(item, true);
        bool differsFromTeacher = false;
        bool differsFromClass = false;
        for (const auto &[item, twin] : items) {
            const Key key = test.sheet.keyOf(item).value_or(Key{});
            const auto majority = majorities.constFind({twin ? test.sheet.order : test.sheet.signature, item});
            const bool classAgrees = majority != majorities.constEnd() && majority.value() == key;
            const bool changedBeforeTheLesson = changedElsewhere.contains({twin ? test.sheet.order : test.sheet.signature, item});
            bool anyTeacher = false;
            bool teacherAgrees = false;
            for (const TestEntry *t : trusted) {
                if (twin && t->sheet.order != test.sheet.order)
                    continue;
                anyTeacher = true;
                teacherAgrees = teacherAgrees || agrees(key, t->sheet.keyOf(item).value_or(Key{}));
            }
            if (anyTeacher && !teacherAgrees && !(classAgrees && changedBeforeTheLesson))
                differsFromTeacher = true;
            if (!anyTeacher && majority != majorities.constEnd() && !classAgrees)
                differsFromClass = true;
        }
        if (differsFromTeacher)
            testFindings << TestFinding{test.about.path, anyCopy ? changedTestFileText() : findingText(Finding::DiffersFromClass)};
        else if (differsFromClass)
            testFindings << TestFinding{test.about.path, findingText(Finding::DiffersFromClass)};
    }
}

void AnswerCheck::settle()
{
    d->notes.clear();
    d->testFindings.clear();
    d->changedElsewhere.clear();
    QHash<quint64, std::vector<int>> groups;
    QList<quint64> order; // the groups in the order of their first file
    for (int i = 0; i < static_cast<int>(d->files.size()); ++i) {
        Data::File &file = d->files[static_cast<size_t>(i)];
        file.finding = Finding::InOrder;
        file.mends.clear();
        if (file.sheet.questions.empty()) {
            file.finding = Finding::NotChecked;
            continue;
        }
        auto &members = groups[file.sheet.signature];
        if (members.empty())
            order << file.sheet.signature;
        members.push_back(i);
    }
    bool anyTestMatched = false;
    for (const Data::TestEntry &test : d->tests)
        anyTestMatched = anyTestMatched || groups.contains(test.sheet.signature);
    QHash<QPair<quint64, quint64>, Key> majorities;
    for (const quint64 signature : std::as_const(order))
        d->settleGroup(signature, groups.value(signature), anyTestMatched, majorities);
    d->settleBesideTests(groups, majorities);
    d->settled = true;
}

void AnswerCheck::applyKey(int index, QByteArrayView bytes, AnswerSheet &sheet) const
{
    if (index < 0 || static_cast<size_t>(index) >= d->files.size())
        return;
    const Data::File &file = d->files[static_cast<size_t>(index)];
    // The file is read anew for scoring: one that is no longer the file weighed stays as it is.
    if (file.mends.empty() || fingerprint(bytes) != file.fingerprint)
        return;
    static const QByteArray right = trueWord().toLatin1();
    static const QByteArray wrong = falseWord().toLatin1();
    for (const Data::Mend &mend : file.mends) {
        if (mend.place < 0) {
            sheet.setSingleChoice(mend.key.right != 0);
            continue;
        }
        const int block = blockRow(mend.place + 1);
        for (int i = 0; i < AnswerRows; ++i) {
            const int row = answerRow(block, i + 1);
            const QByteArrayView text = sheet.cell(TextColumn, row);
            if (text.isEmpty() || text == " ")
                continue;
            if (mend.key.right >> i & 1)
                sheet.setKeyCell(row, right);
            else if (mend.key.wrong >> i & 1)
                sheet.setKeyCell(row, wrong);
        }
    }
}

QList<Finding> AnswerCheck::findings() const
{
    QList<Finding> findings;
    findings.reserve(static_cast<qsizetype>(d->files.size()));
    for (const Data::File &file : d->files)
        findings << (d->settled ? file.finding : Finding::NotChecked);
    return findings;
}

QList<AnswerCheck::TestFinding> AnswerCheck::testFindings() const
{
    return d->testFindings;
}

QStringList AnswerCheck::notes() const
{
    return d->notes;
}

} // namespace Evaluation
