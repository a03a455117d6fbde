// The test being edited kept safe until it is saved, and offered back after a crash.
#include "teacher/main/TeacherRecovery.h"

#include "platform/CoveredControls.h"

#include "platform/Dialogs.h"
#include "teacher/editor/EditorView.h"
#include "teacher/main/FolderChoicePage.h"
#include "format/GridFile.h"
#include "teacher/main/MainWindow.h"
#include "storage/RecoveryWriter.h"
#include "format/Scrambler.h"
#include "teacher/main/TeacherState.h"
#include "teacher/files/TestBlocks.h"
#include "teacher/files/TestDocument.h"
#include "format/TestLayout.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace TestLayout;

TeacherRecovery::TeacherRecovery(TeacherState &state, MainWindow &window, TestDocument &document, const QString &folder)
    : QObject(nullptr)
    , m_state(state)
    , m_window(window)
    , m_document(document)
    , m_folder(folder)
    , m_writer(std::make_unique<RecoveryWriter>())
{
    setObjectName(QStringLiteral("TeacherRecovery"));
    if (!m_folder.isEmpty())
        Recovery::removeExpired(m_folder, QDateTime::currentDateTime());
    // The writer reports from its own thread; the handler runs here, on the window's.
    connect(m_writer.get(), &RecoveryWriter::failed, this, &TeacherRecovery::writeFailed);
}

TeacherRecovery::~TeacherRecovery() = default;

QString TeacherRecovery::restoreQuestion(const Recovery::Header &header, const QDateTime &now)
{
    const QDateTime updated = header.updated.toLocalTime();
    // German times whatever the desktop's language: the sentence around them is German.
    const QString time = updated.toString(QStringLiteral("HH:mm"));
    const QString when = updated.date() == now.date()
                             ? QStringLiteral("von %1 Uhr").arg(time)
                             : QStringLiteral("vom %1, %2 Uhr").arg(updated.toString(QStringLiteral("dd.MM.yyyy")), time);
    const QString name = header.testFile.isEmpty() ? QString()
                                                   : QStringLiteral(" („%1“)").arg(QFileInfo(header.testFile).fileName());
    const QString count = header.questions == 1 ? QStringLiteral("1 Aufgabe") : QStringLiteral("%1 Aufgaben").arg(header.questions);
    return QStringLiteral("Ein nicht gespeicherter Test%1 %2 mit %3 wurde gefunden. Wiederherstellen?").arg(name, when, count);
}

bool TeacherRecovery::offerAtStart()
{
    if (m_folder.isEmpty() || !QFileInfo(m_folder).isDir())
        return false;
    const QDateTime now = QDateTime::currentDateTime();
    for (const Recovery::Copy &copy : Recovery::list(m_folder)) {
        if (copy.setAside || copy.header.program != Recovery::Program::Teacher)
            continue;
        if (Dialogs::instance().confirm(restoreQuestion(copy.header, now)))
            return restore(copy);
        QString error;
        if (!Recovery::setAside(copy.path, &error))
            Dialogs::instance().error(error);
    }
    return false;
}

bool TeacherRecovery::restore(const Recovery::Copy &copy)
{
    Grid fileGrid;
    QString error;
    if (!GridFile::parse(copy.gridBytes, fileGrid, &error)) {
        Dialogs::instance().error(QStringLiteral("Der Test in der Sicherungskopie „%1“ kann nicht gelesen werden.\r%2")
                                      .arg(QDir::toNativeSeparators(copy.path), error));
        return false;
    }
    const Recovery::Header &header = copy.header;
    TeacherState &state = m_state;
    MainWindow &window = m_window;
    EditorView &editor = *window.editorView();
    TestDocument &document = m_document;

    // The editor as after "MC erstellen" and a chosen folder.
    window.createTest();
    window.folderChoicePage->hide();
    window.coveredControls->update();
    QString folder = header.projectFolder;
    if (!folder.isEmpty() && !folder.endsWith(QDir::separator()) && !folder.endsWith(QLatin1Char('/')))
        folder += QDir::separator();
    // A folder that has gone (a stick not plugged in) leaves the base folder; saving asks where to.
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
        state.projectFolder = folder;
        state.currentFolder = QDir::toNativeSeparators(QDir::cleanPath(folder));
    }
    window.setStatusText(0, QStringLiteral("Aktueller Projektordner: ") + state.projectFolder);
    editor.projectFolderButton->show();
    editor.startRecordingButton->show();

    document.fileGrid = fileGrid;
    document.testGrid.clear();
    Scrambler::decodeAll(document.fileGrid, document.testGrid);
    document.openDialogFileName = header.testFile;
    document.saveDialogFileName = header.testFile;
    const Grid &grid = document.testGrid;
    const bool red = grid.cell(VariantColumn, VariantRow) == variantRed();
    editor.variantBButton->setChecked(red);
    editor.variantAButton->setChecked(!red);
    editor.singleChoiceBox->setChecked(grid.cell(SingleChoiceColumn, SingleChoiceRow) == singleChoiceMarker());
    window.setWindowTitle(QStringLiteral("Ankrix - Lehrkraft Modul - ")
                          + (header.testFile.isEmpty() ? QStringLiteral("(wiederhergestellt)") : QDir::toNativeSeparators(header.testFile)));

    for (QWidget *w : std::initializer_list<QWidget *>{editor.startRecordingButton, editor.recordPlainButton, editor.pictureButton,
                                                       editor.mediaButton, editor.recordButton})
        w->show();
    const bool anyQuestion = TestBlocks::countQuestions(grid) > 0;
    for (QWidget *w : std::initializer_list<QWidget *>{editor.saveButton, editor.printTestButton, editor.printKeyButton})
        w->setVisible(anyQuestion);

    // The question the teacher was at, shown as a step back shows it.
    const int blockRow = (header.blockRow - 1) % RowsPerBlock == 0 ? header.blockRow : 1;
    state.blockRow = blockRow + RowsPerBlock;
    state.questionNumber = questionOfBlockRow(blockRow) + 1;
    editor.stepBack();
    editor.backButton->setVisible(state.questionNumber > 1);
    const bool end = editor.questionEdit->text() == endMarker();
    editor.removeQuestionButton->setEnabled(!end && state.questionNumber > 1);
    editor.insertQuestionButton->setEnabled(!end);
    if (end) {
        // The block of the next question, as recording the last one left it: a step back reads
        // its empty key cells 2 to 5 as ticked, and the next question would take those keys.
        bool anyKey = false;
        for (int i = 1; i <= 5; ++i) {
            const bool key = grid.cell(KeyColumn, answerRow(blockRow, i)) == trueWord();
            editor.keyBoxes[i - 1]->setChecked(key);
            editor.choiceBoxes[i - 1]->setChecked(grid.cell(ChoiceColumn, answerRow(blockRow, i)) == trueWord());
            anyKey = anyKey || key;
        }
        editor.textAnswerBox->setEnabled(!anyKey);
    }

    // Unsaved: the close guard asks, and the copy stays until the test is saved.
    state.saved = false;
    document.resetSaveCounter();
    m_header = header;
    m_path = copy.path;
    return true;
}

void TeacherRecovery::testChanged()
{
    if (m_folder.isEmpty())
        return;
    const TeacherState &state = m_state;
    const TestDocument &document = m_document;
    if (m_path.isEmpty()) {
        m_header = Recovery::Header();
        m_header.program = Recovery::Program::Teacher;
        m_header.started = QDateTime::currentDateTime();
        m_header.projectFolder = state.projectFolder;
        m_header.testFile = document.saveDialogFileName.isEmpty() ? document.openDialogFileName : document.saveDialogFileName;
        m_path = QDir(m_folder).filePath(Recovery::fileName(m_header));
    }
    Recovery::Header header = m_header;
    header.projectFolder = state.projectFolder;
    header.testFile = document.saveDialogFileName.isEmpty() ? document.openDialogFileName : document.saveDialogFileName;
    header.updated = QDateTime::currentDateTime();
    header.blockRow = state.blockRow;
    header.question = state.questionNumber;
    header.questions = TestBlocks::countQuestions(document.testGrid);
    // The grid as a save would write it; only the copy is made here, the encoding is the writer's.
    Grid testGrid = document.testGrid;
    const int rows = TestBlocks::rowsToSave(testGrid, document.fileGrid);
    const int columns = TestBlocks::columnsToSave(testGrid, document.fileGrid);
    m_writer->write(m_path, [header, testGrid = std::move(testGrid), rows, columns](QByteArray &bytes, QString *error) {
        Grid fileGrid(columns, rows);
        Scrambler::encodeAll(testGrid, fileGrid);
        QByteArray gridBytes;
        if (!GridFile::serialize(fileGrid, gridBytes, error))
            return false;
        bytes = Recovery::compose(header, gridBytes);
        return true;
    });
}

void TeacherRecovery::testSaved()
{
    if (m_path.isEmpty())
        return;
    m_writer->remove(m_path);
    m_path.clear();
}

void TeacherRecovery::programEnds()
{
    testSaved();
    m_writer->waitUntilIdle();
}

void TeacherRecovery::waitForWrites()
{
    m_writer->waitUntilIdle();
}

void TeacherRecovery::writeFailed(const QString &path, const QString &error)
{
    Q_UNUSED(path)
    if (m_failureShown)
        return;
    m_failureShown = true;
    Dialogs::instance().message(QStringLiteral("Eine Sicherungskopie des Tests kann auf diesem Computer nicht angelegt werden.\r%1\r"
                                               "Speichere den Test zwischendurch, damit nichts verloren geht.")
                                    .arg(error));
}
