// `ankrix encode JSON OUT`: writes a grid file from the JSON form; OUT stays untouched on error.
#include "tools/Commands.h"

#include "format/Grid.h"
#include "format/GridFile.h"
#include "storage/GridFileStorage.h"
#include "tools/GridJson.h"
#include "storage/SaveFile.h"
#include "format/Scrambler.h"

#include <QFile>
#include <QTextStream>

// Turns JSON from a file or from standard input into a grid, passes it through
// Scrambler::encodeAll into a second grid of the same size and writes that one to the target. The
// target is written in the last step, so arguments, input and JSON have all been accepted by then.
int runEncode(const QStringList &arguments, CommandStreams streams)
{
    if (arguments.size() != 2) {
        streams.err << "Aufruf: ankrix encode JSON AUSGABE   (JSON darf - für die Standardeingabe sein)\n";
        return 1;
    }
    const QString source = arguments.at(0);
    const QString target = arguments.at(1);
    // Compared before the source is opened, since the target must not replace the file being read.
    // "-" is left out because it stands for standard input, not a path.
    if (source != QStringLiteral("-") && SaveFile::sameFile(source, target)) {
        streams.err << "ankrix: " << SaveFile::sameFileText(source, target) << '\n';
        return 1;
    }
    QFile input;
    if (source == QStringLiteral("-")) {
        input.open(stdin, QIODevice::ReadOnly);
    } else {
        input.setFileName(source);
        if (!input.open(QIODevice::ReadOnly)) {
            streams.err << "ankrix: Die Datei „" << source << "“ kann nicht gelesen werden: " << input.errorString() << '\n';
            return 1;
        }
    }
    const QByteArray json = input.readAll();
    Grid testGrid;
    QString error;
    if (!GridJson::fromJson(json, testGrid, &error)) {
        streams.err << "ankrix: " << error << '\n';
        return 1;
    }
    Grid fileGrid(testGrid.columnCount(), testGrid.rowCount());
    Scrambler::encodeAll(testGrid, fileGrid);
    if (!GridFile::write(fileGrid, target, &error)) {
        streams.err << "ankrix: " << error << '\n';
        return 1;
    }
    return 0;
}
