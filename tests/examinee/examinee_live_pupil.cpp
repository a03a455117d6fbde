// A pupil's window for a screen reader to read: run by test_examinee_access under AT-SPI, not by CTest.
//
// Usage: examinee_live_pupil TEST_FILE
// Shows the real examinee window on the display it is given, opens the test, prints "bereit"
// and waits until it is killed.
#include "platform/Dialogs.h"
#include "examinee/ExamineeApp.h"
#include "examinee/ExamineeWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>

namespace {

class OpeningDialogs : public Dialogs
{
public:
    QString testFile;
    void message(const QString &, const QString &) override {}
    void error(const QString &text) override { std::fprintf(stderr, "Fehler: %s\n", qPrintable(text)); }
    bool confirm(const QString &, const QString &) override { return false; }
    QString input(const QString &, const QString &, const QString &preset) override { return preset; }
    QStringList openFiles(const FileDialogRequest &) override { return {testFile}; }
    QString saveFile(const FileDialogRequest &) override { return QString(); }
    QString chooseFolder(const QString &, const QString &) override { return QString(); }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("examinee_live_pupil"));
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "Aufruf: examinee_live_pupil TESTDATEI\n");
        return 2;
    }
    OpeningDialogs dialogs;
    dialogs.testFile = arguments.at(1);
    Dialogs::install(&dialogs);
    Examinee::ExamineeEnvironment environment;
    environment.programFolder = QFileInfo(dialogs.testFile).absolutePath() + QDir::separator();
    environment.screenHeight = 768;
    environment.fallbackFolder = environment.programFolder;
    environment.recoveryFolder = environment.programFolder + QStringLiteral("Wiederherstellung");
    Examinee::ExamineeApp examinee(environment);
    Examinee::ExamineeWindow &form = *examinee.examineeWindow();
    form.showAtStart();
    form.activateWindow();
    form.openFromStartPanel();
    // Ready once the window has the keyboard, as it has on a pupil's desktop.
    QTimer ready;
    QObject::connect(&ready, &QTimer::timeout, &form, [&] {
        if (QApplication::activeWindow() != &form) {
            form.activateWindow();
            return;
        }
        ready.stop();
        std::printf("bereit\n");
        std::fflush(stdout);
    });
    ready.start(50);
    return QApplication::exec();
}
