// Base folder, project folders and the copy of the examinee program.
#pragma once

#include <QString>

namespace ProjectFolder {

// The base folder below the user's home: HOMEDRIVE + HOMEPATH on Windows, HOME elsewhere,
// then "MultipleChoice". Empty, with a German error, when the variables are not defined.
QString baseFolderFromEnvironment(QString *error);

enum class CopyResult { Copied, AlreadyThere, SourceMissing, CopyFailed };

// Copies the examinee program from source to target without replacing an existing file,
// keeping its execute permission.
CopyResult copyExamineeProgram(const QString &source, const QString &target);

} // namespace ProjectFolder
