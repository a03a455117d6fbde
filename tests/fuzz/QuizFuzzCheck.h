// What every quiz reader must keep to, whatever bytes it is given: no crash, no hang, and a test
// that a file can hold and that comes back unchanged from Moodle XML and from GIFT.
#pragma once

#include "format/Grid.h"
#include "format/GridFile.h"
#include "exchange/QuizExchange.h"
#include "format/Scrambler.h"
#include "format/TestLayout.h"

#include <cstdlib>

inline void checkImportedQuiz(const QuizExchange::ImportResult &result)
{
    using namespace TestLayout;
    if (!result.ok)
        return;
    if (result.questionCount < 1 || result.questionCount > MaxQuestions)
        std::abort();
    if (result.grid.cell(TextColumn, blockRow(result.questionCount + 1)) != endMarker())
        std::abort();
    Grid fileGrid(result.grid.columnCount(), result.grid.rowCount());
    Scrambler::encodeAll(result.grid, fileGrid);
    QByteArray bytes;
    if (!GridFile::serialize(fileGrid, bytes))
        std::abort(); // every cell a reader produces can be written
    // Moodle XML carries everything a test of this kind holds, pictures included; GIFT all but the
    // lines a free-text question gives the examinee. Whatever a text holds, it comes back as text.
    for (const QuizExchange::Format format : {QuizExchange::Format::MoodleXml, QuizExchange::Format::Gift}) {
        const QuizExchange::ExportResult exported = QuizExchange::exportQuiz(result.grid, format, QString());
        if (!exported.ok)
            std::abort();
        QuizExchange::ImportResult again = QuizExchange::importQuiz(exported.data, format, false);
        if (!again.ok)
            std::abort();
        for (int row = 0; row < result.grid.rowCount(); ++row) {
            const int block = row - (row - 1) % RowsPerBlock; // the question's row for rows from 1 on
            const bool freeTextLine = row >= 1 && row != block && result.grid.cell(PictureColumn, textMarkerRow(block)) == textMarker()
                                   && (row - block) >= 1 && (row - block) <= 5 && format == QuizExchange::Format::Gift;
            for (int column = 0; column < result.grid.columnCount(); ++column) {
                // Pictures are read from beside the test on export; here there is no folder.
                if (column == PictureColumn && row % RowsPerBlock == 1)
                    continue;
                if (freeTextLine && column == TextColumn)
                    continue;
                if (again.grid.cell(column, row) != result.grid.cell(column, row))
                    std::abort();
            }
        }
    }
}
