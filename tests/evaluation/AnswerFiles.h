// Answer grids and answer files for the evaluation tests, built the way the two programs fill them.
#pragma once

#include "evaluation/AnswerSheet.h"
#include "format/Grid.h"
#include "format/GridFile.h"
#include "storage/GridFileStorage.h"
#include "format/Scrambler.h"
#include "format/TestLayout.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

namespace AnswerFiles {

struct AnswerRow
{
    QString text;
    bool ticked = false;
    bool key = false;
};

struct Question
{
    QString text;
    QList<AnswerRow> answers; // up to five; missing ones are empty answers with "falsch" ticks and keys
};

// A question with answers "A1" … "An" (the rest empty); bit i of keys/ticks is answer i + 1.
inline Question question(int keys, int ticks, int answers = 5)
{
    Question q{QStringLiteral("Frage"), {}};
    for (int i = 0; i < answers; ++i)
        q.answers << AnswerRow{QStringLiteral("A%1").arg(i + 1), (ticks >> i & 1) != 0, (keys >> i & 1) != 0};
    return q;
}

// The decoded answer grid: questions, their truth words in every answer row, the end marker.
inline Grid answerGrid(const QList<Question> &questions, bool singleChoice = false)
{
    using namespace TestLayout;
    Grid grid;
    if (singleChoice)
        grid.setCell(SingleChoiceColumn, SingleChoiceRow, singleChoiceMarker());
    grid.setCell(VariantColumn, VariantRow, variantYellow());
    for (int k = 1; k <= questions.size(); ++k) {
        const int r = blockRow(k);
        const Question &q = questions.at(k - 1);
        grid.setCell(TextColumn, r, QStringLiteral("Aufgabe %1: %2").arg(k).arg(q.text));
        for (int i = 1; i <= 5; ++i) {
            const AnswerRow row = i <= q.answers.size() ? q.answers.at(i - 1) : AnswerRow{};
            grid.setCell(TextColumn, r + i, row.text);
            grid.setCell(ChoiceColumn, r + i, truthWord(row.ticked));
            grid.setCell(KeyColumn, r + i, truthWord(row.key));
        }
    }
    grid.setCell(TextColumn, blockRow(static_cast<int>(questions.size()) + 1), endMarker());
    return grid;
}

// The file grid as the examinee program saves the grid: encoded, without the empty rows at the end.
inline Grid answerFileGrid(const Grid &testGrid)
{
    int rows = 1;
    for (int r = 0; r < testGrid.storedRows(); ++r) {
        for (int c = 0; c < 5; ++c) {
            if (!testGrid.cell(c, r).isEmpty())
                rows = r + 1;
        }
    }
    Grid fileGrid(5, rows);
    Scrambler::encodeAll(testGrid, fileGrid);
    return fileGrid;
}

inline bool writeAnswerFile(const Grid &testGrid, const QString &path)
{
    return GridFile::write(answerFileGrid(testGrid), path);
}

// The answer file's bytes for the grid.
inline QByteArray answerFileBytes(const Grid &testGrid)
{
    QByteArray bytes;
    if (!GridFile::serialize(answerFileGrid(testGrid), bytes))
        qFatal("the answer grid cannot be written");
    return bytes;
}

// What an evaluation reads of the answer file the grid gives.
inline Evaluation::AnswerSheet answerSheet(const Grid &testGrid)
{
    Evaluation::AnswerSheet sheet;
    if (!sheet.parse(answerFileBytes(testGrid)))
        qFatal("the answer file cannot be read");
    return sheet;
}

// The class the end-to-end tests evaluate: three pupils of a multiple-choice test and one of a
// single-choice test, with a name that needs escaping.
struct Pupil
{
    QString name;
    Grid grid;
};

inline QList<Pupil> sampleClass()
{
    const QList<Question> keysOnly = {question(0b00011, 0b00011), question(0b00101, 0b00101), question(0b11000, 0b11000)};
    const QList<Question> noTicks = {question(0b00011, 0), question(0b00101, 0), question(0b11000, 0)};
    const QList<Question> mixed = {question(0b00011, 0b11111), question(0b00101, 0b00100, 3), question(0b11000, 0b11000)};
    const QList<Question> single = {question(0b00010, 0b00010), question(0b00001, 0b00010)};
    return {{QStringLiteral("Anna"), answerGrid(keysOnly)},
            {QStringLiteral("Ben"), answerGrid(noTicks)},
            {QStringLiteral("Cem & <Co>"), answerGrid(mixed)},
            {QStringLiteral("Dana"), answerGrid(single, true)}};
}

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace AnswerFiles
