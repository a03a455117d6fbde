// What the examinee program says when a question's picture or sound is not in its folder.
#include "examinee/MediaMessages.h"

namespace Examinee {

// Picks a fixed German text by the step that was showing the question and returns it without
// displaying anything. In both functions Opening and Forward return from inside the switch, while
// Backward breaks out to the return at the end, so that each path yields a text.
QString missingPictureMessage(ShowStep step, const QString &pictureName)
{
    switch (step) {
    case ShowStep::Opening:
        return QStringLiteral("Oh, finde die angegebene Grafik nicht.\rGrafiken müssen mit diesem Programm im selben Ordner sein!");
    case ShowStep::Forward:
        // This is the one step that uses pictureName; it goes between the brackets unchanged, so
        // an empty name gives "[]".
        return QStringLiteral("Oh, ich finde die angegebene Grafik: [") + pictureName
               + QStringLiteral("] nicht.\rDie Grafik muss mit diesem Programm im selben Ordner sein!");
    case ShowStep::Backward:
        break;
    }
    return QStringLiteral("Oh, ich finde die angegebene Grafik nicht.\rGrafiken müssen mit diesem Programm im selben Projektordner sein!");
}

QString missingMediaMessage(ShowStep step)
{
    switch (step) {
    case ShowStep::Opening:
        return QStringLiteral("Oh, finde die angegebene Datei nicht.\rSounddateien müssen mit diesem Programm im selben Ordner sein!");
    case ShowStep::Forward:
        return QStringLiteral("Oh, ich finde die angegebene Datei nicht.\rSounddateien müssen mit diesem Programm im selben Ordner sein!");
    case ShowStep::Backward:
        break;
    }
    return QStringLiteral("Oh, ich finde die angegebene Datei nicht.\rDie Medien müssen mit diesem Programm im selben Ordner sein!");
}

} // namespace Examinee
