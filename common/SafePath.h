// File names that come from tests or from users, kept inside their folder.
#pragma once

#include <QString>

namespace SafePath {

// The path of a file named in a test, resolved against folder; empty when the name is
// empty, absolute, or climbs out of the folder with "..". Both "/" and "\" separate.
QString resolveInFolder(const QString &folder, const QString &name);

// Empty when name can stand as one file or folder name on Windows and Linux; otherwise a
// German reason (a separator, "..", a character such as ':' or '?', a control character,
// or a name made only of dots). The empty name is not judged here.
QString fileNameProblem(const QString &name);

// Joins a folder and a name with exactly the native separator between them.
QString join(const QString &folder, const QString &name);

} // namespace SafePath
