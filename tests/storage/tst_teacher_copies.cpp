// The teacher's copies of saved tests: written with their list, ten versions kept, found again.
#include "storage/TeacherCopies.h"
#include "tests/support/TestHome.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>


namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QDateTime at(int minute)
{
    return QDateTime(QDate(2026, 12, 14), QTime(8, minute), Qt::UTC);
}

// Every file below folder but the list, by its path inside the folder.
QStringList copyFiles(const QString &folder)
{
    QStringList files;
    for (const QString &sub : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QString &name : QDir(folder + QLatin1Char('/') + sub).entryList(QDir::Files))
            files << sub + QLatin1Char('/') + name;
    return files;
}

} // namespace

class TestTeacherCopies : public QObject
{
    Q_OBJECT

private slots:
    // The copy holds the bytes, and the list the names the test was saved under, its time and hash.
    void store_writesTheCopyAndItsListEntry()
    {
        QTemporaryDir dir;
        TeacherCopies copies(dir.filePath(QStringLiteral("Kopien")));
        const QString saved = dir.filePath(QStringLiteral("stick/Klasse 7a/Bruchrechnung.test"));
        QString error;
        QVERIFY2(copies.store(saved, "Testinhalt", &error, at(5)), qPrintable(error));

        const QList<TeacherCopies::Copy> list = copies.copies();
        QCOMPARE(list.size(), 1);
        QCOMPARE(readAll(list.first().path), QByteArray("Testinhalt"));
        QCOMPARE(list.first().projectFolder, QDir::toNativeSeparators(dir.filePath(QStringLiteral("stick/Klasse 7a"))));
        QCOMPARE(list.first().fileName, QStringLiteral("Bruchrechnung.test"));
        QCOMPARE(list.first().time, at(5));
        QCOMPARE(list.first().sha256, QCryptographicHash::hash("Testinhalt", QCryptographicHash::Sha256).toHex());
        // Found in a file dialog by the test's and the project folder's names.
        QCOMPARE(QFileInfo(list.first().path).dir().dirName(), QStringLiteral("Bruchrechnung (Klasse 7a)"));
        QVERIFY(QFileInfo(list.first().path).fileName().endsWith(QLatin1String(" Bruchrechnung.test")));
        QVERIFY(copies.contains(list.first().path));
        QVERIFY(!copies.contains(saved));
    }

    // The same bytes saved again add no version; eleven versions leave the newest ten, newest first.
    void store_keepsTheLastTenVersionsOfATest()
    {
        QTemporaryDir dir;
        TeacherCopies copies(dir.filePath(QStringLiteral("Kopien")));
        const QString saved = dir.filePath(QStringLiteral("Klasse 7a/Test.test"));
        const QString other = dir.filePath(QStringLiteral("Klasse 7b/Test.test"));
        QVERIFY(copies.store(other, "7b", nullptr, at(0)));
        for (int version = 1; version <= 11; ++version) {
            QVERIFY(copies.store(saved, "Fassung " + QByteArray::number(version), nullptr, at(version)));
            QVERIFY(copies.store(saved, "Fassung " + QByteArray::number(version), nullptr, at(version + 30)));
        }
        const QList<TeacherCopies::Copy> list = copies.copies();
        QCOMPARE(list.size(), 11);
        for (int i = 0; i < 10; ++i)
            QCOMPARE(readAll(list.at(i).path), "Fassung " + QByteArray::number(11 - i));
        // Another project folder's test of the same name is a test of its own.
        QCOMPARE(readAll(list.last().path), QByteArray("7b"));
        QCOMPARE(copyFiles(copies.folder()).size(), 11); // the oldest version's file went with it
    }

    // A list that cannot be read is not replaced: the copies it names are not lost from it.
    void store_unreadableList_isLeftAsItIs()
    {
        QTemporaryDir dir;
        TeacherCopies copies(dir.filePath(QStringLiteral("Kopien")));
        QVERIFY(copies.store(dir.filePath(QStringLiteral("a/Test.test")), "alt", nullptr, at(1)));
        const QString list = dir.filePath(QStringLiteral("Kopien/Kopien.json"));
        QFile file(list);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("{ kaputt");
        file.close();
        QString error;
        QVERIFY(!copies.store(dir.filePath(QStringLiteral("a/Test.test")), "neu", &error, at(2)));
        QVERIFY2(error.contains(QDir::toNativeSeparators(list)), qPrintable(error));
        QCOMPARE(readAll(list), QByteArray("{ kaputt"));
        QCOMPARE(copyFiles(copies.folder()).size(), 1);
    }

    // A copy that cannot be written (here a file stands where the test's folder belongs) says so,
    // naming it, and the list stays as it was.
    void store_copyCannotBeWritten_failsNamingIt()
    {
        QTemporaryDir dir;
        TeacherCopies copies(dir.filePath(QStringLiteral("Kopien")));
        QVERIFY(copies.store(dir.filePath(QStringLiteral("a/Alt.test")), "alt", nullptr, at(1)));
        const QString blocked = dir.filePath(QStringLiteral("Kopien/Test (a)"));
        QFile file(blocked);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QByteArray listBefore = readAll(dir.filePath(QStringLiteral("Kopien/Kopien.json")));
        QString error;
        QVERIFY(!copies.store(dir.filePath(QStringLiteral("a/Test.test")), "neu", &error, at(2)));
        QVERIFY2(error.contains(QDir::toNativeSeparators(blocked)), qPrintable(error));
        QCOMPARE(readAll(dir.filePath(QStringLiteral("Kopien/Kopien.json"))), listBefore);
        QCOMPARE(copies.copies().size(), 1);
    }

    // A list entry that leads out of the folder is no copy.
    void copies_entryOutsideTheFolder_isLeftOut()
    {
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath(QStringLiteral("Kopien")));
        QFile outside(dir.filePath(QStringLiteral("fremd.test")));
        QVERIFY(outside.open(QIODevice::WriteOnly));
        outside.write("fremd");
        outside.close();
        QJsonObject entry;
        entry.insert(QStringLiteral("path"), QStringLiteral("../fremd.test"));
        entry.insert(QStringLiteral("file"), QStringLiteral("fremd.test"));
        QJsonObject root;
        root.insert(QStringLiteral("copies"), QJsonArray{entry});
        QFile list(dir.filePath(QStringLiteral("Kopien/Kopien.json")));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write(QJsonDocument(root).toJson());
        list.close();
        QVERIFY(TeacherCopies(dir.filePath(QStringLiteral("Kopien"))).copies().isEmpty());
    }

    // A list cut short: the copies still in the folder are found by their names (the time they were
    // saved, the name saved under), newest first, and the problem is said. A link placed among them
    // is not followed.
    void copies_listCutShort_takenFromTheFolder()
    {
        QTemporaryDir dir;
        TeacherCopies copies(dir.filePath(QStringLiteral("Kopien")));
        QVERIFY(copies.store(dir.filePath(QStringLiteral("7a/Mathe.test")), "eins", nullptr, at(1)));
        QVERIFY(copies.store(dir.filePath(QStringLiteral("7a/Mathe.test")), "zwei", nullptr, at(2)));
        QVERIFY(copies.store(dir.filePath(QStringLiteral("8b/Bio.test")), "drei", nullptr, at(3)));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("Kopien")), dir.filePath(QStringLiteral("Kopien/Mathe (7a)/link.test"))));
        const QString list = dir.filePath(QStringLiteral("Kopien/Kopien.json"));
        QFile file(list);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(file.size() - 40));
        file.close();

        QString problem;
        const QList<TeacherCopies::Copy> found = copies.copies(&problem);
        QCOMPARE(problem, QStringLiteral("Die Liste deiner Testkopien „%1“ ist beschädigt. Verglichen wurde mit den Kopien, "
                                         "die sich im Ordner „%2“ noch finden.")
                              .arg(QDir::toNativeSeparators(list), QDir::toNativeSeparators(copies.folder())));
        QCOMPARE(found.size(), 3);
        QStringList contents;
        for (const TeacherCopies::Copy &copy : found) {
            contents << QString::fromLatin1(readAll(copy.path));
            QCOMPARE(copy.fileName, copy.path.endsWith(QLatin1String("Bio.test")) ? QStringLiteral("Bio.test") : QStringLiteral("Mathe.test"));
        }
        QCOMPARE(contents, (QStringList{"drei", "zwei", "eins"}));
        QCOMPARE(found.first().time, at(3));

        // A list that reads says nothing.
        QString none;
        TeacherCopies fresh(dir.filePath(QStringLiteral("Neu")));
        QVERIFY(fresh.store(dir.filePath(QStringLiteral("7a/Mathe.test")), "eins", nullptr, at(1)));
        QCOMPARE(fresh.copies(&none).size(), 1);
        QCOMPARE(none, QString());
    }

    // The teacher program's data folder, whichever program asks.
    void standardFolder_isTheTeacherProgramsDataFolder()
    {
        TestHome home;
        QCoreApplication::setApplicationName(QStringLiteral("ankrix"));
        QCOMPARE(TeacherCopies::standardFolder(), home.filePath(QStringLiteral(".local/share/Ankrix/Kopien meiner Tests")));
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("ankrix"));
    }
};

QTEST_GUILESS_MAIN(TestTeacherCopies)
#include "tst_teacher_copies.moc"
