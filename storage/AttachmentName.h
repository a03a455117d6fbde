// Whether a chosen picture, sound or film can be named in a test file.
#pragma once

#include <QString>

namespace AttachmentName {

// Empty when a file of this name (the name alone, without its folder) can be attached to a
// question: the test file holds the name and finds the file again by it. Otherwise a German
// message that names the file and what to rename: a character that Windows-1252 (the test
// file's code page) cannot hold, a backslash (a folder separator in names read from a test), a
// control character, or any other name the project folder refuses (SafePath::fileNameProblem).
// The empty name is not judged.
QString problem(const QString &fileName);

// Whether the file is a film by its name's ending (any case): the media layer expects pictures
// from a film and reports one that shows none. Everything else counts as a sound.
bool isFilm(const QString &fileName);

} // namespace AttachmentName
