// Feeds any bytes to the grid file reader: it must neither crash nor hang, and what it
// reads must be written back and read again to the same grid.
#include "format/Grid.h"
#include "format/GridFile.h"
#include "format/Scrambler.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    Grid fileGrid;
    if (!GridFile::parse(bytes, fileGrid))
        return 0;
    Grid testGrid;
    Scrambler::decodeAll(fileGrid, testGrid);
    Scrambler::encodeAll(testGrid, fileGrid);

    if (static_cast<qint64>(fileGrid.columnCount()) * fileGrid.rowCount() > 100000)
        return 0; // writing it out would only measure the disk
    QByteArray written;
    if (!GridFile::serialize(fileGrid, written))
        std::abort(); // every cell the reader produced can be written
    Grid again(1, 1);
    if (!GridFile::parse(written, again) || again != fileGrid)
        std::abort();
    return 0;
}
