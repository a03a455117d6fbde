// Copying a chosen picture, sound or film into the project folder.
#include "teacher/editor/AttachmentCopy.h"

#include "storage/RegularFile.h"
#include "storage/SafePath.h"
#include "storage/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace AttachmentCopy {

QString targetPath(const QString &projectFolder, const QString &chosen)
{
    // Folders in chosen are dropped, so "/media/stick/Bild.png" goes in as "Bild.png"; a path
    // ending in a slash has no name part and gives an empty result.
    const QString name = QFileInfo(QDir::fromNativeSeparators(chosen)).fileName();
    if (projectFolder.isEmpty() || name.isEmpty())
        return QString();
    return SafePath::join(projectFolder, name);
}

QString sourcePath(const QString &projectFolder, const QString &chosen)
{
    if (chosen.isEmpty() || QFileInfo(chosen).isAbsolute() || projectFolder.isEmpty())
        return chosen;
    return SafePath::join(projectFolder, chosen);
}

bool sameFile(const QString &a, const QString &b)
{
    return SaveFile::sameFile(a, b);
}

Outcome copy(const QString &source, const QString &target, bool replace, const Progress &progress, QString *error)
{
    // Asked before the check for an existing target, which would otherwise refuse a file chosen
    // from the project folder itself when replace is false.
    if (sameFile(source, target))
        return Outcome::Copied;
    const auto fail = [&](const QString &cause) {
        if (error) {
            *error = QStringLiteral("Die Datei „%1“ konnte nicht in den Projektordner kopiert werden. %2")
                         .arg(QDir::toNativeSeparators(source), cause);
        }
        return Outcome::Failed;
    };
    if (!replace && QFileInfo::exists(target))
        return fail(QStringLiteral("Dort gibt es schon eine Datei mit diesem Namen."));
    QFile in;
    QString cause;
    if (!RegularFile::open(in, source, &cause))
        return fail(QStringLiteral("Sie kann nicht gelesen werden. %1").arg(cause));

    // Without replace, a file that turns up under the name meanwhile is kept, not replaced.
    SaveFile::Writer writer(target, replace ? SaveFile::Existing::Replace : SaveFile::Existing::Keep);
    QString writeError;
    if (!writer.open(&writeError))
        return fail(writeError);
    const qint64 total = in.size();
    const std::unique_ptr<char[]> piece(new char[PieceBytes]);
    qint64 copied = 0;
    for (;;) {
        // Asked before each read, first with 0 and once more after the last piece. With full
        // reads, 2.5 MiB give calls at 0, 1, 2 and 2.5 MiB. The last one lets CopyProgress see
        // that all bytes are copied, and false still cancels there, since commit() has not run.
        if (progress && !progress(copied, total)) {
            writer.cancel();
            if (error)
                error->clear();
            return Outcome::Cancelled;
        }
        const qint64 got = in.read(piece.get(), PieceBytes);
        if (got < 0)
            return fail(QStringLiteral("Sie kann nicht gelesen werden."));
        if (got == 0)
            break;
        // A failure needs no cancel(): the writer, destroyed without commit(), removes its
        // temporary file.
        if (!writer.append(piece.get(), got, &writeError))
            return fail(writeError);
        copied += got;
    }
    if (!writer.commit(&writeError))
        return fail(writeError);
    return Outcome::Copied;
}

bool copy(const QString &source, const QString &target, bool replace, QString *error)
{
    // An empty Progress is never called, so Cancelled cannot occur here and false means a failure.
    return copy(source, target, replace, Progress(), error) == Outcome::Copied;
}

} // namespace AttachmentCopy
