// A Moodle quiz the teacher program was started with, taken into a new test.
#include "teacher/main/QuizImport.h"

#include "platform/CoveredControls.h"
#include "platform/Dialogs.h"
#include "teacher/editor/EditorView.h"
#include "teacher/main/FolderChoicePage.h"
#include "teacher/files/ImportedPictures.h"
#include "teacher/main/MainWindow.h"
#include "storage/SafePath.h"
#include "teacher/main/TeacherApp.h"
#include "storage/TeacherCopies.h"
#include "teacher/files/TestDocument.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

namespace QuizImport {

// Turns a quiz file into an unsaved test in the editor, asking the teacher wherever a decision is
// needed. importAtStart first settles what to take: a strict read and, if that is refused, a
// second read that leaves questions out, put to the teacher in the text leaveOutQuestion builds.
// Then a project folder is chosen and the pictures are placed in it. Up to that point a refusal or
// cancel simply returns, because the shared state, the main window and the document are changed
// only once the pictures are in place.
QString leaveOutQuestion(const QString &refusal, const QStringList &skipped, int taken, int maxListed)
{
    QStringList listed = skipped.mid(0, maxListed);
    // With 15 skipped questions and maxListed 12, twelve are listed and "… und 3 weitere" follows;
    // exactly 12 get no such line.
    if (skipped.size() > maxListed)
        listed << QStringLiteral("… und %1 weitere").arg(skipped.size() - maxListed);
    const QString rest = taken == 1 ? QStringLiteral("die übrige Aufgabe") : QStringLiteral("die übrigen %1 Aufgaben").arg(taken);
    return QStringLiteral("%1\r\rDiese Aufgaben kann ein Test nicht aufnehmen:\r%2\r\r"
                          "Sollen sie weggelassen und %3 übernommen werden?")
        .arg(refusal, listed.join(QLatin1Char('\r')), rest);
}

namespace {

QString withSeparator(const QString &folder)
{
    // A root such as "C:\" already ends in a separator, so appending one unconditionally would
    // double it.
    const QString native = QDir::toNativeSeparators(folder);
    return native.endsWith(QDir::separator()) ? native : native + QDir::separator();
}

} // namespace

void importAtStart(TeacherApp &app, const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    QuizExchange::ImportResult result = QuizExchange::importQuizFile(path, false);
    if (!result.ok) {
        // What a test cannot take may be left out; a quiz that cannot be read at all cannot.
        QuizExchange::ImportResult without = QuizExchange::importQuizFile(path, true);
        // Leaving questions out is offered only if it helps: the second read must succeed, have
        // skipped something and still hold a question. Otherwise the error of the strict read is
        // shown.
        if (!without.ok || without.skipped.isEmpty() || without.questionCount == 0) {
            Dialogs::instance().error(QStringLiteral("Das Quiz „%1“ wird nicht übernommen.\r%2").arg(shown, result.error));
            return;
        }
        // The refusal names the first question a test cannot take; the list names them all.
        const QString refusal = without.skipped.contains(result.error)
            ? QStringLiteral("Das Quiz „%1“ kann nicht ganz übernommen werden.").arg(shown)
            : QStringLiteral("Das Quiz „%1“ kann nicht ganz übernommen werden.\r%2").arg(shown, result.error);
        if (!Dialogs::instance().confirm(leaveOutQuestion(refusal, without.skipped, without.questionCount)))
            return;
        result = std::move(without);
    }
    // Only a strict read can arrive here with no question, since the second read was already
    // turned down for a count of 0.
    if (result.questionCount == 0) {
        Dialogs::instance().message(QStringLiteral("Das Quiz „%1“ enthält keine Aufgabe; es wird nicht übernommen.").arg(shown));
        return;
    }

    // The project folder: the quiz's pictures go there at once, the test when it is saved.
    TeacherState &state = app.state;
    // Without a base folder the dialog starts in the quiz's own folder.
    const QString start = state.baseFolder.isEmpty() ? QFileInfo(path).absolutePath() : state.baseFolder;
    QString folder;
    // Left only by a usable folder or by cancelling; an unsuitable choice is explained and the
    // dialog opens again at the same start.
    for (;;) {
        folder = Dialogs::instance().chooseFolder(
            QStringLiteral("Projektordner für den Test aus „%1“ wählen").arg(QFileInfo(path).fileName()), start);
        if (folder.isEmpty()) {
            Dialogs::instance().message(QStringLiteral("Es wurde kein Projektordner gewählt; das Quiz „%1“ wird nicht übernommen.")
                                            .arg(shown));
            return;
        }
        const QFileInfo info(folder);
        QString problem;
        // The name x.test merely forms a file path inside the folder for the check; no such file
        // is created here.
        if (!info.isDir())
            problem = QStringLiteral("„%1“ ist kein Ordner.").arg(QDir::toNativeSeparators(folder));
        else if (TeacherCopies(app.environment.teacherCopiesFolder).contains(SafePath::join(folder, QStringLiteral("x.test"))))
            problem = QStringLiteral("In „Kopien meiner Tests“ wird kein Test angelegt.");
        if (problem.isEmpty())
            break;
        Dialogs::instance().message(problem + QStringLiteral("\rBitte wähle einen anderen Projektordner."));
    }

    QString error;
    if (!ImportedPictures::place(result.pictures, result.grid, folder, &error)) {
        Dialogs::instance().error(QStringLiteral("Das Quiz „%1“ wird nicht übernommen.\r%2").arg(shown, error));
        return;
    }

    MainWindow &window = *app.mainWindow();
    EditorView &editor = *window.editorView();
    // The editor as after "MC erstellen" and a chosen folder.
    window.createTest();
    window.folderChoicePage->hide();
    window.coveredControls->update();
    // The two forms differ: for "/home/a/Quiz" projectFolder becomes "/home/a/Quiz/" and
    // currentFolder stays "/home/a/Quiz". Both are set before provideExamineeProgram, which is
    // handed no folder.
    state.projectFolder = withSeparator(folder);
    state.currentFolder = QDir::toNativeSeparators(QDir::cleanPath(folder));
    window.provideExamineeProgram();
    window.setStatusText(0, QStringLiteral("Aktueller Projektordner: ") + state.projectFolder);
    editor.projectFolderButton->show();
    editor.startRecordingButton->show();

    TestDocument &document = *app.testDocument();
    // completeBaseName drops only the last suffix, so "Bio.v2.xml" suggests "Bio.v2.test".
    const QString saveName = SafePath::join(folder, QFileInfo(path).completeBaseName() + QStringLiteral(".test"));
    document.take(result.grid, saveName);
    window.setWindowTitle(QStringLiteral("Ankrix - Lehrkraft Modul - (nicht gespeichert, aus %1)").arg(QFileInfo(path).fileName()));
    editor.showTakenTest();
    editor.questionEdit->setFocus();
    // After the second read this list cannot be empty, so a teacher who agreed to leave questions
    // out is told both counts.
    if (!result.skipped.isEmpty()) {
        Dialogs::instance().message(QStringLiteral("%1 Aufgaben wurden übernommen, %2 weggelassen. Der Test ist noch nicht "
                                                   "gespeichert: „speichern“ legt ihn im Projektordner ab.")
                                        .arg(result.questionCount)
                                        .arg(result.skipped.size()));
    }
}

} // namespace QuizImport
