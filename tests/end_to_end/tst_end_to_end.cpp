// The road of one test: the teacher records and saves it, a pupil answers it in the examinee
// program, and the class's answer file is evaluated by ankrix.
#include "examinee/ExamineeApp.h"
#include "examinee/AnswerDocument.h"
#include "teacher/editor/EditorView.h"
#include "examinee/ExamineeWidgets.h"
#include "examinee/ExamineeWindow.h"
#include "teacher/main/FolderChoicePage.h"
#include "tests/support/DecodedGridFile.h"
#include "format/Grid.h"
#include "format/GridFile.h"
#include "storage/GridFileStorage.h"
#include "teacher/main/MainWindow.h"
#include "platform/Media.h"
#include "tests/support/RecordingMedia.h"
#include "tests/support/RecordingShell.h"
#include "format/Scrambler.h"
#include "tests/support/ScriptedDialogs.h"
#include "teacher/main/StartPage.h"
#include "teacher/main/TeacherApp.h"
#include "teacher/files/TestDocument.h"
#include "tests/support/TestHome.h"
#include "format/TestLayout.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace TestLayout;

namespace {

// Types one question into the teacher's editor and records it.
void recordQuestion(EditorView *editor, const QString &question, const QStringList &answers, const QList<int> &keys,
                    bool freeText = false)
{
    if (editor->textAnswerBox->isChecked() != freeText)
        editor->textAnswerBox->click();
    editor->questionEdit->setText(question);
    QLineEdit *fields[] = {editor->answerEdits[0], editor->answerEdits[1], editor->answerEdits[2], editor->answerEdits[3], editor->answerEdits[4]};
    QCheckBox *keyBoxes[] = {editor->keyBoxes[0], editor->keyBoxes[1], editor->keyBoxes[2], editor->keyBoxes[3], editor->keyBoxes[4]};
    for (int i = 0; i < 5; ++i) {
        fields[i]->setText(answers.value(i));
        if (keyBoxes[i]->isEnabled() && keyBoxes[i]->isChecked() != keys.contains(i + 1))
            keyBoxes[i]->click();
    }
    editor->recordButton->click();
}

} // namespace

class TestEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void teacherExamineeAndEvaluation()
    {
        TestHome home;
        RecordingShell shell;
        RecordingMedia media;
        QString project;

        // The teacher creates a project folder and records three questions, one of them free text.
        {
            ScriptedDialogs dialogs;
            QTemporaryDir programDir;
            TeacherEnvironment environment;
            environment.programFolder = programDir.path() + QLatin1Char('/');
            environment.screenSize = QSize(1366, 768);
            TeacherApp teacher(environment);
            MainWindow *f = teacher.mainWindow();
            f->startPage()->createTestButton->click();
            dialogs.queueInput(QStringLiteral("Bio 7a"));
            f->folderChoicePage->newFolderButton->click();
            project = teacher.state.projectFolder;

            EditorView *editor = f->editorView();
            recordQuestion(editor, QStringLiteral("Welche Tiere sind Säugetiere?"),
                           {QStringLiteral("Wal"), QStringLiteral("Hai"), QStringLiteral("Fledermaus"),
                            QStringLiteral("Pinguin"), QStringLiteral("Delfin")},
                           {1, 3, 5});
            recordQuestion(editor, QStringLiteral("Nenne die Hauptstadt von Frankreich."), {}, {}, true);
            recordQuestion(editor, QStringLiteral("3 + 4 = ?"),
                           {QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("34"), QStringLiteral("-1"),
                            QStringLiteral("12")},
                           {1});
            dialogs.queueSaveFile(project + QStringLiteral("Bio.test"));
            dialogs.queueConfirm(false); // no variant
            editor->saveButton->click();
            QVERIFY(teacher.state.saved);
            QCOMPARE(dialogs.errors(), QStringList());
        }

        const Grid test = decodedGridFile(project + QStringLiteral("Bio.test"));
        QCOMPARE(test.rowCount(), 1201);
        QCOMPARE(test.cell(TextColumn, 1), QStringLiteral("Aufgabe 1: Welche Tiere sind Säugetiere?"));
        QCOMPARE(test.cell(PictureColumn, 11), QStringLiteral("Text"));
        QCOMPARE(test.cell(TextColumn, 13), QStringLiteral("Aufgabe 3: 3 + 4 = ?"));
        QCOMPARE(test.cell(TextColumn, 19), QStringLiteral("Testende!"));
        QCOMPARE(test.cell(KeyColumn, 4), QStringLiteral("wahr"));
        QCOMPARE(test.cell(KeyColumn, 5), QStringLiteral("falsch"));

        // A pupil answers it in the examinee program started from the project folder.
        {
            ScriptedDialogs dialogs;
            Examinee::ExamineeEnvironment environment;
            environment.programFolder = project;
            environment.screenHeight = 1080;
            environment.fallbackFolder = Examinee::ExamineeEnvironment::defaultFallbackFolder();
            Examinee::ExamineeApp pupil(environment);
            Examinee::ExamineeWindow *f = pupil.examineeWindow();
            f->pacingTimer->stop();
            dialogs.queueOpenFile(project + QStringLiteral("Bio.test"));
            QTest::mouseClick(f->startPanel, Qt::LeftButton, {}, QPoint(10, 10));
            QCOMPARE(f->questionEdit->text(), QStringLiteral("Aufgabe 1: Welche Tiere sind Säugetiere?"));

            const auto tick = [f](int answer) {
                auto *box = f->findChild<Examinee::TickBox *>(QStringLiteral("choiceBox%1").arg(answer));
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(60, 16));
            };
            tick(1); // Wal: right
            tick(2); // Hai: wrong
            tick(3); // Fledermaus: right
            f->nextButton->click();
            QTest::keyClicks(f->findChild<QLineEdit *>(QStringLiteral("answerEdit1")), QStringLiteral("Paris"));
            f->nextButton->click();
            tick(1); // 7: right
            f->nextButton->click();
            QCOMPARE(f->questionEdit->text(), QStringLiteral("Testende!"));
            dialogs.queueInput(QStringLiteral("Huber"));
            f->findChild<QPushButton *>(QStringLiteral("saveButton"))->click();
            QVERIFY(pupil.state.saved);
        }

        const QString answerFile = project + QStringLiteral("Huber.done");
        const Grid answers = decodedGridFile(answerFile);
        QCOMPARE(answers.rowCount(), 20);
        QCOMPARE(answers.cell(ChoiceColumn, 2), QStringLiteral("wahr"));
        QCOMPARE(answers.cell(ChoiceColumn, 3), QStringLiteral("wahr"));
        QCOMPARE(answers.cell(ChoiceColumn, 5), QStringLiteral("falsch"));
        QCOMPARE(answers.cell(TextColumn, 8), QStringLiteral("Paris"));
        QCOMPARE(answers.cell(ChoiceColumn, 14), QStringLiteral("wahr"));

        // A classmate's copy of the same answers with every key cell set to the ticks, as a pupil
        // with `ankrix decode` and `ankrix encode` could make it.
        Grid rewritten = answers;
        for (int row = 0; row < rewritten.rowCount(); ++row) {
            if (!rewritten.cell(ChoiceColumn, row).isEmpty())
                rewritten.setCell(KeyColumn, row, rewritten.cell(ChoiceColumn, row));
        }
        Grid rewrittenFile(5, rewritten.rowCount());
        Scrambler::encodeAll(rewritten, rewrittenFile);
        const QString muellerFile = project + QStringLiteral("Mueller.done");
        QVERIFY(GridFile::write(rewrittenFile, muellerFile));

        // The class is evaluated on the command line, against the teacher's copy of the test.
        QProcess ankrix;
        ankrix.start(QStringLiteral(ANKRIX_BIN_DIR "/ankrix"),
                     {QStringLiteral("evaluate"), QStringLiteral("--preset"), QStringLiteral("1-6"), answerFile, muellerFile});
        QVERIFY(ankrix.waitForFinished(30000));
        const QString err = QString::fromUtf8(ankrix.readAllStandardError());
        QVERIFY2(ankrix.exitCode() == 0, qPrintable(err));
        // The honest file is no finding; the rewritten one is, once.
        QCOMPARE(err, QStringLiteral("ankrix: „Mueller“: Lösung verändert\n"));
        const QStringList lines = QString::fromUtf8(ankrix.readAllStandardOutput()).trimmed().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        const QStringList line = lines.first().split(QLatin1Char('\t'));
        QCOMPARE(line.size(), 3);
        QCOMPARE(line.at(0), QStringLiteral("Huber"));
        // Question 1: Hai ticked and Delfin missed, 5 − 2 = 3 points; question 2: the typed line
        // counts as right until the teacher marks it; question 3: 5 of 5. So 9 of 11 points.
        QVERIFY2(line.at(1).startsWith(QStringLiteral("9 von 11 Pkt.")), qPrintable(line.at(1)));
        // The same answers score the same by the teacher's key, not 11 of 11.
        QVERIFY2(lines.last().startsWith(QStringLiteral("Mueller\t9 von 11 Pkt.")), qPrintable(lines.last()));
        QVERIFY(!QFile::exists(answerFile)); // moved into the evaluation folder
        const QStringList folders = QDir(project).entryList({QStringLiteral("Auswertung 1 vom *")}, QDir::Dirs);
        QCOMPARE(folders.size(), 1);
        QVERIFY(QFile::exists(project + folders.first() + QStringLiteral("/Huber.done")));
        QVERIFY(QFile::exists(project + folders.first() + QStringLiteral("/Ergebnisliste.html")));
        QVERIFY(QFile::exists(project + folders.first() + QStringLiteral("/feedback_Huber.html")));
    }
};

QTEST_MAIN(TestEndToEnd)
#include "tst_end_to_end.moc"
