// Start of the teacher program Ankrix_Lehrkraft.
#include "platform/FocusRing.h"
#include "teacher/main/MainWindow.h"
#include "platform/Media.h"
#include "print/PrintingShell.h"
#include "teacher/main/StartFile.h"
#include "teacher/main/TeacherApp.h"
#include "teacher/main/TeacherRecovery.h"
#include "platform/Translations.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ankrix"));
    installGermanQtTranslations(app);
    // A frame round the focused control, on every window, while the keyboard is in use.
    FocusRing::frameEveryWindow();
    // "drucke Ergebnisliste" prints through the print dialog.
    PrintingShell shell;
    Shell::install(&shell);
    TeacherApp teacher;
    teacher.mainWindow()->showAtStart();
    // Once the window shows, so the first sound previewed is heard without delay.
    QTimer::singleShot(0, &app, [] { Media::instance().prepare(); });
    // A test left unsaved by a crash is offered back before anything else; then the file the
    // program was started with (a double click in the file manager, "Öffnen mit").
    const bool restored = teacher.recovery()->offerAtStart();
    StartFile::open(teacher, QCoreApplication::arguments().mid(1), restored);
    return QApplication::exec();
}
