// The question editor in the real main window: recording, stepping, opening, saving, variants,
// removing and inserting questions, pictures and media of a question.
#include "teacher/main/ClickPanel.h"
#include "teacher/editor/EditorView.h"
#include "teacher/main/FolderChoicePage.h"
#include "tests/support/FullDisk.h"
#include "teacher/evaluation/GradeKeyWindow.h"
#include "format/Grid.h"
#include "format/GridFile.h"
#include "storage/GridFileStorage.h"
#include "teacher/main/MainWindow.h"
#include "platform/Media.h"
#include "teacher/editor/PictureWindow.h"
#include "tests/support/RecordingMedia.h"
#include "tests/support/RecordingShell.h"
#include "teacher/review/ReviewWindow.h"
#include "format/Scrambler.h"
#include "tests/support/ScriptedDialogs.h"
#include "teacher/main/StartPage.h"
#include "teacher/main/TeacherApp.h"
#include "teacher/files/TestDocument.h"
#include "storage/TeacherCopies.h"
#include "tests/support/TestHome.h"
#include "format/TestLayout.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <memory>

using namespace TestLayout;

namespace {

// Expected dialog texts are compared whole, so the \r line breaks, the blank between them and the
// accent in the last sentence all belong to the expectation. A change to the wording in the
// program has to be made here as well.
const QString NoTickWarning = QStringLiteral(
    "Soll wirklich kein Haken gesetzt sein?\r  \rFalls ein Haken vergessen wurde, geh´ einfach nochmal zurück!");
// Besides checking the wording, tests use this text to tell the variant question from other yes/no
// questions: save_testChangedOutside treats a first confirmation that differs from it as the
// question about overwriting.
const QString VariantQuestion = QStringLiteral(
    "Soll ein weiterer Test mit denselben Aufgaben, jedoch in anderer Anordnung\r"
    "generiert werden? Das verhindert das Abschreiben beim Nachbarn effektiv.\r"
    "Ich erstelle immer 2 Tests und ergänze die Dateinamen mit gerader- bzw. ungerader Rechner.\r"
    "Die Prüflinge öffnen dann nach jeweiliger Rechnernummer unterschiedlich scheinende Test!\r"
    "Schnelles klicken im SchülerInnenmodul, erzeugt durch Suchen der aktuellen Aufgabe des Nachbarn, \r"
    "erzeugt einen Bluescreen und eine Zwangswartezeit");
// Shared by every picture row of missingPictureOrMedia_saysSo: a file that does not exist and a
// file outside the project folder are expected to give the same message. MediaMissing plays the
// same part for sounds.
const QString PictureMissing = QStringLiteral(
    "Oh, finde die angegebene Grafik nicht.\rGrafiken müssen im Projektordner gespeichert sein!");
const QString MediaMissing = QStringLiteral(
    "Oh, finde die angegebene Datei nicht.\rSounddateien müssen im Projektordner gespeichert sein!");

// A teacher program with scripted dialogs, a recording media layer and a fresh home.
struct Editor
{
    // The order of the members matters. HOME is replaced before TeacherApp is built, so the paths
    // it derives from HOME lie in the temporary folder. Members are destroyed in reverse order, so
    // app goes first, while the dialogs, the media layer, the program folder and the home still
    // exist.
    TestHome home;
    // Answers must be queued before the click that needs them, since the dialogs run inside that
    // click. A dialog that needs an answer and finds its queue empty fails the test and throws.
    ScriptedDialogs dialogs;
    RecordingMedia media;
    RecordingShell shell;
    QTemporaryDir programDir;
    // Owns the whole program under test. The three plain pointers below are fetched from it in the
    // constructor and must not be deleted or used once app is gone.
    std::unique_ptr<TeacherApp> app;
    MainWindow *f1 = nullptr;
    EditorView *editor = nullptr;
    TestDocument *f2 = nullptr;

    // Builds a complete teacher program that has no project yet. Tests go on with newProject() or
    // open a file through the start page.
    Editor()
    {
        // A small file under the examinee program's name is enough: the tests only look at whether
        // a file of that name exists in a project folder. It has to be there before a project is
        // created or opened.
        QFile examinee(programDir.filePath(TeacherApp::examineeProgramName()));
        examinee.open(QIODevice::WriteOnly);
        examinee.write("Pupitra");
        examinee.close();
        TeacherEnvironment environment;
        // The program folder is handed over with its trailing slash. The environment must be
        // complete before TeacherApp is constructed, because it is passed to the constructor.
        environment.programFolder = programDir.path() + QLatin1Char('/');
        environment.screenSize = QSize(1366, 768);
        environment.dotsPerInch = 96;
        app = std::make_unique<TeacherApp>(environment);
        f1 = app->mainWindow();
        editor = f1->editorView();
        f2 = app->testDocument();
        // A fixed seed makes the shuffled variant come out the same in every run. Tests that
        // demand that the blocks really moved rely on it; with another seed the shuffle could
        // leave a question where it was.
        f2->shuffleSeed = 20240611u;
    }

    // Returns a reference, so a test can write cells or replace the whole grid past the editor.
    // The fields on screen do not follow such a write; a test must step with back() or record to
    // have a block shown again.
    Grid &grid() { return f2->testGrid; }
    TeacherState &state() { return app->state; }
    QString project() const { return app->state.projectFolder; }
    // Joins without adding a separator, which works because projectFolder ends with a slash;
    // openExistingTest_showsQuestionOne_andAdoptsItsFolder checks that form.
    QString inProject(const QString &name) const { return project() + name; }

    // "MC erstellen", then "neuen Projektordner erstellen" named "Klasse7".
    void newProject()
    {
        // Goes through the real buttons, so state, folders and pages end up as they do for a
        // teacher. The folder name is queued before the second click because the prompt opens
        // inside it. The record of shown dialogs is then emptied, so that a test counts only what
        // it causes itself.
        f1->startPage()->createTestButton->click();
        dialogs.queueInput(QStringLiteral("Klasse7"));
        f1->folderChoicePage->newFolderButton->click();
        dialogs.clearShown();
    }

    // Counts from 1 like the answer rows of a block: key(i) belongs to the cell i rows below the
    // question. i must be 1 to 5, since i - 1 indexes the array unchecked.
    QCheckBox *key(int i) const
    {
        QCheckBox *keys[] = {editor->keyBoxes[0], editor->keyBoxes[1], editor->keyBoxes[2], editor->keyBoxes[3], editor->keyBoxes[4]};
        return keys[i - 1];
    }

    // Same numbering as key(): answer(1) is the first field, and i outside 1 to 5 would read past
    // the array.
    QLineEdit *answer(int i) const
    {
        QLineEdit *answers[] = {editor->answerEdits[0], editor->answerEdits[1], editor->answerEdits[2], editor->answerEdits[3], editor->answerEdits[4]};
        return answers[i - 1];
    }

    // Types into the fields and clicks the key boxes so that exactly keys are ticked.
    void type(const QString &question, const QStringList &answers, const QList<int> &keys)
    {
        // The text is put into the field as given, without a prefix. A test that edits an existing
        // question passes "Aufgabe n: " itself, as the field shows it.
        editor->questionEdit->setText(question);
        for (int i = 1; i <= 5; ++i)
            answer(i)->setText(answers.value(i - 1));
        // Clicks instead of setting the state, so the handlers that react to a click run too. Only
        // boxes that differ are clicked: with box 2 ticked and keys {3}, box 2 is clicked off and
        // box 3 on, while the others stay untouched.
        for (int i = 1; i <= 5; ++i) {
            if (key(i)->isChecked() != keys.contains(i))
                key(i)->click();
        }
    }

    // Fills the fields and presses the record button, after which the editor normally stands on
    // the next block. The default key {1} keeps the warning about a missing tick away from tests
    // that do not care about keys; pass {} to provoke it. Missing answers become empty fields,
    // because QStringList::value() gives an empty string past the end.
    void record(const QString &question, const QStringList &answers = {}, const QList<int> &keys = {1})
    {
        type(question, answers, keys);
        editor->recordButton->click();
    }

    // Records count questions "Frage n" with answers "A n.i" and key n % 5 + 1.
    void recordQuestions(int count)
    {
        // The key moves with the number: question 1 has answer 2 ticked, question 4 answer 5,
        // question 5 answer 1. Thus a block whose answers or key were mixed with another one is
        // noticed. n starts at 1 on every call, whatever block the editor stands on, so a second
        // call records "Frage 1" again at the current place.
        for (int n = 1; n <= count; ++n) {
            record(QStringLiteral("Frage %1").arg(n),
                   {QStringLiteral("A %1.1").arg(n), QStringLiteral("A %1.2").arg(n), QStringLiteral("A %1.3").arg(n),
                    QStringLiteral("A %1.4").arg(n), QStringLiteral("A %1.5").arg(n)},
                   {n % 5 + 1});
        }
    }

    // After recording n questions the editor stands on block n + 1, so back(n) leads to question
    // 1. Further clicks stay there. Text typed but not recorded is lost with the first step.
    void back(int times)
    {
        for (int i = 0; i < times; ++i)
            editor->backButton->click();
    }

    // Entry 0 is answer 1. The list holds what the boxes show, which can differ from the key cells
    // in the grid until the question is recorded.
    QList<bool> keysTicked() const
    {
        QList<bool> ticked;
        for (int i = 1; i <= 5; ++i)
            ticked << key(i)->isChecked();
        return ticked;
    }
};

// The plain cells of a test file.
Grid decodeFile(const QString &path)
{
    // A file that cannot be read gives a default grid instead of an error, so the failure shows up
    // in the caller's comparison of cells. The plain grid gets the row count of the file before
    // decoding, which lets tests check how many rows were written.
    Grid file;
    Grid plain;
    if (!GridFile::read(path, file))
        return plain;
    plain.setRowCount(file.rowCount());
    Scrambler::decodeAll(file, plain);
    return plain;
}

// A missing or unreadable file gives empty bytes. Callers that compare before and after should
// therefore know that the file existed, or also check its content.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes a test grid as a test file.
bool writeTest(const Grid &plain, const QString &path)
{
    // The encoded grid is created in the size of the plain one, so every row of it has a place.
    // This writes straight to disk without the program noticing, which is how tests play another
    // copy of the program changing a file.
    Grid file(plain.columnCount(), plain.rowCount());
    Scrambler::encodeAll(plain, file);
    return GridFile::write(file, path);
}

// Both ends are included: column(g, TextColumn, 2, 6) gives the five answers of question 1.
QStringList column(const Grid &grid, int c, int from, int to)
{
    QStringList cells;
    for (int r = from; r <= to; ++r)
        cells << grid.cell(c, r);
    return cells;
}

// A test of count questions "Frage n" with all keys set as given, and the end marker.
Grid plainTest(int count)
{
    // Builds the same layout the editor records, without using the editor. In each block only
    // answer 1 is true, and no answer is chosen yet. plainTest(3) fills the blocks at rows 1, 7
    // and 13 and puts the end marker at row 19; plainTest(MaxQuestions) puts it at row 1195.
    Grid grid;
    for (int q = 1; q <= count; ++q) {
        const int r = blockRow(q);
        grid.setCell(TextColumn, r, QStringLiteral("Aufgabe %1: Frage %1").arg(q));
        for (int i = 1; i <= 5; ++i) {
            grid.setCell(TextColumn, r + i, QStringLiteral("A %1.%2").arg(q).arg(i));
            grid.setCell(ChoiceColumn, r + i, falseWord());
            grid.setCell(KeyColumn, r + i, truthWord(i == 1));
        }
    }
    grid.setCell(TextColumn, blockRow(count + 1), endMarker());
    return grid;
}

// Writes a mono wave file with 16 bits per sample. 100 milliseconds give 8000 * 100 / 1000 = 800
// samples, which is 1600 bytes of data.
void writeWave(const QString &path, int milliseconds)
{
    const int rate = 8000;
    const int samples = rate * milliseconds / 1000;
    QByteArray data;
    QDataStream pcm(&data, QIODevice::WriteOnly);
    pcm.setByteOrder(QDataStream::LittleEndian);
    // A square wave: the sign changes every 10 samples, so one period takes 20 samples, or 400 Hz
    // at this rate. The explicit qint16 makes the stream write exactly two bytes per sample.
    for (int i = 0; i < samples; ++i)
        pcm << static_cast<qint16>((i / 10) % 2 ? 3000 : -3000);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    // Raw writes are needed for the chunk names, because QDataStream's own string operators would
    // add a length in front. The size that follows counts everything after itself: 36 bytes of
    // header plus the data, so 1636 for 1600 bytes of sound.
    out.writeRawData("RIFF", 4);
    out << static_cast<quint32>(36 + data.size());
    out.writeRawData("WAVEfmt ", 8);
    // The fmt chunk in its fixed order: length 16, format 1 for PCM, one channel, sample rate,
    // bytes per second, bytes per sample frame, bits per sample. The two derived values, rate * 2
    // and 2, must change along with the channel count or the sample size.
    out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << static_cast<quint32>(data.size());
    out.writeRawData(data.constData(), static_cast<int>(data.size()));
}

// Shows the picture in the picture window and waits until it is shown or refused (it is decoded
// away from the window thread); whether it was shown.
bool showAndWait(PictureWindow *window, const QString &path)
{
    // The flag is shared with the callback because the wait below can run out after ten seconds. A
    // callback that came later would then still write to living memory, not to a local variable
    // that is gone. A timeout gives false, just like a refused picture.
    auto shown = std::make_shared<bool>(false);
    window->showPicture(path, [shown](bool ok) { *shown = ok; });
    window->pictureLoader().waitUntilIdle(std::chrono::seconds(10));
    return *shown;
}

} // namespace

// QTest calls each private slot as a test, and a slot ending in _data supplies the rows for the
// one named like it. The class keeps no state between tests. Expected rows follow one scheme:
// question q starts at row 1 + 6 * (q - 1), thus 1, 7, 13, 19, its answers fill the next five
// rows, and row 0 holds a marker for the whole test.
class TestEditor : public QObject
{
    Q_OBJECT

private slots:
    // --- recording and stepping ---

    void firstQuestion_writesBlockAndEndMarker()
    {
        // Follows one recorded question through every cell it touches and through the state of the
        // editor afterwards. The fourth answer is left empty on purpose: it has to stay an empty
        // cell between its neighbours, not be skipped.
        Editor e;
        e.newProject();
        e.record(QStringLiteral("Wie heißt die Hauptstadt?"),
                 {QStringLiteral("Bonn"), QStringLiteral("Köln"), QStringLiteral("Berlin"), QString(), QStringLiteral("Wien")},
                 {3});
        const Grid &g = e.grid();
        QCOMPARE(g.cell(TextColumn, 1), QStringLiteral("Aufgabe 1: Wie heißt die Hauptstadt?"));
        QCOMPARE(column(g, TextColumn, 2, 6),
                 (QStringList{QStringLiteral("Bonn"), QStringLiteral("Köln"), QStringLiteral("Berlin"), QString(),
                              QStringLiteral("Wien")}));
        QCOMPARE(column(g, ChoiceColumn, 2, 6), QStringList(5, QStringLiteral("falsch")));
        QCOMPARE(column(g, KeyColumn, 2, 6),
                 (QStringList{QStringLiteral("falsch"), QStringLiteral("falsch"), QStringLiteral("wahr"),
                              QStringLiteral("falsch"), QStringLiteral("falsch")}));
        QCOMPARE(g.cell(TextColumn, 7), QStringLiteral("Testende!"));
        // Recording with the boxes at their defaults leaves both test-wide markers empty. The
        // single-choice marker and the variant marker have tests of their own.
        QCOMPARE(g.cell(SingleChoiceColumn, 0), QString());
        QCOMPARE(g.cell(VariantColumn, VariantRow), QString());
        QCOMPARE(e.editor->questionEdit->text(), QStringLiteral("Testende!"));
        // The marker text is shown selected, so that typing the next question replaces it instead
        // of being appended to it.
        QCOMPARE(e.editor->questionEdit->selectedText(), QStringLiteral("Testende!"));
        QCOMPARE(e.editor->questionNumberLabel->text(), QStringLiteral("2"));
        QVERIFY(e.editor->backButton->isVisibleTo(e.f1));
        QVERIFY(e.editor->saveButton->isVisibleTo(e.f1));
        // The editor now stands on the end-marker block, which is no question: there is nothing to
        // remove and nothing to insert after.
        QVERIFY(!e.editor->removeQuestionButton->isEnabled());
        QVERIFY(!e.editor->insertQuestionButton->isEnabled());
        QVERIFY(!e.state().saved);
        QVERIFY(e.dialogs.messages().isEmpty());
    }

    void endMarkerBlock_pressedUnchanged_doesNothing()
    {
        Editor e;
        e.newProject();
        e.recordQuestions(1);
        // The field still reads "Testende!" from the step before. Recording that as a question
        // would make a question out of the marker and move the end to row 13, so the click must
        // change neither position nor grid.
        e.editor->recordButton->click();
        QCOMPARE(e.editor->questionNumberLabel->text(), QStringLiteral("2"));
        QCOMPARE(e.state().blockRow, 7);
        QCOMPARE(e.grid().cell(TextColumn, 13), QString());
    }

    void endMarker_movesWithEveryQuestion()
    {
        Editor e;
        e.newProject();
        e.recordQuestions(3);
        // Each recorded question overwrites the marker at its own row and sets a new one six rows
        // further down: 7, 13, then 19. The text at row 7 shows that no old marker is left in
        // between.
        QCOMPARE(e.grid().cell(TextColumn, 13), QStringLiteral("Aufgabe 3: Frage 3"));
        QCOMPARE(e.grid().cell(TextColumn, 19), QStringLiteral("Testende!"));
        QCOMPARE(e.grid().cell(TextColumn, 7), QStringLiteral("Aufgabe 2: Frage 2"));
        QCOMPARE(e.editor->questionNumberLabel->text(), QStringLiteral("4"));
        QCOMPARE(e.state().blockRow, 19);
    }

    void editingQuestionTwoOfFive_keepsOnePrefix()
    {
        Editor e;
        e.newProject();
        e.recordQuestions(5);
        // From block 6 four steps back lead to question 2. The field shows the text with its
        // "Aufgabe 2: " prefix, and the new text keeps that prefix, so recording must recognise it
        // and not put a second one in front.
        e.back(4);
        QCOMPARE(e.editor->questionNumberLabel->text(), QStringLiteral("2"));
        QCOMPARE(e.editor->questionEdit->text(), QStringLiteral("Aufgabe 2: Frage 2"));
        e.record(QStringLiteral("Aufgabe 2: Frage 2, neu gefasst"), {QStringLiteral("ja")}, {1});
        QCOMPARE(e.grid().cell(TextColumn, 7), QStringLiteral("Aufgabe 2: Frage 2, neu gefasst"));
        QCOMPARE(e.editor->questionEdit->text(), QStringLiteral("Aufgabe 3: Frage 3"));
        QCOMPARE(e.editor->questionNumberLabel->text(), QStringLiteral("3"));
        // Editing in the middle must not move the end. With five questions the marker stays at row
        // 31, and row 37, where a sixth question would have pushed it, stays empty.
        QCOMPARE(e.grid().cell(TextColumn, 31), QStringLiteral("Testende!"));
        QCOMPARE(e.grid().cell(TextColumn, 37), QString());
        QVERIFY(e.editor->removeQuestionButton->isEnabled());
        QVERIFY(e.editor->insertQuestionButton->isEnabled());
    }

    void noTick_warnsOnce_andStoresFalse()
    {
        Editor e;
        e.newProject();
        e.record(QStringLiteral("Ohne Haken"), {QStringLiteral("a"), QStringLiteral("b")}, {});
        // The comparison with a list of one text also proves that the warning comes once and not
        // for every unticked box. It is only a warning: the question is stored and the end marker
        // moves on.
        QCOMPARE(e.dialogs.messages(), QStringList{NoTickWarning});
        QCOMPARE(column(e.grid(), KeyColumn, 2, 6), QStringList(5, QStringLiteral("falsch")));
        QCOMPARE(e.grid().cell(TextColumn, 7), QStringLiteral("Testende!"));
    }

    void textAnswerBox_writesMarker_disablesKeys_noWarning()
    {
        Editor e;
        e.newProject();
        // Keys and a text answer exclude each other in both directions. Here key 2 is ticked first
        // and locks the text-answer box; only after it is unticked can the box be clicked, and the
        // box then locks all five keys.
        e.type(QStringLiteral("Erkläre die Photosynthese."), {}, {2});
        QVERIFY(!e.editor->textAnswerBox->isEnabled()); // a ticked key locks the text-answer box
        e.key(2)->click();
        QVERIFY(e.editor->textAnswerBox->isEnabled());
        e.editor->textAnswerBox->click();
        // Checked before the record button is pressed: a click on the box writes its marker into
        // the grid at once, at row 5, four rows below the question.
        QCOMPARE(e.grid().cell(PictureColumn, 5), QStringLiteral("Text"));
        for (int i = 1; i <= 5; ++i) {
            QVERIFY(!e.key(i)->isChecked());
            QVERIFY(!e.key(i)->isEnabled());
        }
        e.editor->recordButton->click();
        QVERIFY(e.dialogs.messages().isEmpty());
        QCOMPARE(column(e.grid(), KeyColumn, 2, 6), QStringList(5, QStringLiteral("falsch")));
        QVERIFY(!e.editor->textAnswerBox->isChecked()); // the next block is no text question
        QVERIFY(e.key(1)->isEnabled());

        // Stepping back has to restore the box from the marker in the grid. Unticking it removes
        // the marker, again without recording, and releases the keys.
        e.back(1);
        QVERIFY(e.editor->textAnswerBox->isChecked());
        e.editor->textAnswerBox->click();
        QCOMPARE(e.grid().cell(PictureColumn, 5), QString());
        QVERIFY(e.key(1)->isEnabled());
    }

    void singleChoice_keepsOnlyTheClickedKey()
    {
        Editor e;
        e.newProject();
        e.editor->singleChoiceBox->click();
        // Two clicks in a row show the rule: answer 4 is ticked first, then answer 2 takes over
        // and 4 goes off. In the grid that is row 3 true and row 5 false, since answer i stands i
        // rows below row 1.
        e.key(4)->click();
        e.key(2)->click();
        QCOMPARE(e.keysTicked(), (QList<bool>{false, true, false, false, false}));
        e.editor->questionEdit->setText(QStringLiteral("Eine richtige Antwort"));
        e.editor->recordButton->click();
        QCOMPARE(e.grid().cell(SingleChoiceColumn, 0), QStringLiteral("Single"));
        QCOMPARE(e.grid().cell(KeyColumn, 3), QStringLiteral("wahr"));
        QCOMPARE(e.grid().cell(KeyColumn, 5), QStringLiteral("falsch"));
    }

    void back_onQuestionOne_showsItAgain()
    {
        Editor e;
        e.newProject();
        e.recordQuestions(2);
        // Two steps lead from block 3 to question 1; the third has nowhere to go and must not
        // leave the grid or change the number.
        e.back(3);
        QCOMPARE(e.editor->questionNumberLabel->text(), QStringLiteral("1"));
        QCOMPARE(e.state().blockRow, 1);
        QCOMPARE(e.editor->questionEdit->text(), QStringLiteral("Aufgabe 1: Frage 1"));
        QCOMPARE(e.editor->answerEdits[0]->text(), QStringLiteral("A 1.1"));
        QVERIFY(!e.editor->removeQuestionButton->isEnabled());
        // A disabled button ignores click(), so it is enabled by force here. That reaches the
        // second barrier, the refusal in the handler itself, which must hold whatever state the
        // button is in.
        e.editor->removeQuestionButton->setEnabled(true);
        e.editor->removeQuestionButton->click();
        QCOMPARE(e.dialogs.messages(),
                 QStringList{QStringLiteral("Aufgabe 1 kann leider nicht komplett gelöscht werden, sie muss "
                                            "umformuliert werden oder bleiben")});
        QCOMPARE(e.grid().cell(TextColumn, 13), QStringLiteral("Testende!"));
    }

    void back_writesNothing()
    {
        Editor e;
        e.newProject();
        e.recordQuestions(2);
        e.back(1);
        // Only recording writes texts to the grid. The changed text is given up by the step back,
        // so the block at row 7 must still read as it was recorded.
        e.editor->questionEdit->setText(QStringLiteral("Aufgabe 2: verworfen"));
        e.back(1);
        QCOMPARE(e.grid().cell(TextColumn, 7), QStringLiteral("Aufgabe 2: Frage 2"));
    }

    void back_showsEmptyKeyCellsTicked()
    {
        Editor e;
        e.newProject();
        e.recordQuestions(2);
        // The cells are emptied behind the editor's back and read when back(2) shows question 1.
        // The expected result is not the same for all five: boxes 2 to 5 appear ticked for an
        // empty cell, box 1 does not. Ticked keys then lock the text-answer box as usual.
        for (int row = 2; row <= 6; ++row)
            e.grid().setCell(KeyColumn, row, QString());
        e.back(2);
        QCOMPARE(e.keysTicked(), (QList<bool>{false, true, true, true, true}));
        QVERIFY(!e.editor->textAnswerBox->isEnabled());
    }

    // "speichern" leaves the shown tick boxes as they are: recording the shown question again
    // keeps its key (it used to store "falsch" for every answer).
    void save_keepsTheShownKeys_recordingAgainKeepsTheKey()
    {
        // Question 1 has key 1 % 5 + 1 = 2, so box 2 is the one that must survive the save. The
        // queued "no" answers the variant question that follows a first save.
        Editor e;
        e.newProject();
        e.recordQuestions(1);
        e.back(1);
        QCOMPARE(e.keysTicked(), (QList<bool>{false, true, false, false, false}));
        e.dialogs.queueSaveFile(e.inProject(QStringLiteral("a.test")));
        e.dialogs.queueConfirm(false);
        e.editor->saveButton->click();
        QVERIFY(e.state().saved);
        QCOMPARE(e.keysTicked(), (QList<bool>{false, true, false, false, false}));
        QVERIFY(!e.editor->textAnswerBox->isEnabled()); // a key is ticked
        e.editor->recordButton->click();
        QCOMPARE(column(e.grid(), KeyColumn, 2, 6),
                 (QStringList{QStringLiteral("falsch"), QStringLiteral("wahr"), QStringLiteral("falsch"),
                              QStringLiteral("falsch"), QStringLiteral("falsch")}));
        QVERIFY(e.dialogs.messages().isEmpty()); // no "kein Haken" warning either
        QVERIFY(!e.state().saved);
        // The save had counted one; recording sets the counter back to 0 and the test to unsaved.
        // The next save is therefore treated as a first one again and brings the variant question.
        QCOMPARE(e.f2->saveCounter, 0);
        QCOMPARE(e.dialogs.unexpected(), 0);
    }

    void colonInQuestion_survivesRenumbering()
    {
        Editor e;
        e.newProject();
        // Colons are also what ends the "Aufgabe n:" prefix. Renumbering must cut at the first
        // colon only; cutting at the last would turn the question into "3?". The text is recorded
        // twice, once bare and once with its prefix, because both ways go through that step.
        e.record(QStringLiteral("Was ergibt 6:3?"));
        e.record(QStringLiteral("Verhältnis 1:2 oder 2:1?"));
        QCOMPARE(e.grid().cell(TextColumn, 1), QStringLiteral("Aufgabe 1: Was ergibt 6:3?"));
        e.back(2);
        QCOMPARE(e.editor->questionEdit->text(), QStringLiteral("Aufgabe 1: Was ergibt 6:3?"));
        e.editor->recordButton->click();
        QCOMPARE(e.editor->questionEdit->text(), QStringLiteral("Aufgabe 2: Verhältnis 1:2 oder 2:1?"));
        QCOMPARE(e.grid().cell(TextColumn, 1), QStringLiteral("Aufgabe 1: Was ergibt 6:3?"));
    }

    void variantChoiceB_marksEveryRecordedBlockRed()
    {
        Editor e;
        e.newProject();
        e.editor->variantBButton->setChecked(true);
        e.recordQuestions(2);
        // The mark sits two rows below the question in every block: row 1 + 2 = 3 and row 7 + 2 =
        // 9.
        QCOMPARE(e.grid().cell(PictureColumn, 3), QStringLiteral("red"));
        QCOMPARE(e.grid().cell(PictureColumn, 9), QStringLiteral("red"));
    }

    void unencodableCharacter_isRefused_nothingWritten_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("named");
        // One row puts the character into an answer, the other into the question, so both kinds of
        // field are covered. "named" is the character the message has to mention, so that the
        // teacher can find it.
        QTest::newRow("arrow in an answer") << "Richtung" << QStringLiteral("links → rechts") << QStringLiteral("→");
        QTest::newRow("emoji in the question") << QStringLiteral("Wetter ☀ heute") << "Sonne" << QStringLiteral("☀");
    }

    void unencodableCharacter_isRefused_nothingWritten()
    {
        QFETCH(QString, question);
        QFETCH(QString, answer);
        QFETCH(QString, named);
        Editor e;
        e.newProject();
        e.record(question, {answer}, {1});
        QCOMPARE(e.dialogs.messages().size(), 1);
        QVERIFY2(e.dialogs.messages().first().contains(named), qPrintable(e.dialogs.messages().first()));
        QVERIFY(e.dialogs.messages().first().startsWith(QStringLiteral("Das Zeichen ")));
        // Even the question cell stays empty when only the answer is at fault: all texts must be
        // checked before the first one is written, or half a block would be left in the grid. The
        // number and the saved state show that the refused question counts as not recorded.
        QCOMPARE(e.grid().cell(TextColumn, 1), QString());
        QCOMPARE(e.grid().cell(TextColumn, 2), QString());
        QCOMPARE(e.editor->questionNumberLabel->text(), QStringLiteral("1"));
        QVERIFY(e.state().saved);
    }

    void questionTwoHundred_isRefused()
    {
        Editor e;
        e.newProject();
        // Recording 199 questions through the buttons is avoided by placing a full test in the
        // grid and setting position and number by hand. The three must agree: block 200 starts at
        // row 1195, which holds the end marker.
        e.grid() = plainTest(MaxQuestions);
        e.state().blockRow = blockRow(MaxQuestions + 1);
        e.state().questionNumber = MaxQuestions + 1;
        e.record(QStringLiteral("Noch eine"));
        QCOMPARE(e.dialogs.messages(),
                 QStringList{QStringLiteral("Ein Test kann höchstens 199 Aufgaben enthalten.\r"
                                            "Eine weitere Aufgabe passt nicht mehr in die Testdatei.")});
        // The end marker keeps its place and row 1201, where it would have moved, stays empty, so
        // the refusal comes before anything is written.
        QCOMPARE(e.grid().cell(TextColumn, 1195), QStringLiteral("Testende!"));
        QCOMPARE(e.grid().cell(TextColumn, 1201), QString());
        QCOMPARE(e.state().blockRow, 1195);

        // The last question that fits can still be edited.
        e.dialogs.clearShown();
        e.back(1);
        e.editor->recordButton->click();
        QVERIFY(e.dialogs.messages().isEmpty());
        QCOMPARE(e.state().blockRow, 1195);
    }

    // --- saving and variants ---

    void firstSave_marksFileYellow_asksVariant_secondSaveAsksNothing()
    {
        Editor e;
        e.newProject();
        e.recordQuestions(2);
        // Two saves of an unchanged test, compared with each other. The first file gets the
        // "yellow" mark and brings the variant question; the second gets neither, because the save
        // counter is no longer 0.
        const QString first = e.inProject(QStringLiteral("erster.test"));
        e.dialogs.queueSaveFile(first);
        e.dialogs.queueConfirm(false);
        e.editor->saveButton->click();
        QCOMPARE(e.dialogs.confirmations(), QStringList{VariantQuestion});
        const Grid saved = decodeFile(first);
        // The file has room for the largest test: the 200th block, needed for the end marker,
        // covers rows 1195 to 1200, which together with row 0 makes 1201 rows.
        QCOMPARE(saved.rowCount(), 1201);
        QCOMPARE(saved.cell(VariantColumn, VariantRow), QStringLiteral("yellow"));
        QCOMPARE(e.grid().cell(VariantColumn, VariantRow), QString()); // only the file carries it
        QCOMPARE(saved.cell(TextColumn, 7), QStringLiteral("Aufgabe 2: Frage 2"));
        QCOMPARE(saved.cell(TextColumn, 13), QStringLiteral("Testende!"));
        QCOMPARE(e.f1->windowTitle(), QStringLiteral("Ankrix - Lehrkraft Modul - ") + QDir::toNativeSeparators(first));
        QCOMPARE(e.f2->saveCounter, 1);

        const QString second = e.inProject(QStringLiteral("zweiter.test"));
        e.dialogs.queueSaveFile(second);
        e.editor->saveButton->click();
        // Still one confirmation in total. No answer is queued for a second one, so asking again
        // would fail the test at once.
        QCOMPARE(e.dialogs.confirmations().size(), 1);
        QCOMPARE(decodeFile(second).cell(VariantColumn, VariantRow), QString());
        QCOMPARE(e.f2->saveCounter, 2);
        const auto saveDialogs = e.dialogs.shown();
        const FileDialogRequest &request = saveDialogs.last().request;
        QCOMPARE(request.fileName, first); // the dialog proposes the name of its previous use
        QCOMPARE(request.filter, QStringLiteral("Ankrix im Projektordner speichern| *.test"));
        QCOMPARE(request.defaultExtension, QStringLiteral(".test"));
        QVERIFY(request.confirmOverwrite);
        QCOMPARE(e.dialogs.unexpected(), 0);
    }

    void variantOfThreeQuestions()
    {
        Editor e;
        e.newProject();
        // Each question carries something that could be lost while shuffling: the first a colon in
        // its text, the second a text-answer marker, the third a key other than answer 1.
        e.record(QStringLiteral("Erste: mit Doppelpunkt"), {QStringLiteral("a1")}, {1});
        e.editor->questionEdit->setText(QStringLiteral("Zweite"));
        e.editor->textAnswerBox->click();
        e.editor->recordButton->click();
        e.record(QStringLiteral("Dritte"), {QStringLiteral("c1"), QStringLiteral("c2")}, {2});
        const Grid original = e.grid();

        const QString a = e.inProject(QStringLiteral("gerade.test"));
        const QString b = e.inProject(QStringLiteral("ungerade.test"));
        // Order of the dialogs inside the single click: the name of the first file, "yes" to a
        // variant, the name of the variant file. The grid was copied before, because the variant
        // replaces its content.
        e.dialogs.queueSaveFile(a);
        e.dialogs.queueConfirm(true);
        e.dialogs.queueSaveFile(b);
        e.editor->saveButton->click();
        QCOMPARE(e.dialogs.confirmations(), QStringList{VariantQuestion});
        QCOMPARE(e.dialogs.unexpected(), 0);

        const Grid variant = decodeFile(b);
        QCOMPARE(variant.cell(TextColumn, 19), QStringLiteral("Testende!"));
        QCOMPARE(variant.cell(VariantColumn, VariantRow), QStringLiteral("red"));
        QCOMPARE(decodeFile(a).cell(VariantColumn, VariantRow), QStringLiteral("yellow"));
        // Each variant block is a whole original block; the three together are a permutation.
        QSet<int> sources;
        // order lists, for each place in the variant, the number the question had before. With {3,
        // 1, 2}, for instance, old question 3 would now stand first.
        QList<int> order;
        for (int q = 1; q <= 3; ++q) {
            const int r = blockRow(q);
            const QString text = variant.cell(TextColumn, r);
            QVERIFY2(text.startsWith(QStringLiteral("Aufgabe %1:").arg(q)), qPrintable(text));
            int source = 0;
            for (int k = 1; k <= 3; ++k) {
                // Questions are matched by everything after the first colon, since the number in
                // front changes. section() keeps later colons: "Aufgabe 1: Erste: mit Doppelpunkt"
                // gives " Erste: mit Doppelpunkt".
                const QString body = original.cell(TextColumn, blockRow(k)).section(QLatin1Char(':'), 1);
                if (text.section(QLatin1Char(':'), 1) == body)
                    source = k;
            }
            QVERIFY(source > 0);
            sources.insert(source);
            order << source;
            // Answers and keys must travel with their question, so columns 1 to 4 are compared for
            // all five answer rows. Column 0 is left out of the loop because variant marks stand
            // there too; only its text-answer marker, four rows below the question, is compared
            // separately.
            for (int s = 1; s <= 5; ++s) {
                for (int c = 1; c <= 4; ++c)
                    QCOMPARE(variant.cell(c, r + s), original.cell(c, blockRow(source) + s));
            }
            QCOMPARE(variant.cell(PictureColumn, r + 4), original.cell(PictureColumn, blockRow(source) + 4));
        }
        QCOMPARE(sources.size(), 3);
        QVERIFY2(order != (QList<int>{1, 2, 3}), "the seeded shuffle moves the blocks");
        // Finds where old question 1 went. If order were {3, 1, 2}, indexOf(1) would be 1, so it
        // would now be question 2 in block 7. The prefix must show the new number and the rest
        // must keep its colon.
        QCOMPARE(variant.cell(TextColumn, blockRow(order.indexOf(1) + 1)),
                 QStringLiteral("Aufgabe %1: Erste: mit Doppelpunkt").arg(order.indexOf(1) + 1));

        QCOMPARE(e.f2->saveCounter, 2);
        QVERIFY(e.state().saved);
        // Unlike the "yellow" mark, which only the first file carries, "red" stays in the grid:
        // from now on the editor works on the variant, and the title names its file.
        QCOMPARE(e.grid().cell(VariantColumn, VariantRow), QStringLiteral("red"));
        QCOMPARE(e.f1->windowTitle(), QStringLiteral("Ankrix - Lehrkraft Modul - ") + QDir::toNativeSeparators(b));

        // Either file opens again with every cell where it was saved.
        for (const QString &path : {a, b}) {
            // A second program with its own home opens each file. Its TestHome remembers the HOME
            // of the outer one and puts it back at the end of each round. Rows 0 to 25 cover the
            // three questions, the end-marker block from row 19 and the first row after it.
            Editor reopened;
            reopened.f1->startPage()->createTestButton->click();
            reopened.dialogs.queueOpenFile(path);
            reopened.f1->folderChoicePage->chooseTestButton->click();
            const Grid saved = decodeFile(path);
            for (int r = 0; r <= 25; ++r) {
                for (int c = 0; c < 5; ++c)
                    QCOMPARE(reopened.grid().cell(c, r), saved.cell(c, r));
            }
            QCOMPARE(reopened.editor->variantBButton->isChecked(), path == b);
            QCOMPARE(reopened.editor->questionEdit->text(), saved.cell(TextColumn, 1));
        }
    }

    void variant_singleChoiceMarker_data()
    {
        QTest::addColumn<bool>("singleBox");
        QTest::addColumn<QString>("marker");
        QTest::newRow("single choice") << true << "Single";
        QTest::newRow("multiple choice") << false << "";
    }

    void variant_singleChoiceMarker()
    {
        QFETCH(bool, singleBox);
        QFETCH(QString, marker);
        Editor e;
        e.newProject();
        e.recordQuestions(2);
        // Whatever the grid held before, the box decides.
        e.grid().setCell(SingleChoiceColumn, 0, singleBox ? QString() : QStringLiteral("Single"));
        // The grid was given the opposite of the box just before, so the expected marker can only
        // come from the box. With "multiple choice" an old "Single" has to be cleared, not merely
        // left unwritten.
        e.editor->singleChoiceBox->setChecked(singleBox);
        const QString b = e.inProject(QStringLiteral("b.test"));
        // Sets the counter as it is after one save and calls the variant step directly. That skips
        // the first file and the question, so one file name is the only answer needed.
        e.f2->saveCounter = 1;
        e.dialogs.queueSaveFile(b);
        e.editor->saveShuffledVariant();
        QCOMPARE(decodeFile(b).cell(SingleChoiceColumn, 0), marker);
    }

    void variant_cancelledSecondSave_keepsVariantUnsaved_andAsksAgain()
    {
        Editor e;
        e.newProject();
        e.recordQuestions(3);
        const QString a = e.inProject(QStringLiteral("a.test"));
        // Four answers for one click: file a, "yes" to the variant, an empty name, which cancels
        // its save dialog, and "no" when the question returns. The counter stays at 1 because only
        // file a was written, and the title still names it although the grid already holds the
        // variant.
        e.dialogs.queueSaveFile(a);
        e.dialogs.queueConfirm(true);
        e.dialogs.queueSaveFile(QString());
        e.dialogs.queueConfirm(false);
        e.editor->saveButton->click();
        QCOMPARE(e.dialogs.confirmations(), (QStringList{VariantQuestion, VariantQuestion}));
        QCOMPARE(e.grid().cell(VariantColumn, VariantRow), QStringLiteral("red"));
        QCOMPARE(e.f2->saveCounter, 1);
        QCOMPARE(QDir(e.project()).entryList({QStringLiteral("*.test")}), QStringList{QStringLiteral("a.test")});
        QCOMPARE(e.f1->windowTitle(), QStringLiteral("Ankrix - Lehrkraft Modul - ") + QDir::toNativeSeparators(a));
    }

    // After "Ja" to the variant question the test grid holds the variant: the editor shows the
    // variant's question at the shown number, so "Frage aufnehmen" stores it back instead of
    // writing the question shown before over another one.
    void variant_editorShowsTheVariantsQuestion_noQuestionIsLost()
    {
        Editor e;
        e.newProject();
        e.recordQuestions(4);
        // Three steps back from block 5 lead to question 2, in the middle of the test, where the
        // variant puts another question under the same number. The editor stays on number 2 but
        // has to reload its fields from the grid.
        e.back(3);
        QCOMPARE(e.editor->questionEdit->text(), QStringLiteral("Aufgabe 2: Frage 2"));
        e.dialogs.queueSaveFile(e.inProject(QStringLiteral("gerade.test")));
        e.dialogs.queueConfirm(true);
        e.dialogs.queueSaveFile(e.inProject(QStringLiteral("ungerade.test")));
        e.editor->saveButton->click();
        QCOMPARE(e.state().questionNumber, 2);
        const int r = blockRow(2);
        QVERIFY2(e.grid().cell(TextColumn, r) != QStringLiteral("Aufgabe 2: Frage 2"), "the seeded shuffle moves question 2");
        QCOMPARE(e.editor->questionEdit->text(), e.grid().cell(TextColumn, r));
        for (int i = 1; i <= 5; ++i) {
            QCOMPARE(e.answer(i)->text(), e.grid().cell(TextColumn, r + i));
            QCOMPARE(e.key(i)->isChecked(), e.grid().cell(KeyColumn, r + i) == QStringLiteral("wahr"));
        }

        // Recording without typing anything stores what the fields show. With stale fields this
        // click would write the old question 2 over the one now standing there, so one question
        // would exist twice and another not at all.
        e.editor->recordButton->click();
        const QString path = e.inProject(QStringLiteral("weiter.test"));
        e.dialogs.queueSaveFile(path);
        e.dialogs.queueConfirm(false);
        e.editor->saveButton->click();
        const Grid saved = decodeFile(path);
        QSet<QString> questions;
        for (int q = 1; q <= 4; ++q) {
            const int row = blockRow(q);
            // Takes the text after the prefix, such as "Frage 3". The set counts different texts,
            // so four entries for four blocks prove that none is missing and none is doubled.
            const QString body = saved.cell(TextColumn, row).section(QStringLiteral(": "), 1);
            QVERIFY2(body.startsWith(QStringLiteral("Frage ")), qPrintable(body));
            questions.insert(body);
            // Every question keeps its own answers and key.
            const int n = body.mid(6).toInt();
            // n is the number the question was recorded with, not its place in the variant. For
            // "Frage 3" the answers must read "A 3.1" to "A 3.5" and answer 3 % 5 + 1 = 4 must be
            // the true one.
            for (int i = 1; i <= 5; ++i) {
                QCOMPARE(saved.cell(TextColumn, row + i), QStringLiteral("A %1.%2").arg(n).arg(i));
                QCOMPARE(saved.cell(KeyColumn, row + i), truthWord(i == n % 5 + 1));
            }
        }
        QCOMPARE(questions.size(), 4);
        QCOMPARE(saved.cell(TextColumn, blockRow(5)), QStringLiteral("Testende!"));
        QCOMPARE(e.dialogs.unexpected(), 0);
    }

    // The variant ends at the row of the end-marker block: a new question being typed there
    // stays in the editor, with its text-answer box and the marker that box wrote.
    void variant_onTheEndMarkerBlock_keepsTheQuestionBeingTyped()
    {
        Editor e;
        e.newProject();
        e.recordQuestions(3);
        // The question is typed but not recorded and exists only in the fields, except for the
        // marker that the text-answer box writes at once. After three questions that is row 19 + 4
        // = 23, inside the end-marker block, which making the variant must leave alone.
        e.editor->questionEdit->setText(QStringLiteral("Warum?"));
        e.answer(1)->setText(QStringLiteral("Weil"));
        e.editor->textAnswerBox->click();
        e.dialogs.queueSaveFile(e.inProject(QStringLiteral("a.test")));
        e.dialogs.queueConfirm(true);
        e.dialogs.queueSaveFile(e.inProject(QStringLiteral("b.test")));
        e.editor->saveButton->click();
        QCOMPARE(e.editor->questionEdit->text(), QStringLiteral("Warum?"));
        QCOMPARE(e.answer(1)->text(), QStringLiteral("Weil"));
        QVERIFY(e.editor->textAnswerBox->isChecked());
        // Recording after the shuffle has to store the typed question as number 4 at row 19, keep
        // its text marker and move the end to row 25.
        e.editor->recordButton->click();
        QCOMPARE(e.grid().cell(TextColumn, blockRow(4)), QStringLiteral("Aufgabe 4: Warum?"));
        QCOMPARE(e.grid().cell(PictureColumn, textMarkerRow(blockRow(4))), QStringLiteral("Text"));
        QCOMPARE(e.grid().cell(TextColumn, blockRow(5)), QStringLiteral("Testende!"));
        QCOMPARE(e.dialogs.unexpected(), 0);
    }

    void variant_notWritten_testStaysUnsaved_data()
    {
        QTest::addColumn<QString>("variantFile"); // empty: the save dialog is cancelled
        // The folders in this path do not exist and the save does not create them, so writing
        // fails without any need to change permissions.
        QTest::newRow("variant file cannot be written") << QStringLiteral("fehlt/ordner/b.test");
        QTest::newRow("variant save cancelled") << QString();
    }

    // The test grid holds the variant from the moment it is made: until its file is written,
    // the test counts as unsaved and the close guard asks.
    void variant_notWritten_testStaysUnsaved()
    {
        QFETCH(QString, variantFile);
        Editor e;
        e.newProject();
        e.recordQuestions(3);
        e.dialogs.queueSaveFile(e.inProject(QStringLiteral("a.test")));
        e.dialogs.queueConfirm(true);
        // The first file is written in both cases and only the variant's own save goes wrong. A
        // cancelled dialog brings the variant question back, which needs one more answer; a failed
        // write does not, so nothing is queued for it.
        e.dialogs.queueSaveFile(variantFile.isEmpty() ? QString() : e.inProject(variantFile));
        if (variantFile.isEmpty())
            e.dialogs.queueConfirm(false); // the variant question comes again
        e.editor->saveButton->click();
        QCOMPARE(e.grid().cell(VariantColumn, VariantRow), QStringLiteral("red"));
        QVERIFY(!e.state().saved);

        e.dialogs.clearShown();
        // "No" to the question about saving lets the window close, hence the true result. What the
        // test is after is that the question comes at all: the saved first file must not hide that
        // the grid holds something unwritten.
        e.dialogs.queueConfirm(false);
        QVERIFY(e.f1->confirmClose());
        QCOMPARE(e.dialogs.confirmations(), QStringList{QStringLiteral("Änderungen speichern?")});
        QCOMPARE(e.dialogs.unexpected(), 0);
    }

    void variant_withoutQuestions_isEndMarkerOnly()
    {
        Editor e;
        e.newProject();
        const QString b = e.inProject(QStringLiteral("leer.test"));
        // As in variant_singleChoiceMarker, the counter is set as after one save. With no question
        // to shuffle, the end marker has to land at row 1 and the file still gets its variant
        // mark.
        e.f2->saveCounter = 1;
        e.dialogs.queueSaveFile(b);
        e.editor->saveShuffledVariant();
        const Grid variant = decodeFile(b);
        QCOMPARE(variant.cell(TextColumn, 1), QStringLiteral("Testende!"));
        QCOMPARE(variant.cell(VariantColumn, VariantRow), QStringLiteral("red"));
    }

    void save_unwritableFile_saysSo_andChangesNothing_data()
    {
        QTest::addColumn<bool>("savedBefore");
        QTest::newRow("first save") << false;
        QTest::newRow("after a save answered with Nein") << true;
    }

    void save_unwritableFile_saysSo_andChangesNothing()
    {
        QFETCH(bool, savedBefore);
        Editor e;
        e.newProject();
        e.recordQuestions(1);
        // The second row first makes a good save, so that the failed one starts from a saved test
        // with a title and a counter. Both rows then check that a failure leaves exactly the
        // earlier values, whichever they were.
        if (savedBefore) {
            e.dialogs.queueSaveFile(e.inProject(QStringLiteral("gut.test")));
            e.dialogs.queueConfirm(false);
            e.editor->saveButton->click();
            e.dialogs.clearShown();
        }
        const int counter = e.f2->saveCounter;
        const QString caption = e.f1->windowTitle();
        const QString bad = e.inProject(QStringLiteral("fehlt/ordner/a.test"));
        e.dialogs.queueSaveFile(bad);
        // No answer for a yes/no question is queued. If the variant question came in spite of the
        // failed write, the test would fail at this click.
        e.editor->saveButton->click();
        QCOMPARE(e.dialogs.messages().size(), 1);
        QVERIFY(e.dialogs.messages().first().startsWith(QStringLiteral("Der Test wurde NICHT gespeichert: „")
                                                        + QDir::toNativeSeparators(bad) + QStringLiteral("“\r")));
        // The variant question waits until a save has worked.
        QVERIFY(e.dialogs.confirmations().isEmpty());
        QCOMPARE(e.dialogs.unexpected(), 0);
        QCOMPARE(e.f1->windowTitle(), caption);
        QCOMPARE(e.f2->saveCounter, counter);
        QCOMPARE(e.state().saved, savedBefore); // as it was before this save
    }

    void pastedText_keepsOneLine_data()
    {
        QTest::addColumn<bool>("clipboard");
        QTest::newRow("QLineEdit::insert") << false;
        QTest::newRow("clipboard paste") << true;
    }

    // A line break pasted into a field used to shift every later cell of the saved test.
    void pastedText_keepsOneLine()
    {
        QFETCH(bool, clipboard);
        Editor e;
        e.newProject();
        // Two ways in which text reaches a field in one piece, unlike single key presses. Both
        // must pass through the same cleaning, so the expectations below hold for either row.
        const auto paste = [clipboard](QLineEdit *field, const QString &text) {
            field->setFocus();
            if (clipboard) {
                QGuiApplication::clipboard()->setText(text);
                field->paste();
            } else {
                field->insert(text);
            }
        };
        e.type(QString(), {}, {2});
        // Three cases: a \r\n pair becomes one blank, not two; a lone \r at the end becomes a
        // trailing blank; other control characters vanish without leaving one, so "Pa" and "ris"
        // join again.
        paste(e.editor->questionEdit, QStringLiteral("Hauptstadt\r\nvon Frankreich?"));
        paste(e.answer(1), QStringLiteral("Lyon\r"));
        paste(e.answer(2), QStringLiteral("Pa") + QChar(0x1A) + QStringLiteral("ris\x01"));
        QCOMPARE(e.editor->questionEdit->text(), QStringLiteral("Hauptstadt von Frankreich?"));
        QCOMPARE(e.answer(1)->text(), QStringLiteral("Lyon "));
        QCOMPARE(e.answer(2)->text(), QStringLiteral("Paris"));
        e.editor->recordButton->click();
        e.dialogs.queueSaveFile(e.inProject(QStringLiteral("a.test")));
        e.dialogs.queueConfirm(false);
        e.editor->saveButton->click();
        QCOMPARE(e.dialogs.errors(), QStringList());
        const Grid saved = decodeFile(e.inProject(QStringLiteral("a.test")));
        QVERIFY2(saved.cell(TextColumn, 1).endsWith(QStringLiteral("Hauptstadt von Frankreich?")),
                 qPrintable(saved.cell(TextColumn, 1)));
        // Answer 2 at row 3 with its key, and the end marker at row 7, prove that no cell slipped
        // down. A line break left in the question would have moved them all.
        QCOMPARE(saved.cell(TextColumn, 3), QStringLiteral("Paris"));
        QCOMPARE(saved.cell(KeyColumn, 3), QStringLiteral("wahr"));
        QCOMPARE(saved.cell(TextColumn, 7), QStringLiteral("Testende!"));
    }

    // Every field of every window of the teacher program, also those a later change adds.
    void everyField_turnsReceivedLineBreaksIntoBlanks()
    {
        Editor e;
        QList<QLineEdit *> fields;
        // The fields are collected from the windows instead of being listed by name. The lower
        // limit of six, as many as the question and its five answers, keeps the loop from passing
        // because nothing was found.
        for (QWidget *window : {static_cast<QWidget *>(e.app->mainWindow()), static_cast<QWidget *>(e.app->gradeKeyWindow()),
                                static_cast<QWidget *>(e.app->pictureWindow()), static_cast<QWidget *>(e.app->reviewWindow())})
            fields += window->findChildren<QLineEdit *>();
        QVERIFY(fields.size() >= 6);
        for (QLineEdit *field : fields) {
            // The text goes in between "1" and "2": \r\n gives one blank, "3" stays, the tab gives
            // a blank and the control character goes, which makes "1 3 2". The cursor moves by the
            // three characters that remain, from 1 to 4, not by the five that were inserted.
            field->setText(QStringLiteral("12"));
            field->setCursorPosition(1);
            field->insert(QStringLiteral("\r\n3\t") + QChar(0x1A));
            QVERIFY2(field->text() == QStringLiteral("1 3 2"), qPrintable(field->objectName() + QStringLiteral(": ") + field->text()));
            QCOMPARE(field->cursorPosition(), 4);
        }
    }

    // A short test is written in one piece smaller than a write buffer: on a full stick it must
    // fail loudly, keep the earlier file and not go on to the variant question.
    void save_fullStick_keepsEarlierFile_asksNoVariant()
    {
        Editor e;
        e.newProject();
        e.recordQuestions(2);
        // The program has neither opened nor saved this file, so the question about a change from
        // outside does not come and the save dialog's answer is the only one needed. The blocks in
        // braces close the earlier file before the save starts.
        const QString path = e.inProject(QStringLiteral("a.test"));
        const QByteArray earlier("5\r\n1\r\nfr\xfchere Fassung\r\n");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(earlier);
        }
        e.dialogs.queueSaveFile(path);
        {
            // Limits the size of written files to 100 bytes for the length of this block, so that
            // the write fails as on a full disk. The limit must end before the file is read and
            // checked below.
            FileSizeLimit stickFull(100);
            e.editor->saveButton->click();
        }
        QCOMPARE(e.dialogs.messages().size(), 1);
        const QString message = e.dialogs.messages().first();
        QVERIFY2(message.startsWith(QStringLiteral("Der Test wurde NICHT gespeichert: „")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("Auf dem Datenträger ist nicht genug Platz frei.")), qPrintable(message));
        QVERIFY(e.dialogs.confirmations().isEmpty());
        QCOMPARE(e.dialogs.unexpected(), 0);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Byte for byte the earlier content: the new version may take the place of the old file
        // only once it has been written completely.
        QCOMPARE(file.readAll(), earlier);
        QVERIFY(!e.state().saved);
    }

    // Another copy of the program (a colleague, a second window) saved the test this one opened
    // or saved: it is replaced only after the teacher agreed. A file that went is made again.
    void save_testChangedOutside_data()
    {
        QTest::addColumn<bool>("opened");   // this program opened the file, or saved it first
        QTest::addColumn<QString>("outside"); // "change", "delete" or "none"
        QTest::addColumn<bool>("overwrite"); // the answer to the question, when one comes
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("written");
        // The columns asked and written are the expected outcome. A question comes only when the
        // file exists and differs from what this program last read or wrote; a deleted file is
        // simply written again, and an untouched one is replaced without asking.
        QTest::newRow("opened, changed outside, kept") << true << "change" << false << true << false;
        QTest::newRow("opened, changed outside, overwritten") << true << "change" << true << true << true;
        QTest::newRow("saved, changed outside, kept") << false << "change" << false << true << false;
        QTest::newRow("saved, changed outside, overwritten") << false << "change" << true << true << true;
        QTest::newRow("opened, deleted outside") << true << "delete" << false << false << true;
        QTest::newRow("saved, untouched") << false << "none" << false << false << true;
    }

    void save_testChangedOutside()
    {
        QFETCH(bool, opened);
        QFETCH(QString, outside);
        QFETCH(bool, overwrite);
        QFETCH(bool, asked);
        QFETCH(bool, written);
        Editor e;
        QString path;
        // Both ways end on question 1 with the file known to the program: opening shows question 1
        // by itself, while after recording two questions and saving, two steps back are needed.
        if (opened) {
            const QString folder = e.home.filePath(QStringLiteral("MultipleChoice/Physik"));
            QDir().mkpath(folder);
            path = folder + QStringLiteral("/physik.test");
            QVERIFY(writeTest(plainTest(2), path));
            e.f1->startPage()->createTestButton->click();
            e.dialogs.queueOpenFile(path);
            e.f1->folderChoicePage->chooseTestButton->click();
        } else {
            e.newProject();
            e.recordQuestions(2);
            path = e.inProject(QStringLiteral("physik.test"));
            e.dialogs.queueSaveFile(path);
            e.dialogs.queueConfirm(false); // no variant
            e.editor->saveButton->click();
            e.back(2);
        }
        // Gives this window a change of its own, so the test is unsaved and the file content tells
        // afterwards whose version won.
        e.record(QStringLiteral("Meine Frage"), {QStringLiteral("meine Antwort")});

        Grid theirs = plainTest(3);
        theirs.setCell(TextColumn, 1, QStringLiteral("Aufgabe 1: Frage der Kollegin"));
        if (outside == QLatin1String("change"))
            QVERIFY(writeTest(theirs, path));
        else if (outside == QLatin1String("delete"))
            QVERIFY(QFile::remove(path));
        // Taken after the change from outside, so it is the colleague's version that must survive
        // a "no". For a deleted file it is empty, but that row is expected to be written and never
        // uses it.
        const QByteArray before = readAll(path);
        const QString title = e.f1->windowTitle();

        e.dialogs.clearShown();
        // The queue has to follow the order of the dialogs: file name, then the question about
        // overwriting if one is expected, then the variant question if the file gets written. Both
        // questions draw from the same queue.
        e.dialogs.queueSaveFile(path);
        if (asked)
            e.dialogs.queueConfirm(overwrite);
        if (written)
            e.dialogs.queueConfirm(false); // the variant question: recording counts the saves afresh
        e.editor->saveButton->click();

        const QStringList confirmations = e.dialogs.confirmations();
        // The variant question may come as well, so the number of confirmations says little. What
        // counts is whether the first one is something other than the variant question.
        QCOMPARE(!confirmations.isEmpty() && confirmations.first() != VariantQuestion, asked);
        if (asked) {
            QCOMPARE(confirmations.first(),
                     QStringLiteral("Die Datei „%1“ wurde inzwischen verändert,\r"
                                    "seit sie hier geöffnet oder gespeichert wurde,\r"
                                    "vielleicht von einer anderen Lehrkraft oder einem zweiten Ankrix-Programm.\r"
                                    "Soll sie trotzdem mit dem Test aus diesem Fenster überschrieben werden?\r"
                                    "Die Änderungen in der Datei gehen dann verloren.\r"
                                    "Bei „Nein“ wird nichts gespeichert; du kannst den Test unter einem anderen Namen "
                                    "speichern.")
                         .arg(QDir::toNativeSeparators(path)));
        }
        QCOMPARE(e.dialogs.unexpected(), 0);
        QCOMPARE(e.state().saved, written);
        if (written) {
            QVERIFY(decodeFile(path).cell(TextColumn, 1).endsWith(QStringLiteral("Meine Frage")));
            QCOMPARE(decodeFile(path).cell(TextColumn, 2), QStringLiteral("meine Antwort"));
        } else {
            QCOMPARE(readAll(path), before);
            QCOMPARE(e.f1->windowTitle(), title);
            QVERIFY(e.dialogs.messages().isEmpty());
            // Asked again at the next save: declining once does not make the file this program's.
            e.dialogs.clearShown();
            e.dialogs.queueSaveFile(path);
            e.dialogs.queueConfirm(false);
            e.editor->saveButton->click();
            QCOMPARE(e.dialogs.confirmations().size(), 1);
            QCOMPARE(readAll(path), before);
        }
    }

    // After an overwrite, or a save of its own, the next save finds the file as this program
    // left it and asks nothing.
    void save_twiceAfterOpening_asksNothing()
    {
        Editor e;
        const QString folder = e.home.filePath(QStringLiteral("MultipleChoice/Physik"));
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/physik.test");
        QVERIFY(writeTest(plainTest(2), path));
        e.f1->startPage()->createTestButton->click();
        e.dialogs.queueOpenFile(path);
        e.f1->folderChoicePage->chooseTestButton->click();
        // Records question 1 and moves on, so the second change lands in question 2 at row 7. Both
        // saves come after a recording, which resets the save counter, and so both bring the
        // variant question; a question about a changed file would show up as an additional text in
        // the list.
        e.record(QStringLiteral("Erste Änderung"));
        e.dialogs.queueSaveFile(path);
        e.dialogs.queueConfirm(false); // no variant
        e.editor->saveButton->click();
        e.record(QStringLiteral("Zweite Änderung"));
        e.dialogs.queueSaveFile(path);
        e.dialogs.queueConfirm(false); // no variant
        e.editor->saveButton->click();
        QCOMPARE(e.dialogs.confirmations(), (QStringList{VariantQuestion, VariantQuestion}));
        QVERIFY(decodeFile(path).cell(TextColumn, 7).endsWith(QStringLiteral("Zweite Änderung")));
        QCOMPARE(e.dialogs.unexpected(), 0);
    }

    // Every save leaves a copy in the teacher's own data folder; when the stick is lost, the open
    // dialog offers that folder and the test opens from it. The copies themselves are never saved over.
    void save_keepsTheTeachersCopy_aLostStickOpensFromIt()
    {
        Editor e;
        e.newProject();
        e.recordQuestions(2);
        const QString path = e.inProject(QStringLiteral("bruch.test"));
        e.dialogs.queueSaveFile(path);
        e.dialogs.queueConfirm(false); // no variant
        e.editor->saveButton->click();
        QVERIFY(e.state().saved);
        // The copy is made apart from the save itself, so the test has to wait before it lists the
        // folder.
        e.f2->waitForTeacherCopies();
        const QString copiesFolder = e.home.filePath(QStringLiteral(".local/share/Ankrix/Kopien meiner Tests"));
        QCOMPARE(e.app->environment.teacherCopiesFolder, copiesFolder);
        // A fresh TeacherCopies reads the folder as a later program start would, independent of
        // what the running program remembers. The copy must equal the saved file byte for byte and
        // know the name and folder it came from.
        const QList<TeacherCopies::Copy> copies = TeacherCopies(copiesFolder).copies();
        QCOMPARE(copies.size(), 1);
        const QString copy = copies.first().path;
        const QByteArray saved = readAll(path);
        QCOMPARE(readAll(copy), saved);
        QCOMPARE(copies.first().fileName, QStringLiteral("bruch.test"));
        QCOMPARE(copies.first().projectFolder, QDir::toNativeSeparators(QFileInfo(path).absolutePath()));

        // With the project folder gone only the copy is left. The record of dialogs is emptied
        // next, so that the first entry is the open dialog whose suggested places are checked.
        QVERIFY(QDir(e.project()).removeRecursively()); // the stick is lost
        e.dialogs.clearShown();
        e.dialogs.queueOpenFile(copy);
        e.editor->openTestIntoEditor();
        QCOMPARE(e.dialogs.shown().first().request.places, QStringList{copiesFolder});
        QCOMPARE(e.grid().cell(TextColumn, 7), decodeFile(copy).cell(TextColumn, 7));
        // The copy's own folder is the project folder now, but pupils take no test from there.
        QCOMPARE(QDir(e.project()).absolutePath(), QFileInfo(copy).absolutePath());
        QVERIFY(!QFileInfo::exists(e.inProject(TeacherApp::examineeProgramName())));

        // The list file is remembered along with the copy: a refused save over a copy may change
        // neither of them.
        const QByteArray list = readAll(copiesFolder + QStringLiteral("/Kopien.json"));
        e.dialogs.queueSaveFile(copy);
        e.editor->saveButton->click();
        FileDialogRequest request;
        // Goes through all dialogs shown and keeps the last save request, since the open dialog
        // stands in the same list.
        for (const ScriptedDialogs::Shown &shown : e.dialogs.shown()) {
            if (shown.kind == ScriptedDialogs::Kind::SaveFile)
                request = shown.request;
        }
        // Proposed: the base folder under the name the test had.
        QCOMPARE(request.fileName, e.state().baseFolder + QStringLiteral("/bruch.test"));
        QCOMPARE(e.dialogs.messages().size(), 1);
        QVERIFY(e.dialogs.messages().first().startsWith(QStringLiteral("Der Test wurde NICHT gespeichert: „%1“\r")
                                                            .arg(QDir::toNativeSeparators(copy))));
        QCOMPARE(readAll(copy), saved);
        QCOMPARE(readAll(copiesFolder + QStringLiteral("/Kopien.json")), list);

        // Saved into a new project folder, it is a copy of its own again.
        const QString newPath = e.home.filePath(QStringLiteral("MultipleChoice/Neuer Stick/bruch.test"));
        QDir().mkpath(QFileInfo(newPath).absolutePath());
        // Changes the test before it is saved to a new folder. File name and origin differ only in
        // the folder, yet the result has to be a second copy, with the first one kept. The newest
        // copy is listed first.
        e.record(QStringLiteral("Geändert"));
        e.dialogs.queueSaveFile(newPath);
        e.dialogs.queueConfirm(false);
        e.editor->saveButton->click();
        QVERIFY(e.state().saved);
        e.f2->waitForTeacherCopies();
        QCOMPARE(TeacherCopies(copiesFolder).copies().size(), 2);
        QCOMPARE(readAll(TeacherCopies(copiesFolder).copies().first().path), readAll(newPath));
        QCOMPARE(e.dialogs.unexpected(), 0);
    }

    // The copy never undoes a save: a copy that cannot be written is told, and the test is saved.
    void save_copyThatCannotBeWritten_isTold_saveCounts()
    {
        Editor e;
        const QString copiesFolder = e.app->environment.teacherCopiesFolder;
        // Only the parent folder is created. The plain file then occupies the name of the copies
        // folder, so the folder cannot be made and every copy fails, while the project folder
        // stays writable.
        QDir().mkpath(QFileInfo(copiesFolder).absolutePath());
        QFile blocker(copiesFolder); // a file where the folder belongs
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        e.newProject();
        e.recordQuestions(1);
        const QString path = e.inProject(QStringLiteral("a.test"));
        e.dialogs.queueSaveFile(path);
        e.dialogs.queueConfirm(false);
        e.editor->saveButton->click();
        QVERIFY(e.state().saved);
        QVERIFY(QFileInfo(path).isFile());
        e.f2->waitForTeacherCopies();
        // Waits with the event loop running, because the message about the copy can arrive after
        // the save has returned and after the copy work has ended.
        QTRY_COMPARE(e.dialogs.messages().size(), 1);
        QVERIFY2(e.dialogs.messages().first().startsWith(QStringLiteral("Der Test ist gespeichert: „%1“\rDie Kopie für dich im Ordner „%2“ "
                                                                        "konnte aber nicht angelegt werden:")
                                                             .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(copiesFolder))),
                 qPrintable(e.dialogs.messages().first()));
        QCOMPARE(e.dialogs.confirmations(), QStringList{VariantQuestion}); // the save counts
    }

    void save_neverDropsRowsBeyondAShortFileGrid()
    {
        Editor e;
        e.newProject();
        e.recordQuestions(5);
        // An answer file read earlier left the file grid short.
        e.f2->fileGrid = Grid(5, 12);
        const QString path = e.inProject(QStringLiteral("lang.test"));
        e.dialogs.queueSaveFile(path);
        e.dialogs.queueConfirm(false);
        e.editor->saveButton->click();
        const Grid saved = decodeFile(path);
        // The row count follows from the test, not from the short grid: the end marker of five
        // questions stands at row 31, which with row 0 makes 32 rows.
        QCOMPARE(saved.rowCount(), 32);
        QCOMPARE(saved.cell(TextColumn, 25), QStringLiteral("Aufgabe 5: Frage 5"));
        QCOMPARE(saved.cell(TextColumn, 31), QStringLiteral("Testende!"));
    }

    void closeGuard_yes_savesThroughSave_cancelledSaveKeepsWindowOpen()
    {
        Editor e;
        e.newProject();
        e.recordQuestions(1);
        // "Yes" to saving followed by an empty file name. A cancelled save must stop the closing,
        // otherwise the change would be lost although the teacher wanted to keep it.
        e.dialogs.queueConfirm(true);
        e.dialogs.queueSaveFile(QString());
        QVERIFY(!e.f1->confirmClose());
        QVERIFY(!e.state().saved);

        const QString path = e.inProject(QStringLiteral("beim_schliessen.test"));
        // Closing uses the ordinary save, so its variant question comes here too and needs the
        // third answer. Only after the file is written does the guard let the window close.
        e.dialogs.queueConfirm(true);
        e.dialogs.queueSaveFile(path);
        e.dialogs.queueConfirm(false);
        QVERIFY(e.f1->confirmClose());
        QVERIFY(e.state().saved);
        QCOMPARE(decodeFile(path).cell(TextColumn, 1), QStringLiteral("Aufgabe 1: Frage 1"));
        QCOMPARE(e.dialogs.confirmations().first(), QStringLiteral("Änderungen speichern?"));
    }

    // --- opening ---

    void openExistingTest_showsQuestionOne_andAdoptsItsFolder()
    {
        // Uses no newProject(), so the program starts without a project and has to take it from
        // the opened file. The open dialog is thereby also the first one recorded, which the
        // checks of its request rely on.
        Editor e;
        const QString folder = e.home.filePath(QStringLiteral("MultipleChoice/Physik"));
        QDir().mkpath(folder);
        Grid plain = plainTest(3);
        plain.setCell(VariantColumn, VariantRow, QStringLiteral("red"));
        plain.setCell(SingleChoiceColumn, 0, QStringLiteral("Single"));
        plain.setCell(PictureColumn, 5, QStringLiteral("Text"));
        plain.setCell(KeyColumn, 4, QString()); // key 3 of question 1 empty: counts as set here
        const QString path = folder + QStringLiteral("/physik.test");
        QVERIFY(writeTest(plain, path));

        e.f1->startPage()->createTestButton->click();
        e.dialogs.queueOpenFile(path);
        e.f1->folderChoicePage->chooseTestButton->click();

        // The folder of the file becomes the project folder, with its slash, while currentFolder
        // is kept without one. The examinee program must have been put there as well, so that
        // pupils can take the test from that folder.
        QCOMPARE(e.project(), folder + QLatin1Char('/'));
        QCOMPARE(e.state().currentFolder, folder);
        QCOMPARE(e.f1->statusText(0), QStringLiteral("Aktueller Projektordner: ") + folder + QLatin1Char('/'));
        QCOMPARE(e.f1->windowTitle(), QStringLiteral("Ankrix - Lehrkraft Modul - ") + path);
        QVERIFY(QFile::exists(folder + QLatin1Char('/') + TeacherApp::examineeProgramName()));
        QVERIFY(e.editor->variantBButton->isChecked());
        QVERIFY(!e.editor->variantAButton->isChecked());
        QVERIFY(e.editor->singleChoiceBox->isChecked());
        QVERIFY(e.editor->textAnswerBox->isChecked());
        QCOMPARE(e.editor->questionEdit->text(), QStringLiteral("Aufgabe 1: Frage 1"));
        QCOMPARE(e.editor->answerEdits[4]->text(), QStringLiteral("A 1.5"));
        // Answer 1 is ticked by its cell and answer 3 by its empty cell at row 4; the others hold
        // the word for false.
        QCOMPARE(e.keysTicked(), (QList<bool>{true, false, true, false, false}));
        QCOMPARE(e.editor->questionNumberLabel->text(), QStringLiteral("1"));
        // Right after opening only recording is offered; stepping back and saving stay hidden. An
        // opened test counts as unsaved even before the first change.
        QVERIFY(!e.editor->backButton->isVisibleTo(e.f1));
        QVERIFY(!e.editor->saveButton->isVisibleTo(e.f1));
        QVERIFY(e.editor->recordButton->isVisibleTo(e.f1));
        QVERIFY(e.editor->startRecordingButton->isVisibleTo(e.f1));
        QVERIFY(!e.state().saved);
        QCOMPARE(e.grid().cell(TextColumn, 19), QStringLiteral("Testende!"));
        const FileDialogRequest request = e.dialogs.shown().first().request;
        QCOMPARE(request.filter, QStringLiteral(".test| *.test"));
        QCOMPARE(e.dialogs.messages(), QStringList());
    }

    void openVariantChoice_data()
    {
        QTest::addColumn<QString>("marker");
        QTest::addColumn<bool>("versionB");
        // Only "red" selects version B. Every other content, including none at all, has to fall
        // back to version A.
        QTest::newRow("yellow") << "yellow" << false;
        QTest::newRow("nothing") << "" << false;
        QTest::newRow("red") << "red" << true;
        QTest::newRow("X of a solution sheet") << "X" << false;
    }

    void openVariantChoice()
    {
        QFETCH(QString, marker);
        QFETCH(bool, versionB);
        Editor e;
        e.newProject();
        Grid plain = plainTest(1);
        plain.setCell(VariantColumn, VariantRow, marker);
        const QString path = e.inProject(QStringLiteral("v.test"));
        QVERIFY(writeTest(plain, path));
        e.dialogs.queueOpenFile(path);
        e.editor->openTestIntoEditor();
        QCOMPARE(e.editor->variantBButton->isChecked(), versionB);
        QCOMPARE(e.editor->variantAButton->isChecked(), !versionB);
    }

    void openUnreadableFile_reportsError_changesNothing()
    {
        Editor e;
        e.newProject();
        e.recordQuestions(1);
        const QString project = e.project();
        const QString path = e.inProject(QStringLiteral("kaputt.test"));
        QFile bad(path);
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // The file exists and can be read, but its first line is no number, so reading has to fail
        // on the content.
        bad.write("abc\r\n");
        bad.close();
        const QString caption = e.f1->windowTitle();
        e.dialogs.queueOpenFile(path);
        // Recording, project, title and grid must all be as before the attempt: a file may replace
        // the open test only after it has been read completely.
        QVERIFY(!e.editor->openTest());
        QCOMPARE(e.dialogs.errors().size(), 1);
        QVERIFY(e.dialogs.errors().first().contains(QStringLiteral("kaputt.test")));
        QCOMPARE(e.project(), project);
        QCOMPARE(e.f1->windowTitle(), caption);
        QCOMPARE(e.grid().cell(TextColumn, 1), QStringLiteral("Aufgabe 1: Frage 1"));
    }

    // --- removing and inserting ---

    void removeBlockThreeOfFive()
    {
        Editor e;
        e.newProject();
        e.recordQuestions(5);
        // From block 6 back to question 3. Removing takes six rows out of the grid, 1201 - 6 =
        // 1195, and the following questions are renumbered by walking through them and recording
        // each one again. The walk ends at the marker, which is why the editor then stands on
        // block 5.
        e.back(3);
        QCOMPARE(e.editor->questionNumberLabel->text(), QStringLiteral("3"));
        e.editor->removeQuestionButton->click();
        const Grid &g = e.grid();
        QCOMPARE(g.rowCount(), 1195);
        QCOMPARE(g.cell(TextColumn, 1), QStringLiteral("Aufgabe 1: Frage 1"));
        QCOMPARE(g.cell(TextColumn, 7), QStringLiteral("Aufgabe 2: Frage 2"));
        QCOMPARE(g.cell(TextColumn, 13), QStringLiteral("Aufgabe 3: Frage 4"));
        QCOMPARE(g.cell(TextColumn, 14), QStringLiteral("A 4.1"));
        QCOMPARE(g.cell(TextColumn, 19), QStringLiteral("Aufgabe 4: Frage 5"));
        QCOMPARE(g.cell(TextColumn, 25), QStringLiteral("Testende!"));
        QCOMPARE(g.cell(TextColumn, 31), QString());
        QCOMPARE(e.editor->questionEdit->text(), QStringLiteral("Testende!"));
        QCOMPARE(e.editor->questionNumberLabel->text(), QStringLiteral("5"));
        // The walk stored each question again: the keys ticked by the teacher are kept.
        QCOMPARE(g.cell(KeyColumn, 14 + 4 % 5), QStringLiteral("wahr"));
    }

    void removeWalk_freeTextQuestionWithoutAnswers_stillRenumbersTheRest()
    {
        Editor e;
        e.newProject();
        e.recordQuestions(2);
        // A question with a text-answer box has no answers and no key. The walk that renumbers
        // must not take such a block for the end of the test, or the question behind it would keep
        // its old number.
        e.editor->questionEdit->setText(QStringLiteral("Erkläre"));
        e.editor->textAnswerBox->click();
        e.editor->recordButton->click();
        // Records "Frage 1" as the fourth question, since counting starts anew; its cell is then
        // renamed to tell it from the first. Three steps back from block 5 lead to question 2, the
        // one to be removed.
        e.recordQuestions(1);
        e.grid().setCell(TextColumn, 19, QStringLiteral("Aufgabe 4: Letzte"));
        e.back(3);
        QCOMPARE(e.editor->questionNumberLabel->text(), QStringLiteral("2"));
        e.editor->removeQuestionButton->click();
        QCOMPARE(e.grid().cell(TextColumn, 7), QStringLiteral("Aufgabe 2: Erkläre"));
        QCOMPARE(e.grid().cell(TextColumn, 13), QStringLiteral("Aufgabe 3: Letzte"));
        QCOMPARE(e.grid().cell(TextColumn, 19), QStringLiteral("Testende!"));
    }

    void removeWalk_testWithoutEndMarker_endsAtTheLastRow()
    {
        Editor e;
        e.newProject();
        // More text than the grid holds and no end marker anywhere.
        for (int q = 1; q <= 210; ++q) {
            const int r = blockRow(q);
            e.grid().setCell(TextColumn, r, QStringLiteral("Aufgabe %1: F").arg(q));
            for (int i = 1; i <= 5; ++i) {
                e.grid().setCell(TextColumn, r + i, QStringLiteral("x"));
                e.grid().setCell(KeyColumn, r + i, QStringLiteral("wahr"));
            }
        }
        e.back(1); // shows block 1 of the grid as it is
        e.editor->recordButton->click();
        QCOMPARE(e.editor->questionNumberLabel->text(), QStringLiteral("2"));
        e.editor->removeQuestionButton->click();
        // Without a marker only the size of the grid can stop the walk. It must get as far as the
        // last block but never beyond block 200 at row 1195; a missing limit would show as an
        // endless loop or a row outside the grid.
        QVERIFY(e.state().blockRow + 6 >= e.grid().rowCount());
        QVERIFY(e.state().blockRow <= blockRow(MaxQuestions + 1));
    }

    void insertAfterQuestionTwo()
    {
        Editor e;
        e.newProject();
        e.recordQuestions(5);
        // Question 2 is shown and the new block goes behind it, to row 13. The grid grows by six
        // rows to 1207, the old questions 3 to 5 become 4 to 6, and the end marker moves from row
        // 31 to 37.
        e.back(4);
        QCOMPARE(e.editor->questionNumberLabel->text(), QStringLiteral("2"));
        e.dialogs.clearShown();
        e.editor->insertQuestionButton->click();
        const Grid &g = e.grid();
        QCOMPARE(g.rowCount(), 1207);
        QCOMPARE(g.cell(TextColumn, 13), QStringLiteral("Aufgabe 3:"));
        QCOMPARE(column(g, TextColumn, 14, 18), QStringList(5, QString()));
        QCOMPARE(column(g, KeyColumn, 14, 18), QStringList(5, QStringLiteral("falsch")));
        QCOMPARE(g.cell(TextColumn, 19), QStringLiteral("Aufgabe 4: Frage 3"));
        QCOMPARE(g.cell(TextColumn, 31), QStringLiteral("Aufgabe 6: Frage 5"));
        QCOMPARE(g.cell(TextColumn, 37), QStringLiteral("Testende!"));
        // The walk that renumbers ends at the marker, so the editor has to return to the new
        // block, where the teacher goes on typing after the empty prefix.
        QCOMPARE(e.editor->questionEdit->text(), QStringLiteral("Aufgabe 3:"));
        QCOMPARE(e.editor->questionNumberLabel->text(), QStringLiteral("3"));
        QCOMPARE(e.state().blockRow, 13);
        // Recording the new empty question on the walk warns about the missing tick.
        QCOMPARE(e.dialogs.messages(), QStringList{NoTickWarning});
    }

    void insert_intoFullTest_isRefused()
    {
        Editor e;
        e.newProject();
        e.grid() = plainTest(MaxQuestions);
        // Forced on, as in the test for removing question 1, to reach the check in the handler.
        // The unchanged row count shows that the refusal comes before any rows are inserted.
        e.editor->insertQuestionButton->setEnabled(true);
        e.editor->insertQuestionButton->click();
        QCOMPARE(e.dialogs.messages(),
                 QStringList{QStringLiteral("Ein Test kann höchstens 199 Aufgaben enthalten.\r"
                                            "Eine weitere Aufgabe passt nicht mehr in die Testdatei.")});
        QCOMPARE(e.grid().rowCount(), 1201);
    }

    // --- pictures and media of a question ---

    void stepWithTheKeyboard_leavesTheKeysInTheQuestionField_data()
    {
        QTest::addColumn<QString>("picture"); // of question 2
        QTest::addColumn<QString>("media");
        QTest::newRow("plain question") << QString() << QString();
        QTest::newRow("with a picture") << QStringLiteral("baum.png") << QString();
        QTest::newRow("with a sound") << QString() << QStringLiteral("vogel.wav");
    }

    // "Frage aufnehmen, weiter" pressed with Space: the next question is in the field that has the
    // keys, named by its number. The picture window shows without taking the keys, and no button
    // keeps them for a second Space to press again.
    void stepWithTheKeyboard_leavesTheKeysInTheQuestionField()
    {
        QFETCH(QString, picture);
        QFETCH(QString, media);
        Editor e;
        e.f1->showAtStart();
        // Focus can only be checked in an active window, so the window is really shown and waited
        // for, unlike in most tests here.
        QVERIFY(QTest::qWaitForWindowActive(e.f1));
        e.newProject();
        QImage image(200, 100, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QVERIFY(image.save(e.inProject(QStringLiteral("baum.png"))));
        writeWave(e.inProject(QStringLiteral("vogel.wav")), 100);
        Grid plain = plainTest(3);
        // Question 2 carries the picture or sound because it is the one shown by the first key
        // press. Both files always exist, so the plain row differs only in its empty cells.
        plain.setCell(PictureColumn, blockRow(2), picture);
        plain.setCell(MediaColumn, blockRow(2), media);
        const QString path = e.inProject(QStringLiteral("schritte.test"));
        QVERIFY(writeTest(plain, path));
        e.dialogs.queueOpenFile(path);
        e.editor->openTestIntoEditor();

        e.editor->recordButton->setFocus();
        QTest::keyClick(e.editor->recordButton, Qt::Key_Space);
        if (!picture.isEmpty())
            QTRY_VERIFY(e.app->pictureWindow()->isVisible());
        QCoreApplication::processEvents();
        QCOMPARE(e.f1->focusWidget(), static_cast<QWidget *>(e.editor->questionEdit));
        QCOMPARE(e.editor->questionEdit->accessibleName(), QStringLiteral("Frage 2"));
        QVERIFY(e.editor->questionEdit->text().endsWith(QStringLiteral("Frage 2")));

        // The way back is tried from the other button, as each button could keep the focus for
        // itself.
        e.editor->backButton->setFocus();
        QTest::keyClick(e.editor->backButton, Qt::Key_Space);
        QCOMPARE(e.f1->focusWidget(), static_cast<QWidget *>(e.editor->questionEdit));
        QCOMPARE(e.editor->questionEdit->accessibleName(), QStringLiteral("Frage 1"));
        QCOMPARE(e.dialogs.unexpected(), 0);
    }

    void pictureAndMedia_shownWhenAQuestionIsShown()
    {
        Editor e;
        e.newProject();
        // One picture too large to show at full size and one that fits. The large one is expected
        // at half its size, 500 by 300, with autoSize() off; the small one at its own size with
        // autoSize() on.
        QImage picture(1000, 600, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QVERIFY(picture.save(e.inProject(QStringLiteral("baum.png"))));
        QImage small(200, 100, QImage::Format_RGB32);
        small.fill(Qt::blue);
        QVERIFY(small.save(e.inProject(QStringLiteral("klein.png"))));
        writeWave(e.inProject(QStringLiteral("vogel.wav")), 100);
        Grid plain = plainTest(3);
        plain.setCell(PictureColumn, 1, QStringLiteral("baum.png"));
        plain.setCell(MediaColumn, 1, QStringLiteral("vogel.wav"));
        plain.setCell(PictureColumn, 7, QStringLiteral("klein.png"));
        const QString path = e.inProject(QStringLiteral("bilder.test"));
        QVERIFY(writeTest(plain, path));
        e.dialogs.queueOpenFile(path);
        e.editor->openTestIntoEditor();

        PictureWindow *pictureWindow = e.app->pictureWindow();
        QVERIFY(pictureWindow->isVisible());
        QVERIFY(pictureWindow->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(pictureWindow->windowTitle(), QStringLiteral("Ankrix-Grafik        Zum Verschieben greif mich (((hier)))."));
        QCOMPARE(pictureWindow->pictureLabel->size(), QSize(500, 300));
        QVERIFY(!pictureWindow->autoSize());
        QVERIFY(e.editor->removePicturePanel->isVisibleTo(e.f1));
        // Showing the question starts its sound by itself, with the full path in the project
        // folder. The recording media layer only notes the calls, so nothing is heard.
        QCOMPARE(e.media.played, QStringList{e.inProject(QStringLiteral("vogel.wav"))});
        QVERIFY(e.editor->removeMediaPanel->isVisibleTo(e.f1));
        QVERIFY(e.editor->stopMediaButton->isVisibleTo(e.f1));
        QVERIFY(e.editor->playAgainButton->isVisibleTo(e.f1));
        QCOMPARE(e.state().shownPictureName, QStringLiteral("baum.png"));

        e.editor->stopMediaButton->click();
        QCOMPARE(e.media.stops, 1);
        e.editor->playAgainButton->click();
        QCOMPARE(e.media.played.size(), 2);

        // Compared with a count taken before, because earlier steps may have closed the media
        // already. Leaving the question has to close the sound and hide its buttons, since
        // question 2 has none.
        const int closes = e.media.closes;
        e.editor->recordButton->click();
        QVERIFY(e.media.closes > closes);
        QVERIFY(!e.media.playing);
        QVERIFY(pictureWindow->isVisible());
        QCOMPARE(pictureWindow->pictureLabel->size(), QSize(200, 100));
        QVERIFY(pictureWindow->autoSize());
        QVERIFY(!e.editor->removeMediaPanel->isVisibleTo(e.f1));

        // Question 3 has no picture, so the window left from question 2 has to disappear.
        e.editor->recordButton->click();
        QVERIFY(!pictureWindow->isVisible());
        QVERIFY(e.dialogs.messages().isEmpty());
    }

    void missingPictureOrMedia_saysSo_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // The column tells what the name stands for: 0 is the picture cell, 4 the media cell. The
        // last two rows use names that look harmless and lie in the project folder, but are links
        // leading out of it.
        QTest::newRow("picture missing") << 0 << "fehlt.png" << PictureMissing;
        QTest::newRow("picture outside the folder") << 0 << "../draussen.png" << PictureMissing;
        QTest::newRow("picture with an absolute name") << 0 << "/tmp/draussen.png" << PictureMissing;
        QTest::newRow("media missing") << 4 << "fehlt.mp3" << MediaMissing;
        QTest::newRow("media outside the folder") << 4 << "../draussen.wav" << MediaMissing;
        QTest::newRow("picture linked to one outside") << 0 << "verknuepft.png" << PictureMissing;
        QTest::newRow("media in a linked folder outside") << 4 << "ton/draussen.wav" << MediaMissing;
    }

    void missingPictureOrMedia_saysSo()
    {
        QFETCH(int, column);
        QFETCH(QString, name);
        QFETCH(QString, message);
        Editor e;
        e.newProject();
        QImage outside(10, 10, QImage::Format_RGB32);
        outside.fill(Qt::red);
        // The files outside really exist and are a valid picture and sound. The rows with ".." and
        // with links are thus refused because of where the file lies, not because it cannot be
        // found. The link "ton" points to the folder above the project.
        outside.save(e.project() + QStringLiteral("../draussen.png"));
        writeWave(e.project() + QStringLiteral("../draussen.wav"), 50);
        QVERIFY(QFile::link(e.project() + QStringLiteral("../draussen.png"), e.inProject(QStringLiteral("verknuepft.png"))));
        QVERIFY(QFile::link(e.project() + QStringLiteral(".."), e.inProject(QStringLiteral("ton"))));
        e.recordQuestions(2);
        // Puts the name into the row of question 1 behind the editor's back. Two steps back pass
        // question 2 and show question 1, so the message must come exactly once.
        e.grid().setCell(column, 1, name);
        e.back(2);
        QCOMPARE(e.dialogs.messages(), QStringList{message});
        QVERIFY(e.media.played.isEmpty());
        QVERIFY(!e.app->pictureWindow()->isVisible());
        // The name is kept in the grid and the question is still shown: a file that is only
        // missing for now can be put back later without entering its name again.
        QCOMPARE(e.grid().cell(column, 1), name);
        QCOMPARE(e.editor->questionEdit->text(), QStringLiteral("Aufgabe 1: Frage 1"));
    }

    void pictureWindow_buttonsCloseIt_hintHasFourteenLines()
    {
        Editor e;
        e.newProject();
        QImage picture(120, 80, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        QVERIFY(picture.save(e.inProject(QStringLiteral("p.png"))));
        PictureWindow *pictureWindow = e.app->pictureWindow();
        for (QPushButton *closer : {pictureWindow->okButton, pictureWindow->cancelButton}) {
            // Shown anew for each button, as the click closes the window. Waiting is needed
            // because the picture is decoded in the background.
            QVERIFY(showAndWait(pictureWindow, e.inProject(QStringLiteral("p.png"))));
            QVERIFY(pictureWindow->isVisible());
            closer->click();
            QVERIFY(!pictureWindow->isVisible());
        }
        pictureWindow->noteButton->click();
        // value(0) gives an empty text if no message came, which splits into one line and fails
        // the count below instead of reading past the list. The lines are compared letter for
        // letter.
        const QStringList lines = e.dialogs.messages().value(0).split(QLatin1Char('\r'));
        QCOMPARE(lines.size(), 14);
        QCOMPARE(lines.first(), QStringLiteral("Vermeide Konfusion!"));
        QCOMPARE(lines.at(3), QStringLiteral("Testdatei, also der Datei, die du gerade erstellen willst, im \"Projektodner\" befinden muss."));

        QFile notAPicture(e.inProject(QStringLiteral("kaputt.png")));
        QVERIFY(notAPicture.open(QIODevice::WriteOnly));
        // A file that has the right ending but holds plain text. It must be refused with an error
        // that names it, and showAndWait() reports false.
        notAPicture.write("kein Bild");
        notAPicture.close();
        QVERIFY(!showAndWait(pictureWindow, notAPicture.fileName()));
        QCOMPARE(e.dialogs.errors().size(), 1);
        QVERIFY(e.dialogs.errors().first().contains(QStringLiteral("kaputt.png")));
    }

    void pictureWindow_opensInTheCentre_thenStaysWhereItWasPut()
    {
        Editor e;
        e.newProject();
        QImage picture(120, 80, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        QVERIFY(picture.save(e.inProject(QStringLiteral("p.png"))));
        PictureWindow *pictureWindow = e.app->pictureWindow();
        const QScreen *screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        QVERIFY(showAndWait(pictureWindow, e.inProject(QStringLiteral("p.png"))));
        // Compares centres including the window frame. A difference of up to 2 pixels in all is
        // allowed, because halving odd widths and heights rounds.
        const QPoint offset = pictureWindow->frameGeometry().center() - screen->availableGeometry().center();
        QVERIFY2(offset.manhattanLength() <= 2, qPrintable(QStringLiteral("%1, %2").arg(offset.x()).arg(offset.y())));

        // Moved while closed. Showing the picture again must not centre the window a second time,
        // but keep the place it was given.
        pictureWindow->closePicker();
        pictureWindow->move(10, 20);
        QVERIFY(showAndWait(pictureWindow, e.inProject(QStringLiteral("p.png"))));
        QCOMPARE(pictureWindow->pos(), QPoint(10, 20));
    }

    void qtMedia_playsAWaveItWroteItself()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ton.wav"));
        // Uses the real media layer without the teacher program. The tone lasts 1.5 seconds, long
        // enough for the checks to find it playing. The dialogs are declared before the media
        // object and so outlive it.
        writeWave(path, 1500);
        ScriptedDialogs dialogs;
        QtMedia media;
        media.play(path);
        // Playing starts some time after play(), so the test waits for up to ten seconds. An error
        // ends the wait as well, and the next line then prints its text instead of a bare timeout.
        QTRY_VERIFY_WITH_TIMEOUT(media.isPlaying() || !media.lastError().isEmpty(), 10000);
        QVERIFY2(media.lastError().isEmpty(), qPrintable(media.lastError()));
        QVERIFY(!media.hasFilm());
        QCOMPARE(media.currentFile(), path);
        media.stop();
        QVERIFY(!media.isPlaying());
        // stop() keeps the file, which is why playAgain() needs no path. close() comes last and
        // has to end the playback that is running again.
        media.playAgain();
        QTRY_VERIFY_WITH_TIMEOUT(media.isPlaying(), 10000);
        media.close();
        QVERIFY(!media.isPlaying());
        QVERIFY(dialogs.messages().isEmpty());
    }
};

// Supplies main() with an application object for the widgets and runs the class above. The moc
// file included after it is needed because a class with Q_OBJECT is declared in a .cpp file; QTest
// finds the test slots through that generated code.
QTEST_MAIN(TestEditor)
#include "tst_editor.moc"
