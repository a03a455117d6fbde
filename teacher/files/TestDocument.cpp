// The test document: opening and saving tests, the variant, block removal and insertion.
#include "TestDocument.h"

#include "Dialogs.h"
#include "EditorView.h"
#include "GridFile.h"
#include "MainWindow.h"
#include "ProjectFolder.h"
#include "SafePath.h"
#include "SaveFile.h"
#include "Scrambler.h"
#include "TeacherCopies.h"
#include "TeacherApp.h"
#include "TeacherRecovery.h"
#include "TestBlocks.h"
#include "TestLayout.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>

using namespace TestLayout;

namespace {

const QString CaptionPrefix = QStringLiteral("Ankrix - Lehrkraft Modul - ");

const QString ExamineeMissingText = QStringLiteral(
    "Ich kann das Schüler/-innenmodul Pupitra nicht finden. Kopiere es bitte selbst in den Projektordner: ");

const QString VariantQuestion = QStringLiteral(
    "Soll ein weiterer Test mit denselben Aufgaben, jedoch in anderer Anordnung\r"
    "generiert werden? Das verhindert das Abschreiben beim Nachbarn effektiv.\r"
    "Ich erstelle immer 2 Tests und ergänze die Dateinamen mit gerader- bzw. ungerader Rechner.\r"
    "Die Prüflinge öffnen dann nach jeweiliger Rechnernummer unterschiedlich scheinende Test!\r"
    "Schnelles klicken im SchülerInnenmodul, erzeugt durch Suchen der aktuellen Aufgabe des Nachbarn, \r"
    "erzeugt einen Bluescreen und eine Zwangswartezeit");

const QString ChangedSinceQuestion = QStringLiteral(
    "Die Datei „%1“ wurde inzwischen verändert,\r"
    "seit sie hier geöffnet oder gespeichert wurde,\r"
    "vielleicht von einer anderen Lehrkraft oder einem zweiten Ankrix-Programm.\r"
    "Soll sie trotzdem mit dem Test aus diesem Fenster überschrieben werden?\r"
    "Die Änderungen in der Datei gehen dann verloren.\r"
    "Bei „Nein“ wird nichts gespeichert; du kannst den Test unter einem anderen Namen speichern.");

const QString CopiesFolderRefusal = QStringLiteral(
    "Der Test wurde NICHT gespeichert: „%1“\r"
    "In diesem Ordner bewahrt Ankrix die Kopien deiner Tests auf; sie bleiben, wie sie gespeichert wurden.\r"
    "Bitte speichere den Test in einen Projektordner, zum Beispiel auf einem neuen Stick.");

const QString CopyFailedText = QStringLiteral(
    "Der Test ist gespeichert: „%1“\r"
    "Die Kopie für dich im Ordner „%2“ konnte aber nicht angelegt werden:\r%3\r"
    "Ohne diese Kopie kann die Auswertung die Lösungen der Prüflinge nicht mit deinem Test vergleichen. "
    "Beim nächsten Speichern wird sie wieder versucht.");

const QString TooManyQuestions = QStringLiteral(
    "Ein Test kann höchstens 199 Aufgaben enthalten.\rEine weitere Aufgabe passt nicht mehr in die Testdatei.");

// The folder part of a file name, without a trailing separator; empty for a bare name.
QString folderPart(const QString &fileName)
{
    const qsizetype slash = std::max(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QDir::separator()));
    return slash < 0 ? QString() : QDir::toNativeSeparators(fileName.left(slash));
}

} // namespace

TestDocument::TestDocument(TeacherApp &app)
    : QObject(nullptr)
    , sheetPrinter(app)
    , m_app(app)
{
    setObjectName(QStringLiteral("TestDocument"));
    m_copyWriter.setMaxThreadCount(1);
    // The folder for file dialogs starts as the base folder, created when missing.
    TeacherState &state = m_app.state;
    state.currentFolder = state.baseFolder;
    if (!state.baseFolder.isEmpty() && !QFileInfo(state.baseFolder).isDir())
        QDir().mkdir(state.baseFolder);
}

TestDocument::~TestDocument()
{
    m_copyWriter.waitForDone();
}

void TestDocument::waitForTeacherCopies()
{
    m_copyWriter.waitForDone();
}

bool TestDocument::openTest()
{
    TeacherState &state = m_app.state;
    MainWindow *mainWindow = m_app.mainWindow();
    state.currentFolder = state.projectFolder;

    FileDialogRequest request;
    request.title = QStringLiteral("Test öffnen");
    request.initialFolder = state.currentFolder;
    request.fileName = openDialogFileName;
    request.defaultExtension = QStringLiteral(".test");
    request.filter = QStringLiteral(".test| *.test");
    // A teacher whose stick is lost finds the test among the copies.
    const QString copiesFolder = m_app.environment.teacherCopiesFolder;
    if (!copiesFolder.isEmpty() && QFileInfo(copiesFolder).isDir())
        request.places << copiesFolder;
    const QStringList chosen = Dialogs::instance().openFiles(request);
    if (!chosen.isEmpty()) {
        QString error;
        Grid read;
        FileStamp stamp;
        if (!readStampedGridFile(chosen.first(), read, stamp, &error)) {
            Dialogs::instance().error(error);
            return false;
        }
        m_knownFiles.insert(stamp.path(), stamp);
        openDialogFileName = chosen.first();
        fileGrid = read;
        // A copy is opened from its own folder; it is saved into a project folder under the name it
        // had, proposed in the base folder, as the copies stay as they were saved.
        if (TeacherCopies(copiesFolder).contains(openDialogFileName)) {
            QString original = QFileInfo(openDialogFileName).fileName();
            for (const TeacherCopies::Copy &copy : TeacherCopies(copiesFolder).copies()) {
                if (SaveFile::sameFile(copy.path, openDialogFileName))
                    original = copy.fileName;
            }
            saveDialogFileName = state.baseFolder.isEmpty() ? original : SafePath::join(state.baseFolder, original);
        }
    }

    Scrambler::decodeAll(fileGrid, testGrid);
    mainWindow->setWindowTitle(CaptionPrefix + QDir::toNativeSeparators(openDialogFileName));

    EditorView *editor = mainWindow->editorView();
    const bool red = testGrid.cell(VariantColumn, VariantRow) == variantRed();
    editor->variantBButton->setChecked(red);
    editor->variantAButton->setChecked(!red);
    if (testGrid.cell(PictureColumn, textMarkerRow(state.blockRow)) == textMarker())
        editor->textAnswerBox->setChecked(true);
    if (testGrid.cell(SingleChoiceColumn, SingleChoiceRow) == singleChoiceMarker())
        editor->singleChoiceBox->setChecked(true);

    // A dialog cancelled before any test was opened names no folder: the folders stay as they
    // were, and nothing is copied (the bare separator would be the root of the file system).
    if (openDialogFileName.isEmpty())
        return true;
    state.currentFolder = folderPart(openDialogFileName);
    state.projectFolder = state.currentFolder + QDir::separator();
    state.examineeTarget = state.currentFolder + QDir::separator() + TeacherApp::examineeProgramName();
    // Pupils never take a test from the copies: no examinee program goes there.
    if (TeacherCopies(copiesFolder).contains(openDialogFileName))
        return true;
    const QString source = m_app.environment.programFolder + TeacherApp::examineeProgramName();
    QString error;
    const ProjectFolder::CopyResult copied = ProjectFolder::copyExamineeProgram(source, state.examineeTarget, &error);
    if (copied == ProjectFolder::CopyResult::SourceMissing)
        Dialogs::instance().message(ExamineeMissingText + state.currentFolder);
    else if (copied == ProjectFolder::CopyResult::CopyFailed)
        Dialogs::instance().error(ProjectFolder::copyFailedText(state.projectFolder, error));
    return true;
}

bool TestDocument::saveTest()
{
    TeacherState &state = m_app.state;
    state.currentFolder = state.projectFolder;

    FileDialogRequest request;
    request.title = QStringLiteral("Test speichern");
    request.initialFolder = state.currentFolder;
    request.fileName = saveDialogFileName;
    request.defaultExtension = QStringLiteral(".test");
    request.filter = QStringLiteral("Ankrix im Projektordner speichern| *.test");
    request.confirmOverwrite = true;
    const QString chosen = Dialogs::instance().saveFile(request);

    bool written = false;
    if (!chosen.isEmpty())
        saveDialogFileName = chosen;
    TeacherCopies copies(m_app.environment.teacherCopiesFolder);
    const bool intoCopies = !chosen.isEmpty() && copies.contains(chosen);
    if (intoCopies)
        Dialogs::instance().message(CopiesFolderRefusal.arg(QDir::toNativeSeparators(chosen)));
    if (!chosen.isEmpty() && !intoCopies && mayReplace(chosen)) {
        // The file grid's counts are those of the file read last; a save never drops text
        // the test grid holds beyond them.
        fileGrid.setRowCount(TestBlocks::rowsToSave(testGrid, fileGrid));
        fileGrid.setColumnCount(TestBlocks::columnsToSave(testGrid, fileGrid));
        Scrambler::encodeAll(testGrid, fileGrid);
        if (saveCounter < 1)
            fileGrid.setCell(VariantColumn, VariantRow, Scrambler::encode(variantYellow()));
        QString error;
        FileStamp stamp = m_knownFiles.value(QFileInfo(chosen).absoluteFilePath());
        const bool saved = writeStampedGridFile(fileGrid, chosen, stamp, &error);
        if (!stamp.isNull())
            m_knownFiles.insert(stamp.path(), stamp);
        if (saved) {
            m_app.mainWindow()->setWindowTitle(CaptionPrefix + QDir::toNativeSeparators(chosen));
            ++saveCounter;
            written = true;
            state.saved = true;
            m_app.recovery()->testSaved();
            // The copy never undoes the save: the test is in the project folder all the same.
            if (!copies.folder().isEmpty()) {
                m_copyWriter.start([this, copies, chosen, grid = fileGrid]() mutable {
                    QByteArray bytes;
                    QString copyError;
                    if (GridFile::serialize(grid, bytes, &copyError) && copies.store(chosen, bytes, &copyError))
                        return;
                    const QString text = CopyFailedText.arg(QDir::toNativeSeparators(chosen),
                                                            QDir::toNativeSeparators(copies.folder()), copyError);
                    QMetaObject::invokeMethod(this, [text] { Dialogs::instance().message(text); }, Qt::QueuedConnection);
                });
            }
        } else {
            Dialogs::instance().message(QStringLiteral("Der Test wurde NICHT gespeichert: „%1“\r%2")
                                            .arg(QDir::toNativeSeparators(chosen), error));
        }
    }

    // After a failed or declined write the teacher first has to see to the test itself: no
    // variant question.
    const bool failed = !chosen.isEmpty() && !written;
    if (saveCounter == 1 && !failed && Dialogs::instance().confirm(VariantQuestion))
        saveShuffledVariant();
    return written;
}

bool TestDocument::mayReplace(const QString &path)
{
    // A file this program has not seen was offered for replacing by the save dialog, and a
    // file that went is made again whole from the test in the window: neither loses anything
    // the teacher has not seen.
    const auto known = m_knownFiles.constFind(QFileInfo(path).absoluteFilePath());
    if (known == m_knownFiles.constEnd() || known->check() != FileStamp::State::Changed)
        return true;
    return Dialogs::instance().confirm(ChangedSinceQuestion.arg(QDir::toNativeSeparators(path)));
}

void TestDocument::saveShuffledVariant()
{
    TeacherState &state = m_app.state;
    const bool single = m_app.mainWindow()->editorView()->singleChoiceBox->isChecked();
    testGrid.setCell(SingleChoiceColumn, SingleChoiceRow, single ? singleChoiceMarker() : QString());

    TestBlocks::ShuffleGenerator generator =
        shuffleSeed ? TestBlocks::ShuffleGenerator(*shuffleSeed) : TestBlocks::ShuffleGenerator::fromClock();
    const QVector<int> order = TestBlocks::shuffledBlocks(questionCount(), generator);
    TestBlocks::assembleVariant(testGrid, order, single, variantGrid);
    state.currentFolder = state.projectFolder;

    for (int c = 0; c < variantGrid.columnCount(); ++c) {
        for (int r = 0; r < variantGrid.rowCount(); ++r)
            testGrid.setCell(c, r, Scrambler::decode(variantGrid.cell(c, r)));
    }
    TestBlocks::renumberQuestions(testGrid);
    m_app.mainWindow()->editorView()->showVariantBlock();
    // The test grid holds the variant now: it counts as saved once its file was written.
    state.saved = false;
    m_app.recovery()->testChanged();
    saveTest();
}

void TestDocument::printTestSheet()
{
    sheetPrinter.print(PrintSheet::Kind::Test);
}

void TestDocument::printSolutionSheet()
{
    sheetPrinter.print(PrintSheet::Kind::Solution);
}

int TestDocument::questionCount() const
{
    return TestBlocks::countQuestions(testGrid);
}

void TestDocument::resetSaveCounter()
{
    saveCounter = 0;
}

namespace {

// Presses "Frage aufnehmen" until the end-marker block is shown. Every question on the way is
// stored with its new number. Ends also at the grid's last row and when a step does not move
// on, so a test without an end marker cannot hang the program.
void recordUpToEndMarker(EditorView &editor, const TeacherState &state, const Grid &testGrid)
{
    while (editor.questionEdit->text() != endMarker() && state.blockRow + RowsPerBlock < testGrid.rowCount()) {
        const int before = state.blockRow;
        editor.recordQuestion();
        if (state.blockRow == before)
            break;
    }
}

} // namespace

void TestDocument::removeQuestion()
{
    const TeacherState &state = m_app.state;
    EditorView &editor = *m_app.mainWindow()->editorView();
    TestBlocks::removeBlock(testGrid, state.questionNumber);
    editor.stepBack();
    recordUpToEndMarker(editor, state, testGrid);
    m_app.recovery()->testChanged();
}

void TestDocument::insertQuestion()
{
    const TeacherState &state = m_app.state;
    EditorView &editor = *m_app.mainWindow()->editorView();
    if (questionCount() >= MaxQuestions) {
        Dialogs::instance().message(TooManyQuestions);
        return;
    }
    const int newBlockRow = state.blockRow + RowsPerBlock;
    TestBlocks::insertBlockAfter(testGrid, state.questionNumber);
    recordUpToEndMarker(editor, state, testGrid);
    while (state.blockRow > newBlockRow) {
        const int before = state.blockRow;
        editor.stepBack();
        if (state.blockRow == before)
            break;
    }
    m_app.recovery()->testChanged();
}
