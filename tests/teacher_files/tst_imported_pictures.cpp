// The pictures of an imported quiz written into the chosen project folder: never over another
// file, renamed in the test where their name is taken, all or nothing.
#include "teacher/files/ImportedPictures.h"
#include "format/TestLayout.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace TestLayout;

namespace {

bool put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(nicht lesbar)");
}

} // namespace

class TestImportedPictures : public QObject
{
    Q_OBJECT

private slots:
    // What lies in the folder under the picture's name decides the name it takes.
    void freeName_data()
    {
        QTest::addColumn<QStringList>("present"); // names in the folder: "name=bytes", "name->target" for a link, "name/" for a folder
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("free") << QStringList{} << "Bild.png" << "Bild.png";
        QTest::newRow("same bytes") << QStringList{"Bild.png=PNG1"} << "Bild.png" << "Bild.png";
        QTest::newRow("other bytes") << QStringList{"Bild.png=anders"} << "Bild.png" << "Bild_2.png";
        QTest::newRow("next ones taken") << QStringList{"Bild.png=a", "Bild_2.png=b", "Bild_3.png=c"} << "Bild.png" << "Bild_4.png";
        QTest::newRow("a later one holds the bytes") << QStringList{"Bild.png=a", "Bild_2.png=PNG1"} << "Bild.png" << "Bild_2.png";
        QTest::newRow("no ending") << QStringList{"Karte=a"} << "Karte" << "Karte_2";
        QTest::newRow("folder under the name") << QStringList{"Bild.png/"} << "Bild.png" << "Bild_2.png";
        // A link is never written through, nor taken for the picture, whatever it points at.
        QTest::newRow("link to the same bytes") << QStringList{"echt.png=PNG1", "Bild.png->echt.png"} << "Bild.png" << "Bild_2.png";
        QTest::newRow("dangling link") << QStringList{"Bild.png->fehlt.png"} << "Bild.png" << "Bild_2.png";
    }

    void freeName()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        for (const QString &entry : present) {
            if (entry.endsWith(QLatin1Char('/')))
                QVERIFY(QDir(dir.path()).mkdir(entry.chopped(1)));
            else if (entry.contains(QStringLiteral("->")))
                QVERIFY(QFile::link(dir.filePath(entry.section(QStringLiteral("->"), 1)), dir.filePath(entry.section(QStringLiteral("->"), 0, 0))));
            else
                QVERIFY(put(dir.filePath(entry.section(QLatin1Char('='), 0, 0)), entry.section(QLatin1Char('='), 1).toUtf8()));
        }
        QCOMPARE(ImportedPictures::freeName(dir.path(), name, "PNG1"), expected);
    }

    // A picture whose name is taken by another file goes in under the next free name, and every
    // question that shows it names the new one; the other file stays as it was.
    void place_renamesInTheTestWhereTheNameIsTaken()
    {
        QTemporaryDir dir;
        QVERIFY(put(dir.filePath(QStringLiteral("Karte.png")), "Karte der Lehrkraft"));
        Grid grid;
        grid.setCell(PictureColumn, blockRow(1), QStringLiteral("Karte.png"));
        grid.setCell(PictureColumn, blockRow(2), QStringLiteral("Fluss.png"));
        grid.setCell(PictureColumn, blockRow(3), QStringLiteral("Karte.png"));
        grid.setCell(TextColumn, blockRow(3), QStringLiteral("Karte.png")); // not a picture cell
        const QList<QuizExchange::Picture> pictures = {{QStringLiteral("Karte.png"), "PNG Karte"},
                                                       {QStringLiteral("Fluss.png"), "PNG Fluss"}};
        QString error;
        QVERIFY2(ImportedPictures::place(pictures, grid, dir.path(), &error), qPrintable(error));
        QCOMPARE(bytesOf(dir.filePath(QStringLiteral("Karte.png"))), QByteArray("Karte der Lehrkraft"));
        QCOMPARE(bytesOf(dir.filePath(QStringLiteral("Karte_2.png"))), QByteArray("PNG Karte"));
        QCOMPARE(bytesOf(dir.filePath(QStringLiteral("Fluss.png"))), QByteArray("PNG Fluss"));
        QCOMPARE(grid.cell(PictureColumn, blockRow(1)), QStringLiteral("Karte_2.png"));
        QCOMPARE(grid.cell(PictureColumn, blockRow(3)), QStringLiteral("Karte_2.png"));
        QCOMPARE(grid.cell(PictureColumn, blockRow(2)), QStringLiteral("Fluss.png"));
        QCOMPARE(grid.cell(TextColumn, blockRow(3)), QStringLiteral("Karte.png"));
    }

    // A picture that cannot be written leaves none of the others behind and the test unchanged.
    void place_allOrNothing()
    {
        if (::geteuid() == 0)
            QSKIP("running as root, which writes into a folder whatever its permission bits");
        QTemporaryDir dir;
        const QString locked = dir.filePath(QStringLiteral("gesperrt"));
        QVERIFY(QDir().mkdir(locked));
        QVERIFY(put(locked + QStringLiteral("/Karte.png"), "anders"));
        QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        Grid grid;
        grid.setCell(PictureColumn, blockRow(1), QStringLiteral("Karte.png"));
        QString error;
        const bool placed = ImportedPictures::place({{QStringLiteral("Karte.png"), "PNG"}}, grid, locked, &error);
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(!placed);
        QVERIFY(error.contains(QStringLiteral("Karte_2.png")));
        QCOMPARE(grid.cell(PictureColumn, blockRow(1)), QStringLiteral("Karte.png"));
        QCOMPARE(QDir(locked).entryList(QDir::Files), QStringList{QStringLiteral("Karte.png")});
    }

    // The second picture fails after the first was written: the first is taken away again.
    void place_removesWhatItWroteOnFailure()
    {
        QTemporaryDir dir;
        Grid grid;
        grid.setCell(PictureColumn, blockRow(1), QStringLiteral("Eins.png"));
        QString error;
        const QList<QuizExchange::Picture> pictures = {{QStringLiteral("Eins.png"), "PNG 1"},
                                                       {QStringLiteral("Zwei\\Bild.png"), "PNG 2"}};
        QVERIFY(!ImportedPictures::place(pictures, grid, dir.path(), &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestImportedPictures)
#include "tst_imported_pictures.moc"
