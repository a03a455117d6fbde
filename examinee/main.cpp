// Start of the examinee program Pupitra.
#include "ExamineeApp.h"
#include "ExamineeWindow.h"
#include "FocusRing.h"
#include "Translations.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pupitra"));
    installGermanQtTranslations(app);
    // A frame round the focused control, on every window, while the keyboard is in use.
    FocusRing::frameEveryWindow();
    Examinee::ExamineeApp examinee;
    examinee.examineeWindow()->showAtStart();
    return QApplication::exec();
}
