// Loading Qt's own German texts, so standard buttons and file dialogs read German.
#include "platform/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

void installGermanQtTranslations(QCoreApplication &app)
{
    // Built into the program where Qt has no translations folder beside it (Windows); Qt's own
    // folder otherwise.
    const QString builtIn = QStringLiteral(":/qt-translations");
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char *name : {"qtbase_de", "qtmultimedia_de"}) {
        auto *translator = new QTranslator(&app);
        if (translator->load(QString::fromLatin1(name), builtIn) || translator->load(QString::fromLatin1(name), folder))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
}
