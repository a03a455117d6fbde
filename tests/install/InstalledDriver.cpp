// Loaded into an installed teacher program with LD_PRELOAD by test_install, so the program file
// under test stays the one installed: once the main window is up it presses "MC erstellen",
// "neuen Projektordner erstellen", takes the proposed folder name, presses "Hilfe immer F1" and
// "Ende", as a teacher would. Buttons are found by their captions. Every press and every dialog goes
// as one line into the file named by ANKRIX_DRIVER_LOG; a message box is closed with its default
// button ("Nein" where it asks), so an unexpected message shows in the log instead of hanging.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QFile>
#include <QInputDialog>
#include <QTextEdit>
#include <QTimer>

namespace {

const QStringList Presses = {QStringLiteral("MC erstellen"), QStringLiteral("neuen Projektordner erstellen"),
                             QStringLiteral("Hilfe immer F1"), QStringLiteral("Ende")};

void log(const QString &line)
{
    QFile file(qEnvironmentVariable("ANKRIX_DRIVER_LOG"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        file.write(line.toUtf8() + '\n');
}

QAbstractButton *visibleButton(const QString &caption)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
            if (button->isVisible() && button->text().remove(QLatin1Char('&')).trimmed() == caption)
                return button;
        }
    }
    return nullptr;
}

// Answers the dialog in front, if there is one.
bool answerDialog()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal)
        return false;
    if (auto *input = qobject_cast<QInputDialog *>(modal)) {
        log(QStringLiteral("Eingabe: ") + input->labelText());
        input->accept();
    } else if (auto *buttons = modal->findChild<QDialogButtonBox *>(QStringLiteral("messageButtons"))) {
        // A message box: its text without the break opportunities it shows after path separators.
        const auto *text = modal->findChild<QTextEdit *>(QStringLiteral("messageText"));
        log(QStringLiteral("Meldung: ") + (text ? text->toPlainText().remove(QChar(0x200B)) : QString()));
        if (QAbstractButton *no = buttons->button(QDialogButtonBox::No))
            no->click();
        else if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->accept();
    } else {
        log(QStringLiteral("Fenster: ") + modal->windowTitle());
        modal->close();
    }
    return true;
}

void step()
{
    static int next = 0;
    if (answerDialog() || next >= Presses.size())
        return;
    if (QAbstractButton *button = visibleButton(Presses.at(next))) {
        log(QStringLiteral("Klick: ") + Presses.at(next));
        ++next;
        // Queued, so a dialog the press opens runs its own loop while this timer goes on ticking.
        QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
    }
}

void start()
{
    if (!qEnvironmentVariableIsSet("ANKRIX_DRIVER_LOG"))
        return;
    // Posted: the application object is still being built here.
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        auto *timer = new QTimer(QCoreApplication::instance());
        QObject::connect(timer, &QTimer::timeout, step);
        timer->start(100);
        QTimer::singleShot(60000, QCoreApplication::instance(), [] {
            log(QStringLiteral("Zeit abgelaufen"));
            QCoreApplication::exit(3);
        });
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(start)
