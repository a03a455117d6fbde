// File names that come from tests or from users, kept inside their folder.
#include "SafePath.h"

#include <QDir>
#include <QFileInfo>

namespace SafePath {

QString resolveInFolder(const QString &folder, const QString &name)
{
    if (name.isEmpty())
        return QString();
    QString normal = name;
    normal.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The colon test catches drive names such as "C:/x" where the platform does not count them as
    // absolute, and also "C:x".
    if (QDir::isAbsolutePath(normal) || normal.startsWith(QLatin1Char('/'))
        || (normal.size() >= 2 && normal.at(1) == QLatin1Char(':')))
        return QString();
    const QStringList parts = normal.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Only a whole part ".." is refused; "a..b" passes. "bilder\rose.jpg" ends up as
    // bilder/rose.jpg below folder.
    if (parts.isEmpty() || parts.contains(QStringLiteral("..")))
        return QString();
    return QDir::cleanPath(QDir(folder).filePath(parts.join(QLatin1Char('/'))));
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
    // Starts false for an empty name, which would otherwise count as all dots.
    bool onlyDots = !name.isEmpty();
    for (QChar ch : name)
        onlyDots = onlyDots && ch == QLatin1Char('.');
    // Must precede the check for two dots, so that ".." gets this message; a single "." is caught
    // only here.
    if (onlyDots)
        return QStringLiteral("Der Name darf nicht nur aus Punkten bestehen.");
    if (name.contains(QStringLiteral("..")))
        return QStringLiteral("Der Name darf keine zwei Punkte hintereinander („..“) enthalten.");
    return QString();
}

QString join(const QString &folder, const QString &name)
{
    // Adding a separator to an empty folder would turn a relative name into one starting at the
    // root.
    if (folder.isEmpty())
        return name;
    const QString native = QDir::toNativeSeparators(folder);
    // A root folder such as "/" already ends in the separator.
    if (native.endsWith(QDir::separator()))
        return native + name;
    return native + QDir::separator() + name;
}

} // namespace SafePath
