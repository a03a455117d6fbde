// Answer files for the review tests: multiple-choice and free-text questions as the two programs
// write them, built on the evaluation tests' answer grids.
#pragma once

#include "tests/evaluation/AnswerFiles.h"
#include "format/Grid.h"
#include "format/GridFile.h"
#include "format/Scrambler.h"
#include "format/TestLayout.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace ReviewFiles {

using AnswerFiles::AnswerRow;
using AnswerFiles::Question;

// A multiple-choice question; bit i of keys/ticks is answer i + 1.
inline Question choice(int keys, int ticks)
{
    return AnswerFiles::question(keys, ticks);
}

// A free-text question with the pupil's typed lines, unmarked: "falsch" in every tick and key.
inline Question text(const QStringList &lines)
{
    Question q{QStringLiteral("Schreibe"), {}};
    for (int i = 0; i < 5; ++i)
        q.answers << AnswerRow{lines.value(i), false, false};
    return q;
}

// A free-text question whose lines a teacher has marked: wrong ("wahr", "falsch") where wrong is set.
inline Question markedText(const QStringList &lines, const QList<bool> &wrong)
{
    Question q = text(lines);
    for (int i = 0; i < 5; ++i) {
        if (wrong.value(i)) {
            q.answers[i].ticked = true;
            q.answers[i].key = false;
        }
    }
    return q;
}

// The decoded answer grid; the questions whose number is in textQuestions carry the text marker.
inline Grid grid(const QList<Question> &questions, const QList<int> &textQuestions = {})
{
    Grid g = AnswerFiles::answerGrid(questions);
    for (int k : textQuestions)
        g.setCell(TestLayout::PictureColumn, TestLayout::textMarkerRow(TestLayout::blockRow(k)), TestLayout::textMarker());
    return g;
}

// Writes the grid as the examinee program saves an answer file (empty rows at the end left out).
inline bool write(const Grid &testGrid, const QString &path)
{
    return AnswerFiles::writeAnswerFile(testGrid, path);
}

} // namespace ReviewFiles
