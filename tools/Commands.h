// The subcommands of `ankrix`; each returns the process exit code.
#pragma once

#include <QStringList>

class QTextStream;

struct CommandStreams
{
    QTextStream &out;
    QTextStream &err;
};

// Flushes what was written to out; false when standard output did not take all of it (a full
// disk, a closed pipe, /dev/full).
bool flushOutput(QTextStream &out);
// The German error for output that could not be written.
QString outputFailedText();
// A field of an output line (a name, a path, a grade): a tab or a line break in it would split the
// line into fields or lines that are not there, so control characters are written as escapes, as
// in C: "\t", "\n", "\r", the others "\xHH"; the backslash itself becomes "\\".
QString outputField(const QString &text);

int runDecode(const QStringList &arguments, CommandStreams streams);
int runEncode(const QStringList &arguments, CommandStreams streams);
int runEvaluate(const QStringList &arguments, CommandStreams streams);
int runPrint(const QStringList &arguments, CommandStreams streams);
int runRecover(const QStringList &arguments, CommandStreams streams);
int runImport(const QStringList &arguments, CommandStreams streams);
int runExport(const QStringList &arguments, CommandStreams streams);
