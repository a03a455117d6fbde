// A pupil's session that is killed: run by test_examinee_recovery, not by CTest.
//
// Usage: examinee_crash_victim PROJECT_FOLDER TEST_FILE MODE
// Opens the test in the real examinee window (offscreen) under the HOME it was given, answers as
// the script for MODE says, waits until the recovery copy is on disk, prints "bereit" and then
// idles until the test kills it (SIGKILL: no close handling, no destructor runs; SIGTERM, as when
// a session ends: the same for a program that does not catch it).
//   steps:  question 1 tick 2, "weiter"; question 2 (free text) typed, "weiter"; question 3 ticks 4 and 5
//   typing: question 1 tick 2, "weiter"; question 2 typed, no step, and typing pauses
// Meanwhile it takes a command per line on standard input and answers each with a line once it is
// done and its copy on disk:
//   "speichern NAME": saves as NAME ("gespeichert")
//   "haken N":        ticks answer N of the question shown ("erledigt")
//   "weiter":         steps on ("erledigt")
//   "schliessen":     ends through the close handling, after the warning when there is one
#include "platform/Dialogs.h"
#include "examinee/ExamineeApp.h"
#include "examinee/ExamineeRecovery.h"
#include "examinee/ExamineeWidgets.h"
#include "examinee/ExamineeWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <string>

#include <unistd.h>

namespace {

class VictimDialogs : public Dialogs
{
public:
    QString testFile;
    QString surname;
    void message(const QString &text, const QString &) override { std::fprintf(stderr, "Meldung: %s\n", qPrintable(text)); }
    void error(const QString &text) override { std::fprintf(stderr, "Fehler: %s\n", qPrintable(text)); }
    bool confirm(const QString &text, const QString &) override
    {
        std::fprintf(stderr, "Frage (Nein): %s\n", qPrintable(text));
        return false;
    }
    QString input(const QString &, const QString &, const QString &preset) override
    {
        return surname.isEmpty() ? preset : surname;
    }
    QStringList openFiles(const FileDialogRequest &) override { return {testFile}; }
    QString saveFile(const FileDialogRequest &) override { return QString(); }
    QString chooseFolder(const QString &, const QString &) override { return QString(); }
};

void clickTick(Examinee::ExamineeWindow &form, int answer)
{
    QTest::mouseClick(form.choiceBoxes[answer - 1], Qt::LeftButton, {}, QPoint(60, 16));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4) {
        std::fprintf(stderr, "Aufruf: examinee_crash_victim PROJEKTORDNER TESTDATEI steps|typing\n");
        return 2;
    }
    VictimDialogs dialogs;
    dialogs.testFile = arguments.at(2);
    Dialogs::install(&dialogs);

    Examinee::ExamineeEnvironment environment;
    environment.programFolder = arguments.at(1);
    environment.fallbackFolder = Examinee::ExamineeEnvironment::defaultFallbackFolder();
    // Never ended: the kill takes it down, as a pulled power cable would.
    auto *examinee = new Examinee::ExamineeApp(environment);
    Examinee::ExamineeWindow &form = *examinee->examineeWindow();
    form.pacingTimer->stop();
    form.show();
    QTest::mouseClick(form.startPanel, Qt::LeftButton, {}, QPoint(10, 10));

    clickTick(form, 2);
    QTest::mouseClick(form.nextButton, Qt::LeftButton);
    QTest::keyClicks(form.answerEdits[0], QStringLiteral("Chlorophyll"));
    if (arguments.at(3) == QStringLiteral("steps")) {
        QTest::mouseClick(form.nextButton, Qt::LeftButton);
        clickTick(form, 4);
        clickTick(form, 5);
    } else {
        // Longer than the pause after which typing goes into the copy.
        QTest::qWait(Examinee::ExamineeRecovery::TypingPauseMilliseconds + 500);
    }
    examinee->recovery()->waitForWrites();
    std::printf("bereit\n");
    std::fflush(stdout);

    QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
    std::string pending;
    QObject::connect(&commands, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            commands.setEnabled(false);
            return;
        }
        pending.append(buffer, std::size_t(got));
        for (std::size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            const QString line = QString::fromStdString(pending.substr(0, end)).trimmed();
            pending.erase(0, end + 1);
            const char *answer = "erledigt";
            if (line.startsWith(QLatin1String("speichern "))) {
                dialogs.surname = line.mid(10);
                QTest::mouseClick(form.saveButton, Qt::LeftButton);
                answer = "gespeichert";
            } else if (line.startsWith(QLatin1String("haken "))) {
                clickTick(form, line.mid(6).toInt());
            } else if (line == QLatin1String("weiter")) {
                QTest::mouseClick(form.nextButton, Qt::LeftButton);
            } else if (line == QLatin1String("schliessen")) {
                if (!form.close())
                    form.close();
                return;
            }
            examinee->recovery()->waitForWrites();
            std::printf("%s\n", answer);
            std::fflush(stdout);
        }
    });
    return QApplication::exec();
}
