// The examinee program's windows in their creation order and its environment.
#include "ExamineeApp.h"

#include "ExamineeForm1.h"
#include "ExamineeForm2.h"
#include "ExamineeForm4.h"
#include "SingleLineFields.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>

namespace Examinee {

ExamineeEnvironment ExamineeEnvironment::fromSystem()
{
    ExamineeEnvironment environment;
    environment.programFolder = QDir::toNativeSeparators(QCoreApplication::applicationDirPath()) + QDir::separator();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        environment.screenHeight = screen->size().height();
    environment.fallbackFolder = defaultFallbackFolder();
    return environment;
}

QString ExamineeEnvironment::defaultFallbackFolder()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\MC\\");
#else
    return QDir::toNativeSeparators(QDir::homePath() + QStringLiteral("/MC")) + QDir::separator();
#endif
}

ExamineeApp::ExamineeApp(const ExamineeEnvironment &environment)
    : environment(environment)
{
    // Creation order: main window, worker window, picture viewer.
    m_form1 = std::make_unique<Form1>(*this);
    m_form2 = std::make_unique<Form2>(*this);
    m_form4 = std::make_unique<Form4>(*this);
    // A cell holds one line: what the pupil pastes into an answer field is made one line at once.
    SingleLineFields::keepAll(m_form1.get());
    SingleLineFields::keepAll(m_form4.get());
}

ExamineeApp::~ExamineeApp() = default;

} // namespace Examinee
