// The grid file's bytes: counts, then every cell column by column, CRLF, Windows-1252.
#include "format/GridFile.h"

#include "format/Cp1252.h"
#include "format/Grid.h"

#include <QLocale>
#include <algorithm>
#include <cstring>
#include <limits>

namespace GridFile {

namespace {

constexpr char EndOfFileByte = 26;

bool isSkippable(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isDelimiter(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u <= 32 || u == 127;
}

bool parseDecimal(const char *token, qsizetype size, int &value)
{
    qsizetype i = 0;
    bool negative = false;
    if (token[0] == '+' || token[0] == '-') {
        negative = token[0] == '-';
        ++i;
    }
    if (i >= size)
        return false;
    qint64 result = 0;
    for (; i < size; ++i) {
        const char c = token[i];
        if (c < '0' || c > '9')
            return false;
        result = result * 10 + (c - '0');
        if (result > std::numeric_limits<int>::max())
            return false;
    }
    value = static_cast<int>(negative ? -result : result);
    return true;
}

} // namespace

bool readCountLine(const char *data, qsizetype end, qsizetype &pos, int &value)
{
    while (pos < end && isSkippable(data[pos]))
        ++pos;
    const qsizetype start = pos;
    while (pos < end && !isDelimiter(data[pos]))
        ++pos;
    const qsizetype tokenEnd = pos;
    while (pos < end && data[pos] != '\r' && data[pos] != '\n')
        ++pos;
    if (pos < end && data[pos] == '\r')
        ++pos;
    if (pos < end && data[pos] == '\n')
        ++pos;
    if (tokenEnd == start) {
        if (start < end)
            return false; // a control character where the number should stand
        value = 0;
        return true;
    }
    return parseDecimal(data + start, tokenEnd - start, value);
}

namespace {


class Parser
{
public:
    explicit Parser(const QByteArray &bytes)
        : m_data(bytes.constData())
        , m_size(bytes.size())
    {
        const qsizetype eof = bytes.indexOf(EndOfFileByte);
        if (eof >= 0)
            m_size = eof;
    }

    bool readCount(int &value) { return GridFile::readCountLine(m_data, m_size, m_pos, value); }

    bool atEnd() const { return m_pos >= m_size; }

    // The text up to the next carriage return; that CR and a LF right after it are consumed.
    QString readCell()
    {
        const qsizetype start = m_pos;
        const void *cr = std::memchr(m_data + m_pos, '\r', static_cast<size_t>(m_size - m_pos));
        m_pos = cr ? static_cast<const char *>(cr) - m_data : m_size;
        const qsizetype length = m_pos - start;
        if (m_pos < m_size) {
            ++m_pos;
            if (m_pos < m_size && m_data[m_pos] == '\n')
                ++m_pos;
        }
        return length == 0 ? QString() : Cp1252::decode(m_data + start, length);
    }

    // The cell lines left: one per carriage return, and the text after the last one.
    qsizetype remainingLines() const
    {
        qsizetype lines = 0;
        const char *at = m_data + m_pos;
        const char *const end = m_data + m_size;
        while (at < end) {
            const void *cr = std::memchr(at, '\r', static_cast<size_t>(end - at));
            if (!cr) {
                ++lines;
                break;
            }
            ++lines;
            at = static_cast<const char *>(cr) + 1;
        }
        return lines;
    }

private:
    const char *m_data;
    qsizetype m_size;
    qsizetype m_pos = 0;
};

qint64 countCarriageReturns(const QByteArray &bytes)
{
    qint64 count = 0;
    const char *at = bytes.constData();
    const char *const end = at + bytes.size();
    while (at < end) {
        const void *cr = std::memchr(at, '\r', static_cast<size_t>(end - at));
        if (!cr)
            break;
        ++count;
        at = static_cast<const char *>(cr) + 1;
    }
    return count;
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

namespace {

// Reads and checks the two count lines; the counts are at least 1 and within the limits.
bool readCounts(Parser &parser, int &columns, int &rows, QString *error)
{
    if (!parser.readCount(columns)) {
        setError(error, QStringLiteral("Die Spaltenzahl in Zeile 1 ist keine ganze Zahl."));
        return false;
    }
    if (!parser.readCount(rows)) {
        setError(error, QStringLiteral("Die Zeilenzahl in Zeile 2 ist keine ganze Zahl."));
        return false;
    }
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    // Refused before anything is allocated: no program writes such a grid.
    if (columns > MaxColumns) {
        setError(error, QStringLiteral("Sie kündigt %1 Spalten an; eine Test- oder Antwortdatei hat höchstens %2.")
                            .arg(columns)
                            .arg(MaxColumns));
        return false;
    }
    if (rows > MaxRows) {
        setError(error, QStringLiteral("Sie kündigt %1 Zeilen an; eine Test- oder Antwortdatei hat höchstens %2.")
                            .arg(rows)
                            .arg(MaxRows));
        return false;
    }
    return true;
}

} // namespace

// True when the start of a file already shows counts that parse() refuses; reason tells why.
// Counts cut off by the end of head are not judged.
bool headRefused(const QByteArray &head, QString &reason)
{
    Parser parser(head);
    int columns = 0;
    int rows = 0;
    const bool ok = readCounts(parser, columns, rows, &reason);
    return !ok && !parser.atEnd();
}


QString tooLargeText(qint64 size)
{
    return QStringLiteral("Sie ist mit %1 MB zu groß; eine Test- oder Antwortdatei hat höchstens %2 MB.")
        .arg(QLocale(QLocale::German).toString(static_cast<double>(size) / (1024.0 * 1024.0), 'f', 1))
        .arg(MaxFileBytes / (1024 * 1024));
}

bool parse(const QByteArray &bytes, Grid &grid, QString *error)
{
    if (bytes.size() > MaxFileBytes) {
        setError(error, tooLargeText(bytes.size()));
        return false;
    }
    Parser parser(bytes);
    int columns = 0;
    int rows = 0;
    if (!readCounts(parser, columns, rows, error))
        return false;

    // Nothing fails from here on. Cells inside the new counts are replaced; cells the file
    // does not reach become empty.
    grid.setColumnCount(columns);
    grid.setRowCount(rows);
    const int storedRows = std::min(rows, grid.storedRows());
    for (int r = 0; r < storedRows; ++r) {
        const int storedColumns = std::min(columns, grid.storedColumns(r));
        for (int c = 0; c < storedColumns; ++c)
            grid.setCell(c, r, QString());
    }
    // Storage for the cells the file holds, no more: its lines fill column 0 from the top,
    // then column 1, and so on.
    const qsizetype cells = std::min<qsizetype>(parser.remainingLines(), static_cast<qsizetype>(columns) * rows);
    grid.reserve(static_cast<int>(std::min<qsizetype>(rows, cells)), static_cast<int>((cells + rows - 1) / rows));
    for (int c = 0; c < columns && !parser.atEnd(); ++c) {
        for (int r = 0; r < rows && !parser.atEnd(); ++r) {
            QString text = parser.readCell();
            if (!text.isEmpty())
                grid.setCell(c, r, std::move(text));
        }
    }
    return true;
}

bool serialize(const Grid &grid, QByteArray &bytes, QString *error)
{
    const int columns = grid.columnCount();
    const int rows = grid.rowCount();
    // What is written can be read again.
    if (columns > MaxColumns || rows > MaxRows) {
        setError(error, QStringLiteral("Die Tabelle ist mit %1 Spalten und %2 Zeilen zu groß zum Speichern; "
                                       "erlaubt sind höchstens %3 Spalten und %4 Zeilen.")
                            .arg(columns)
                            .arg(rows)
                            .arg(MaxColumns)
                            .arg(MaxRows));
        return false;
    }
    qsizetype total = 32;
    for (int r = 0; r < std::min(rows, grid.storedRows()); ++r) {
        for (int c = 0; c < std::min(columns, grid.storedColumns(r)); ++c)
            total += grid.cellRef(c, r).size();
    }
    QByteArray out;
    out.reserve(total + static_cast<qsizetype>(columns) * rows * 2);
    out += QByteArray::number(columns) + "\r\n" + QByteArray::number(rows) + "\r\n";
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r) {
            const QString &text = grid.cellRef(c, r);
            if (!Cp1252::appendEncoded(out, text)) {
                const int at = Cp1252::firstUnencodable(text);
                setError(error, QStringLiteral("Zeile %1, Spalte %2 enthält das Zeichen %3, das in der Datei "
                                               "nicht gespeichert werden kann.")
                                    .arg(r)
                                    .arg(c)
                                    .arg(Cp1252::describeCharacter(text, at)));
                return false;
            }
            out += "\r\n";
        }
    }
    // A carriage return in a cell would end it early and a byte 26 the whole file: the file
    // must hold no byte 26 and exactly one carriage return per line.
    const qint64 lines = 2 + static_cast<qint64>(columns) * rows;
    if (std::memchr(out.constData(), EndOfFileByte, static_cast<size_t>(out.size())) || countCarriageReturns(out) != lines) {
        for (int c = 0; c < columns; ++c) {
            for (int r = 0; r < rows; ++r) {
                for (const QChar ch : grid.cellRef(c, r)) {
                    if (ch != QLatin1Char('\r') && ch.unicode() != EndOfFileByte)
                        continue;
                    setError(error, QStringLiteral("Zeile %1, Spalte %2 enthält das Steuerzeichen %3, das in der Datei "
                                                   "nicht gespeichert werden kann.")
                                        .arg(r)
                                        .arg(c)
                                        .arg(ch == QLatin1Char('\r') ? QStringLiteral("Wagenrücklauf (U+000D)")
                                                                      : QStringLiteral("Dateiende (U+001A)")));
                    return false;
                }
            }
        }
    }
    bytes = std::move(out);
    return true;
}

} // namespace GridFile
