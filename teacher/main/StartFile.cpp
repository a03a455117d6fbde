// The file the teacher program was started with.
#include "teacher/main/StartFile.h"

#include "platform/Dialogs.h"
#include "teacher/evaluation/EvaluationView.h"
#include "storage/FileStamp.h"
#include "format/GridFile.h"
#include "storage/GridFileStorage.h"
#include "teacher/main/MainWindow.h"
#include "teacher/main/QuizImport.h"
#include "teacher/main/TeacherApp.h"

#include <QDir>
#include <QFileInfo>

namespace StartFile {

namespace {

// A test or an answer file whose content cannot be read is refused before any view changes, so the
// start page stays as it would for a file that is missing.
bool readsAsGridFile(const QString &path, const QString &shown)
{
    Grid grid;
    QString error;
    if (GridFile::read(path, grid, &error))
        return true;
    Dialogs::instance().error(QStringLiteral("Die Datei „%1“ wird nicht geöffnet.\r%2").arg(shown, error));
    return false;
}

} // namespace

QList<FileArgument::Kind> acceptedKinds()
{
    using FileArgument::Kind;
    return {Kind::Test, Kind::AnswerFile, Kind::GiftQuiz, Kind::MoodleQuiz};
}

void open(TeacherApp &app, const QStringList &arguments, bool workRestored)
{
    if (arguments.isEmpty())
        return;
    const QString shown = QDir::toNativeSeparators(arguments.first());
    if (workRestored) {
        Dialogs::instance().message(QStringLiteral("Die Datei „%1“ wird nicht geöffnet, weil die zurückgeholte Arbeit im Editor "
                                                   "steht.\rSpeichere sie und öffne die Datei danach noch einmal.")
                                        .arg(shown));
        return;
    }
    if (arguments.size() > 1) {
        Dialogs::instance().message(QStringLiteral("Ankrix öffnet beim Start nur eine Datei, „%1“; "
                                                   "die weiteren werden nicht geöffnet.")
                                        .arg(shown));
    }
    const FileArgument::Checked checked = FileArgument::check(arguments.first(), acceptedKinds(), QuizImport::MaxQuizBytes);
    if (!checked.accepted()) {
        Dialogs::instance().error(checked.problem);
        return;
    }

    MainWindow &window = *app.mainWindow();
    switch (checked.kind) {
    case FileArgument::Kind::Test:
        if (!readsAsGridFile(checked.path, shown))
            return;
        // As "MC erstellen", then "vorhandenen Test wählen" with this file chosen.
        window.createTest();
        window.chooseExistingTest(QDir::toNativeSeparators(checked.path));
        return;
    case FileArgument::Kind::AnswerFile: {
        if (!readsAsGridFile(checked.path, shown))
            return;
        // As "MC auswerten", then "Textantwort korrigieren/ überprüfen" with this file chosen. The
        // answer file's folder is where the review's "öffnen" and the evaluation look first.
        QString folder = QDir::toNativeSeparators(QFileInfo(checked.path).absolutePath());
        if (!folder.endsWith(QDir::separator()))
            folder += QDir::separator();
        app.state.projectFolder = folder;
        app.state.currentFolder = folder;
        window.showEvaluationView();
        window.evaluationView()->openReviewOn(QDir::toNativeSeparators(checked.path));
        return;
    }
    case FileArgument::Kind::GiftQuiz:
    case FileArgument::Kind::MoodleQuiz:
        QuizImport::importAtStart(app, checked.path);
        return;
    }
}

} // namespace StartFile
