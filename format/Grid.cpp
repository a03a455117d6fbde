// The test grid: a table of text cells addressed as (column, row).
#include "format/Grid.h"

#include <algorithm>

// Stores cells as rows of differing length, separate from the announced counts, which reads and
// writes never check. Reads go through cellRef, which answers with an empty string outside
// storage; writes go through slot, which grows storage only for non-empty text. Storage can
// therefore be smaller than the counts or reach beyond them.
Grid::Grid(int columns, int rows)
    : m_columns(columns)
    , m_rows(rows)
{
}

QString Grid::cell(int column, int row) const
{
    return cellRef(column, row);
}

const QString &Grid::cellRef(int column, int row) const
{
    // Static, so the returned reference outlives the call.
    static const QString empty;
    if (row < 0 || column < 0 || row >= storedRows())
        return empty;
    const auto &cells = m_cells[static_cast<size_t>(row)];
    if (column >= static_cast<int>(cells.size()))
        return empty;
    return cells[static_cast<size_t>(column)];
}

// Null means there is nothing to write. On an empty grid, "x" at column 3, row 7 creates eight
// rows, of which only row 7 gets cells, four of them.
QString *Grid::slot(int column, int row, bool textEmpty)
{
    if (row < 0 || column < 0)
        return nullptr;
    if (row >= storedRows() || column >= storedColumns(row)) {
        if (textEmpty)
            return nullptr; // nothing stored there, nothing to clear
        if (row >= storedRows())
            m_cells.resize(static_cast<size_t>(row) + 1);
        auto &cells = m_cells[static_cast<size_t>(row)];
        if (column >= static_cast<int>(cells.size()))
            cells.resize(static_cast<size_t>(column) + 1);
    }
    return &m_cells[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

void Grid::setCell(int column, int row, const QString &text)
{
    if (QString *target = slot(column, row, text.isEmpty()))
        *target = text;
}

void Grid::setCell(int column, int row, QString &&text)
{
    if (QString *target = slot(column, row, text.isEmpty()))
        *target = std::move(text);
}

int Grid::storedColumns(int row) const
{
    if (row < 0 || row >= storedRows())
        return 0;
    return static_cast<int>(m_cells[static_cast<size_t>(row)].size());
}

void Grid::deleteRow(int row)
{
    if (row < 0 || row >= m_rows)
        return;
    if (row < storedRows())
        m_cells.erase(m_cells.begin() + row);
    // A single-row grid loses its cells but keeps a count of 1.
    m_rows = std::max(1, m_rows - 1);
}

void Grid::insertRow(int row)
{
    row = std::max(1, row);
    // At or past the stored rows everything already reads as empty, so only the count changes.
    if (row < storedRows())
        m_cells.insert(m_cells.begin() + row, std::vector<QString>());
    ++m_rows;
}

void Grid::clearRow(int row)
{
    if (row >= 0 && row < storedRows())
        m_cells[static_cast<size_t>(row)].clear();
}

void Grid::clear()
{
    m_cells.clear();
}

void Grid::reserve(int rows, int columns)
{
    if (rows <= storedRows())
        return;
    // Adds rows without cells: storedRows() rises while storedColumns() stays 0 for them.
    m_cells.resize(static_cast<size_t>(rows));
    for (auto &cells : m_cells)
        cells.reserve(static_cast<size_t>(columns));
}

bool Grid::operator==(const Grid &other) const
{
    if (m_columns != other.m_columns || m_rows != other.m_rows)
        return false;
    // The larger extent covers both grids, so a stored empty cell equals one never stored.
    const int rows = std::max(storedRows(), other.storedRows());
    for (int r = 0; r < rows; ++r) {
        const int columns = std::max(storedColumns(r), other.storedColumns(r));
        for (int c = 0; c < columns; ++c) {
            if (cell(c, r) != other.cell(c, r))
                return false;
        }
    }
    return true;
}
