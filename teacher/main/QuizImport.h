// A Moodle quiz (GIFT or Moodle XML) the teacher program was started with, taken into a new test.
#pragma once

#include "exchange/QuizExchange.h"

#include <QString>
#include <QStringList>

class TeacherApp;

namespace QuizImport {

// The largest quiz file the program takes.
constexpr qint64 MaxQuizBytes = QuizExchange::MaxSourceBytes;

// The question put to the teacher when a quiz holds questions a test cannot take: why the quiz
// was refused (naming the question), the questions that would be left out (at most maxListed,
// then how many more), and how many would be taken.
QString leaveOutQuestion(const QString &refusal, const QStringList &skipped, int taken, int maxListed = 12);

// Reads the quiz at path; a quiz with questions a test cannot take is refused with a German
// message naming the question, and the teacher is offered to leave those out. Then the teacher
// chooses the project folder, the quiz's pictures are written into it, and the editor shows the
// new test, unsaved. Whatever is refused or cancelled leaves the start page as it was.
void importAtStart(TeacherApp &app, const QString &path);

} // namespace QuizImport
