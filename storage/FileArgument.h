// A file named on the command line (a double click in the file manager, "Öffnen mit"): outside
// input, checked as every file the programs open before anything else looks at it.
#pragma once

#include <QString>
#include <QStringList>

namespace FileArgument {

// The kinds of file the programs take from the command line, told by the file name's ending.
enum class Kind { Test, AnswerFile, GiftQuiz, MoodleQuiz };

struct Checked
{
    Kind kind = Kind::Test;
    QString path;    // absolute, with every symbolic link resolved; empty when refused
    QString problem; // a whole German sentence naming the file; empty when accepted
    bool accepted() const { return problem.isEmpty(); }
};

// The kind a file name's ending stands for ("x.test", "X.TEST"); false for any other ending.
bool kindOf(const QString &fileName, Kind *kind);

// Checks argument, a file name as it was given (relative names against the current folder), for
// one of the kinds in accepted: it must name an existing regular file (a symbolic link is followed
// to its target, whose name then decides the kind), that can be read without waiting, and end in
// the ending of one of those kinds; a test or an answer file holds at most GridFile::MaxFileBytes,
// a quiz at most quizMaxBytes. The file is opened to check it, never read; nothing in argument is
// ever run or handed to another program.
Checked check(const QString &argument, const QList<Kind> &accepted, qint64 quizMaxBytes = 0);

// The endings of the kinds, for messages: "„.test“, „.done“ oder „.gift“".
QString endingsText(const QList<Kind> &kinds);

} // namespace FileArgument
