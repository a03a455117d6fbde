// The teacher program's windows and shared state, created once in a fixed order.
#include "TeacherApp.h"

#include "GradeKeyWindow.h"
#include "MainWindow.h"
#include "MediaAttachments.h"
#include "PictureWindow.h"
#include "ReviewWindow.h"
#include "SingleLineFields.h"
#include "TeacherRecovery.h"
#include "TestDocument.h"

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
    // Creation order: main window, test document, grade key window, picture window, review window.
    m_mainWindow = std::make_unique<MainWindow>(*this);
    m_testDocument = std::make_unique<TestDocument>(*this);
    m_gradeKeyWindow = std::make_unique<GradeKeyWindow>(*this);
    m_pictureWindow = std::make_unique<PictureWindow>(*this);
    m_reviewWindow = std::make_unique<ReviewWindow>(*this);
    m_mediaAttachments = std::make_unique<MediaAttachments>(*this);
    m_recovery = std::make_unique<TeacherRecovery>(*this);
    // A cell holds one line: what the teacher pastes into any field is made one line at once.
    for (QWidget *window : std::initializer_list<QWidget *>{m_mainWindow.get(), m_gradeKeyWindow.get(),
                                                            m_pictureWindow.get(), m_reviewWindow.get()})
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
