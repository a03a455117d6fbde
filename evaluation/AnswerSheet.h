// The part of an answer file an evaluation needs, read in one pass straight from the file's bytes.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

namespace Evaluation {

// The decoded picture (with its markers), text, choice and key cells (columns 0 to 3) of every row
// the file holds and the single-choice marker cell, kept as Windows-1252 bytes: the grid file reader
// and the scrambler give the same cells, but no string is made for a cell and column 4 is only skipped.
class AnswerSheet
{
public:
    // Reads grid file bytes by the grid file's rules. When the count lines are not numbers the
    // sheet stays empty and false is returned, with the reader's German reason in error.
    bool parse(QByteArrayView bytes, QString *error = nullptr);

    // Forgets every cell (the storage is kept for the next file).
    void clear();

    // The decoded cell of column 0, 1, 2 or 3 (picture and markers, text, choice, key); empty beyond
    // the rows the file holds.
    QByteArrayView cell(int column, int row) const
    {
        const std::vector<Cell> &cells = m_columns[column];
        if (row < 0 || static_cast<size_t>(row) >= cells.size())
            return {};
        return QByteArrayView(m_text.constData() + cells[static_cast<size_t>(row)].offset, cells[static_cast<size_t>(row)].size);
    }
    // The cell's length once &, <, > and " are written as entities.
    qsizetype escapedSize(int column, int row) const
    {
        const std::vector<Cell> &cells = m_columns[column];
        if (row < 0 || static_cast<size_t>(row) >= cells.size())
            return 0;
        return cells[static_cast<size_t>(row)].size + cells[static_cast<size_t>(row)].escapeExtra;
    }
    // Rows for which the text, choice or key column holds a cell (an upper bound of their last filled row).
    int rows() const;

    // The single-choice marker "Single" stands in cell (4, 0).
    bool singleChoice() const { return m_singleChoice; }

private:
    struct Cell
    {
        qsizetype offset;
        int size;
        int escapeExtra;
    };

    std::vector<Cell> m_columns[4]; // columns 0 to 3
    QByteArray m_text; // every kept cell, decoded, one after the other
    qsizetype m_used = 0;
    bool m_singleChoice = false;
};

} // namespace Evaluation
