#include "Scrambler.h"

#include "Grid.h"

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
    for (int r = 0; r < srcRows; ++r) {
        const int cols = std::min(columns, src.storedColumns(r));
        for (int c = 0; c < cols; ++c) {
            const QString text = src.cell(c, r);
            if (!text.isEmpty())
                dst.setCell(c, r, transform(text));
        }
    }
}
} // namespace

int shiftCode(int code, int draw, Direction direction)
{
    const int d = static_cast<int>(direction);
    int v = code + d * draw;
    if (v < Lowest || v > Highest)
        v -= d * Span;
    return v;
}

QString scramble(const QString &text, Direction direction)
{
    QString out = text;
    Generator generator(Seed); // every cell starts from the seed
    QChar *data = out.data();
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t code = data[i].unicode();
        if (code < Lowest || code > Highest)
            continue;
        const int draw = static_cast<int>(generator.draw(DrawRange));
        data[i] = QChar(static_cast<char16_t>(shiftCode(code, draw, direction)));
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
