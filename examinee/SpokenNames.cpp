// What a screen reader says for the examinee window's controls.
#include "examinee/SpokenNames.h"

#include "format/Grid.h"
#include "format/TestLayout.h"

namespace Examinee {

using namespace TestLayout;

// Derives the spoken names from the grid's question texts and the row shown. questionFieldName()
// takes its total from questionCount(), which scans the blocks anew on each call and stops at the
// end marker: a marker in block 4 gives 3.
int questionCount(const Grid &grid)
{
    int last = 0;
    for (int question = 1; question <= MaxQuestions; ++question) {
        const QString text = grid.cell(TextColumn, blockRow(question));
        if (text == endMarker())
            return question - 1;
        if (!text.isEmpty())
            last = question;
    }
    return last;
}

QString questionFieldName(int row, const Grid &grid, bool endBlockShown)
{
    if (endBlockShown)
        return QStringLiteral("Testende");
    if (row < 1)
        return QStringLiteral("Frage");
    const int question = questionOfBlockRow(row);
    // The larger number wins, so on block 5 of a test whose last text is in block 3 the name is
    // "Frage 5 von 5".
    return QStringLiteral("Frage %1 von %2").arg(question).arg(std::max(question, questionCount(grid)));
}

QString tickBoxName(int answer, const QString &answerText)
{
    const QString text = answerText.simplified();
    return text.isEmpty() ? QStringLiteral("Antwort %1").arg(answer) : QStringLiteral("Antwort %1: %2").arg(answer).arg(text);
}

} // namespace Examinee
