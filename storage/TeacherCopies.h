// The teacher's own copies of every test saved, kept outside the project folder where no pupil reaches them.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// A project folder lies on a shared folder or a stick that pupils write into, and a stick gets lost.
// Every test the teacher program saves is also written here, with the project folder and file name it
// was saved under, its time and its SHA-256, in the list "Kopien.json". A test is known by those two
// names; its last KeptVersions versions are kept, each in a file of its own whose name starts with its
// time, in a folder per test ("Bruchrechnung (Klasse 7a)"), so the teacher finds them in a file dialog.
// The evaluation reads them as the key it can trust. Only the test file is copied (pictures and sounds
// stay in the project folder), so a year of tests takes a few MB.
class TeacherCopies
{
public:
    static constexpr int KeptVersions = 10;

    struct Copy
    {
        QString path;          // the copy itself
        QString projectFolder; // the folder the test was saved into
        QString fileName;      // the name it was saved under
        QDateTime time;        // when (UTC)
        QByteArray sha256;     // of the copy's bytes, hex
    };

    explicit TeacherCopies(const QString &folder);

    // "Kopien meiner Tests" in the teacher program's own data folder (QStandardPaths::AppDataLocation
    // of the program "Ankrix"), whichever program asks.
    static QString standardFolder();
    static QString listName() { return QStringLiteral("Kopien.json"); }

    QString folder() const { return m_folder; }

    // Keeps bytes, the test just saved as savedPath, as its newest copy (nothing is written when the
    // newest copy holds the same bytes already) and lets the oldest copies beyond KeptVersions go.
    // False with a German error naming the file when the copy or the list could not be written; what
    // was kept before stays as it was.
    bool store(const QString &savedPath, const QByteArray &bytes, QString *error = nullptr,
               const QDateTime &time = QDateTime::currentDateTimeUtc());

    // Every copy in the list, newest first; a copy whose file has gone is left out. When the list
    // cannot be read (cut short by a full disk, say), the copies are taken from the folder itself, as
    // far as their names tell (no project folder, the time from the name), and problem says so in German.
    QList<Copy> copies(QString *problem = nullptr) const;

    // True when path lies inside the folder of the copies (a test opened from there).
    bool contains(const QString &path) const;

private:
    QList<Copy> copiesInFolder() const;

    QString m_folder;
};
