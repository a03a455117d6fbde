// A teacher's editing that is killed: run by test_teacher_recovery, not by CTest.
//
// Usage: teacher_crash_victim PROGRAM_FOLDER
// Under the HOME it was given: "MC erstellen", a new project folder "Klasse7", three questions
// recorded in the real main window (offscreen); waits until the recovery copy is on disk, prints
// "bereit" and idles until the test kills it with SIGKILL.
#include "platform/Dialogs.h"
#include "teacher/editor/EditorView.h"
#include "teacher/main/FolderChoicePage.h"
#include "teacher/main/MainWindow.h"
#include "teacher/main/StartPage.h"
#include "teacher/main/TeacherApp.h"
#include "teacher/main/TeacherRecovery.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>

namespace {

class VictimDialogs : public Dialogs
{
public:
    void message(const QString &text, const QString &) override { std::fprintf(stderr, "Meldung: %s\n", qPrintable(text)); }
    void error(const QString &text) override { std::fprintf(stderr, "Fehler: %s\n", qPrintable(text)); }
    bool confirm(const QString &text, const QString &) override
    {
        std::fprintf(stderr, "Frage (Nein): %s\n", qPrintable(text));
        return false;
    }
    QString input(const QString &, const QString &, const QString &) override { return QStringLiteral("Klasse7"); }
    QStringList openFiles(const FileDialogRequest &) override { return {}; }
    QString saveFile(const FileDialogRequest &) override { return QString(); }
    QString chooseFolder(const QString &, const QString &) override { return QString(); }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "Aufruf: teacher_crash_victim PROGRAMMORDNER\n");
        return 2;
    }
    VictimDialogs dialogs;
    Dialogs::install(&dialogs);
    TeacherEnvironment environment;
    environment.programFolder = arguments.at(1);
    environment.screenSize = QSize(1366, 768);
    // Never ended: the kill takes it down.
    auto *teacher = new TeacherApp(environment);
    MainWindow &window = *teacher->mainWindow();
    window.show();
    window.startPage()->createTestButton->click();
    window.folderChoicePage->newFolderButton->click();
    EditorView &editor = *window.editorView();
    for (int n = 1; n <= 3; ++n) {
        editor.questionEdit->setText(QStringLiteral("Frage %1").arg(n));
        for (int i = 0; i < 5; ++i)
            editor.answerEdits[i]->setText(QStringLiteral("A %1.%2").arg(n).arg(i + 1));
        for (int i = 0; i < 5; ++i) {
            if (editor.keyBoxes[i]->isChecked() != (i == n % 5))
                editor.keyBoxes[i]->click();
        }
        editor.recordButton->click();
    }
    teacher->recovery()->waitForWrites();
    std::printf("bereit\n");
    std::fflush(stdout);
    return QApplication::exec();
}
