// File names that come from tests or from users, kept inside their folder.
#include "storage/SafePath.h"

#include <QDir>
#include <QFileInfo>

namespace SafePath {

QString resolveInFolder(const QString &folder, const QString &name)
{
    if (name.isEmpty())
        return QString();
    QString normal = name;
    normal.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isAbsolutePath(normal) || normal.startsWith(QLatin1Char('/'))
        || (normal.size() >= 2 && normal.at(1) == QLatin1Char(':')))
        return QString();
    const QStringList parts = normal.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.contains(QStringLiteral("..")))
        return QString();
    // A part Windows takes for something else leads elsewhere there, whichever system wrote the
    // test: a device (CON, NUL.wav), a name it cuts short (a dot or a blank at its end), a stream
    // inside another file (bild.jpg:zweiter).
    for (const QString &part : parts) {
        if (part != QStringLiteral(".") && (!windowsNameProblem(part).isEmpty() || part.contains(QLatin1Char(':'))))
            return QString();
    }
    const QString path = QDir::cleanPath(QDir(folder).filePath(parts.join(QLatin1Char('/'))));
    // A symbolic link may still lead out of the folder: what exists must lie inside it once
    // every link is followed.
    const QString real = QFileInfo(path).canonicalFilePath();
    if (!real.isEmpty()) {
        const QString realFolder = QFileInfo(folder).canonicalFilePath();
        const QString inside = realFolder.endsWith(QLatin1Char('/')) ? realFolder : realFolder + QLatin1Char('/');
        if (realFolder.isEmpty() || !real.startsWith(inside))
            return QString();
    } else if (QFileInfo(path).isSymLink()) {
        return QString(); // a link to nothing leads nowhere inside the folder
    }
    return path;
}

namespace {

bool isBidiControl(char16_t ch)
{
    return (ch >= 0x202A && ch <= 0x202E) || (ch >= 0x2066 && ch <= 0x2069);
}

// Names Windows keeps for devices, with any extension: "NUL.done" is no file there.
bool isReservedDeviceName(const QString &name)
{
    QString base = name.section(QLatin1Char('.'), 0, 0);
    while (base.endsWith(QLatin1Char(' ')))
        base.chop(1);
    base = base.toUpper();
    static const QStringList plain{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                   QStringLiteral("NUL"), QStringLiteral("CONIN$"), QStringLiteral("CONOUT$")};
    if (plain.contains(base))
        return true;
    if (base.size() != 4 || !(base.startsWith(QStringLiteral("COM")) || base.startsWith(QStringLiteral("LPT"))))
        return false;
    const char16_t last = base.at(3).unicode();
    return (last >= u'0' && last <= u'9') || last == u'\u00B9' || last == u'\u00B2' || last == u'\u00B3';
}

} // namespace

QString windowsNameProblem(const QString &name)
{
    if (name.isEmpty())
        return QString();
    for (QChar ch : name) {
        if (isBidiControl(ch.unicode()))
            return QStringLiteral("Der Name enthält ein Steuerzeichen für die Schreibrichtung, das verbergen kann, "
                                  "wie er wirklich lautet.");
    }
    if (name.trimmed().isEmpty() && !name.contains(QLatin1Char('.')))
        return QStringLiteral("Der Name darf nicht nur aus Leerzeichen bestehen.");
    if (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        return QStringLiteral("Der Name darf nicht mit einem Punkt oder einem Leerzeichen enden.");
    if (isReservedDeviceName(name))
        return QStringLiteral("„%1“ ist unter Windows der Name eines Geräts (wie CON, NUL oder COM1) und kann keine "
                              "Datei und keinen Ordner benennen.")
            .arg(name);
    return QString();
}

QString fileNameProblem(const QString &name)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    for (QChar ch : name) {
        if (ch.unicode() < 32 || ch.unicode() == 127)
            return QStringLiteral("Der Name enthält ein Steuerzeichen.");
        if (forbidden.contains(ch))
            return QStringLiteral("Der Name darf keines der Zeichen \\ / : * ? \" < > | enthalten.");
    }
    const QString windowsProblem = windowsNameProblem(name);
    if (!windowsProblem.isEmpty())
        return windowsProblem;
    bool onlyDots = !name.isEmpty();
    for (QChar ch : name)
        onlyDots = onlyDots && ch == QLatin1Char('.');
    if (onlyDots)
        return QStringLiteral("Der Name darf nicht nur aus Punkten bestehen.");
    if (name.contains(QStringLiteral("..")))
        return QStringLiteral("Der Name darf keine zwei Punkte hintereinander („..“) enthalten.");
    return QString();
}

QString join(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    const QString native = QDir::toNativeSeparators(folder);
    if (native.endsWith(QDir::separator()))
        return native + name;
    return native + QDir::separator() + name;
}

} // namespace SafePath
