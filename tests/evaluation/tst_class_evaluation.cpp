// One evaluation run over a class: the checking pass, and all or nothing when the disk fails on the way.
#include "tests/evaluation/AnswerFiles.h"
#include "evaluation/ClassEvaluation.h"
#include "evaluation/EvaluationFolder.h"
#include "evaluation/EvaluationHtml.h"
#include "tests/support/FullDisk.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>

#include <map>

using namespace Evaluation;

namespace {

// Puts ClassEvaluation through whole runs in temporary folders and compares the disk before and
// after. writeClass() lays down the sample answer files, snapshot() records what is there,
// runAll() makes the calls in the order a run needs, and a second snapshot shows whether a refused
// or broken-off run left a trace. Runs that succeed are checked through the folder they report. A
// full disk comes from a file-size limit or a small mounted file system; tests that need the mount
// are skipped where it is not to be had.
const QLocale German(QLocale::German, QLocale::Germany);
// Handed to the run as finished text, so the folder names expected below can be built from the
// same value, whatever day the tests run.
const QString Date = QStringLiteral("13.12.26");

// Dereferences the result untested and asks for no message, so the design key must be one that
// fromKey() accepts.
GradeLadder designLadder()
{
    return *GradeLadder::fromKey(designGradeKey(), German, nullptr);
}

// Creates missing parent folders first, so callers may name "7a/Anna" before 7a exists. A failed
// or short write ends the whole program with qFatal, since a QVERIFY in a free function would
// return from this helper alone and let the test go on with half its files.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Every file below folder with its bytes (a large one with its size): the whole state a run may change.
std::map<QString, QByteArray> snapshot(const QString &folder)
{
    // Sorted by relative path, so comparing two snapshots with == compares names and contents
    // together, whatever order the iterator delivers.
    std::map<QString, QByteArray> files;
    // Folders are listed too, so an empty evaluation folder left behind shows up, and hidden
    // entries, so a hidden temporary file does.
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        // A folder gets the marker "<dir>" as its content. Above 1 MiB the size stands for the
        // bytes: the 100 MB file becomes "<104857600 bytes>" and is not read into memory, so a
        // change that keeps such a file's size would go unnoticed.
        files[QDir(folder).relativeFilePath(path)] = info.isDir()                 ? QByteArray("<dir>")
                                                   : info.size() > 1024 * 1024 ? "<" + QByteArray::number(info.size()) + " bytes>"
                                                                                : AnswerFiles::readAll(path);
    }
    return files;
}

// The sample class in folder, with a pupil of many questions (a large page) third.
QStringList writeClass(const QString &folder, int bigQuestions = 0)
{
    // Collects the paths in the pupils' order; tests rely on it when they pick files by index,
    // such as at(2) for Cem.
    QStringList files;
    QList<AnswerFiles::Pupil> pupils = AnswerFiles::sampleClass();
    if (bigQuestions > 0) {
        QList<AnswerFiles::Question> many;
        // The second mask holds the ticks and runs through the 32 patterns of five answers: 150
        // questions make four full rounds and 22 more.
        for (int k = 0; k < bigQuestions; ++k)
            many << AnswerFiles::question(0b00101, k % 32);
        pupils.insert(2, {QStringLiteral("Viele"), AnswerFiles::answerGrid(many)});
    }
    for (const AnswerFiles::Pupil &pupil : pupils) {
        files << folder + QLatin1Char('/') + pupil.name + QStringLiteral(".done");
        writeBytes(files.last(), AnswerFiles::answerFileBytes(pupil.grid));
    }
    return files;
}

// Drives a whole run as the front ends do; the first failure ends it with its message.
bool runAll(ClassEvaluation &run, const QString &parent, QString *error)
{
    // The steps must come in this order: check, folder, one evaluate() per file, result list,
    // commit, move. Each step runs only if the one before succeeded, so *error still holds the
    // first failure's message on return.
    if (!run.check(error) || !run.createFolder(parent, Date, error))
        return false;
    QList<ResultRow> rows;
    // Counts over the run's own list, because evaluate() takes an index into it.
    for (int i = 0; i < run.files().size(); ++i) {
        FileResult result;
        if (!run.evaluate(i, designLadder(), German, result, error))
            return false;
        rows << resultRowOf(result);
    }
    // Answer files are moved last, after the pages and the list are committed; a failure up to
    // there finds them still in their old place.
    return run.writeResultList(resultListBytes(rows, designGradeKey(), Date), error) && run.commit(error)
        && run.moveAnswerFiles(error);
}

} // namespace

// Each slot is a test of its own with its own temporary folder or mounted disk, so they share no
// files and can run singly or in another order. A slot ending in _data feeds its rows to the slot
// of the same name.
class TestClassEvaluation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Changes the default for the whole process, which QLocale objects built without an
        // argument take over. Expected texts such as "100,0 MB" have the German comma.
        QLocale::setDefault(German);
    }

    // Each row gives the chosen files, the option and pieces of the message. The pieces are looked
    // for one by one, so the full temporary path in the message need not be known.
    void check_refusesBeforeAnythingHappens_data()
    {
        QTest::addColumn<QStringList>("chosen"); // below the class folder "7a" and a second room "7b"
        QTest::addColumn<bool>("refuseUnreadable");
        QTest::addColumn<QStringList>("message");
        const QString nothing = ClassEvaluation::nothingDoneText();
        // Test.test gets the bytes of a valid answer file, so the refusal must come from the name
        // and not from the content.
        QTest::newRow("a test file") << QStringList{"7a/Anna.done", "7a/Test.test"} << false
                                     << QStringList{"7a/Test.test“ ist keine Antwortdatei", nothing};
        QTest::newRow("a file without extension") << QStringList{"7a/Anna"} << true << QStringList{"ist keine Antwortdatei"};
        // Both files would end up in the one evaluation folder under the same name, Meier.done.
        QTest::newRow("one name from two rooms") << QStringList{"7a/Anna.done", "7a/Meier.done", "7b/Meier.done"} << true
                                                 << QStringList{"7a/Meier.done“ und „", "7b/Meier.done“ haben denselben Namen", nothing};
        // Where the file system ignores case, these two names would be one file in the evaluation
        // folder.
        QTest::newRow("one name in two cases") << QStringList{"7a/Meier.done", "7b/MEIER.done"} << false
                                               << QStringList{"7a/Meier.done“ und „", "7b/MEIER.done“"};
        // The two paths differ as text but lead to the same file, so comparing the strings alone
        // would not find the repetition.
        QTest::newRow("a file named twice") << QStringList{"7a/Anna.done", "7a/../7a/Anna.done"} << true
                                            << QStringList{"ist mehrfach angegeben"};
        QTest::newRow("a missing file") << QStringList{"7a/Anna.done", "7a/fehlt.done"} << true
                                        << QStringList{"7a/fehlt.done“ kann nicht gelesen werden"};
        // A folder whose name ends in .done is refused even with refuseUnreadable off; it is not
        // scored as an unreadable answer file.
        QTest::newRow("a folder") << QStringList{"7a/Ordner.done"} << false << QStringList{"kann nicht gelesen werden"};
        // The size is counted in units of 1024 * 1024 bytes, so the file made below reads as
        // exactly 100,0 MB. It is refused although refuseUnreadable is off.
        QTest::newRow("100 MB") << QStringList{"7a/Anna.done", "7a/Riesig.done"} << false
                                << QStringList{"Riesig.done“ ist keine lesbare Antwortdatei. Sie ist mit 100,0 MB zu groß"};
        // The file is just 14 bytes long; what is refused is the row count it announces, again
        // with refuseUnreadable off.
        QTest::newRow("999 999 999 rows") << QStringList{"7a/Zeilen.done"} << false
                                          << QStringList{"Zeilen.done“ ist keine lesbare Antwortdatei. Sie kündigt 5 Spalten und 999999999 Zeilen an"};
        // Here the option decides: with it off, the same bytes "abc" are scored as 0 of 0 points
        // in the next test.
        QTest::newRow("counts that are no numbers") << QStringList{"7a/kaputt.done"} << true
                                                    << QStringList{"kaputt.done“ ist keine lesbare Antwortdatei. Die Spaltenzahl"};
    }

    void check_refusesBeforeAnythingHappens()
    {
        QFETCH(QStringList, chosen);
        QFETCH(bool, refuseUnreadable);
        QFETCH(QStringList, message);
        QTemporaryDir dir;
        writeClass(dir.filePath("7a"));
        writeClass(dir.filePath("7b"));
        writeBytes(dir.filePath("7a/Test.test"), AnswerFiles::answerFileBytes(AnswerFiles::sampleClass().first().grid));
        writeBytes(dir.filePath("7a/Anna"), "5\r\n1\r\n");
        writeBytes(dir.filePath("7a/Meier.done"), "5\r\n1\r\n");
        writeBytes(dir.filePath("7b/Meier.done"), "5\r\n1\r\n");
        writeBytes(dir.filePath("7b/MEIER.done"), "5\r\n1\r\n");
        writeBytes(dir.filePath("7a/Zeilen.done"), "5\r\n999999999\r\n");
        writeBytes(dir.filePath("7a/kaputt.done"), "abc\r\n");
        QDir().mkpath(dir.filePath("7a/Ordner.done"));
        // resize() sets the length without the test having to write 100 MB of data.
        QFile big(dir.filePath("7a/Riesig.done"));
        QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(100 * 1024 * 1024));
        big.close();
        // Must come after the last setup write and before the run, or the comparison at the end
        // would blame the run for the test's own files.
        const auto before = snapshot(dir.path());

        QStringList files;
        // QTemporaryDir::filePath() leaves ".." in place, so the path with the detour reaches the
        // run unresolved.
        for (const QString &name : chosen)
            files << dir.filePath(name);
        ClassEvaluation::Options options;
        options.refuseUnreadable = refuseUnreadable;
        ClassEvaluation run(files, options);
        QString error;
        QVERIFY(!runAll(run, dir.filePath("7a"), &error));
        for (const QString &part : message)
            QVERIFY2(error.contains(part), qPrintable(error));
        // Taken from the top folder, so both rooms are covered, and so is 7a, where the evaluation
        // folder would have appeared.
        QVERIFY(snapshot(dir.path()) == before);
    }

    void check_teacherProgramScoresAnUnreadableFile()
    {
        QTemporaryDir dir;
        const QString broken = dir.filePath(QStringLiteral("Emil.done"));
        writeBytes(broken, "abc\r\n");
        ClassEvaluation::Options options;
        options.refuseUnreadable = false;
        ClassEvaluation run({broken}, options);
        QString error;
        QVERIFY2(runAll(run, dir.path(), &error), qPrintable(error));
        QVERIFY(QFileInfo::exists(run.folder() + "/Emil.done"));
        // A maximum of 0 points has to give 0,00%, although there is nothing to divide by.
        QVERIFY(AnswerFiles::readAll(run.folder() + "/feedback_Emil.html").contains("<b> Emil hat 0 von 0 Punkten ==> 0,00%.</b>"));
    }

    void run_writesEverythingThenMoves()
    {
        QTemporaryDir dir;
        const QStringList files = writeClass(dir.filePath("7a"));
        // The bytes are kept by file name before the run, because afterwards the files are no
        // longer at their old paths.
        std::map<QString, QByteArray> answers;
        for (const QString &file : files)
            answers[QFileInfo(file).fileName()] = AnswerFiles::readAll(file);
        ClassEvaluation run(files, {});
        QString error;
        QVERIFY2(runAll(run, dir.filePath("7a"), &error), qPrintable(error));
        QCOMPARE(run.folder(), dir.filePath("7a/") + evaluationFolderName(1, Date));
        // No file stays directly in 7a: the answer files have left, and no page was put beside the
        // evaluation folder.
        QCOMPARE(QDir(dir.filePath("7a")).entryList(QDir::Files), QStringList());
        for (const auto &[name, bytes] : answers)
            QCOMPARE(AnswerFiles::readAll(run.folder() + QLatin1Char('/') + name), bytes);
        // Nine files: four answer files, their four feedback pages and the result list.
        QCOMPARE(QDir(run.folder()).entryList(QDir::Files | QDir::Hidden).size(), 9); // no temporary file left
        QCOMPARE(run.leftovers(), QString());
    }

    // A full disk half-way: the pages written so far go again, and no answer file has moved.
    void run_pageThatCannotBeWritten_undoesEverything()
    {
        QTemporaryDir dir;
        writeClass(dir.filePath("7a"), 150);
        // Sorted by name, the large file Viele.done comes last and not third as writeClass()
        // placed it, so the four small pages are already written when its page hits the limit.
        const QStringList files = QDir(dir.filePath("7a")).entryList(QDir::Files, QDir::Name);
        QStringList paths;
        for (const QString &file : files)
            paths << dir.filePath("7a/" + file);
        const auto before = snapshot(dir.path());
        ClassEvaluation run(paths, {});
        QString error;
        bool ok = true;
        {
            // Pages of the small tests fit, the large one's does not.
            FileSizeLimit limit(20 * 1024);
            // The limit belongs to this block alone; the result is kept and judged after it, so
            // the checks and the second snapshot run without the limit.
            ok = runAll(run, dir.filePath("7a"), &error);
        }
        QVERIFY(!ok);
        QVERIFY2(error.contains(QStringLiteral("feedback_Viele.html")) && error.contains(QStringLiteral("nicht genug Platz frei"))
                     && error.contains(QStringLiteral("Die Auswertung wurde abgebrochen: Was sie angelegt hatte, ist wieder "
                                                      "entfernt, und keine Antwortdatei wurde verschoben.")),
                 qPrintable(error));
        QVERIFY(snapshot(dir.path()) == before);
    }

    void run_realFullFileSystem_undoesEverything()
    {
        SmallFileSystem disk(96 * 1024);
        if (!disk.isMounted())
            QSKIP(qPrintable(disk.whyNot()));
        // The answer files share the 96 KB with the pages. The class itself must still fit, or
        // writeBytes() would end the program, while the pages must not.
        const QStringList files = writeClass(disk.path(), 199);
        const auto before = snapshot(disk.path());
        ClassEvaluation run(files, {});
        QString error;
        QVERIFY(!runAll(run, disk.path(), &error));
        QVERIFY2(error.contains(QStringLiteral("nicht genug Platz frei")) && error.contains(QStringLiteral("keine Antwortdatei wurde verschoben")),
                 qPrintable(error));
        QVERIFY(snapshot(disk.path()) == before);
    }

    // An answer file that goes away after the pages are written: the files moved before it go back.
    void run_moveThatFails_movesBackAndRemovesThePages()
    {
        QTemporaryDir dir;
        const QStringList files = writeClass(dir.filePath("7a"));
        ClassEvaluation run(files, {});
        QString error;
        // The steps of runAll() are written out here because the failure has to be planted between
        // commit() and moveAnswerFiles().
        QVERIFY(run.check(&error));
        QVERIFY(run.createFolder(dir.filePath("7a"), Date, &error));
        QList<ResultRow> rows;
        for (int i = 0; i < files.size(); ++i) {
            FileResult result;
            QVERIFY(run.evaluate(i, designLadder(), German, result, &error));
            rows << resultRowOf(result);
        }
        QVERIFY(run.writeResultList(resultListBytes(rows, designGradeKey(), Date), &error));
        QVERIFY(run.commit(&error));
        const QByteArray cem = AnswerFiles::readAll(files.at(2));
        // Cem is third of four, so files stand both before and after the gap. The new place is
        // outside 7a and therefore outside the snapshots below.
        QVERIFY(QFile::rename(files.at(2), dir.filePath("Cem weggelegt.done")));
        const auto before = snapshot(dir.filePath("7a"));

        QVERIFY(!run.moveAnswerFiles(&error));
        QVERIFY2(error.contains(QStringLiteral("Cem & <Co>.done“ konnte nicht nach")) && error.contains(QStringLiteral("existiert nicht"))
                     && error.contains(QStringLiteral("keine Antwortdatei wurde verschoben")),
                 qPrintable(error));
        // What should remain is the state before the move without the evaluation folder. Keys are
        // relative paths, so the prefix "Auswertung" matches the folder and what lies in it.
        auto expected = before;
        // erase() invalidates its iterator and returns the next one, so the step forward belongs
        // in the body and not in the loop head.
        for (auto it = expected.begin(); it != expected.end();)
            it = it->first.startsWith(QStringLiteral("Auswertung")) ? expected.erase(it) : std::next(it);
        QVERIFY(snapshot(dir.filePath("7a")) == expected);
        QCOMPARE(QDir(dir.filePath("7a")).entryList(QDir::Files), QStringList({"Anna.done", "Ben.done", "Dana.done"}));
        QCOMPARE(AnswerFiles::readAll(dir.filePath("Cem weggelegt.done")), cem);
    }

    void run_neverReusesAnEarlierFolder()
    {
        QTemporaryDir dir;
        for (int number = 1; number <= 4; ++number)
            QDir().mkpath(dir.filePath("7a/" + evaluationFolderName(number, Date)));
        // A link whose target is gone takes its number too.
        QVERIFY(QFile::link(dir.filePath("weg"), dir.filePath("7a/" + evaluationFolderName(5, Date))));
        // Numbers 1 to 5 are taken at this point, so the run has to arrive at 6.
        ClassEvaluation run(writeClass(dir.filePath("7a")), {});
        QString error;
        QVERIFY2(runAll(run, dir.filePath("7a"), &error), qPrintable(error));
        QCOMPARE(QFileInfo(run.folder()).fileName(), evaluationFolderName(6, Date));
        // The earlier folders must also still be empty: nothing was written into them on the way
        // to number 6.
        for (int number = 1; number <= 4; ++number)
            QCOMPARE(QDir(dir.filePath("7a/" + evaluationFolderName(number, Date))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }

    // A file from another file system is copied in with the pages; its original goes only at the end.
    void run_fileFromAnotherFileSystem_isCopiedThenRemoved()
    {
        SmallFileSystem stick(256 * 1024);
        if (!stick.isMounted())
            QSKIP(qPrintable(stick.whyNot()));
        QTemporaryDir dir;
        QStringList files = writeClass(dir.filePath("7a"));
        const QString ben = stick.filePath(QStringLiteral("Ben.done"));
        // Should the rename across file systems be refused, copy and remove do the same in two
        // steps.
        QVERIFY(QFile::rename(files.at(1), ben) || (QFile::copy(files.at(1), ben) && QFile::remove(files.at(1))));
        // Keeps Ben's place in the list, so the run sees the usual order with one path on another
        // file system.
        files[1] = ben;
        const QByteArray bytes = AnswerFiles::readAll(ben);
        ClassEvaluation run(files, {});
        QString error;
        QVERIFY2(runAll(run, dir.filePath("7a"), &error), qPrintable(error));
        QCOMPARE(AnswerFiles::readAll(run.folder() + "/Ben.done"), bytes);
        QVERIFY(!QFileInfo::exists(ben));
        QCOMPARE(run.leftovers(), QString());
    }
};

// Starts without a GUI application, so no display is needed. The moc include below is required
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestClassEvaluation)
#include "tst_class_evaluation.moc"
