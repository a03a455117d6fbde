// The subcommands of `ankrix`; each returns the process exit code.
#pragma once

#include <QStringList>

class QTextStream;

struct CommandStreams
{
    QTextStream &out;
    QTextStream &err;
};

int runDecode(const QStringList &arguments, CommandStreams streams);
int runEncode(const QStringList &arguments, CommandStreams streams);
int runEvaluate(const QStringList &arguments, CommandStreams streams);
