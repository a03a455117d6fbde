// The widget helpers both programs share: one-line fields and the real input box.
#include "QtDialogs.h"
#include "SingleLineFields.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QTimer>

class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    void singleLineField_cleansWhatTheUserPutsIn_notWhatTheProgramSets()
    {
        QLineEdit field;
        SingleLineFields::keep(&field);
        field.setText(QStringLiteral("aus\nDatei"));
        QCOMPARE(field.text(), QStringLiteral("aus\nDatei"));
        field.clear();
        QString announced;
        connect(&field, &QLineEdit::textChanged, this, [&announced](const QString &text) { announced = text; });
        QTest::keyClicks(&field, QStringLiteral("Rom"));
        field.insert(QStringLiteral("\r\nParis\x02"));
        QCOMPARE(field.text(), QStringLiteral("Rom Paris"));
        QCOMPARE(announced, QStringLiteral("Rom Paris"));
        QTest::keyClicks(&field, QStringLiteral("!"));
        QCOMPARE(field.text(), QStringLiteral("Rom Paris!"));
        // Also after the user's edits, what the program shows stays as it is.
        field.setText(QStringLiteral("aus\tDatei"));
        QCOMPARE(field.text(), QStringLiteral("aus\tDatei"));
    }

    // The surname box and the folder name box are real input boxes: a pasted line break
    // becomes a blank there too, before the answer is judged.
    void inputBox_keepsOneLine()
    {
        QString seen;
        QTimer::singleShot(0, this, [&seen] {
            auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            auto *field = dialog->findChild<QLineEdit *>();
            if (field) {
                field->selectAll();
                field->insert(QStringLiteral("Hu\r\nber\x01"));
                seen = field->text();
            }
            dialog->accept();
        });
        QtDialogs dialogs;
        const QString answer = dialogs.input(QStringLiteral("Gib deinen Nachnamen an! "), QStringLiteral("Name?"),
                                             QStringLiteral("Bitte den NACHnamen"));
        QCOMPARE(seen, QStringLiteral("Hu ber"));
        QCOMPARE(answer, QStringLiteral("Hu ber"));
    }

    void inputBox_cancelledGivesThePresetText()
    {
        QTimer::singleShot(0, this, [] {
            if (auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        QtDialogs dialogs;
        QCOMPARE(dialogs.input(QStringLiteral("Eingabedialog"), QStringLiteral("Wie soll der Projektordner heißen?"),
                               QStringLiteral("Test_1")),
                 QStringLiteral("Test_1"));
    }
};

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
