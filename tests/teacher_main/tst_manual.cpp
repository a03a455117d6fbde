// The manual's pictures: every picture the help names is built in as a readable PNG, every built-in
// picture is named, and the help writes them beside itself so a browser shows them.
#include "teacher/main/HelpFiles.h"
#include "teacher/main/MainWindow.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/ScriptedDialogs.h"
#include "teacher/main/TeacherApp.h"
#include "tests/support/TestHome.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString helpText()
{
    // If the built-in help cannot be opened the text is empty; no pictures are found then, and the
    // first test fails with its own message.
    QFile help(QStringLiteral(":/help/Ankrix.html"));
    return help.open(QIODevice::ReadOnly) ? QString::fromUtf8(help.readAll()) : QString();
}

// The picture names in the help's src attributes below Ankrix-Bilder/.
QStringList namedPictures()
{
    QStringList names;
    // The capture takes everything up to the closing quote: src="Ankrix-Bilder/a.png" gives
    // "a.png".
    const QRegularExpression source(QStringLiteral("src=\"Ankrix-Bilder/([^\"]+)\""));
    for (auto match = source.globalMatch(helpText()); match.hasNext();) {
        // A picture used several times in the help is listed once, at its first place.
        const QString name = match.next().captured(1);
        if (!names.contains(name))
            names << name;
    }
    return names;
}

// A file that cannot be opened gives an empty array, so a missing picture shows up as a difference
// from the built-in bytes.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Screen size and resolution are fixed, so the windows do not depend on the machine the test runs
// on. The folder is passed with its closing slash.
TeacherEnvironment environment(const QString &programFolder)
{
    TeacherEnvironment env;
    env.programFolder = programFolder;
    env.screenSize = QSize(1366, 768);
    env.dotsPerInch = 96;
    return env;
}

} // namespace

// The first two tests compare the names in both directions, so the help and the built-in pictures
// cannot drift apart. The others press through to the disk: what showing the help writes, renews,
// leaves alone or reports.
class TestManual : public QObject
{
    Q_OBJECT

private slots:
    void pictures_namedByTheHelp_areBuiltInReadablePngs()
    {
        const QStringList named = namedPictures();
        // Without this check an empty list would let the loop pass without testing a single
        // picture.
        QVERIFY2(!named.isEmpty(), "the help names no picture");
        const QStringList builtIn = HelpFiles::pictureNames();
        for (const QString &name : named) {
            QVERIFY2(builtIn.contains(name), qPrintable(QStringLiteral("not built in: ") + name));
            // The buffer works directly on this array, so it must be a variable that lives as long
            // as the reader.
            QByteArray bytes = HelpFiles::picture(name);
            QBuffer buffer(&bytes);
            QImageReader reader(&buffer);
            // The format is recognised from the bytes, not from the file name: a JPEG named .png
            // would fail here.
            QCOMPARE(reader.format(), QByteArray("png"));
            const QImage image = reader.read();
            QVERIFY2(!image.isNull(), qPrintable(name + QStringLiteral(": ") + reader.errorString()));
            // Taken from a screen of 1366 x 768: a larger one is no window picture.
            QVERIFY2(image.width() <= 1366 && image.height() <= 768, qPrintable(name));
            QVERIFY2(image.width() >= 100 && image.height() >= 60, qPrintable(name));
        }
    }

    void pictures_builtIn_areAllNamedByTheHelp()
    {
        const QStringList named = namedPictures();
        for (const QString &name : HelpFiles::pictureNames())
            QVERIFY2(named.contains(name), qPrintable(QStringLiteral("built in but not named by the help: ") + name));
        // A name leading out of the picture folder gives nothing, just like an unknown name.
        QVERIFY(HelpFiles::picture(QStringLiteral("../Ankrix.html")).isEmpty());
        QVERIFY(HelpFiles::picture(QStringLiteral("fehlt.png")).isEmpty());
    }

    // F1 writes the help and its pictures beside it; a picture of an earlier version is renewed, an
    // equal one and files of others are left as they are.
    void help_writesPicturesBesideIt_andRenewsThem()
    {
        // The helpers are set up before the application and, destroyed in reverse order, outlive
        // it.
        TestHome home;
        ScriptedDialogs dialogs;
        RecordingShell shell;
        QTemporaryDir program;
        const QString folder = program.path() + QLatin1Char('/');
        TeacherApp app(environment(folder));
        const QStringList names = HelpFiles::pictureNames();
        QVERIFY(!names.isEmpty());

        // The first call meets an empty program folder and has to create the picture folder
        // itself.
        app.mainWindow()->showHelp();
        QCOMPARE(shell.opened, QStringList{folder + QStringLiteral("Ankrix.html")});
        const QString pictures = folder + HelpFiles::picturesFolderName() + QLatin1Char('/');
        for (const QString &name : names)
            QVERIFY2(fileBytes(pictures + name) == HelpFiles::picture(name), qPrintable(name));

        // Opening for writing empties the file, so the first picture now has foreign content under
        // a built-in name.
        QFile old(pictures + names.first());
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("ein Bild einer früheren Fassung");
        old.close();
        // This name is not among the built-in ones, so the next call must neither overwrite nor
        // remove the file.
        QFile own(pictures + QStringLiteral("eigenes.png"));
        QVERIFY(own.open(QIODevice::WriteOnly));
        own.write("eigenes");
        own.close();
        // The last picture is still equal to the built-in one; its time shows whether it was
        // written again.
        const QDateTime untouched = QFileInfo(pictures + names.last()).lastModified();
        // Without the pause a rewritten file could carry the same time and go unnoticed.
        QTest::qWait(20);

        app.mainWindow()->showHelp();
        QCOMPARE(fileBytes(pictures + names.first()), HelpFiles::picture(names.first()));
        QCOMPARE(fileBytes(pictures + QStringLiteral("eigenes.png")), QByteArray("eigenes"));
        // With a single picture, first and last are the same file, which has just been renewed.
        if (names.size() > 1)
            QCOMPARE(QFileInfo(pictures + names.last()).lastModified(), untouched);
        QCOMPARE(shell.opened.size(), 2);
        // Writing and renewing without trouble shows no dialog.
        QVERIFY(dialogs.shown().isEmpty());
    }

    // A file planted under the pictures' folder name, or a picture name leading elsewhere by a link:
    // said in German, nothing written through the link, and the help still opens.
    void help_picturesBlocked_saysSo_andOpensTheHelp_data()
    {
        QTest::addColumn<bool>("linkedPicture");
        QTest::newRow("Datei statt Ordner") << false;
        QTest::newRow("Bild als Verknüpfung") << true;
    }
    void help_picturesBlocked_saysSo_andOpensTheHelp()
    {
        QFETCH(bool, linkedPicture);
        TestHome home;
        ScriptedDialogs dialogs;
        RecordingShell shell;
        QTemporaryDir program;
        QTemporaryDir elsewhere;
        const QString folder = program.path() + QLatin1Char('/');
        const QString pictures = folder + HelpFiles::picturesFolderName();
        const QString target = elsewhere.filePath(QStringLiteral("fremd.png"));
        // One file for both cases: it either takes the place of the picture folder, or it is the
        // target the link points to outside the program folder.
        QFile planted(linkedPicture ? target : pictures);
        QVERIFY(planted.open(QIODevice::WriteOnly));
        planted.write("fremd");
        planted.close();
        if (linkedPicture) {
            // The link needs the real folder to lie in, so here the folder itself is in order and
            // only one picture is blocked.
            QVERIFY(QDir().mkpath(pictures));
            QVERIFY(QFile::link(target, pictures + QLatin1Char('/') + HelpFiles::pictureNames().first()));
        }
        TeacherApp app(environment(folder));

        app.mainWindow()->showHelp();
        // One message for the whole call, not one per picture, even when the missing folder blocks
        // them all.
        QCOMPARE(dialogs.errors().size(), 1);
        // The message names the obstacle: the linked picture in one case, the path of the folder
        // in the other.
        QVERIFY2(dialogs.errors().first().contains(linkedPicture ? HelpFiles::pictureNames().first() : pictures),
                 qPrintable(dialogs.errors().first()));
        // The planted file still has its own content, so nothing was written over it or through
        // the link.
        QCOMPARE(fileBytes(linkedPicture ? target : pictures), QByteArray("fremd"));
        QCOMPARE(shell.opened, QStringList{folder + QStringLiteral("Ankrix.html")});
    }
};

// The main window consists of widgets, so unlike the document test this one needs a full
// application.
QTEST_MAIN(TestManual)
#include "tst_manual.moc"
