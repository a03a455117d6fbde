// The pictures of an imported quiz, written into the chosen project folder.
#include "teacher/files/ImportedPictures.h"

#include "storage/AttachmentName.h"
#include "storage/RegularFile.h"
#include "storage/SafePath.h"
#include "storage/SaveBatch.h"
#include "format/TestLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

using namespace TestLayout;

namespace ImportedPictures {

namespace {

// Whether the entry at path is a regular file (not through a link) holding exactly bytes.
bool holdsBytes(const QString &path, const QByteArray &bytes)
{
    const QFileInfo info(path);
    // isFile follows links, so the link test is needed to keep a link to an identical picture from
    // counting as a match. Comparing sizes first settles many mismatches without opening the file.
    if (info.isSymLink() || !info.isFile() || info.size() != bytes.size())
        return false;
    QFile file;
    if (!RegularFile::open(file, path, nullptr))
        return false;
    // Asking for one byte more than expected makes a file that has grown since the size check
    // compare unequal.
    return file.read(bytes.size() + 1) == bytes;
}

// QFileInfo::exists looks through a link to its target and is false for a dangling one; the extra
// link test makes such a name count as taken too.
bool taken(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

QString freeName(const QString &folder, const QString &name, const QByteArray &bytes)
{
    const QString first = SafePath::join(folder, name);
    if (!taken(first) || holdsBytes(first, bytes))
        return name;
    // "Bild.png" splits into "Bild" and ".png". A name without a dot, or with its only dot in
    // front, is all stem, so ".png" would become ".png_2".
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString ending = dot > 0 ? name.mid(dot) : QString();
    // Each candidate passes the same test as the original name, so importing the same picture
    // again finds its earlier "Bild_2.png" instead of adding a "Bild_3.png".
    for (int n = 2; n <= 999; ++n) {
        const QString candidate = stem + QLatin1Char('_') + QString::number(n) + ending;
        const QString path = SafePath::join(folder, candidate);
        if (!taken(path) || holdsBytes(path, bytes))
            return candidate;
    }
    return QString();
}

bool place(const QList<QuizExchange::Picture> &pictures, Grid &grid, const QString &folder, QString *error)
{
    // One batch: it never replaces a file (not even one made in the meantime), and until it is
    // kept its destructor takes back every picture it wrote.
    SaveBatch batch;
    // Old name to new name, collected during the loop but applied to the grid only after the batch
    // is kept, so that an early return leaves the grid untouched.
    QHash<QString, QString> renamed;
    for (const QuizExchange::Picture &picture : pictures) {
        const QString problem = AttachmentName::problem(picture.fileName);
        if (!problem.isEmpty()) {
            *error = problem;
            return false;
        }
        const QString name = freeName(folder, picture.fileName, picture.data);
        if (name.isEmpty()) {
            *error = QStringLiteral("Für das Bild „%1“ ist im Projektordner „%2“ kein freier Name zu finden.")
                         .arg(picture.fileName, QDir::toNativeSeparators(folder));
            return false;
        }
        const QString path = SafePath::join(folder, name);
        // freeName returns a name that is either free or already holds these bytes; in the second
        // case there is nothing to write.
        if (!taken(path)) {
            QString cause;
            if (!batch.write(path, picture.data, &cause)) {
                *error = QStringLiteral("Das Bild „%1“ konnte nicht gespeichert werden.\r%2")
                             .arg(QDir::toNativeSeparators(path), cause);
                return false;
            }
        }
        if (name != picture.fileName)
            renamed.insert(picture.fileName, name);
    }
    QString cause;
    if (!batch.commit(&cause)) {
        *error = QStringLiteral("Die Bilder konnten nicht im Projektordner „%1“ gespeichert werden.\r%2")
                     .arg(QDir::toNativeSeparators(folder), cause);
        return false;
    }
    batch.keep();
    if (!renamed.isEmpty()) {
        // Each cell is looked up once, by its old name. With "a.png" to "a_2.png" and "a_2.png" to
        // "a_2_2.png" both in the map, a cell naming "a.png" therefore ends at "a_2.png".
        for (int row = 1; row < grid.rowCount(); row += RowsPerBlock) {
            const auto found = renamed.constFind(grid.cell(PictureColumn, row));
            if (found != renamed.constEnd())
                grid.setCell(PictureColumn, row, *found);
        }
    }
    return true;
}

} // namespace ImportedPictures
