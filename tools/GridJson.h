// The JSON form of a grid: {"columns": C, "rows": R, "cells": [[row 0's C cells], …]}.
#pragma once

#include <QByteArray>
#include <QString>

class Grid;

namespace GridJson {

// UTF-8 JSON of every cell inside the grid's counts, keys in the order columns, rows, cells.
QByteArray toJson(const Grid &grid);

// Parses the JSON form into grid; on failure a German error naming the row and column.
bool fromJson(const QByteArray &json, Grid &grid, QString *error);

} // namespace GridJson
