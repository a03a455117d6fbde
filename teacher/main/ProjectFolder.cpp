// Base folder, project folders and the copy of the examinee program.
#include "teacher/main/ProjectFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "storage/FileSystem.h"
#include "storage/SaveFile.h"

namespace ProjectFolder {

// Builds the names of the base folder and the examinee program and copies that program, reporting
// failure through return values and German error texts and leaving every dialog to the caller.
QString baseFolderFromEnvironment(QString *error)
{
    QString home;
    if (!FileSystem::homeFolder(home, error))
        return QString();
    return home + QDir::separator() + QStringLiteral("MultipleChoice");
}

QString examineeProgramName()
{
    return FileSystem::programFileName(QStringLiteral("Pupitra"));
}

CopyResult copyExamineeProgram(const QString &source, const QString &target, QString *error)
{
    // Tested before the source, so a target that exists gives AlreadyThere even when the source is
    // gone.
    if (QFileInfo::exists(target))
        return CopyResult::AlreadyThere;
    if (!QFileInfo(source).isFile())
        return CopyResult::SourceMissing;
    QFile in(source);
    QByteArray program;
    if (in.open(QIODevice::ReadOnly))
        program = in.readAll();
    // readAll returns what it got even when reading breaks off, so error() is asked too; otherwise
    // a shortened program would be written as if whole.
    if (!in.isOpen() || in.error() != QFileDevice::NoError) {
        if (error) {
            *error = QStringLiteral("Die Datei „%1“ kann nicht gelesen werden: %2")
                         .arg(QDir::toNativeSeparators(source), in.errorString());
        }
        return CopyResult::CopyFailed;
    }
    if (!SaveFile::write(target, program, error))
        return CopyResult::CopyFailed;
    // SaveFile::write received only the bytes, not the permissions. On Unix a source with mode
    // 0644 gives a copy with 0744.
    QFile::setPermissions(target, QFile::permissions(source) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return CopyResult::Copied;
}

QString copyFailedText(const QString &folder, const QString &error)
{
    return QStringLiteral("Das Schüler/-innenmodul Pupitra konnte nicht in den Projektordner „%1“ kopiert werden.\r%2\r"
                          "Kopiere es bitte selbst dorthin, sobald wieder Platz ist.")
        .arg(QDir::toNativeSeparators(folder), error);
}

} // namespace ProjectFolder
