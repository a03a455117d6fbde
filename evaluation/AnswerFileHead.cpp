// The count lines at the top of an answer file, and the limits an evaluation holds a file to.
#include "evaluation/AnswerFileHead.h"

#include "storage/RegularFile.h"

#include <QFile>
#include <QLocale>

#include <algorithm>
#include <cstring>
#include <limits>

namespace Evaluation {

namespace {

constexpr char EndOfFileByte = 26;
// This is the size of the first read, not a limit on the count lines: checkAnswerFileHead reads on
// when they fill it.
constexpr qsizetype HeadBytes = 4096;

} // namespace

// The caller's head is reset first, and a failure leaves it partly filled on purpose:
// countsAreNumbers stays false for a line that is no number and is true when the counts are merely
// too large.
bool readAnswerFileHead(QByteArrayView bytes, AnswerFileHead &head, QString *error)
{
    head = AnswerFileHead();
    const char *data = bytes.data();
    // An empty view may carry a null pointer, which memchr must not be given even for a length of
    // 0.
    const void *eof = bytes.isEmpty() ? nullptr : std::memchr(data, EndOfFileByte, static_cast<size_t>(bytes.size()));
    head.cellsEnd = eof ? static_cast<const char *>(eof) - data : bytes.size();
    qsizetype pos = 0;
    int columns = 0;
    int rows = 0;
    const bool columnsRead = GridFile::readCountLine(data, head.cellsEnd, pos, columns);
    // Stored before the result is tested, because checkAnswerFileHead needs the stopping place of
    // a failed read too.
    head.cellsStart = pos;
    if (!columnsRead) {
        if (error)
            *error = QStringLiteral("Die Spaltenzahl in Zeile 1 ist keine ganze Zahl.");
        return false;
    }
    const bool rowsRead = GridFile::readCountLine(data, head.cellsEnd, pos, rows);
    head.cellsStart = pos;
    if (!rowsRead) {
        if (error)
            *error = QStringLiteral("Die Zeilenzahl in Zeile 2 ist keine ganze Zahl.");
        return false;
    }
    // A count below 1 is raised to 1, so counts of 0 and 3 give one column and three rows.
    head.columns = std::max(columns, 1);
    head.rows = std::max(rows, 1);
    // Must come before fits(), which is false for any counts until this is set.
    head.countsAreNumbers = true;
    if (!head.fits()) {
        if (error) {
            *error = QStringLiteral("Sie kündigt %1 Spalten und %2 Zeilen an, mehr als eine Antwortdatei haben kann (höchstens "
                                    "%3 Spalten und %4 Zeilen).")
                         .arg(head.columns)
                         .arg(head.rows)
                         .arg(MaxAnswerFileColumns)
                         .arg(MaxAnswerFileRows);
        }
        return false;
    }
    return true;
}

HeadCheck checkAnswerFileHead(const QString &path, QString *reason)
{
    QFile file;
    QString cause;
    if (!RegularFile::open(file, path, &cause, QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        if (reason)
            *reason = QStringLiteral("Die Datei kann nicht geöffnet werden. %1").arg(cause);
        return HeadCheck::CannotRead;
    }
    // Checked before anything is read, so an oversized file never reaches the readAll() below.
    const qint64 size = file.size();
    if (size > MaxAnswerFileBytes) {
        if (reason) {
            *reason = QStringLiteral("Sie ist mit %1 MB zu groß für eine Antwortdatei (höchstens %2 MB).")
                          .arg(QLocale().toString(size / (1024.0 * 1024.0), 'f', 1))
                          .arg(MaxAnswerFileBytes / (1024 * 1024));
        }
        return HeadCheck::TooLarge;
    }
    QByteArray bytes = file.read(HeadBytes);
    AnswerFileHead head;
    bool ok = readAnswerFileHead(bytes, head, reason);
    // Count lines that run to the end of what was read may go on: then the whole (small) file decides.
    if (head.cellsStart >= bytes.size() && head.cellsEnd == bytes.size() && size > bytes.size()) {
        // Reading goes on behind the first block, so the appended bytes continue it and the head
        // is parsed again from the start. A byte 26 in the first block rules this out, since
        // nothing after it counts.
        bytes += file.readAll();
        ok = readAnswerFileHead(bytes, head, reason);
    }
    // Tested before ok, so that a failed read is not reported as bad counts; it also replaces any
    // reason the parsing left.
    if (file.error() != QFileDevice::NoError) {
        if (reason)
            *reason = QStringLiteral("Die Datei kann nicht gelesen werden.");
        return HeadCheck::CannotRead;
    }
    if (!ok)
        return head.countsAreNumbers ? HeadCheck::CountsTooLarge : HeadCheck::CountsNotNumbers;
    return HeadCheck::Fits;
}

} // namespace Evaluation
