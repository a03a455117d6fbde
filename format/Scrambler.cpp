// The cell scrambler: a reversible shift of the characters blank to "z" that makes cells illegible.
#include "format/Scrambler.h"

#include "format/Grid.h"

#include <algorithm>

namespace Scrambler {

namespace {
constexpr int Lowest = 32;   // the blank
constexpr int Highest = 122; // "z"
constexpr int Span = Highest - Lowest + 1;

// dst := transform(src) for every cell of the rectangle [0, columns) × [0, rows). Cells that
// hold no storage in src are empty, so only stored cells need work: first the rectangle of
// dst is emptied, then the stored cells of src are written. This walks no more cells than
// both grids hold, whatever counts a file announced.
template<typename Transform>
void copyRectangle(const Grid &src, Grid &dst, int columns, int rows, Transform transform)
{
    const int dstRows = std::min(rows, dst.storedRows());
    for (int r = 0; r < dstRows; ++r) {
        const int cols = std::min(columns, dst.storedColumns(r));
        for (int c = 0; c < cols; ++c)
            dst.setCell(c, r, QString());
    }
    const int srcRows = std::min(rows, src.storedRows());
    int widest = 0;
    for (int r = 0; r < srcRows; ++r)
        widest = std::max(widest, std::min(columns, src.storedColumns(r)));
    dst.reserve(srcRows, widest);
    for (int r = 0; r < srcRows; ++r) {
        const int cols = std::min(columns, src.storedColumns(r));
        for (int c = 0; c < cols; ++c) {
            const QString &text = src.cellRef(c, r);
            if (!text.isEmpty())
                dst.setCell(c, r, transform(text));
        }
    }
}
} // namespace

namespace {
inline int shift(int code, int draw, int d)
{
    int v = code + d * draw;
    if (v < Lowest || v > Highest)
        v -= d * Span;
    return v;
}
} // namespace

int shiftCode(int code, int draw, Direction direction)
{
    return shift(code, draw, static_cast<int>(direction));
}

namespace {
// Every cell starts from the seed, so every cell takes the same draws: the first ones are
// computed once. Longer cells go on with the generator.
constexpr int PrecomputedDraws = 1024;

struct DrawTable
{
    uint8_t draws[PrecomputedDraws];
    Generator after; // the generator's state after the precomputed draws
    DrawTable()
    {
        Generator generator(Seed);
        for (int i = 0; i < PrecomputedDraws; ++i)
            draws[i] = static_cast<uint8_t>(generator.draw(DrawRange));
        after = generator;
    }
};

const DrawTable &drawTable()
{
    static const DrawTable table;
    return table;
}
} // namespace

QString scramble(const QString &text, Direction direction)
{
    if (text.isEmpty())
        return text;
    const DrawTable &table = drawTable();
    Generator generator = table.after;
    const int d = static_cast<int>(direction);
    const qsizetype size = text.size();
    QString out(size, Qt::Uninitialized);
    const char16_t *in = reinterpret_cast<const char16_t *>(text.constData());
    char16_t *data = reinterpret_cast<char16_t *>(out.data());
    int drawn = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t code = in[i];
        if (code < Lowest || code > Highest) {
            data[i] = code;
            continue;
        }
        const int draw = drawn < PrecomputedDraws ? table.draws[drawn] : static_cast<int>(generator.draw(DrawRange));
        ++drawn;
        data[i] = static_cast<char16_t>(shift(code, draw, d));
    }
    return out;
}

void encodeAll(const Grid &testGrid, Grid &fileGrid)
{
    copyRectangle(testGrid, fileGrid, fileGrid.columnCount(), fileGrid.rowCount(), encode);
}

void decodeAll(const Grid &fileGrid, Grid &testGrid)
{
    copyRectangle(fileGrid, testGrid, fileGrid.columnCount(), fileGrid.rowCount(), decode);
}

} // namespace Scrambler
