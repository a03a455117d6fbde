// The JSON form of a grid: {"columns": C, "rows": R, "cells": [[row 0's C cells], …]}.
#include "tools/GridJson.h"

#include "format/Cp1252.h"
#include "format/Grid.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace GridJson {

namespace {

// Writes a grid as JSON text by hand and reads it back through Qt's parser. Writing puts each row
// on a line of its own and sends every cell through one escaping function. Reading compares the
// document with its own declared counts, checks each cell for characters that are refused, and
// fills a local grid that replaces the caller's only after everything has passed. A failure
// therefore leaves the caller's grid as it was, and messages about a cell count rows and columns
// from 0.
void appendString(QByteArray &out, const QString &text)
{
    out += '"';
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
                out += "\\u" + QByteArray::number(c, 16).rightJustified(4, '0');
            } else if (c < 0x80) {
                out += static_cast<char>(c);
            } else {
                out += QString(ch).toUtf8();
            }
        }
    }
    out += '"';
}

// Gives false in every case, so a check can store its message and leave in a single return
// statement. A null error is allowed; the message is then dropped.
bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

QByteArray toJson(const Grid &grid)
{
    QByteArray out;
    out += "{\"columns\": " + QByteArray::number(grid.columnCount()) + ", \"rows\": "
        + QByteArray::number(grid.rowCount()) + ", \"cells\": [";
    for (int r = 0; r < grid.rowCount(); ++r) {
        // The comma goes in front of each row but the first, because JSON allows none after the
        // last element.
        out += r == 0 ? "\n  [" : ",\n  [";
        for (int c = 0; c < grid.columnCount(); ++c) {
            if (c > 0)
                out += ", ";
            appendString(out, grid.cell(c, r));
        }
        out += ']';
    }
    out += "\n]}\n";
    return out;
}

bool fromJson(const QByteArray &json, Grid &grid, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(error, QStringLiteral("Ungültiges JSON an Position %1: %2").arg(parseError.offset).arg(parseError.errorString()));
    if (!document.isObject())
        return fail(error, QStringLiteral("Das JSON muss ein Objekt mit \"columns\", \"rows\" und \"cells\" sein."));
    const QJsonObject object = document.object();
    // value() gives an undefined value for a missing key, which fails the type checks below, so a
    // missing key gets the same message as one of the wrong type.
    const QJsonValue columnsValue = object.value(QStringLiteral("columns"));
    const QJsonValue rowsValue = object.value(QStringLiteral("rows"));
    const QJsonValue cellsValue = object.value(QStringLiteral("cells"));
    // toInt() falls back to 0 when the number is not whole or does not fit an int, so 2.5 is
    // compared with 0 and refused. A real 0 passes the comparison and is stopped by the lower
    // bound of 1.
    const auto isCount = [](const QJsonValue &v) {
        return v.isDouble() && v.toDouble() == static_cast<double>(v.toInt()) && v.toInt() >= 1;
    };
    if (!isCount(columnsValue))
        return fail(error, QStringLiteral("\"columns\" muss eine ganze Zahl ab 1 sein."));
    if (!isCount(rowsValue))
        return fail(error, QStringLiteral("\"rows\" muss eine ganze Zahl ab 1 sein."));
    if (!cellsValue.isArray())
        return fail(error, QStringLiteral("\"cells\" muss eine Liste der Zeilen sein."));
    const int columns = columnsValue.toInt();
    const int rows = rowsValue.toInt();
    const QJsonArray cells = cellsValue.toArray();
    if (cells.size() != rows)
        return fail(error, QStringLiteral("\"cells\" hat %1 Zeilen, \"rows\" sagt %2.").arg(cells.size()).arg(rows));

    Grid result(columns, rows);
    for (int r = 0; r < rows; ++r) {
        if (!cells.at(r).isArray())
            return fail(error, QStringLiteral("Zeile %1: muss eine Liste von %2 Zellen sein.").arg(r).arg(columns));
        const QJsonArray row = cells.at(r).toArray();
        if (row.size() != columns)
            return fail(error, QStringLiteral("Zeile %1: hat %2 Zellen, \"columns\" sagt %3.").arg(r).arg(row.size()).arg(columns));
        for (int c = 0; c < columns; ++c) {
            if (!row.at(c).isString())
                return fail(error, QStringLiteral("Zeile %1, Spalte %2: die Zelle muss ein Text sein.").arg(r).arg(c));
            const QString text = row.at(c).toString();
            // The result is a position in the text and negative when there is nothing to complain
            // about; 0 means the very first character, hence the test for >= 0.
            const int bad = Cp1252::firstUnencodable(text);
            if (bad >= 0)
                return fail(error, QStringLiteral("Zeile %1, Spalte %2: das Zeichen %3 lässt sich in Windows-1252 nicht speichern.")
                                       .arg(r).arg(c).arg(Cp1252::describeCharacter(text, bad)));
            // Windows-1252 has codes for both the carriage return and 0x1A, so being encodable is
            // not enough and each needs a check of its own.
            if (text.contains(QLatin1Char('\r')))
                return fail(error, QStringLiteral("Zeile %1, Spalte %2: eine Zelle darf keinen Wagenrücklauf (\\r) enthalten.").arg(r).arg(c));
            if (text.contains(QChar(0x1A)))
                return fail(error, QStringLiteral("Zeile %1, Spalte %2: eine Zelle darf kein Dateiende-Zeichen (\\u001a) enthalten.").arg(r).arg(c));
            result.setCell(c, r, text);
        }
    }
    // error is not touched on success, so callers have to go by the return value and not by an
    // empty text.
    grid = std::move(result);
    return true;
}

} // namespace GridJson
