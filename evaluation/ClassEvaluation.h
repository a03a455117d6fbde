// One evaluation run over a class's answer files, all or nothing, as both front ends drive it.
#pragma once

#include "evaluation/AnswerCheck.h"
#include "evaluation/AnswerSheet.h"
#include "evaluation/ClassOverview.h"
#include "evaluation/GradeKey.h"
#include "evaluation/Scoring.h"
#include "storage/SaveBatch.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <memory>

namespace Evaluation {

// The order that keeps every answer file safe: a checking pass that creates nothing; a scoring
// pass that reads each file once and writes its feedback page into a new evaluation folder; the
// result list; one flush that puts all of it on the disk; and only then the answer files move into
// the folder. Any failure on the way undoes the run: what it created is removed, every file it
// moved goes back, and the German error says so.
class ClassEvaluation
{
public:
    struct Options
    {
        bool feedbackPages = true;
        // `ankrix` refuses a file whose count lines are not numbers; the teacher program scores it
        // as a file without questions.
        bool refuseUnreadable = true;
        // Writes the class overview ("Notenspiegel.html", "Ergebnisliste.csv") beside the result list.
        bool overview = true;
        // Checks every answer file against the tests it may have been taken from (see AnswerCheck):
        // the teacher's copies in this folder (none when empty), the tests named here, and the tests
        // beside the answer files.
        bool checkAnswers = true;
        QString teacherCopies;
        QStringList tests;
    };

    // One line of what the check found: a pupil's answer file, or a test file beside the answer files.
    struct CheckLine
    {
        QString name;    // the pupil (the answer file's name without extension), or the test file's path
        QString finding; // the finding's text
        bool testFile = false;
        // "„Mueller“: Lösung verändert", "Testdatei „…/Test.test“: Testdatei nach dem Speichern verändert"
        QString text() const;
    };

    ClassEvaluation(const QStringList &files, const Options &options);
    ~ClassEvaluation();

    const QStringList &files() const { return m_files; }

    // The checking pass. Refuses, naming the file or files: a file that is not a ".done" file, that
    // cannot be read, is too large or announces more cells than an answer file can hold (only its
    // size and count lines are read); a file named twice; two files of one name from two folders
    // (the folder has room for one); a file whose folder does not let it be moved out.
    bool check(QString *error) const;

    // Reads the tests the answer files are checked against and every answer file once, and weighs
    // them (evaluate() does it when it was not done). Refuses, naming the file, a test named in the
    // options that cannot be read, and an answer file that cannot be read; a test beside the answer
    // files that cannot be read is only left out. Creates nothing.
    bool compareAnswerFiles(QString *error);

    // compareAnswerFiles(), and what a run would find.
    bool inspect(QList<CheckLine> &suspicious, QString *error);

    // The check's finding of each file, in the order of files().
    QList<Finding> findings() const { return m_check.findings(); }
    // The suspicious ones: every answer file with a finding but "nicht geprüft", then every test file
    // beside the answer files that is not the one the teacher saved.
    QList<CheckLine> suspicious() const;
    // What the teacher should know about the key the class is scored by (corrected questions, a test
    // changed on another computer, copies that could not be read): German sentences.
    QStringList checkNotes() const;

    // Creates "Auswertung N vom " + date in parent with the first number not taken yet.
    bool createFolder(const QString &parent, const QString &dateText, QString *error);
    QString folder() const { return m_folder; }

    // Reads the answer file at index once, scores it and writes its feedback page when asked.
    bool evaluate(int index, const GradeLadder &ladder, const QLocale &locale, FileResult &result, QString *error);

    // Writes the result list into the folder.
    bool writeResultList(const QByteArray &bytes, QString *error);

    // Writes the class overview of the files evaluated so far into the folder (when the options ask
    // for it). Unlike the other pages, a failure does not undo the run: the overview is an extra the
    // result list, the feedback pages and the answer files do not depend on. On failure returns
    // false with the German error, and the run goes on; what could be written stays.
    bool writeOverview(const GradeKey &key, const QLocale &locale, const QString &dateText, QString *error);
    // The overview page's path once it was written; empty otherwise.
    QString overviewPage() const { return m_overviewPage; }

    // Flushes every page and the result list to the disk, with the folder's directory entries.
    bool commit(QString *error);

    // Moves every answer file into the folder (after commit). A file from another file system was
    // copied in with the pages; its original is removed last, when the run can no longer be undone.
    bool moveAnswerFiles(QString *error);
    // After a successful run: what did not go through once it could no longer be undone (an original
    // that stayed beside its copy, a folder that could not be flushed); empty when all did.
    QString leftovers() const { return m_leftovers; }

    // Undoes the run; returns the German error for reason, saying what became of the files.
    QString abandon(const QString &reason);

    // Appended to every refusal before anything happened.
    static QString nothingDoneText();

private:
    QString targetOf(int index) const;
    // Reads the answer file at index into m_bytes and, when parse, into m_sheet; false with the German
    // problem otherwise.
    bool readSheet(int index, QString *problem, bool parse = true);

    QStringList m_files;
    Options m_options;
    QString m_folder;
    QString m_leftovers;
    QString m_overviewPage;
    ClassOverview m_overview;
    std::unique_ptr<SaveBatch> m_batch;
    AnswerSheet m_sheet;
    QByteArray m_bytes;
    QByteArray m_page;
    QList<bool> m_copied; // per file: copied in with the pages (another file system)
    AnswerCheck m_check;
    bool m_compared = false;
    QStringList m_notes; // of the copies that could not be read
};

} // namespace Evaluation
