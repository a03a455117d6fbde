// The part of an answer file an evaluation needs, read in one pass straight from the file's bytes.
#include "evaluation/AnswerSheet.h"

#include "evaluation/AnswerFileHead.h"
#include "format/Scrambler.h"
#include "format/TestLayout.h"

#include <algorithm>
#include <cstring>

namespace Evaluation {

namespace {

constexpr int Lowest = 32;   // the scrambler shifts the characters blank … "z", which are the
constexpr int Highest = 122; // same bytes in Windows-1252
constexpr int Span = Highest - Lowest + 1;
constexpr int TabledDraws = 1024;

// Every cell is decoded from the scrambler's seed, so the n-th scrambled character of any cell
// takes the same draw: the decoded byte for the first draws is looked up, later ones computed.
struct DecodeTable
{
    unsigned char decoded[TabledDraws][Span];
    Scrambler::Generator after; // the generator after the tabled draws
    DecodeTable()
    {
        Scrambler::Generator generator(Scrambler::Seed);
        for (int n = 0; n < TabledDraws; ++n) {
            const int draw = static_cast<int>(generator.draw(Scrambler::DrawRange));
            for (int code = Lowest; code <= Highest; ++code)
                decoded[n][code - Lowest] = static_cast<unsigned char>(Scrambler::shiftCode(code, draw, Scrambler::Direction::Read));
        }
        after = generator;
    }
};

const DecodeTable &decodeTable()
{
    static const DecodeTable table;
    return table;
}

// Entities make &, <, > and " longer by this much.
constexpr int escapeExtra(unsigned char byte)
{
    return byte == '&' ? 4 : byte == '<' || byte == '>' ? 3 : byte == '"' ? 5 : 0;
}

// Decodes size bytes of one cell from in to out; returns how much longer it stands in a page
// (AnswerSheet::escapedSize), and whether it stands there as it is.
int decodeCell(const unsigned char *in, qsizetype size, unsigned char *out, bool &verbatim)
{
    const DecodeTable &table = decodeTable();
    int extra = 0;
    int drawn = 0;
    int changed = 0;
    Scrambler::Generator generator = table.after;
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned char byte = in[i];
        unsigned char plain = byte;
        if (byte >= Lowest && byte <= Highest) {
            if (drawn < TabledDraws) {
                plain = table.decoded[drawn][byte - Lowest];
            } else {
                const int draw = static_cast<int>(generator.draw(Scrambler::DrawRange));
                plain = static_cast<unsigned char>(Scrambler::shiftCode(byte, draw, Scrambler::Direction::Read));
            }
            ++drawn;
            const int more = escapeExtra(plain);
            extra += more;
            changed |= more;
        } else if (byte != '\t' && AnswerSheet::isControlByte(byte)) {
            // A line break stands as a blank, another control character not at all.
            changed = 1;
            if (byte != '\n' && byte != '\r')
                --extra;
        }
        out[i] = plain;
    }
    verbatim = changed == 0;
    return extra;
}

} // namespace

void AnswerSheet::clear()
{
    for (std::vector<Cell> &column : m_columns)
        column.clear();
    m_used = 0;
    m_singleChoice = false;
}

void AnswerSheet::setKeyCell(int row, QByteArrayView word)
{
    if (row < 0)
        return;
    std::vector<Cell> &cells = m_columns[TestLayout::KeyColumn];
    if (static_cast<size_t>(row) >= cells.size())
        cells.resize(static_cast<size_t>(row) + 1, Cell{0, 0, 0, true});
    // Cells are kept by offset, so the storage may grow for the word.
    if (m_text.size() < m_used + word.size())
        m_text.resize(m_used + word.size());
    std::memcpy(m_text.data() + m_used, word.data(), static_cast<size_t>(word.size()));
    bool verbatim = true;
    int extra = 0;
    for (const char byte : word) {
        extra += escapeExtra(static_cast<unsigned char>(byte));
        verbatim = verbatim && escapeExtra(static_cast<unsigned char>(byte)) == 0 && !isControlByte(static_cast<unsigned char>(byte));
    }
    cells[static_cast<size_t>(row)] = Cell{m_used, static_cast<int>(word.size()), extra, verbatim};
    m_used += word.size();
}

int AnswerSheet::rows() const
{
    size_t rows = 0;
    for (int column = TestLayout::TextColumn; column <= TestLayout::KeyColumn; ++column)
        rows = std::max(rows, m_columns[column].size());
    return static_cast<int>(rows);
}

bool AnswerSheet::parse(QByteArrayView bytes, QString *error)
{
    using namespace TestLayout;
    clear();
    AnswerFileHead head;
    if (!readAnswerFileHead(bytes, head, error))
        return false;

    // Decoded cells are never longer than the file, so the storage never moves while it fills.
    if (m_text.size() < bytes.size())
        m_text.resize(bytes.size());
    const char *data = bytes.data();
    const qsizetype end = head.cellsEnd;
    qsizetype pos = head.cellsStart;
    // The file holds the cells column by column; what lies right of the key column is not needed
    // beyond the single-choice marker at the top of column 4.
    const int lastColumn = std::min(head.columns - 1, SingleChoiceColumn);
    for (int c = 0; c <= lastColumn && pos < end; ++c) {
        std::vector<Cell> *cells = c <= KeyColumn ? &m_columns[c] : nullptr;
        if (cells)
            cells->reserve(std::min<qsizetype>(head.rows, (end - pos) / 2 + 1));
        for (int r = 0; r < head.rows && pos < end; ++r) {
            const qsizetype start = pos;
            const void *cr = std::memchr(data + pos, '\r', static_cast<size_t>(end - pos));
            pos = cr ? static_cast<const char *>(cr) - data : end;
            const qsizetype size = pos - start;
            if (pos < end) {
                ++pos;
                if (pos < end && data[pos] == '\n')
                    ++pos;
            }
            if (cells) {
                auto *out = reinterpret_cast<unsigned char *>(m_text.data()) + m_used;
                bool verbatim = true;
                const int extra = decodeCell(reinterpret_cast<const unsigned char *>(data) + start, size, out, verbatim);
                cells->push_back(Cell{m_used, static_cast<int>(size), extra, verbatim});
                m_used += size;
            } else if (c == SingleChoiceColumn) {
                if (r == SingleChoiceRow) {
                    unsigned char marker[8];
                    const QByteArray single = singleChoiceMarker().toLatin1();
                    if (size == single.size()) {
                        bool verbatim = true;
                        decodeCell(reinterpret_cast<const unsigned char *>(data) + start, size, marker, verbatim);
                        m_singleChoice = std::memcmp(marker, single.constData(), static_cast<size_t>(size)) == 0;
                    }
                }
                break; // nothing more of the file is needed
            }
        }
    }
    return true;
}

} // namespace Evaluation
