// The yardstick for the start-up benchmark: a bare main window with one button, built with the same
// compiler, flags and Qt as the two programs.
#include <QApplication>
#include <QMainWindow>
#include <QPushButton>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    auto *button = new QPushButton(QStringLiteral("Ende"), &window);
    window.setCentralWidget(button);
    window.resize(400, 300);
    window.show();
    return QApplication::exec();
}
