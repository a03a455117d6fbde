// What a pupil can put into the shared project folder, met by every program that reads or writes
// there: links to the test, write-protected files, an output named like its own input, FIFOs and
// folders under a test's or an answer file's name. Nothing is overwritten, nothing hangs, and the
// refusal is German and names the file.
#include "examinee/AnswerDocument.h"
#include "evaluation/ClassEvaluation.h"
#include "teacher/editor/EditorView.h"
#include "tests/examinee/ExamineeFixture.h"
#include "tests/support/FifoWatchdog.h"
#include "evaluation/GradeKey.h"
#include "format/GridFile.h"
#include "teacher/main/MainWindow.h"
#include "teacher/review/ReviewSession.h"
#include "tests/support/ScriptedDialogs.h"
#include "teacher/editor/SheetPrinter.h"
#include "teacher/main/TeacherApp.h"
#include "teacher/files/TestDocument.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QQueue>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A reader that waits longer than this for a file is taken to hang.
constexpr int HangMs = 2000;

// A test of one cell in the JSON form `ankrix encode` reads.
const QByteArray JsonTest = R"({"columns": 1, "rows": 1, "cells": [["5"]]})";

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writePlain(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // WriteOnly empties an existing file first and follows links, so this is for planting files
    // under names that are still free. A short write counts as a failure.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

struct ToolRun
{
    // The defaults describe a run that did not succeed, so a caller that checks either value
    // cannot mistake an unfilled result for a good one.
    bool finished = false;
    int exitCode = -1;
    QString err;
};

ToolRun runAnkrix(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(ANKRIX_BIN_DIR "/ankrix"), arguments);
    // Closing the channel gives the tool an end of file on standard input, so a command that reads
    // from there cannot wait for the test.
    process.closeWriteChannel();
    ToolRun run;
    // The limit is 2000 + 3000 = 5000 ms, longer than the time after which a reader is taken to
    // hang. A slow tool can still finish, and its error text can then be looked at.
    run.finished = process.waitForFinished(HangMs + 3000);
    if (!run.finished) {
        // A killed process still has to be waited for: its exit code is known only after it has
        // ended, and a QProcess must not be destroyed while its child runs.
        process.kill();
        process.waitForFinished();
    }
    run.exitCode = process.exitCode();
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The review's screen: answers the open dialog from a queue and keeps what it was told.
class Stage : public ReviewStage
{
public:
    // Paths handed out one at a time, in the order they were queued.
    QQueue<QString> files;
    // Messages, errors and questions land in one list in the order they came, so a test can search
    // for a text without knowing which way it was told.
    QStringList shown;

    void closePictureAndMedia() override {}
    void clearPictureAndMedia() override {}
    void hidePicture() override {}
    void showPicture(const QString &) override {}
    void playMedia(const QString &) override {}
    void tell(const QString &text) override { shown << text; }
    void reportError(const QString &text) override { shown << text; }
    // Questions (such as whether to reopen a changed file) are answered "Nein".
    bool ask(const QString &text) override
    {
        shown << text;
        return false;
    }
    // An exhausted queue gives an empty path at once, so an unexpected further request for a file
    // cannot block the test.
    QString chooseAnswerFile(const QString &) override { return files.isEmpty() ? QString() : files.dequeue(); }
};

// The teacher program under a temporary home, with scripted dialogs.
struct Teacher
{
    TestHome home;
    ScriptedDialogs dialogs;
    // Declared last and therefore destroyed first, while the scripted dialogs and the temporary
    // home still exist.
    std::unique_ptr<TeacherApp> app;

    Teacher()
    {
        TeacherEnvironment environment;
        // The program folder lies inside the temporary home, so the teacher program does not work
        // with an installed one.
        environment.programFolder = home.filePath(QStringLiteral("program/"));
        environment.screenSize = QSize(1366, 768);
        app = std::make_unique<TeacherApp>(environment);
    }
    TestDocument *document() const { return app->testDocument(); }
    // Errors come before messages whatever their order in time, so this list is fit for searching
    // a text but not for checking a sequence.
    QStringList shown() const { return dialogs.errors() + dialogs.messages(); }
};

// A project folder with the test "Klassentest.test" (three questions) and a pupil's answer file.
struct Project
{
    // Owns the folder on disk and removes it, with whatever a test has planted there, when the
    // project goes out of scope.
    QTemporaryDir dir;
    QString folder;
    QString test;
    QString answers;

    Project()
    {
        // The folder name contains a blank, so each path given to a program or searched for in a
        // message contains one too.
        folder = dir.filePath(QStringLiteral("Klasse 7a"));
        QDir().mkpath(folder);
        test = folder + QStringLiteral("/Klassentest.test");
        answers = folder + QStringLiteral("/Huber.done");
        // One grid is written under both names, so the test and the answer file fit each other.
        Grid answered = ExamineeFixture::makeTest(3);
        if (!ExamineeFixture::writeGridFile(answered, test) || !ExamineeFixture::writeGridFile(answered, answers))
            qFatal("cannot write the project folder");
    }
    QString path(const QString &name) const { return folder + QLatin1Char('/') + name; }
};

} // namespace

class TestProjectFolder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    // --- saves onto links, write-protected files and their own input ---

    void savesKeepWhatTheyMustNotReplace_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("planted"); // "link": NAME -> the test; "0444": NAME write-protected; "same": NAME is the input
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("told");
        // Every fragment of such a list has to occur in what the user was told. The full path is
        // checked for all rows separately.
        const QStringList link{"Verknüpfung", "Klassentest.test"};
        const QStringList writeProtected{"schreibgeschützt"};
        const QStringList itself{"dieselbe Datei", "eigene Eingabe"};
        QTest::newRow("review save, Schmidt.done linked to the test") << "review" << "link" << "Schmidt.done" << link;
        QTest::newRow("review save, write-protected answer file") << "review" << "0444" << "Schmidt.done" << writeProtected;
        // Pupitra asks before it writes onto a name it did not save itself, and offers another.
        QTest::newRow("Pupitra saves Schulz, Schulz.done linked to the test")
            << "examinee" << "link" << "Schulz.done" << QStringList{"gibt es schon", "nicht überschrieben", "Schulz_2"};
        QTest::newRow("teacher saves the test, write-protected test file") << "teacher save" << "0444" << "Klassentest.test" << writeProtected;
        QTest::newRow("teacher prints the sheet onto the test file") << "teacher print" << "same" << "Klassentest.test" << itself;
        // The input is the test itself, so the link makes the output the tool's own input. That is
        // why the refusal expected here speaks of the same file and not of a link.
        QTest::newRow("ankrix print H.test out.pdf, out.pdf linked to the test") << "ankrix print" << "link" << "out.pdf" << itself;
        QTest::newRow("ankrix print T.html T.html") << "ankrix print" << "same" << "T.html" << itself;
        QTest::newRow("ankrix encode J.json J.json") << "ankrix encode" << "same" << "J.json" << itself;
        QTest::newRow("ankrix encode onto a write-protected test") << "ankrix encode" << "0444" << "Klassentest.test" << writeProtected;
    }

    void savesKeepWhatTheyMustNotReplace()
    {
        QFETCH(QString, entry);
        QFETCH(QString, planted);
        QFETCH(QString, name);
        QFETCH(QStringList, told);
        Project project;
        const QString path = project.path(name);
        if (planted == QLatin1String("link")) {
            // The link's target is relative and is looked up from the link's own folder, which is
            // the project folder and not the working directory of the test.
            QVERIFY(QFile::link(QStringLiteral("Klassentest.test"), path));
        } else if (name != QLatin1String("Klassentest.test")) {
            // A file of the right kind for the entry: an answer file, a test named .html, a JSON test.
            const QByteArray bytes = name.endsWith(QLatin1String(".json")) ? JsonTest : readAll(project.test);
            QVERIFY(writePlain(path, bytes));
        }
        // The mode is set after writing, as the file could not be opened for writing afterwards.
        // Replacing a file by renaming another onto it needs rights on the folder only, so a
        // program has to look at the file's own mode to refuse.
        if (planted == QLatin1String("0444"))
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0444), 0);
        const QByteArray testBefore = readAll(project.test);
        // Reads through a link, so for the linked rows these are the bytes of the test.
        const QByteArray before = readAll(path);
        // Hidden entries are listed as well, so a temporary file left behind by a refused save
        // shows up in the comparison at the end.
        const QStringList entriesBefore = QDir(project.folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

        QStringList shown;
        if (entry == QLatin1String("review")) {
            Stage stage;
            ReviewSession session(stage);
            stage.files.enqueue(path);
            // Opening has to succeed first, so that the refusal below can only come from the save.
            QCOMPARE(session.open(project.folder), ReviewSession::OpenOutcome::Opened);
            QVERIFY(!session.save());
            shown = stage.shown;
        } else if (entry == QLatin1String("examinee")) {
            // The one entry that ends in a successful save, under another name. What has to be
            // kept is the same: the planted link and the test behind it.
            ExamineeFixture::Run run;
            run.openWithStartPanel(project.test);
            run.dialogs.queueInput(QStringLiteral("Schulz"));
            // Confirming accepts the name offered in place of the taken one, so Schulz.done
            // becomes Schulz_2.done.
            run.dialogs.queueConfirm(true);
            QVERIFY(run.app->answerDocument()->writeAnswerFile());
            QCOMPARE(run.app->answerDocument()->lastAnswerFile(), project.path(QStringLiteral("Schulz_2.done")));
            shown = run.dialogs.confirmations();
            // The new answer file is rightly there, but it would break the comparison of the
            // folder's entries below.
            QVERIFY(QFile::remove(project.path(QStringLiteral("Schulz_2.done"))));
        } else if (entry == QLatin1String("teacher save")) {
            Teacher teacher;
            teacher.dialogs.queueOpenFile(project.test);
            QVERIFY(teacher.app->mainWindow()->editorView()->openTest());
            teacher.dialogs.queueSaveFile(path);
            QVERIFY(!teacher.app->mainWindow()->editorView()->saveTest());
            shown = teacher.shown();
        } else if (entry == QLatin1String("teacher print")) {
            Teacher teacher;
            teacher.dialogs.queueOpenFile(project.test);
            QVERIFY(teacher.app->mainWindow()->editorView()->openTest());
            // The test just opened is chosen as the place for the printed sheet, so the output
            // would replace the file it is made from.
            teacher.dialogs.queueSaveFile(path);
            QVERIFY(!teacher.app->sheetPrinter()->print(PrintSheet::Kind::Solution));
            shown = teacher.shown();
        } else {
            const bool print = entry == QLatin1String("ankrix print");
            // Three cases: "same" reads the very file it is to write, a print otherwise reads the
            // project's test, and an encode reads a separate J.json that is written just below.
            const QString input = planted == QLatin1String("same") ? path : print ? project.test : project.path(QStringLiteral("J.json"));
            if (!print && planted != QLatin1String("same"))
                QVERIFY(writePlain(input, JsonTest));
            const ToolRun run = runAnkrix({print ? QStringLiteral("print") : QStringLiteral("encode"), input, path});
            QVERIFY(run.finished);
            // The run must end by itself with code 1. A finished process alone would not tell a
            // refusal from a success.
            QCOMPARE(run.exitCode, 1);
            shown << run.err;
        }

        const QString all = shown.join(QLatin1Char('\n'));
        // The path is compared in native form, as that is how the messages are expected to show it
        // to the user.
        QVERIFY2(all.contains(QDir::toNativeSeparators(path)), qPrintable(all));
        for (const QString &text : told)
            QVERIFY2(all.contains(text), qPrintable(all));
        QCOMPARE(readAll(project.test), testBefore);
        QCOMPARE(readAll(path), before);
        // The byte comparison reads through the link and would also pass if a copy of the test had
        // taken the link's place. So the link itself is checked.
        if (planted == QLatin1String("link"))
            QVERIFY(QFileInfo(path).isSymLink());
        QStringList entriesAfter = QDir(project.folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        // J.json may have been written after the first listing, as the input of an encode. It is
        // taken out of both lists, so it does not matter whether it was there before.
        entriesAfter.removeAll(QStringLiteral("J.json"));
        QStringList expected = entriesBefore;
        expected.removeAll(QStringLiteral("J.json"));
        expected.removeAll(QStringLiteral("Pupitra"));
        entriesAfter.removeAll(QStringLiteral("Pupitra")); // the teacher program copies it in when a test is opened
        QCOMPARE(entriesAfter, expected);
    }

    // --- readers meeting a FIFO or a folder ---

    void readersRefuseWhatIsNoFile_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        const QStringList entries{"ankrix decode", "ankrix evaluate", "review open", "teacher open", "examinee open",
                                  "evaluation of a file swapped after the check"};
        for (const QString &entry : entries) {
            // The two programs that open a test get a .test name. The review opens answer files
            // and, like the ankrix commands and the evaluation, gets p.done.
            const QString name = entry.contains(QLatin1String("open")) && !entry.startsWith(QLatin1String("review"))
                ? QStringLiteral("p.test")
                : QStringLiteral("p.done");
            QTest::newRow(qPrintable(entry + QStringLiteral(", FIFO"))) << entry << "fifo" << name;
            QTest::newRow(qPrintable(entry + QStringLiteral(", folder"))) << entry << "folder" << name;
            QTest::newRow(qPrintable(entry + QStringLiteral(", link to a FIFO"))) << entry << "link" << name;
        }
    }

    void readersRefuseWhatIsNoFile()
    {
        QFETCH(QString, entry);
        QFETCH(QString, kind);
        QFETCH(QString, name);
        Project project;
        const QString path = project.path(name);
        // For a link the FIFO has a name of its own and the planted path points to it; otherwise
        // both are the same path. The watchdog needs the FIFO, the messages have to name the path.
        const QString fifo = kind == QLatin1String("link") ? project.path(QStringLiteral("rohr")) : path;
        const bool swapped = entry.startsWith(QLatin1String("evaluation"));
        // The evaluation checks its files first; the swap comes between the check and the reading.
        const auto plant = [&] {
            if (kind == QLatin1String("folder"))
                return QDir().mkdir(path);
            // The FIFO is made before the link to it. Either step failing makes the whole result
            // false, so a reader is not tested against a half-planted entry.
            if (::mkfifo(QFile::encodeName(fifo).constData(), 0666) != 0)
                return false;
            return kind != QLatin1String("link") || QFile::link(fifo, path);
        };
        if (!swapped)
            QVERIFY(plant());
        // Opening a FIFO for reading blocks until someone opens it for writing. The watchdog frees
        // such a reader after 2000 ms, so that a hanging program ends in a failed check and not in
        // a stuck test run.
        FifoWatchdog watchdog(fifo, HangMs);
        QElapsedTimer timer;
        timer.start();

        QStringList shown;
        if (entry.startsWith(QLatin1String("ankrix"))) {
            const bool decode = entry == QLatin1String("ankrix decode");
            // The process may take up to 5000 ms here. One that was merely slow or had to be freed
            // is caught by the checks after the branches.
            const ToolRun run = runAnkrix({decode ? QStringLiteral("decode") : QStringLiteral("evaluate"), path});
            QVERIFY2(run.finished, "ankrix hangs");
            QCOMPARE(run.exitCode, 1);
            shown << run.err;
        } else if (entry == QLatin1String("review open")) {
            Stage stage;
            ReviewSession session(stage);
            stage.files.enqueue(path);
            QCOMPARE(session.open(project.folder), ReviewSession::OpenOutcome::Unreadable);
            shown = stage.shown;
        } else if (entry == QLatin1String("teacher open")) {
            Teacher teacher;
            teacher.dialogs.queueOpenFile(path);
            QVERIFY(!teacher.app->mainWindow()->editorView()->openTest());
            shown = teacher.shown();
        } else if (entry == QLatin1String("examinee open")) {
            ExamineeFixture::Run run;
            run.dialogs.queueOpenFile(path);
            QVERIFY(!run.app->answerDocument()->chooseAndReadTest());
            shown = run.dialogs.errors() + run.dialogs.messages();
        } else {
            Evaluation::ClassEvaluation::Options options;
            options.overview = false;
            Evaluation::ClassEvaluation evaluation({path}, options);
            // The path starts as a proper answer file, so that check() passes and the refusal can
            // only come from the later reading.
            QVERIFY(QFile::copy(project.answers, path));
            QString error;
            QVERIFY2(evaluation.check(&error), qPrintable(error));
            // The name has to be free first, since neither mkdir nor mkfifo replaces an existing
            // entry.
            QVERIFY(QFile::remove(path));
            QVERIFY(plant());
            QVERIFY2(evaluation.createFolder(project.folder, QStringLiteral("1.2.2025"), &error), qPrintable(error));
            const QLocale german(QLocale::German, QLocale::Germany);
            // Evaluating needs a grade ladder, and a failure to build one is reported here so that
            // it is not taken for the refusal under test.
            const auto ladder = Evaluation::GradeLadder::fromKey(Evaluation::designGradeKey(), german, &error);
            QVERIFY2(ladder, qPrintable(error));
            Evaluation::FileResult result;
            // Index 0 is the one file given to the constructor. The error text is all that is
            // kept, as it has to name the path like the messages of the other programs.
            QVERIFY(!evaluation.evaluate(0, *ladder, german, result, &error));
            shown << error;
        }
        // Taken before the checks, so that the time covers the reader and its start-up but not the
        // evaluation of the result.
        const qint64 elapsed = timer.elapsed();

        QVERIFY2(!watchdog.fired(), "the reader waited on the FIFO until the test freed it");
        // The watchdog only tells of a wait on the FIFO. The time limit also catches a reader that
        // is slow for another reason, including one that meets a folder.
        QVERIFY2(elapsed < HangMs, qPrintable(QString::number(elapsed)));
        const QString all = shown.join(QLatin1Char('\n'));
        QVERIFY2(all.contains(QDir::toNativeSeparators(path)), qPrintable(all));
        // A link to a FIFO has to be called a pipe as well: the message goes by what the link
        // leads to.
        QVERIFY2(all.contains(kind == QLatin1String("folder") ? QStringLiteral("Ordner") : QStringLiteral("Pipe")), qPrintable(all));
        // A system error text such as "Is a directory" must not get through to the German message,
        // in upper or lower case.
        QVERIFY2(!all.contains(QLatin1String("directory"), Qt::CaseInsensitive), qPrintable(all));
    }
};

// The teacher and examinee programs run inside this process with their windows, so a full
// application is needed here.
QTEST_MAIN(TestProjectFolder)
#include "tst_project_folder.moc"
