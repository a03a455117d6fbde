// Start of the teacher program Ankrix_Lehrkraft.
#include "FocusRing.h"
#include "MainWindow.h"
#include "PrintingShell.h"
#include "TeacherApp.h"
#include "TeacherRecovery.h"
#include "Translations.h"

#include <QApplication>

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
    // A test left unsaved by a crash is offered back before anything else.
    teacher.recovery()->offerAtStart();
    return QApplication::exec();
}
