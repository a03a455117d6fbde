// The help document and its pictures as the teacher program writes them out for a browser.
#pragma once

#include <QString>
#include <QStringList>

namespace HelpFiles {

// The folder beside Ankrix.html that holds the manual's pictures: the help names them as
// "Ankrix-Bilder/NAME.png".
QString picturesFolderName();

// The names of the pictures built into the program (NAME.png), sorted.
QStringList pictureNames();

// The bytes of one built-in picture; empty for a name that is none.
QByteArray picture(const QString &name);

// Writes every built-in picture into picturesFolderName() in helpFolder, replacing a file of that
// name whose bytes differ (a picture of an earlier version) and leaving one that is equal. On
// failure a German error naming the file; the pictures written before it stay.
bool writePictures(const QString &helpFolder, QString *error);

} // namespace HelpFiles
