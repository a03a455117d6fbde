// Whether a chosen picture, sound or film can be named in a test file.
#include "storage/AttachmentName.h"

#include "format/Cp1252.h"
#include "storage/SafePath.h"

namespace AttachmentName {

namespace {

QString codePoint(char32_t code)
{
    return QStringLiteral("U+%1").arg(QString::number(code, 16).toUpper().rightJustified(4, QLatin1Char('0')));
}

bool isControl(char16_t ch)
{
    return ch < 0x20 || (ch >= 0x7F && ch <= 0x9F);
}

bool isBidiControl(char16_t ch)
{
    return (ch >= 0x202A && ch <= 0x202E) || (ch >= 0x2066 && ch <= 0x2069);
}

// The reason the character at index keeps the name out of a test file; empty when it is fine.
QString characterProblem(const QString &name, int index)
{
    const QChar ch = name.at(index);
    const char16_t code = ch.unicode();
    if (isControl(code))
        return QStringLiteral("Der Name enthält das Steuerzeichen %1.").arg(codePoint(code));
    // Shown raw, such a character would turn the message around; the project folder's rule says why.
    if (isBidiControl(code))
        return SafePath::windowsNameProblem(name);
    if (ch == QLatin1Char('\\'))
        return QStringLiteral("Der Name enthält das Zeichen „\\“, das in einer Testdatei Ordner und Datei trennt: "
                              "Die Datei würde beim Test nicht gefunden.");
    if (QStringLiteral(":*?\"<>|/").contains(ch))
        return QStringLiteral("Der Name enthält das Zeichen „%1“, das Windows in Dateinamen nicht erlaubt.").arg(ch);
    if (!Cp1252::canEncode(ch))
        return QStringLiteral("Der Name enthält das Zeichen %1, das in einer Testdatei nicht gespeichert werden kann.")
            .arg(Cp1252::describeCharacter(name, index));
    return QString();
}

} // namespace

QString problem(const QString &fileName)
{
    if (fileName.isEmpty())
        return QString();
    QString reason;
    for (int i = 0; i < fileName.size() && reason.isEmpty(); ++i)
        reason = characterProblem(fileName, i);
    if (reason.isEmpty())
        reason = SafePath::fileNameProblem(fileName);
    if (reason.isEmpty())
        return QString();
    // A control character would break the message's own line; it is named by its number above.
    QString shown;
    for (const QChar ch : fileName)
        shown += isControl(ch.unicode()) || isBidiControl(ch.unicode()) ? QStringLiteral("\uFFFD") : QString(ch);
    return QStringLiteral("Die Datei „%1“ kann nicht eingebunden werden.\r%2\r"
                          "Bitte benenne die Datei um und wähle sie dann noch einmal; es wurde nichts kopiert.")
        .arg(shown, reason);
}

bool isFilm(const QString &fileName)
{
    // The film types the teacher's dialog offers (WMV) and those a teacher is likely to pick
    // from "alle Dateien".
    static const char *const endings[] = {".wmv", ".asf", ".avi", ".mpg", ".mpeg", ".mp4", ".m4v", ".mov",
                                          ".mkv", ".webm", ".ogv", ".flv", ".3gp"};
    for (const char *ending : endings) {
        if (fileName.endsWith(QLatin1String(ending), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace AttachmentName
