// A file named on the command line: what is refused before anything reads it, and why.
#include "storage/FileArgument.h"
#include "format/GridFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using FileArgument::Kind;

namespace {

// Teacher takes four kinds and Examinee one, so the same file can pass with the first list and be
// refused with the second, as "Mueller.done" does in check(). The refusal expected for
// "notizen.txt" names the four endings in the order of this list.
const QList<Kind> Teacher = {Kind::Test, Kind::AnswerFile, Kind::GiftQuiz, Kind::MoodleQuiz};
const QList<Kind> Examinee = {Kind::Test};

// Opening with WriteOnly creates the file or empties it, and resize() then sets its length without
// a byte being written by hand, so even a file above 16 MB needs no buffer. Size 0 gives an empty
// file. The result is false if either step fails, and the file is closed on return.
bool makeFile(const QString &path, qint64 size = 10)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.resize(size);
}

} // namespace

// One temporary folder serves all the tests. initTestCase() fills it once, the rows of
// check_data() refer to its entries by name, and check() turns each name into a path. Renaming or
// removing an entry there therefore changes what a row tests: a name that no longer exists is
// refused as missing. The folder and its contents go when the object is destroyed.
class TestFileArgument : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Only joins the names and does not ask whether anything stands there, so it also gives the
    // paths of link targets that are meant to be missing.
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    // Runs once before the tests; if a step fails here, Qt Test runs none of them, so no row is
    // judged against a half-filled folder.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(makeFile(path(QStringLiteral("Klasse 7b.test"))));
        QVERIFY(makeFile(path(QStringLiteral("Mueller.done"))));
        QVERIFY(makeFile(path(QStringLiteral("Brüche.gift"))));
        QVERIFY(makeFile(path(QStringLiteral("quiz.xml"))));
        QVERIFY(makeFile(path(QStringLiteral("GROSS.TEST"))));
        QVERIFY(makeFile(path(QStringLiteral(".test"))));
        QVERIFY(makeFile(path(QStringLiteral("notizen.txt"))));
        QVERIFY(makeFile(path(QStringLiteral("leer.test")), 0));
        // This file and the next stand on either side of the limit: exactly MaxFileBytes must
        // pass, one byte more must be refused.
        QVERIFY(makeFile(path(QStringLiteral("genau16.test")), GridFile::MaxFileBytes));
        QVERIFY(makeFile(path(QStringLiteral("zu groß.test")), GridFile::MaxFileBytes + 1));
        QVERIFY(makeFile(path(QStringLiteral("grosses.gift")), GridFile::MaxFileBytes + 1));
        QVERIFY(QDir().mkdir(path(QStringLiteral("Ordner.test"))));
        QVERIFY(QFile::link(path(QStringLiteral("Klasse 7b.test")), path(QStringLiteral("Verknüpfung.test"))));
        // Unlike the link above, whose target also ends in ".test", this one leads to a ".txt"
        // file, so the two show whether the link's name or the target's is judged.
        QVERIFY(QFile::link(path(QStringLiteral("notizen.txt")), path(QStringLiteral("getarnt.test"))));
        // "fehlt.test" must never be created: this link has to dangle, and the row "missing" uses
        // the same name.
        QVERIFY(QFile::link(path(QStringLiteral("fehlt.test")), path(QStringLiteral("ins Leere.test"))));
        QVERIFY(QFile::link(path(QStringLiteral("Ordner.test")), path(QStringLiteral("auf Ordner.test"))));
        // The link points at itself, so following it never reaches a file.
        QVERIFY(QFile::link(path(QStringLiteral("Schleife.test")), path(QStringLiteral("Schleife.test"))));
        // A plain open of a FIFO for reading waits until someone opens it for writing. Nobody does
        // here, so a check that opened it that way would hang the test.
        QCOMPARE(::mkfifo(QFile::encodeName(path(QStringLiteral("Pipe.test"))).constData(), 0600), 0);
    }

    // The column "accept" decides which of the last two columns counts: accepted rows compare
    // "kind", refused ones "problemPart". The 0 and the empty text in the other column are fillers
    // that check() does not look at.
    void check_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<Kind>>("accepted");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("problemPart"); // a part of the German refusal

        QTest::newRow("test") << "Klasse 7b.test" << Teacher << true << int(Kind::Test) << "";
        QTest::newRow("answer file") << "Mueller.done" << Teacher << true << int(Kind::AnswerFile) << "";
        QTest::newRow("GIFT quiz") << "Brüche.gift" << Teacher << true << int(Kind::GiftQuiz) << "";
        QTest::newRow("Moodle XML") << "quiz.xml" << Teacher << true << int(Kind::MoodleQuiz) << "";
        QTest::newRow("ending in capitals") << "GROSS.TEST" << Teacher << true << int(Kind::Test) << "";
        QTest::newRow("empty test file") << "leer.test" << Teacher << true << int(Kind::Test) << "";
        QTest::newRow("just at the size limit") << "genau16.test" << Teacher << true << int(Kind::Test) << "";
        QTest::newRow("link to a test") << "Verknüpfung.test" << Teacher << true << int(Kind::Test) << "";
        QTest::newRow("examinee: test") << "Klasse 7b.test" << Examinee << true << int(Kind::Test) << "";

        QTest::newRow("missing") << "fehlt.test" << Teacher << false << 0 << "gibt es nicht";
        QTest::newRow("folder named .test") << "Ordner.test" << Teacher << false << 0 << "ist ein Ordner";
        QTest::newRow("link to a folder") << "auf Ordner.test" << Teacher << false << 0 << "ist ein Ordner";
        QTest::newRow("dangling link") << "ins Leere.test" << Teacher << false << 0 << "Verknüpfung auf etwas, das es nicht gibt";
        QTest::newRow("link loop") << "Schleife.test" << Teacher << false << 0 << "Verknüpfung";
        QTest::newRow("FIFO") << "Pipe.test" << Teacher << false << 0 << "Pipe (FIFO)";
        // The text spells out the size that the fixtures take from GridFile::MaxFileBytes, so a
        // new limit needs new texts in both of these rows.
        QTest::newRow("over the size limit") << "zu groß.test" << Teacher << false << 0 << "zu groß (mehr als 16 MB)";
        QTest::newRow("quiz over its limit") << "grosses.gift" << Teacher << false << 0 << "zu groß (mehr als 16 MB)";
        QTest::newRow("other ending") << "notizen.txt" << Teacher << false << 0 << "mit der Endung „.test“, „.done“, „.gift“ oder „.xml“";
        QTest::newRow("name is only the ending") << ".test" << Teacher << false << 0 << "Endung";
        // The target's name decides: a link cannot dress up another file as a test.
        QTest::newRow("link named .test to a text") << "getarnt.test" << Teacher << false << 0 << "eine Verknüpfung auf";
        // The full stop right after „.test“ matters: it shows that no second ending follows in the
        // list offered to an examinee.
        QTest::newRow("examinee: answer file") << "Mueller.done" << Examinee << false << 0 << "mit der Endung „.test“.";
        QTest::newRow("examinee: quiz") << "quiz.xml" << Examinee << false << 0 << "Endung „.test“";
    }

    void check()
    {
        QFETCH(QString, name);
        QFETCH(QList<Kind>, accepted);
        QFETCH(bool, accept);
        QFETCH(int, kind);
        QFETCH(QString, problemPart);
        // A GIFT file above 16 MB is refused only under a quiz limit of 16 MB.
        const FileArgument::Checked checked = FileArgument::check(path(name), accepted, GridFile::MaxFileBytes);
        QCOMPARE(checked.accepted(), accept);
        if (accept) {
            QCOMPARE(int(checked.kind), kind);
            QVERIFY(QFileInfo(checked.path).isAbsolute());
            // The accepted path is the resolved one: for "Verknüpfung.test" it is the path of
            // "Klasse 7b.test", so a caller goes on with the file itself and not with the link.
            QVERIFY(!QFileInfo(checked.path).isSymLink());
            QCOMPARE(checked.path, QFileInfo(path(name)).canonicalFilePath());
        } else {
            // A refusal carries no path, only the reason.
            QVERIFY(checked.path.isEmpty());
            QVERIFY2(checked.problem.contains(problemPart), qPrintable(checked.problem));
            // The refusal names the file as it was given.
            QVERIFY2(checked.problem.contains(QDir::toNativeSeparators(path(name))), qPrintable(checked.problem));
        }
    }

    // A relative name is taken against the current folder, as a shell gives it.
    void check_relativeName()
    {
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir.path()));
        const FileArgument::Checked checked = FileArgument::check(QStringLiteral("Mueller.done"), Teacher);
        // The current folder belongs to the whole process and a failing QVERIFY2 leaves the
        // function at once, so the old folder is restored before the result is judged.
        QDir::setCurrent(before);
        QVERIFY2(checked.accepted(), qPrintable(checked.problem));
        QCOMPARE(checked.path, QFileInfo(path(QStringLiteral("Mueller.done"))).canonicalFilePath());
    }

    void check_emptyArgument()
    {
        // The empty name goes in directly, since path() would put the folder in front of it and it
        // would no longer be empty.
        const FileArgument::Checked checked = FileArgument::check(QString(), Teacher);
        QVERIFY(!checked.accepted());
        QVERIFY(checked.problem.contains(QStringLiteral("leere Dateiangabe")));
    }

    // A file nobody may read is refused with the system's reason (root reads it all the same).
    void check_unreadableFile()
    {
        if (::geteuid() == 0)
            QSKIP("running as root, which reads files whatever their permission bits");
        const QString locked = path(QStringLiteral("gesperrt.test"));
        QVERIFY(makeFile(locked));
        // setPermissions() replaces all the bits, so with WriteOwner alone even the owner may not
        // read the file.
        QVERIFY(QFile::setPermissions(locked, QFileDevice::WriteOwner));
        const FileArgument::Checked checked = FileArgument::check(locked, Teacher);
        // Read permission comes back before the checks, as a failing one would return and leave
        // the file locked.
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QVERIFY(!checked.accepted());
        QVERIFY2(checked.problem.contains(QStringLiteral("kann nicht gelesen werden")), qPrintable(checked.problem));
    }
};

QTEST_GUILESS_MAIN(TestFileArgument)
#include "tst_file_argument.moc"
