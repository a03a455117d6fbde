// `ankrix recover`: the recovery copies of this user, and one of them written out as a normal file.
#include "tools/Commands.h"

#include "format/Grid.h"
#include "format/GridFile.h"
#include "storage/RecoveryStore.h"
#include "storage/SaveFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

// Lists the recovery copies of two programs, or writes the grid of one copy out as a file of its
// own. For the list, both recovery folders are walked and each copy becomes one line of
// tab-separated fields taken from its header. For writing, the first argument is resolved to a
// copy, the copy is read, its grid is parsed as a check, and its bytes are stored under the second
// argument, which must not exist yet. Both ways return 0 or 1 and count output that cannot be
// flushed as a failure.
QString shownTime(const QDateTime &time)
{
    return time.isValid() ? time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QStringLiteral("-");
}

// A teacher copy is described by its number of questions, other copies by how far the test has
// got. With question 7 the text is „bis Aufgabe 7“, unless atEnd is set, which takes precedence
// over the number.
QString reached(const Recovery::Header &header)
{
    if (header.program == Recovery::Program::Teacher)
        return header.questions == 1 ? QStringLiteral("1 Aufgabe") : QStringLiteral("%1 Aufgaben").arg(header.questions);
    return header.atEnd ? QStringLiteral("bis Testende") : QStringLiteral("bis Aufgabe %1").arg(header.question);
}

int list(CommandStreams &streams)
{
    int count = 0;
    for (const Recovery::Program program : {Recovery::Program::Examinee, Recovery::Program::Teacher}) {
        const QString folder = Recovery::folder(program);
        for (const Recovery::Copy &copy : Recovery::list(folder)) {
            const Recovery::Header &header = copy.header;
            // A teacher copy may have no test file name; its project folder then fills the column,
            // so the field still tells the copies apart.
            const QString test = header.program == Recovery::Program::Teacher && header.testFile.isEmpty()
                                     ? QDir::toNativeSeparators(header.projectFolder)
                                     : header.testFile;
            // The test's path and the surname come from the copy's description, which holds what a
            // folder or a pupil gave: one line of eight fields whatever they hold.
            streams.out << outputField(QDir::toNativeSeparators(copy.path)) << '\t'
                        << (program == Recovery::Program::Examinee ? "Pupitra" : "Lehrkraft") << '\t'
                        << (copy.setAside ? "beiseitegelegt" : "offen") << '\t' << outputField(test) << '\t'
                        << shownTime(header.started) << '\t' << shownTime(header.updated) << '\t' << reached(header) << '\t'
                        << (header.savedName.isEmpty() ? QStringLiteral("nicht gespeichert")
                                                       : QStringLiteral("gespeichert als „%1“").arg(outputField(header.savedName)))
                        << '\n';
            ++count;
        }
    }
    // count runs across both folders, so this sentence appears only when neither of them yields a
    // copy.
    if (count == 0) {
        streams.out << "Keine Sicherungskopien in „" << QDir::toNativeSeparators(Recovery::folder(Recovery::Program::Examinee))
                    << "“ und „" << QDir::toNativeSeparators(Recovery::folder(Recovery::Program::Teacher)) << "“.\n";
    }
    if (!flushOutput(streams.out)) {
        streams.err << "ankrix: " << outputFailedText() << '\n';
        return 1;
    }
    return 0;
}

// A copy named by its path, or by its bare name inside one of the recovery folders.
QString copyPath(const QString &name)
{
    // A name that exists from the current folder wins over one in the recovery folders. The slash
    // is tested besides QDir::separator() because Qt accepts it on Windows too, where the
    // separator is a backslash.
    if (QFileInfo::exists(name) || name.contains(QLatin1Char('/')) || name.contains(QDir::separator()))
        return name;
    // The order matters when both folders hold the same name: the examinee's copy is taken.
    for (const Recovery::Program program : {Recovery::Program::Examinee, Recovery::Program::Teacher}) {
        const QString inFolder = QDir(Recovery::folder(program)).filePath(name);
        if (QFileInfo::exists(inFolder))
            return inFolder;
    }
    return name;
}

int writeOut(const QString &name, const QString &output, CommandStreams &streams)
{
    const QString input = copyPath(name);
    const QFileInfo in(input);
    const QFileInfo out(output);
    // canonicalFilePath resolves links and relative parts, so the copy is recognised under another
    // spelling. It is empty for a missing file, and two empty strings would be equal, hence both
    // exists() tests first.
    if (out.exists() && in.exists() && out.canonicalFilePath() == in.canonicalFilePath()) {
        streams.err << "ankrix: Die Ausgabe darf nicht die Sicherungskopie selbst sein: „" << QDir::toNativeSeparators(output)
                    << "“.\n";
        return 1;
    }
    // exists() follows a link and is false when its target is gone; isSymLink() catches such a
    // link, so it is refused as well.
    if (out.exists() || out.isSymLink()) {
        streams.err << "ankrix: „" << QDir::toNativeSeparators(output)
                    << "“ gibt es schon; sie wird nicht überschrieben. Bitte einen neuen Namen angeben.\n";
        return 1;
    }
    Recovery::Copy copy;
    QString error;
    if (!Recovery::read(input, copy, &error)) {
        streams.err << "ankrix: " << error << '\n';
        return 1;
    }
    // Only a grid the programs can read is written out.
    Grid grid;
    if (!GridFile::parse(copy.gridBytes, grid, &error)) {
        streams.err << "ankrix: Die Antworten in „" << QDir::toNativeSeparators(input) << "“ sind beschädigt: " << error << '\n';
        return 1;
    }
    // The parsed grid served only as a check. What is written are the bytes held in the copy, not
    // a new encoding of the grid.
    if (!SaveFile::write(output, copy.gridBytes, &error)) {
        streams.err << "ankrix: " << error << '\n';
        return 1;
    }
    streams.out << "Geschrieben: " << QDir::toNativeSeparators(output) << " (" << outputField(copy.header.testFile) << ", "
                << reached(copy.header) << ")\n";
    if (!flushOutput(streams.out)) {
        streams.err << "ankrix: " << outputFailedText() << '\n';
        return 1;
    }
    return 0;
}

} // namespace

int runRecover(const QStringList &arguments, CommandStreams streams)
{
    // The word list counts only as the sole argument, in upper or lower case. In `recover list
    // x.done` it is taken as the name of a copy.
    if (arguments.isEmpty() || (arguments.size() == 1 && arguments.first().compare(QStringLiteral("list"), Qt::CaseInsensitive) == 0))
        return list(streams);
    if (arguments.size() == 2)
        return writeOut(arguments.at(0), arguments.at(1), streams);
    streams.err << "Aufruf: ankrix recover [list]  oder  ankrix recover KOPIE AUSGABE.done\n";
    return 1;
}
