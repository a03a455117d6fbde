// Base folder, project folders and the copy of the examinee program.
#pragma once

#include <QString>

namespace ProjectFolder {

// The base folder below the user's home: HOMEDRIVE + HOMEPATH on Windows, HOME elsewhere,
// then "MultipleChoice". Empty, with a German error, when the variables are not defined.
QString baseFolderFromEnvironment(QString *error);

// The examinee program's file name: "Pupitra" here, "Pupitra.exe" on Windows.
QString examineeProgramName();

enum class CopyResult { Copied, AlreadyThere, SourceMissing, CopyFailed };

// Copies the examinee program from source to target without replacing an existing file,
// keeping its execute permission. The copy is written as every file is (a full stick leaves
// no half program behind); on CopyFailed, error says why in German.
CopyResult copyExamineeProgram(const QString &source, const QString &target, QString *error = nullptr);

// The message for a failed copy of the examinee program into folder.
QString copyFailedText(const QString &folder, const QString &error);

} // namespace ProjectFolder
