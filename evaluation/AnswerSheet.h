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
    // The cell's length in a page (HtmlText::escape): &, <, > and " written as entities, line
    // breaks as blanks, other control characters but the tab left out.
    qsizetype escapedSize(int column, int row) const
    {
        const std::vector<Cell> &cells = m_columns[column];
        if (row < 0 || static_cast<size_t>(row) >= cells.size())
            return 0;
        return cells[static_cast<size_t>(row)].size + cells[static_cast<size_t>(row)].escapeExtra;
    }
    // True when the cell stands in a page exactly as it is.
    bool verbatim(int column, int row) const
    {
        const std::vector<Cell> &cells = m_columns[column];
        return row < 0 || static_cast<size_t>(row) >= cells.size() || cells[static_cast<size_t>(row)].verbatim;
    }
    // The bytes of control characters in Windows-1252 (HtmlText::isControl): below 0x20, 0x7F, and
    // the five bytes the code page leaves undefined, which stand for U+0081, U+008D, U+008F, U+0090
    // and U+009D.
    static bool isControlByte(unsigned char byte)
    {
        return byte < 0x20 || byte == 0x7F || byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
    }
    // Rows for which the text, choice or key column holds a cell (an upper bound of their last filled row).
    int rows() const;

    // The single-choice marker "Single" stands in cell (4, 0).
    bool singleChoice() const { return m_singleChoice; }

    // Replaces the key cell of row by word (a truth word), and the single-choice marker: a file whose
    // key was rewritten is scored, shown and counted by the teacher's key instead.
    void setKeyCell(int row, QByteArrayView word);
    void setSingleChoice(bool single) { m_singleChoice = single; }

private:
    struct Cell
    {
        qsizetype offset;
        int size;
        int escapeExtra;
        bool verbatim;
    };

    std::vector<Cell> m_columns[4]; // columns 0 to 3
    QByteArray m_text; // every kept cell, decoded, one after the other
    qsizetype m_used = 0;
    bool m_singleChoice = false;
};

} // namespace Evaluation
