// The pupil's answers kept safe while the test runs, and offered back after a crash.
#include "examinee/ExamineeRecovery.h"

#include "examinee/AnswerDocument.h"
#include "examinee/AnswerRules.h"
#include "platform/Dialogs.h"
#include "format/Grid.h"
#include "format/GridFile.h"
#include "storage/GridFileStorage.h"
#include "storage/RecoveryWriter.h"
#include "format/Scrambler.h"
#include "format/TestLayout.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <utility>

namespace Examinee {

using namespace TestLayout;

ExamineeRecovery::ExamineeRecovery(const QString &folder, ExamineeState &state, AnswerDocument &document,
                                   AnswersAsShown answersAsShown)
    : QObject(nullptr)
    , m_state(state)
    , m_document(document)
    , m_answersAsShown(std::move(answersAsShown))
    , m_folder(folder)
    , m_writer(std::make_unique<RecoveryWriter>())
{
    setObjectName(QStringLiteral("ExamineeRecovery"));
    if (!m_folder.isEmpty()) {
        Recovery::removeExpired(m_folder, QDateTime::currentDateTime());
        Recovery::removeOrphanLocks(m_folder);
    }

    m_typingPause = new QTimer(this);
    m_typingPause->setObjectName(QStringLiteral("typingPause"));
    m_typingPause->setSingleShot(true);
    m_typingPause->setInterval(TypingPauseMilliseconds);
    connect(m_typingPause, &QTimer::timeout, this, &ExamineeRecovery::writeNow);
    // Typing without a pause would otherwise keep the copy where it was for as long as it goes on.
    m_typingLongestWait = new QTimer(this);
    m_typingLongestWait->setObjectName(QStringLiteral("typingLongestWait"));
    m_typingLongestWait->setSingleShot(true);
    m_typingLongestWait->setInterval(TypingLongestWaitMilliseconds);
    connect(m_typingLongestWait, &QTimer::timeout, this, &ExamineeRecovery::writeNow);

    connect(&m_document, &AnswerDocument::answerTyped, this, &ExamineeRecovery::typed);
    // Ticks need nothing of their own: mouse and keyboard ticks are stored at once, and the
    // document tells that as a change of the answers.
    connect(&m_document, &AnswerDocument::answersChanged, this, &ExamineeRecovery::answersChanged);
    connect(&m_document, &AnswerDocument::answersSaved, this, &ExamineeRecovery::saved);

    // The writer reports from its own thread; the handlers run here, on the window's.
    connect(m_writer.get(), &RecoveryWriter::failed, this, &ExamineeRecovery::writeFailed);
    connect(m_writer.get(), &RecoveryWriter::written, this, &ExamineeRecovery::written);
}

ExamineeRecovery::~ExamineeRecovery()
{
    // The writes handed over are done under the lock; then it goes, the copy stays.
    m_writer.reset();
    m_lock.reset();
}

QString ExamineeRecovery::resumeQuestion(const Recovery::Header &header, const QDateTime &now)
{
    const QDateTime started = header.started.toLocalTime();
    // German times whatever the desktop's language: the sentence around them is German.
    const QString time = started.toString(QStringLiteral("HH:mm"));
    const QString when = started.date() == now.date()
                             ? QStringLiteral("von %1 Uhr").arg(time)
                             : QStringLiteral("vom %1, %2 Uhr").arg(started.toString(QStringLiteral("dd.MM.yyyy")), time);
    const QString reached = header.atEnd ? QStringLiteral("bis zum Testende") : QStringLiteral("bis Aufgabe %1").arg(header.question);
    QString text = QStringLiteral("Es gibt eine unterbrochene Bearbeitung dieses Tests %1 (%2).").arg(when, reached);
    if (!header.savedName.isEmpty())
        text += QStringLiteral(" Sie wurde schon unter „%1“ gespeichert.").arg(header.savedName);
    return text + QStringLiteral(" Weitermachen?");
}

bool ExamineeRecovery::offerResume()
{
    stopTypingTimers();
    // The attempt before in this program, if any, is over: its copy is written, its lock goes.
    m_writer->waitUntilIdle();
    m_lock.reset();
    m_answersSaved = false;
    m_savedGridBytes.clear();
    m_path.clear();
    const QString testFile = m_state.openedTestFile;
    if (m_folder.isEmpty() || testFile.isEmpty())
        return false;
    QByteArray bytes;
    if (!GridFile::readBytes(testFile, bytes))
        return false;

    const QDateTime now = QDateTime::currentDateTime();
    m_header = Recovery::Header();
    m_header.program = Recovery::Program::Examinee;
    m_header.testFile = QDir::toNativeSeparators(QFileInfo(testFile).absoluteFilePath());
    m_header.testSha256 = Recovery::sha256Hex(bytes);
    m_header.started = now;

    Recovery::Copy copy;
    std::unique_ptr<Recovery::CopyLock> lock;
    // Neither the attempt of a Pupitra that still runs on this login nor one from an earlier lesson.
    if (Recovery::findOffered(m_folder, m_header.testSha256, now, copy, lock)) {
        if (Dialogs::instance().confirm(resumeQuestion(copy.header, now))) {
            if (restore(copy)) {
                m_lock = std::move(lock);
                return true;
            }
        } else {
            QString error;
            if (!Recovery::setAside(copy.path, &error))
                Dialogs::instance().error(error);
        }
    }
    beginNewCopy();
    return false;
}

void ExamineeRecovery::beginNewCopy()
{
    // The lock file lies beside the copy, so the folder is made now rather than at the first write.
    Recovery::ensureFolder(m_folder);
    // Two attempts started in the same millisecond would meet in one name: the later one moves on.
    for (int tries = 0; tries < 100; ++tries) {
        const QString path = QDir(m_folder).filePath(Recovery::fileName(m_header));
        auto lock = std::make_unique<Recovery::CopyLock>(path);
        bool heldElsewhere = false;
        if (!QFileInfo::exists(path) && (lock->tryLock(&heldElsewhere) || !heldElsewhere)) {
            // Unlocked only when no lock file can be made there; then no copy can be written either,
            // and the note at the foot of the window tells so.
            m_path = path;
            if (lock->isLocked())
                m_lock = std::move(lock);
            return;
        }
        m_header.started = m_header.started.addMSecs(1);
    }
}

void ExamineeRecovery::stopTypingTimers()
{
    m_typingPause->stop();
    m_typingLongestWait->stop();
}

bool ExamineeRecovery::restore(const Recovery::Copy &copy)
{
    Grid answers;
    QString error;
    AnswerDocument &document = m_document;
    if (!GridFile::parse(copy.gridBytes, answers, &error)) {
        Dialogs::instance().error(QStringLiteral("Die unterbrochene Bearbeitung „%1“ kann nicht gelesen werden.\r%2")
                                      .arg(QDir::toNativeSeparators(copy.path), error));
        return false;
    }
    Grid &grid = document.testGrid;
    for (int row = 0; row < answers.rowCount(); ++row) {
        for (int column = 0; column < answers.columnCount(); ++column)
            grid.setCell(column, row, Scrambler::decode(answers.cellRef(column, row)));
    }
    // The copy left out the trailing rows whose text, choice and key cells were empty.
    for (int row = answers.rowCount(); row < document.fileGrid.rowCount(); ++row) {
        for (const int column : {TextColumn, ChoiceColumn, KeyColumn})
            grid.setCell(column, row, QString());
    }
    const int blockRow = copy.header.blockRow;
    const bool blockKept = (blockRow - 1) % RowsPerBlock == 0;
    m_state.blockRow = blockKept ? blockRow : 1;
    // A block reached by "weiter" reads its empty key cells as the uninterrupted attempt read them;
    // shown as after opening, they would be stored as ticked keys at the next step.
    m_state.shownBy = blockKept && copy.header.shownByForwardStep ? ShowStep::Forward : ShowStep::Opening;
    // The attempt goes on in the same copy, with its start and its save.
    m_header.started = copy.header.started;
    m_header.savedName = copy.header.savedName;
    m_header.savedFile = copy.header.savedFile;
    m_path = copy.path;
    return true;
}

void ExamineeRecovery::answersChanged()
{
    m_answersSaved = false;
    writeNow();
}

void ExamineeRecovery::typed()
{
    m_answersSaved = false;
    m_typingPause->start();
    if (!m_typingLongestWait->isActive())
        m_typingLongestWait->start();
}

void ExamineeRecovery::saved(const QString &surname, const QString &file)
{
    stopTypingTimers();
    // Kept for the copies written once the answers change again: they name the save.
    m_header.savedName = surname;
    m_header.savedFile = QDir::toNativeSeparators(file);
    m_answersSaved = true;
    // The answer file holds every answer now. A copy beside it would only offer them to whoever
    // opens this test next under this login, when the session ends without the close handling.
    m_savedGridBytes.clear();
    GridFile::serialize(m_document.fileGrid, m_savedGridBytes);
    if (!m_path.isEmpty())
        m_writer->remove(m_path);
}

void ExamineeRecovery::programEnds()
{
    if (m_path.isEmpty())
        return;
    if (m_answersSaved) {
        stopTypingTimers();
        m_writer->remove(m_path);
    } else if (m_typingPause->isActive() || m_typingLongestWait->isActive()) {
        writeNow();
    }
    m_writer->waitUntilIdle();
    m_lock.reset();
}

void ExamineeRecovery::waitForWrites()
{
    m_writer->waitUntilIdle();
}

void ExamineeRecovery::writeNow()
{
    stopTypingTimers();
    if (m_path.isEmpty())
        return;
    const ExamineeState &state = m_state;
    const AnswerDocument &document = m_document;

    Recovery::Header header = m_header;
    header.blockRow = std::max(1, state.blockRow);
    header.question = questionOfBlockRow(header.blockRow);
    header.atEnd = document.testGrid.cellRef(TextColumn, header.blockRow) == endMarker();
    header.updated = QDateTime::currentDateTime();
    header.shownByForwardStep = state.shownBy == ShowStep::Forward;
    // Only the copy of the grid is made here; encoding and the disk are the writer's.
    Grid answers = m_answersAsShown();
    const int columns = document.fileGrid.columnCount();
    const int rows = document.fileGrid.rowCount();
    m_writer->write(m_path, [header, answers = std::move(answers), columns, rows, saved = m_savedGridBytes](QByteArray &bytes,
                                                                                                        QString *error) {
        // The answer file "speichern" would write now, cell for cell.
        Grid fileGrid(columns, rows);
        Scrambler::encodeAll(answers, fileGrid);
        trimTrailingRows(fileGrid);
        QByteArray gridBytes;
        if (!GridFile::serialize(fileGrid, gridBytes, error))
            return false;
        // Back to what was saved (a step back after saving): no copy, as right after the save.
        if (gridBytes == saved) {
            bytes.clear();
            return true;
        }
        bytes = Recovery::compose(header, gridBytes);
        return true;
    });
}

void ExamineeRecovery::writeFailed(const QString &path, const QString &error)
{
    Q_UNUSED(path)
    // Told once, beside the test and without a box: the test goes on, the answer file is what counts.
    if (m_failureShown)
        return;
    m_failureShown = true;
    emit copyFailed(
        QStringLiteral("Hinweis: Eine Sicherungskopie deiner Antworten kann auf diesem Computer gerade nicht "
                       "angelegt werden. Du kannst normal weiterarbeiten; speichere am Ende wie immer.\n%1")
            .arg(error));
}

void ExamineeRecovery::written(const QString &path)
{
    Q_UNUSED(path)
    emit copyWritten();
}

} // namespace Examinee
