// Reading back what a program wrote: a test or answer file, decoded cell by cell.
#pragma once

#include "format/Grid.h"

class QString;

// Reads and decodes a grid file; the grid has the file's counts, or is 1 × 1 when the file cannot be read.
Grid decodedGridFile(const QString &path);
