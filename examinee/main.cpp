// Start of the examinee program Pupitra.
#include "ExamineeApp.h"
#include "ExamineeWindow.h"
#include "Translations.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pupitra"));
    installGermanQtTranslations(app);
    Examinee::ExamineeApp examinee;
    examinee.examineeWindow()->showAtStart();
    return QApplication::exec();
}
