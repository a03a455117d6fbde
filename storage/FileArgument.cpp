// A file named on the command line, checked before anything else looks at it.
#include "storage/FileArgument.h"

#include "format/GridFile.h"
#include "storage/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace FileArgument {

namespace {

// The one place where the endings are written down: kindOf matches against them and endingsText
// quotes them, so a new kind needs its case here and its entry in kindOf's list.
QString ending(Kind kind)
{
    switch (kind) {
    case Kind::Test:
        return QStringLiteral(".test");
    case Kind::AnswerFile:
        return QStringLiteral(".done");
    case Kind::GiftQuiz:
        return QStringLiteral(".gift");
    case Kind::MoodleQuiz:
        return QStringLiteral(".xml");
    }
    return QString();
}

// The problem must not be empty, because accepted() looks at nothing else. The path stays empty,
// and the kind keeps its default and means nothing.
Checked refused(const QString &problem)
{
    Checked checked;
    checked.problem = problem;
    return checked;
}

} // namespace

bool kindOf(const QString &fileName, Kind *kind)
{
    // No ending is the tail of another, so at most one candidate fits and their order does not
    // matter.
    for (Kind candidate : {Kind::Test, Kind::AnswerFile, Kind::GiftQuiz, Kind::MoodleQuiz}) {
        const QString end = ending(candidate);
        // A bare ".test" is a hidden file without a name, not a test.
        if (fileName.size() > end.size() && fileName.endsWith(end, Qt::CaseInsensitive)) {
            *kind = candidate;
            return true;
        }
    }
    // The caller's kind is left untouched when nothing matches.
    return false;
}

QString endingsText(const QList<Kind> &kinds)
{
    QStringList quoted;
    for (Kind kind : kinds)
        quoted << QStringLiteral("„%1“").arg(ending(kind));
    // One kind gives its quoted ending alone, and an empty list gives an empty text, since
    // value(0) tolerates a missing entry.
    if (quoted.size() < 2)
        return quoted.value(0);
    const QString last = quoted.takeLast();
    return quoted.join(QStringLiteral(", ")) + QStringLiteral(" oder ") + last;
}

Checked check(const QString &argument, const QList<Kind> &accepted, qint64 quizMaxBytes)
{
    // For the messages only; the checks work on the argument as given.
    const QString shown = QDir::toNativeSeparators(argument);
    if (argument.isEmpty())
        return refused(QStringLiteral("Beim Start wurde eine leere Dateiangabe übergeben; es wird keine Datei geöffnet."));
    // System calls take a file name as ending at its first NUL, so the name checked and the name
    // opened could differ.
    if (argument.contains(QChar(0)))
        return refused(QStringLiteral("Der beim Start übergebene Dateiname enthält ungültige Zeichen; es wird keine Datei geöffnet."));

    const QFileInfo given(argument);
    // A symbolic link whose target is missing, or a loop of links, has no canonical path.
    const QString resolved = given.canonicalFilePath();
    // An empty result covers both a missing file and a dangling link; only the given name can
    // still tell which.
    if (resolved.isEmpty()) {
        if (given.isSymLink())
            return refused(QStringLiteral("Die Datei „%1“ ist eine Verknüpfung auf etwas, das es nicht gibt.").arg(shown));
        return refused(QStringLiteral("Die Datei „%1“ gibt es nicht.").arg(shown));
    }
    const QFileInfo target(resolved);
    // A loop of links resolves to a link again.
    if (target.isSymLink())
        return refused(QStringLiteral("Die Datei „%1“ ist eine Verknüpfung, die im Kreis auf sich selbst zeigt.").arg(shown));
    if (target.isDir())
        return refused(QStringLiteral("„%1“ ist ein Ordner, keine Datei.").arg(shown));

    // The starting value is never relied on: a name without a known ending is refused before the
    // kind is used.
    Kind kind = Kind::Test;
    if (!kindOf(target.fileName(), &kind) || !accepted.contains(kind)) {
        // Names the target as well, because the target's ending decides: a link "a.test" to
        // "b.txt" is refused although the name shown seems to fit.
        const QString linked = given.isSymLink() ? QStringLiteral(" (eine Verknüpfung auf „%1“)").arg(QDir::toNativeSeparators(resolved))
                                                 : QString();
        return refused(QStringLiteral("Die Datei „%1“%2 kann hier nicht geöffnet werden: geöffnet werden Dateien mit der Endung %3.")
                           .arg(shown, linked, endingsText(accepted)));
    }

    // Opened without waiting: a FIFO, a device or a socket under the name is refused here.
    QFile file;
    QString cause;
    // Opens the resolved path, the same one that is returned, not the link it was reached through.
    if (!RegularFile::open(file, resolved, &cause))
        return refused(QStringLiteral("Die Datei „%1“ kann nicht gelesen werden.\r%2").arg(shown, cause));
    const qint64 size = file.size();
    file.close();
    const bool gridFile = kind == Kind::Test || kind == Kind::AnswerFile;
    // With the default quizMaxBytes of 0 every quiz that is not empty is refused, so a caller
    // accepting quizzes has to pass a limit.
    const qint64 maxBytes = gridFile ? GridFile::MaxFileBytes : quizMaxBytes;
    // A file of exactly the limit still passes. The message divides in whole numbers, so a limit
    // below 1 MB would be shown as 0.
    if (size > maxBytes) {
        return refused(QStringLiteral("Die Datei „%1“ ist zu groß (mehr als %2 MB); sie wird nicht geöffnet.")
                           .arg(shown)
                           .arg(maxBytes / (1024 * 1024)));
    }

    // The problem is left empty, which is what marks the result as accepted.
    Checked checked;
    checked.kind = kind;
    checked.path = resolved;
    return checked;
}

} // namespace FileArgument
