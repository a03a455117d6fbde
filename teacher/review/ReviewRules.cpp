// The small rules of the review: how a key cell is shown, the notes of marked lines, the answer line size.
#include "teacher/review/ReviewRules.h"

#include "format/TestLayout.h"

#include <algorithm>

namespace Review {

bool keyTicked(KeyRule rule, int answer, const QString &keyCell)
{
    if (rule == KeyRule::Forward || answer == 1)
        return keyCell == TestLayout::trueWord();
    return keyCell != TestLayout::falseWord();
}

QString extraPointNote()
{
    return QStringLiteral("Extrapunkt für unten stehende Antwort!");
}

QString additionalPointNote()
{
    return QStringLiteral("Zusatzpunkt für oben stehende Antwort!");
}

QString missingAnswerNote()
{
    return QStringLiteral("Hier fehlt eine Antwort!");
}

QString rightNote(int line)
{
    return line == 1 ? extraPointNote() : additionalPointNote();
}

QString lineWithNoteToggled(const QString &line, const QString &note)
{
    if (line == note)
        return QString();
    if (line.isEmpty() || line == QLatin1String(" "))
        return note;
    return line;
}

int answerLinePoints(int position)
{
    static constexpr int Points[] = {14, 12, 10, 8};
    return Points[std::clamp(position, 0, 3)];
}

} // namespace Review
