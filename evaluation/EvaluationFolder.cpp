// Where an evaluation puts its results: the dated evaluation folder and the names of the pages.
#include "evaluation/EvaluationFolder.h"

#include "storage/SafePath.h"

#include <QFileInfo>

namespace Evaluation {

// Builds the names of an evaluation's output and looks on disk for existing ones, without creating
// anything. The page names are fixed, while a folder name combines a number with a date cleaned by
// folderSafeDate(). chooseEvaluationFolder() tries such names in turn until one is free.
QString resultListName()
{
    return QStringLiteral("Ergebnisliste.html");
}

QStringList resultListNames()
{
    return {QStringLiteral("Ergebnisliste.doc"), QStringLiteral("Ergebnisliste.html")};
}

QString feedbackFileName(const QString &examineeName)
{
    // The name goes in unchanged; the replacement in folderSafeDate() is not applied here.
    return QStringLiteral("feedback_") + examineeName + QStringLiteral(".html");
}

QString overviewPageName()
{
    return QStringLiteral("Notenspiegel.html");
}

QString resultTableName()
{
    return QStringLiteral("Ergebnisliste.csv");
}

QString shortDate(const QDate &date, const QLocale &locale)
{
    return locale.toString(date, QLocale::ShortFormat);
}

QString folderSafeDate(const QString &dateText)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    QString safe = dateText;
    // Replaces one for one, so the length stays: "1/2/24" becomes "1-2-24".
    for (QChar &ch : safe) {
        if (ch.unicode() < 32 || ch.unicode() == 127 || forbidden.contains(ch))
            ch = QLatin1Char('-');
    }
    return safe;
}

QString evaluationFolderName(int number, const QString &dateText)
{
    // The date is appended after arg() has run, so a "%1" in it stays literal.
    return QStringLiteral("Auswertung %1 vom ").arg(number) + folderSafeDate(dateText);
}

QString chooseEvaluationFolder(const QString &parent, const QString &dateText)
{
    // Gaps are filled: with 1 and 3 taken, 2 is returned. Nothing reserves the name, so a second
    // call before the folder is created returns the same one.
    for (int number = 1;; ++number) {
        const QString folder = SafePath::join(parent, evaluationFolderName(number, dateText));
        // A link whose target is gone takes its name too.
        if (!QFileInfo::exists(folder) && !QFileInfo(folder).isSymLink())
            return folder;
    }
}

QStringList existingResultLists(const QString &folder)
{
    // Stays empty when neither name exists; with both, the .doc comes first.
    QStringList found;
    for (const QString &name : resultListNames()) {
        if (QFileInfo::exists(SafePath::join(folder, name)))
            found << name;
    }
    return found;
}

} // namespace Evaluation
