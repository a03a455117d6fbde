// The test being edited kept safe until it is saved, and offered back after a crash.
#include "teacher/main/TeacherRecovery.h"

#include "platform/Dialogs.h"
#include "format/GridFile.h"
#include "storage/RecoveryWriter.h"
#include "format/Scrambler.h"
#include "teacher/main/TeacherState.h"
#include "teacher/files/TestBlocks.h"
#include "teacher/files/TestDocument.h"

#include <QDir>
#include <QFileInfo>

TeacherRecovery::TeacherRecovery(TeacherState &state, TestDocument &document, const QString &folder)
    : QObject(nullptr)
    , m_state(state)
    , m_document(document)
    , m_folder(folder)
    , m_writer(std::make_unique<RecoveryWriter>())
{
    setObjectName(QStringLiteral("TeacherRecovery"));
    if (!m_folder.isEmpty())
        Recovery::removeExpired(m_folder, QDateTime::currentDateTime());
    // The writer reports from its own thread; the handler runs here, on the window's.
    connect(m_writer.get(), &RecoveryWriter::failed, this, &TeacherRecovery::writeFailed);
    // Every edit is copied; a test written whole needs its copy no more.
    connect(&m_document, &TestDocument::edited, this, &TeacherRecovery::testChanged);
    connect(&m_document, &TestDocument::saved, this, &TeacherRecovery::testSaved);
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
    TestDocument &document = m_document;

    QString folder = header.projectFolder;
    if (!folder.isEmpty() && !folder.endsWith(QDir::separator()) && !folder.endsWith(QLatin1Char('/')))
        folder += QDir::separator();
    // A folder that has gone (a stick not plugged in) leaves the base folder; saving asks where to.
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
        state.projectFolder = folder;
        state.currentFolder = QDir::toNativeSeparators(QDir::cleanPath(folder));
    }

    document.fileGrid = fileGrid;
    document.testGrid.clear();
    Scrambler::decodeAll(document.fileGrid, document.testGrid);
    document.openDialogFileName = header.testFile;
    document.saveDialogFileName = header.testFile;
    // The editor as after "MC erstellen" and a chosen folder, at the question the teacher was at.
    emit restored(header.testFile, header.blockRow);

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
