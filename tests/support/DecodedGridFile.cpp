#include "DecodedGridFile.h"

#include "GridFile.h"
#include "Scrambler.h"

Grid decodedGridFile(const QString &path)
{
    Grid fileGrid;
    if (!GridFile::read(path, fileGrid))
        return Grid(1, 1);
    Grid plain(fileGrid.columnCount(), fileGrid.rowCount());
    Scrambler::decodeAll(fileGrid, plain);
    return plain;
}
