// Qt's German texts come with the Windows programs themselves: a static Qt has no translations
// folder beside the program, so the standard buttons would read English without them.
#include "platform/Translations.h"

#include <QCoreApplication>
#include <QTest>

class TestTranslationsWindows : public QObject
{
    Q_OBJECT

private slots:
    void standardButtonsReadGerman_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("german");
        QTest::newRow("cancel") << QStringLiteral("QPlatformTheme") << QStringLiteral("Cancel") << QStringLiteral("Abbrechen");
        QTest::newRow("yes") << QStringLiteral("QPlatformTheme") << QStringLiteral("&Yes") << QStringLiteral("&Ja");
    }

    void standardButtonsReadGerman()
    {
        QFETCH(QString, context);
        QFETCH(QString, english);
        QFETCH(QString, german);
        static bool installed = false;
        if (!installed) {
            installGermanQtTranslations(*QCoreApplication::instance());
            installed = true;
        }
        QCOMPARE(QCoreApplication::translate(context.toLatin1().constData(), english.toLatin1().constData()), german);
    }
};

QTEST_GUILESS_MAIN(TestTranslationsWindows)
#include "tst_translations_windows.moc"
