// The teacher program's windows and shared state, created once in a fixed order.
#include "TeacherApp.h"

#include "Form1.h"
#include "Form2.h"
#include "Form3.h"
#include "Form4.h"
#include "Form5.h"
#include "SingleLineFields.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>

TeacherEnvironment TeacherEnvironment::fromSystem()
{
    TeacherEnvironment environment;
    environment.programFolder = QDir::toNativeSeparators(QCoreApplication::applicationDirPath()) + QDir::separator();
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        environment.screenSize = screen->size();
        environment.dotsPerInch = screen->logicalDotsPerInch();
    } else {
        environment.screenSize = QSize(1366, 768);
    }
    return environment;
}

TeacherApp::TeacherApp(const TeacherEnvironment &environment)
    : environment(environment)
{
    // Creation order: main window, worker window, grade key, picture picker, review.
    m_form1 = std::make_unique<Form1>(*this);
    m_form2 = std::make_unique<Form2>(*this);
    m_form3 = std::make_unique<Form3>(*this);
    m_form4 = std::make_unique<Form4>(*this);
    m_form5 = std::make_unique<Form5>(*this);
    // A cell holds one line: what the teacher pastes into any field is made one line at once.
    for (QWidget *window : std::initializer_list<QWidget *>{m_form1.get(), m_form3.get(), m_form4.get(), m_form5.get()})
        SingleLineFields::keepAll(window);
}

TeacherApp::~TeacherApp() = default;

QString TeacherApp::examineeProgramName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("Pupitra.exe");
#else
    return QStringLiteral("Pupitra");
#endif
}
