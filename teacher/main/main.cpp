// Start of the teacher program Ankrix_Lehrkraft.
#include "FocusFrameStyle.h"
#include "MainWindow.h"
#include "Media.h"
#include "PrintingShell.h"
#include "TeacherApp.h"
#include "TeacherRecovery.h"
#include "Translations.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ankrix"));
    installGermanQtTranslations(app);
    // The platform's look, with a focus frame a keyboard user sees on the design's colours.
    QApplication::setStyle(new FocusFrameStyle);
    // "drucke Ergebnisliste" prints through the print dialog.
    PrintingShell shell;
    Shell::install(&shell);
    TeacherApp teacher;
    teacher.mainWindow()->showAtStart();
    // Once the window shows, so the first sound previewed is heard without delay.
    QTimer::singleShot(0, &app, [] { Media::instance().prepare(); });
    // A test left unsaved by a crash is offered back before anything else.
    teacher.recovery()->offerAtStart();
    return QApplication::exec();
}
