// The pictures of an imported quiz, written into the project folder the teacher chose for it.
// No windows and no dialogs: the caller tells the teacher what came back.
#pragma once

#include "format/Grid.h"
#include "exchange/QuizExchange.h"

#include <QList>
#include <QString>

namespace ImportedPictures {

// Writes each picture into folder under the name its picture cells give it, through the atomic
// save layer. A file already there is never replaced: one with the same bytes is used as it is;
// for a different one (or a name that is no regular file) the picture takes the next free name
// ("Bild_2.png", "Bild_3.png" …) and every picture cell of grid that named it is renamed with it.
// All or nothing: on failure the pictures written here are removed again, grid is unchanged and
// error (German) names the file. True when every picture lies in folder.
bool place(const QList<QuizExchange::Picture> &pictures, Grid &grid, const QString &folder, QString *error);

// The name a picture takes in folder when name is taken by a file with other bytes: name itself
// when it is free or holds exactly these bytes, otherwise the stem with "_2", "_3" … before the
// ending, the first that is free or holds these bytes. Empty when none up to "_999" is.
QString freeName(const QString &folder, const QString &name, const QByteArray &bytes);

} // namespace ImportedPictures
