// One evaluation run over a class's answer files, all or nothing, as both front ends drive it.
#include "evaluation/ClassEvaluation.h"

#include "evaluation/AnswerFileHead.h"
#include "evaluation/EvaluationFolder.h"
#include "evaluation/EvaluationHtml.h"
#include "evaluation/OverviewPage.h"
#include "storage/RegularFile.h"
#include "evaluation/ResultTable.h"
#include "storage/SafePath.h"
#include "storage/TeacherCopies.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace Evaluation {

namespace {

// Used for paths that go into messages and into what the check is told about a test. The file
// calls keep the path with forward slashes.
QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Why a name the checking pass cannot read is no file, for the sentence after the one naming it.
QString notFileText(const QFileInfo &info)
{
    // The order of the questions matters: a folder exists too, so it has to be ruled out before
    // exists() can mean a pipe or a device. The caller has already found that the name is no
    // regular file.
    if (info.isDir())
        return QStringLiteral(" Unter diesem Namen steht ein Ordner, keine Datei.");
    if (info.exists())
        return QStringLiteral(" Unter diesem Namen steht keine gewöhnliche Datei (sondern z. B. eine Pipe oder ein Gerät).");
    return QStringLiteral(" Die Datei oder der Ordner existiert nicht.");
}

// Only what follows the last dot counts, in either case: "Mueller.2.DONE" is an answer file,
// "Mueller.done.txt" is not.
bool isAnswerFileName(const QString &path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("done"), Qt::CaseInsensitive) == 0;
}

// Reads a test file whole; false with the German cause (naming no file) otherwise.
bool readTestBytes(const QString &path, QByteArray &bytes, QString *cause)
{
    // The cause is worded without the file's name because the callers put it behind a sentence of
    // their own that names the path.
    QFile file;
    if (!RegularFile::open(file, path, cause))
        return false;
    // The size is asked before reading, so that a huge file is refused without being loaded into
    // memory.
    if (file.size() > MaxAnswerFileBytes) {
        *cause = QStringLiteral("Sie ist größer, als eine Testdatei sein kann.");
        return false;
    }
    bytes = file.readAll();
    // readAll() returns what it got even when reading broke off, so only the file's error state
    // tells a whole file from a cut one.
    if (file.error() != QFileDevice::NoError) {
        *cause = file.errorString();
        return false;
    }
    return true;
}

// Gives 64 lower-case hexadecimal digits for input of any length, the empty one included.
QString sha256Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Gives check the tests the answer files may have been taken from: the teacher's copies, the tests
// the teacher named, and the tests beside the answer files. What cannot be read of the copies is said
// in notes; the check goes on with the rest.
bool addTests(const ClassEvaluation::Options &options, const QStringList &files, AnswerCheck &check, QStringList &notes,
              QString *error)
{
    // This sheet only serves to find out whether a named test can be parsed. The check itself is
    // given the raw bytes.
    AnswerSheet test;
    QByteArray bytes;
    QString cause;
    if (!options.teacherCopies.isEmpty()) {
        QString problem;
        const QList<TeacherCopies::Copy> copies = TeacherCopies(options.teacherCopies).copies(&problem);
        // A problem with the folder of copies does not end the run: it becomes a note, and the
        // copies that were listed are still used.
        if (!problem.isEmpty())
            notes << problem;
        for (const TeacherCopies::Copy &copy : copies) {
            if (!readTestBytes(copy.path, bytes, &cause))
                continue;
            AnswerCheck::Test about;
            about.source = AnswerCheck::Source::TeacherCopy;
            about.saved = copy.time;
            about.path = native(copy.path);
            about.projectFolder = copy.projectFolder;
            about.fileName = copy.fileName;
            about.sha256 = sha256Hex(bytes).toLatin1();
            check.addTest(bytes, about);
        }
    }
    // Tests named by the teacher are treated more strictly than the other two kinds: one that
    // cannot be read or parsed ends the check with an error, since leaving it out unnoticed would
    // weigh the class against something other than what was asked for.
    for (const QString &path : options.tests) {
        if (!readTestBytes(path, bytes, &cause)) {
            if (error)
                *error = QStringLiteral("Die Testdatei „%1“ kann nicht gelesen werden. %2").arg(native(path), cause);
            return false;
        }
        if (!test.parse(bytes, &cause)) {
            if (error)
                *error = QStringLiteral("Die Datei „%1“ ist keine lesbare Testdatei. %2").arg(native(path), cause);
            return false;
        }
        AnswerCheck::Test about;
        about.source = AnswerCheck::Source::Named;
        // The file's own time stands in for the time of saving, which a teacher's copy brings
        // along itself. UTC keeps it free of the computer's time zone.
        about.saved = QFileInfo(path).lastModified().toUTC();
        about.path = native(QFileInfo(path).absoluteFilePath());
        about.fileName = QFileInfo(path).fileName();
        about.projectFolder = native(QFileInfo(path).absolutePath());
        about.sha256 = sha256Hex(bytes).toLatin1();
        check.addTest(bytes, about);
    }
    // The tests beside the answer files: pupils can write there, so they are believed only where the
    // class agrees, and one that is not what the teacher saved is reported.
    QSet<QString> folders;
    for (const QString &path : files) {
        // A class's files usually lie in one folder. Remembering the folders already listed keeps
        // its tests from being added once for every answer file: thirty files in one folder list
        // it once.
        const QString folder = QFileInfo(path).absolutePath();
        if (folders.contains(folder))
            continue;
        folders.insert(folder);
        // Hidden files have to be asked for, as QDir leaves them out otherwise. Sorting by name
        // makes the order in which the tests are added independent of the file system.
        const QFileInfoList tests = QDir(folder).entryInfoList({QStringLiteral("*.test")}, QDir::Files | QDir::Hidden,
                                                               QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo &info : tests) {
            // Unlike a named test, one that merely lies here may be unreadable without stopping
            // the run.
            if (!readTestBytes(info.filePath(), bytes, &cause))
                continue;
            AnswerCheck::Test about;
            about.source = AnswerCheck::Source::Beside;
            about.saved = info.lastModified().toUTC();
            about.path = native(info.absoluteFilePath());
            about.projectFolder = native(info.absolutePath());
            about.fileName = info.fileName();
            about.sha256 = sha256Hex(bytes).toLatin1();
            check.addTest(bytes, about);
        }
    }
    return true;
}

} // namespace

// m_copied gets one flag per file, all false: until evaluate() has copied a file into the folder,
// moveAnswerFiles() takes it for one that has to be moved.
ClassEvaluation::ClassEvaluation(const QStringList &files, const Options &options)
    : m_files(files)
    , m_options(options)
    , m_copied(files.size(), false)
{
}

ClassEvaluation::~ClassEvaluation() = default;

QString ClassEvaluation::nothingDoneText()
{
    return QStringLiteral("Es wurde nichts ausgewertet und keine Datei verschoben.");
}

bool ClassEvaluation::check(QString *error) const
{
    // Always returns false, so that each refusal below is a single return statement and ends with
    // the same assurance that nothing was done.
    const auto refuse = [error](const QString &text) {
        if (error)
            *error = text + QLatin1Char(' ') + nothingDoneText();
        return false;
    };
    QSet<QString> seen;
    // Names as a folder on a memory stick or on Windows tells them apart: without regard to case.
    QHash<QString, QString> byName;
    for (const QString &path : m_files) {
        const QFileInfo info(path);
        if (!isAnswerFileName(path)) {
            return refuse(QStringLiteral("„%1“ ist keine Antwortdatei: Ausgewertet werden nur Dateien mit der Endung „.done“.")
                              .arg(native(path)));
        }
        // isFile() follows a symbolic link, so a link to a regular file passes, while a folder, a
        // pipe or a missing name is refused with its own explanation.
        if (!info.isFile())
            return refuse(QStringLiteral("Die Datei „%1“ kann nicht gelesen werden.%2").arg(native(path), notFileText(info)));
        // The canonical path has links and ".." resolved, so one file given by two different paths
        // is still recognised. It is asked after isFile() because it is empty for a file that does
        // not exist.
        const QString canonical = info.canonicalFilePath();
        if (seen.contains(canonical))
            return refuse(QStringLiteral("Die Datei „%1“ ist mehrfach angegeben.").arg(native(path)));
        seen.insert(canonical);
        // This comes after the test for the same file, so that a file given twice is reported as
        // such and not as two files of one name. "a/Mueller.done" and "b/MUELLER.done" collide
        // here.
        const QString name = info.fileName().toCaseFolded();
        const auto other = byName.constFind(name);
        if (other != byName.constEnd()) {
            return refuse(QStringLiteral("Die Dateien „%1“ und „%2“ haben denselben Namen, im Auswertungsordner hat aber nur "
                                         "eine von beiden Platz. Bitte werte sie getrennt aus.")
                              .arg(native(other.value()), native(path)));
        }
        byName.insert(name, path);

        QString reason;
        switch (checkAnswerFileHead(path, &reason)) {
        case HeadCheck::Fits:
            break;
        case HeadCheck::CannotRead:
            return refuse(QStringLiteral("Die Datei „%1“ kann nicht gelesen werden. %2").arg(native(path), reason));
        // With refuseUnreadable off the file passes here, and readSheet() later lets it through as
        // a file without questions. The two places have to agree, or a file accepted now would
        // stop the run halfway.
        case HeadCheck::CountsNotNumbers:
            if (!m_options.refuseUnreadable)
                break;
            Q_FALLTHROUGH();
        case HeadCheck::TooLarge:
        case HeadCheck::CountsTooLarge:
            return refuse(QStringLiteral("Die Datei „%1“ ist keine lesbare Antwortdatei. %2").arg(native(path), reason));
        }
        // Moving a file out changes its folder's entries and not the file, so it is the folder
        // that must be writable.
        if (!QFileInfo(info.absolutePath()).isWritable()) {
            return refuse(QStringLiteral("Die Datei „%1“ kann nicht aus ihrem Ordner verschoben werden: Im Ordner „%2“ darf "
                                         "nichts geändert werden.")
                              .arg(native(path), native(info.absolutePath())));
        }
    }
    return true;
}

bool ClassEvaluation::createFolder(const QString &parent, const QString &dateText, QString *error)
{
    m_batch = std::make_unique<SaveBatch>();
    // A number another evaluation takes meanwhile is passed by too: an earlier evaluation is never reused.
    for (;;) {
        // Choosing a name and creating the folder are two steps, and another program can take the
        // name in between. Only that case, reported through existed, leads to another round with a
        // newly chosen name; any other failure ends the loop.
        const QString folder = chooseEvaluationFolder(parent, dateText);
        bool existed = false;
        QString reason;
        if (m_batch->createFolder(folder, &reason, &existed)) {
            m_folder = folder;
            return true;
        }
        if (!existed) {
            if (error)
                *error = reason + QLatin1Char(' ') + nothingDoneText();
            return false;
        }
    }
}

// The file keeps its name in the evaluation folder, which is why check() refuses two files of the
// same name.
QString ClassEvaluation::targetOf(int index) const
{
    return SafePath::join(m_folder, QFileInfo(m_files.at(index)).fileName());
}

bool ClassEvaluation::readSheet(int index, QString *error, bool parse)
{
    const QString path = m_files.at(index);
    // Opened without waiting: what passed the checking pass may have been swapped for a FIFO since.
    QString problem;
    // m_bytes is overwritten by each call and holds one file at a time, so whoever needs the bytes
    // must use them before the next readSheet(). Each failing case below fills problem, and an
    // empty problem afterwards means that the file was read whole.
    switch (RegularFile::readAll(path, m_bytes, MaxAnswerFileBytes, &problem)) {
    case RegularFile::ReadResult::Read:
        break;
    case RegularFile::ReadResult::CannotOpen:
        problem = QStringLiteral("Die Datei „%1“ kann nicht gelesen werden. %2").arg(native(path), problem);
        break;
    case RegularFile::ReadResult::TooLarge:
        problem = QStringLiteral("Die Datei „%1“ ist keine lesbare Antwortdatei.").arg(native(path));
        break;
    case RegularFile::ReadResult::Incomplete:
        problem = QStringLiteral("Die Datei „%1“ konnte nicht vollständig gelesen werden.").arg(native(path));
        break;
    }
    // Without parse only the count lines are looked at, and m_sheet keeps whatever it held before.
    // That is enough for compareAnswerFiles(), which passes on the raw bytes.
    if (problem.isEmpty() && !parse) {
        // Refused as the parse would refuse it; otherwise the check sees a file without questions.
        AnswerFileHead head;
        QString reason;
        if (!readAnswerFileHead(m_bytes, head, &reason) && m_options.refuseUnreadable)
            problem = QStringLiteral("Die Datei „%1“ ist keine lesbare Antwortdatei. %2").arg(native(path), reason);
    }
    if (problem.isEmpty() && parse && !m_sheet.parse(m_bytes, &problem)) {
        // A failed parse leaves the sheet empty. In the lenient mode the reason is dropped and the
        // empty sheet counts as a successful read, so the pupil still gets a result.
        if (m_options.refuseUnreadable)
            problem = QStringLiteral("Die Datei „%1“ ist keine lesbare Antwortdatei. %2").arg(native(path), problem);
        else
            problem.clear(); // scored as a file without questions
    }
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    return true;
}

bool ClassEvaluation::compareAnswerFiles(QString *error)
{
    // Starting from a fresh check and empty notes keeps a repeated comparison from counting the
    // tests and answer files twice.
    m_check = AnswerCheck();
    m_notes.clear();
    m_compared = true;
    if (!addTests(m_options, m_files, m_check, m_notes, error)) {
        if (error)
            *error += QLatin1Char(' ') + nothingDoneText();
        return false;
    }
    // Every file is read once before any is scored: what the class carries decides how each is scored.
    for (int i = 0; i < m_files.size(); ++i) {
        if (!readSheet(i, error, false)) {
            if (error)
                *error += QLatin1Char(' ') + nothingDoneText();
            return false;
        }
        // The files are added in the order of m_files. Findings and applyKey() are later addressed
        // by the same index, so no file may be skipped or reordered here.
        m_check.addAnswerFile(m_bytes);
    }
    m_check.settle();
    return true;
}

bool ClassEvaluation::inspect(QList<CheckLine> &suspicious, QString *error)
{
    if (!compareAnswerFiles(error))
        return false;
    suspicious = this->suspicious();
    return true;
}

QString ClassEvaluation::CheckLine::text() const
{
    return (testFile ? QStringLiteral("Testdatei „%1“: %2") : QStringLiteral("„%1“: %2")).arg(name, finding);
}

QList<ClassEvaluation::CheckLine> ClassEvaluation::suspicious() const
{
    QList<CheckLine> lines;
    if (!m_compared)
        return lines;
    const QList<Finding> findings = m_check.findings();
    // Index i means the same file in both lists. Bounding the loop by both keeps it inside the
    // shorter one.
    for (int i = 0; i < findings.size() && i < m_files.size(); ++i) {
        if (isSuspicious(findings.at(i)))
            lines << CheckLine{QFileInfo(m_files.at(i)).completeBaseName(), findingText(findings.at(i))};
    }
    // The third value marks the line as a test file, which makes text() put "Testdatei" in front
    // of it.
    for (const AnswerCheck::TestFinding &test : m_check.testFindings())
        lines << CheckLine{test.path, test.finding, true};
    return lines;
}

QStringList ClassEvaluation::checkNotes() const
{
    return m_compared ? m_notes + m_check.notes() : QStringList();
}

bool ClassEvaluation::evaluate(int index, const GradeLadder &ladder, const QLocale &locale, FileResult &result, QString *error)
{
    const QFileInfo info(m_files.at(index));
    QString problem;
    // The comparison runs at most once for all files, at the first evaluate(), unless inspect() or
    // compareAnswerFiles() was called before. It has to come before readSheet() because it reads
    // every file through the same m_bytes.
    if (m_options.checkAnswers && !m_compared && !compareAnswerFiles(&problem)) {
        if (error)
            *error = abandon(problem);
        return false;
    }
    if (!readSheet(index, &problem)) {
        if (error)
            *error = abandon(problem);
        return false;
    }
    // The key must be settled before scoring: the result, the overview and the feedback page are
    // all made from m_sheet, so they show the same key. m_bytes is left as the pupil's file was
    // read.
    if (m_options.checkAnswers)
        m_check.applyKey(index, m_bytes, m_sheet);

    result = evaluateAnswers(m_sheet, info.completeBaseName(), ladder, locale);
    if (m_options.overview)
        m_overview.add(m_sheet, result);
    QString writeError;
    if (m_options.feedbackPages) {
        feedbackPageBytes(m_sheet, result, m_page);
        // Writing needs the batch and the folder that createFolder() made, so createFolder() must
        // have succeeded before the first evaluate().
        if (!m_batch->write(SafePath::join(m_folder, feedbackFileName(result.name)), m_page, &writeError)) {
            if (error)
                *error = abandon(writeError);
            return false;
        }
    }
    // A file from another file system cannot be renamed into the folder: a copy goes to the disk with
    // the pages, and the original is removed only when everything is there.
    if (!SaveBatch::sameFileSystem(info.absolutePath(), m_folder)) {
        // The copy is made of the bytes as they were read, not of the sheet, whose key may have
        // been replaced.
        if (!m_batch->write(targetOf(index), m_bytes, &writeError)) {
            if (error)
                *error = abandon(writeError);
            return false;
        }
        // Set only after the copy was written. moveAnswerFiles() then skips the move for this file
        // and removes the original instead.
        m_copied[index] = true;
    }
    return true;
}

bool ClassEvaluation::writeResultList(const QByteArray &bytes, QString *error)
{
    QString writeError;
    if (!m_batch->write(SafePath::join(m_folder, resultListName()), bytes, &writeError)) {
        if (error)
            *error = abandon(writeError);
        return false;
    }
    return true;
}

bool ClassEvaluation::writeOverview(const GradeKey &key, const QLocale &locale, const QString &dateText, QString *error)
{
    if (!m_options.overview)
        return true;
    ClassSummary summary = m_overview.summary(key);
    if (m_options.checkAnswers) {
        // The lines of the summary follow the order of the evaluate() calls, the findings that of
        // m_files. They belong together only when the files were evaluated from the first to the
        // last without a gap.
        const QList<Finding> findings = m_check.findings();
        for (int i = 0; i < summary.lines.size() && i < findings.size(); ++i)
            summary.lines[i].check = findingText(findings.at(i));
        for (const CheckLine &line : suspicious())
            summary.suspicious << CheckNote{line.name, line.finding};
        summary.checkNotes = checkNotes();
    }
    QStringList problems;
    QString writeError;
    const QString page = SafePath::join(m_folder, overviewPageName());
    // The two files are written independently: when the page fails, the table is still tried, and
    // both problems are reported together. The path is remembered only for a page that was really
    // written.
    if (m_batch->write(page, overviewPageBytes(summary, locale, dateText), &writeError))
        m_overviewPage = page;
    else
        problems << writeError;
    if (!m_batch->write(SafePath::join(m_folder, resultTableName()), resultTableBytes(summary), &writeError))
        problems << writeError;
    if (problems.isEmpty())
        return true;
    if (error) {
        *error = problems.join(QLatin1Char(' '))
            + QStringLiteral(" Die übrige Auswertung ist davon nicht betroffen und vollständig gespeichert.");
    }
    return false;
}

bool ClassEvaluation::commit(QString *error)
{
    QString flushError;
    // This must come before moveAnswerFiles(): the pages and copies have to be on the disk before
    // any original leaves its place.
    if (!m_batch->commit(&flushError)) {
        if (error)
            *error = abandon(flushError);
        return false;
    }
    return true;
}

bool ClassEvaluation::moveAnswerFiles(QString *error)
{
    QString moveError;
    for (int i = 0; i < m_files.size(); ++i) {
        // As long as this loop runs, the evaluation can still be undone, so a failed move abandons
        // it, including the moves already made.
        if (!m_copied.at(i) && !m_batch->move(m_files.at(i), targetOf(i), &moveError)) {
            if (error)
                *error = abandon(moveError);
            return false;
        }
    }
    // The turning point: keep() comes after the last move that may fail and before the first
    // original is removed, because a removed original could not be put back.
    m_batch->keep();
    // From here on the evaluation stands; an original that stays is a second copy, nothing lost.
    QStringList problems;
    for (int i = 0; i < m_files.size(); ++i) {
        // A failure from here on is collected and does not stop the loop, so one original that
        // cannot be removed does not keep the others from being removed.
        if (m_copied.at(i) && !m_batch->removeOriginal(m_files.at(i), &moveError))
            problems << moveError;
    }
    if (!m_batch->flushMoves(&moveError))
        problems << moveError;
    // The method still returns true in this case. The problems reach the caller through
    // leftovers(), which stays empty when everything went through.
    if (!problems.isEmpty()) {
        m_leftovers = QStringLiteral("Die Auswertung ist vollständig gespeichert in „%1“, aber: ").arg(native(m_folder))
            + problems.join(QLatin1Char(' '));
    }
    return true;
}

QString ClassEvaluation::abandon(const QString &reason)
{
    QString text = reason + QLatin1Char(' ');
    // Without a batch nothing was created, so there is nothing to undo and the text is the one for
    // a complete undo. Otherwise discard() names what could not be put back, and an empty answer
    // means that all was.
    const QString problems = m_batch ? m_batch->discard() : QString();
    if (problems.isEmpty()) {
        text += QStringLiteral("Die Auswertung wurde abgebrochen: Was sie angelegt hatte, ist wieder entfernt, und keine "
                               "Antwortdatei wurde verschoben.");
    } else {
        text += QStringLiteral("Die Auswertung wurde abgebrochen, ließ sich aber nicht ganz rückgängig machen: ") + problems;
    }
    // The run ends here: the methods that write or move need a batch, so createFolder() has to be
    // called again before any of them.
    m_batch.reset();
    return text;
}

} // namespace Evaluation
