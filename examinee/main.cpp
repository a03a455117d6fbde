// Start of the examinee program Pupitra.
#include "ExamineeForm1.h"
#include "Translations.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pupitra"));
    installGermanQtTranslations(app);
    Examinee::Form1 window;
    window.show();
    return QApplication::exec();
}
