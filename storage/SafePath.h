// File names that come from tests or from users, kept inside their folder.
#pragma once

#include <QString>

namespace SafePath {

// The path of a file named in a test, resolved against folder; empty when the name is
// empty, absolute, climbs out of the folder with "..", or leads out of it through a symbolic
// link (an existing file must lie inside the folder once links are followed). Both "/" and
// "\" separate.
QString resolveInFolder(const QString &folder, const QString &name);

// Empty when name can stand as one file or folder name on Windows and Linux; otherwise a
// German reason (a separator, "..", a character such as ':' or '?', a control character,
// a name made only of dots, or one of windowsNameProblem()). The empty name is not judged here.
QString fileNameProblem(const QString &name);

// Empty unless name is one Windows cannot hold or that hides what it is: a device name such as
// CON, NUL, COM1 (with or without an extension), a name ending in a dot or a blank, a name of
// blanks only, or a character that turns the writing direction (U+202A–U+202E, U+2066–U+2069).
QString windowsNameProblem(const QString &name);

// Joins a folder and a name with exactly the native separator between them.
QString join(const QString &folder, const QString &name);

} // namespace SafePath
