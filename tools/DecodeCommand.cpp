// `ankrix decode FILE`: the decoded cells of a test or answer file as JSON.
#include "tools/Commands.h"

#include "format/Grid.h"
#include "format/GridFile.h"
#include "storage/GridFileStorage.h"
#include "tools/GridJson.h"
#include "format/Scrambler.h"

#include <QFile>
#include <QTextStream>

#include <cstdio>

// Reads one grid file, passes it through Scrambler::decodeAll into a second grid of the same size,
// and writes that grid as JSON to standard output. Messages go to the error stream, and each
// failure ends with exit code 1.
int runDecode(const QStringList &arguments, CommandStreams streams)
{
    if (arguments.size() != 1) {
        streams.err << "Aufruf: ankrix decode DATEI\n";
        return 1;
    }
    Grid fileGrid;
    QString error;
    if (!GridFile::read(arguments.first(), fileGrid, &error)) {
        streams.err << "ankrix: " << error << '\n';
        return 1;
    }
    Grid testGrid(fileGrid.columnCount(), fileGrid.rowCount());
    Scrambler::decodeAll(fileGrid, testGrid);
    // Text still buffered in the stream goes out first, because the JSON bypasses it through a
    // separate QFile on stdout.
    if (!flushOutput(streams.out)) {
        streams.err << "ankrix: " << outputFailedText() << '\n';
        return 1;
    }
    const QByteArray json = GridJson::toJson(testGrid);
    QFile stdoutFile;
    if (!stdoutFile.open(stdout, QIODevice::WriteOnly) || stdoutFile.write(json) != json.size() || !stdoutFile.flush()
        || std::ferror(stdout)) {
        streams.err << "ankrix: " << outputFailedText() << '\n';
        return 1;
    }
    return 0;
}
