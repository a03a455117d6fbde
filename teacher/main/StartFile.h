// The file the teacher program was started with (a double click on a test, an answer file or a
// quiz in the file manager, or "Öffnen mit").
#pragma once

#include "storage/FileArgument.h"

#include <QStringList>

class TeacherApp;

namespace StartFile {

// What the teacher program opens from the command line: tests, answer files, GIFT and Moodle XML quizzes.
QList<FileArgument::Kind> acceptedKinds();

// The file named by arguments (the command line without the program's own name): checked, then
// a test opened into the editor as "vorhandenen Test wählen" opens it, an answer file in the
// review window, a quiz imported into a new test. A file that is refused, or whose content cannot
// be read, is told in German and the start page stays. Nothing happens without arguments. With
// workRestored (a recovery copy was taken back at start) the file is not opened, and the teacher
// is told so.
void open(TeacherApp &app, const QStringList &arguments, bool workRestored = false);

} // namespace StartFile
