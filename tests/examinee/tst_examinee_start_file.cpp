// Pupitra started with a test (a double click on it, or "Öffnen mit"): the test is opened without
// the dialog and the answers are saved beside it; anything else is refused with the start panel kept.
#include "tests/support/DecodedGridFile.h"
#include "tests/examinee/ExamineeFixture.h"
#include "examinee/ExamineeWidgets.h"
#include "examinee/ExamineeWindow.h"
#include "format/TestLayout.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <sys/stat.h>

using namespace ExamineeFixture;
using namespace TestLayout;
using Kind = ScriptedDialogs::Kind;

// Passes a list of paths to openStartArgument in a fixture Run, then checks the recorded dialogs,
// the start panel and the files on disk. The accepted case goes on to save and reads the answer
// file back. The refused cases expect exactly one error and a start panel that still stands. Each
// case builds a Run of its own, so no recorded dialog and no program state carries over into the
// next one.
class TestExamineeStartFile : public QObject
{
    Q_OBJECT

private slots:
    // The test given opens at its first question without a dialog; the answer file lands beside it,
    // not in the program's folder.
    void test_opensAndTheAnswersGoBesideIt()
    {
        Run run;
        // The test lies outside run.projectFolder, so a save beside the test can be told from a
        // save into the program's folder.
        const QString elsewhere = run.home.filePath(QStringLiteral("Stick/Klasse 8c"));
        QVERIFY(QDir().mkpath(elsewhere));
        const QString test = elsewhere + QStringLiteral("/Probe.test");
        QVERIFY(writeGridFile(makeTest(1), test));
        Examinee::ExamineeWindow &form = run.examineeWindow();
        form.openStartArgument({test});
        QCOMPARE(run.dialogs.count(Kind::OpenFiles), 0);
        QVERIFY(form.startPanel->isHidden());
        QCOMPARE(form.questionEdit->text(), QStringLiteral("Aufgabe 1: Frage 1"));
        // The expected path is made canonical first, so a temporary folder reached through a
        // symbolic link does not break the comparison.
        QCOMPARE(run.app->state.openedTestFile, QDir::toNativeSeparators(QFileInfo(test).canonicalFilePath()));

        form.nextButton->click();
        // The name has to be queued before the click, because saving asks for it at once. It also
        // becomes the name of the answer file, Huber.done.
        run.dialogs.queueInput(QStringLiteral("Huber"));
        form.saveButton->click();
        QCOMPARE(run.dialogs.errors(), QStringList());
        QVERIFY(QFileInfo::exists(elsewhere + QStringLiteral("/Huber.done")));
        QVERIFY(!QFileInfo::exists(run.projectFolder + QStringLiteral("Huber.done")));
        QCOMPARE(decodedGridFile(elsewhere + QStringLiteral("/Huber.done")).cell(TextColumn, 1), QStringLiteral("Aufgabe 1: Frage 1"));
    }

    // The same checks as for a test chosen in the dialog: an answer file given as a test is refused.
    void answerFileAsTest_isRefusedAsInTheDialog()
    {
        Run run;
        Grid answered = makeTest(1);
        // One marked choice is what makes this grid an answered one. The name still ends in .test,
        // so the ending cannot be the reason for the refusal.
        answered.setCell(ChoiceColumn, answerRow(1, 2), trueWord());
        const QString path = run.putTest(answered, QStringLiteral("Schummel.test"));
        run.examineeWindow().openStartArgument({path});
        QCOMPARE(run.dialogs.errors().size(), 1);
        QVERIFY(run.dialogs.errors().first().contains(QStringLiteral("manipuliert")));
        QVERIFY(!run.examineeWindow().startPanel->isHidden());
    }

    void refused_keepsTheStartPanel_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("textPart");
        QTest::newRow("missing") << "fehlt.test" << "gibt es nicht";
        QTest::newRow("folder") << "Ordner.test" << "ist ein Ordner";
        QTest::newRow("dangling link") << "ins Leere.test" << "Verknüpfung auf etwas, das es nicht gibt";
        QTest::newRow("FIFO") << "Pipe.test" << "Pipe (FIFO)";
        QTest::newRow("answer file") << "Mueller.done" << "Endung „.test“";
        QTest::newRow("quiz") << "quiz.xml" << "Endung „.test“";
        // An empty part is contained in any text, so this row checks the number of errors but not
        // their wording.
        QTest::newRow("damaged test") << "kaputt.test" << "";
    }

    void refused_keepsTheStartPanel()
    {
        QFETCH(QString, name);
        QFETCH(QString, textPart);
        Run run;
        const QString dir = run.home.filePath(QStringLiteral("Dateien"));
        QVERIFY(QDir().mkpath(dir + QStringLiteral("/Ordner.test")));
        // The target fehlt.test is not created anywhere, which leaves the link dangling and gives
        // the "missing" row its absent file.
        QVERIFY(QFile::link(dir + QStringLiteral("/fehlt.test"), dir + QStringLiteral("/ins Leere.test")));
        // Opening a FIFO for reading blocks until a writer comes, so the refusal has to precede
        // such an open or the test would hang here.
        QCOMPARE(::mkfifo(QFile::encodeName(dir + QStringLiteral("/Pipe.test")).constData(), 0600), 0);
        QVERIFY(writeGridFile(makeTest(1), dir + QStringLiteral("/Mueller.done")));
        // Both files get the same content: quiz.xml is refused for its ending, kaputt.test for
        // what it holds.
        for (const QString &garbage : {QStringLiteral("/quiz.xml"), QStringLiteral("/kaputt.test")}) {
            QFile file(dir + garbage);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("<quiz>kein Test</quiz>\n");
        }
        const QString path = dir + QLatin1Char('/') + name;
        run.examineeWindow().openStartArgument({path});
        QCOMPARE(run.dialogs.errors().size(), 1);
        QVERIFY2(run.dialogs.errors().first().contains(textPart), qPrintable(run.dialogs.errors().first()));
        QVERIFY(!run.examineeWindow().startPanel->isHidden());
        QVERIFY(run.app->state.openedTestFile.isEmpty());
        // Counted before the start panel is used below, since that brings up the dialog itself.
        QCOMPARE(run.dialogs.count(Kind::OpenFiles), 0);
        // The start panel still opens the dialog.
        const QString good = run.putTest(makeTest(1));
        run.openWithStartPanel(good);
        QVERIFY(run.examineeWindow().startPanel->isHidden());
    }

    // An empty list stands for a plain start: neither an error nor a dialog may appear.
    void noArgument_changesNothing()
    {
        Run run;
        run.examineeWindow().openStartArgument({});
        QVERIFY(run.dialogs.shown().isEmpty());
        QVERIFY(!run.examineeWindow().startPanel->isHidden());
    }
};

QTEST_MAIN(TestExamineeStartFile)
#include "tst_examinee_start_file.moc"
