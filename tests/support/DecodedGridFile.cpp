/*
 * Reads the scrambled grid first, then decodes it into a second grid made with the same counts.
 */
#include "tests/support/DecodedGridFile.h"

#include "format/GridFile.h"
#include "storage/GridFileStorage.h"
#include "format/Scrambler.h"

Grid decodedGridFile(const QString &path)
{
    Grid fileGrid;
    if (!GridFile::read(path, fileGrid))
        return Grid(1, 1);
    Grid plain(fileGrid.columnCount(), fileGrid.rowCount());
    Scrambler::decodeAll(fileGrid, plain);
    return plain;
}
