// The test grid: a table of text cells addressed as (column, row).
#pragma once

#include <QString>
#include <vector>

// Cells can be read and written at any coordinate, also beyond the row and column
// counts; a cell never written reads as the empty string. Storage grows only with the
// cells actually set, so a file announcing absurd counts costs no memory.
class Grid
{
public:
    static constexpr int DefaultColumns = 5;
    static constexpr int DefaultRows = 1201;

    explicit Grid(int columns = DefaultColumns, int rows = DefaultRows);

    int columnCount() const { return m_columns; }
    int rowCount() const { return m_rows; }
    void setColumnCount(int columns) { m_columns = columns; }
    void setRowCount(int rows) { m_rows = rows; }

    QString cell(int column, int row) const;
    // The cell without a copy; valid until the grid changes.
    const QString &cellRef(int column, int row) const;
    void setCell(int column, int row, const QString &text);
    void setCell(int column, int row, QString &&text);

    // Every row below moves up by one, the last row becomes empty, the row count drops by one.
    void deleteRow(int row);
    // An empty row at row (never inside the header row 0); rows from there move down.
    void insertRow(int row);
    void clearRow(int row);
    // Forgets every cell; the counts stay.
    void clear();
    // Prepares storage for rows × columns cells (a hint; reading is faster with it).
    void reserve(int rows, int columns);

    // Rows that hold storage (an upper bound for the last row with a non-empty cell).
    int storedRows() const { return static_cast<int>(m_cells.size()); }
    // The cells of a row that hold storage (cells beyond read as empty).
    int storedColumns(int row) const;

    bool operator==(const Grid &other) const;
    bool operator!=(const Grid &other) const { return !(*this == other); }

private:
    QString *slot(int column, int row, bool textEmpty);

    int m_columns;
    int m_rows;
    std::vector<std::vector<QString>> m_cells; // row-major, grown on demand
};
