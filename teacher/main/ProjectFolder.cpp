// Base folder, project folders and the copy of the examinee program.
#include "ProjectFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ProjectFolder {

QString baseFolderFromEnvironment(QString *error)
{
#ifdef Q_OS_WIN
    if (!qEnvironmentVariableIsSet("HOMEDRIVE") || !qEnvironmentVariableIsSet("HOMEPATH")) {
        if (error)
            *error = QStringLiteral("Die Umgebungsvariable HOMEDRIVE oder HOMEPATH ist nicht definiert.");
        return QString();
    }
    return qEnvironmentVariable("HOMEDRIVE") + qEnvironmentVariable("HOMEPATH") + QStringLiteral("\\MultipleChoice");
#else
    if (!qEnvironmentVariableIsSet("HOME")) {
        if (error)
            *error = QStringLiteral("Die Umgebungsvariable HOME ist nicht definiert.");
        return QString();
    }
    QString home = qEnvironmentVariable("HOME");
    while (home.size() > 1 && home.endsWith(QLatin1Char('/')))
        home.chop(1);
    if (home == QStringLiteral("/"))
        home.clear();
    return home + QStringLiteral("/MultipleChoice");
#endif
}

CopyResult copyExamineeProgram(const QString &source, const QString &target)
{
    if (QFileInfo::exists(target))
        return CopyResult::AlreadyThere;
    if (!QFileInfo(source).isFile())
        return CopyResult::SourceMissing;
    if (!QFile::copy(source, target))
        return CopyResult::CopyFailed;
    QFile::setPermissions(target, QFile::permissions(source) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return CopyResult::Copied;
}

} // namespace ProjectFolder
