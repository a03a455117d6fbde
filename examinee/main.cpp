// Start of the examinee program Pupitra.
#include "examinee/ExamineeApp.h"
#include "examinee/ExamineeWindow.h"
#include "platform/FocusRing.h"
#include "platform/Media.h"
#include "platform/Translations.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pupitra"));
    installGermanQtTranslations(app);
    // A frame round the focused control, on every window, while the keyboard is in use.
    FocusRing::frameEveryWindow();
    Examinee::ExamineeApp examinee;
    examinee.examineeWindow()->showAtStart();
    // A test double-clicked in the file manager, or given with "Öffnen mit", once the window shows.
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    QTimer::singleShot(0, &app, [&examinee, arguments] { examinee.examineeWindow()->openStartArgument(arguments); });
    // Once the start panel shows, so the first question's sound is heard without delay.
    QTimer::singleShot(0, &app, [] { Media::instance().prepare(); });
    return QApplication::exec();
}
