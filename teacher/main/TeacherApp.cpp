// The teacher program's windows and shared state, created once in a fixed order.
#include "teacher/main/TeacherApp.h"

#include "platform/Dialogs.h"
#include "teacher/evaluation/GradeKeyWindow.h"
#include "teacher/main/MainWindow.h"
#include "teacher/editor/MediaAttachments.h"
#include "teacher/editor/PictureWindow.h"
#include "teacher/editor/SheetPrinter.h"
#include "teacher/review/ReviewWindow.h"
#include "platform/SingleLineFields.h"
#include "storage/FileSystem.h"
#include "teacher/main/TeacherRecovery.h"
#include "teacher/files/TestDocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPushButton>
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
    // Made at start: the main window with its views, the test document, the attachments and the
    // recovery copy. The other windows are made on first use.
    m_mainWindow = std::make_unique<MainWindow>(*this);
    m_testDocument = std::make_unique<TestDocument>();
    // File dialogs start in the base folder, which the main window has just settled.
    state.currentFolder = state.baseFolder;
    QObject::connect(m_testDocument.get(), &TestDocument::shownFileChanged, m_mainWindow.get(), &MainWindow::showFileInTitle);
    QObject::connect(m_testDocument.get(), &TestDocument::teacherCopyFailed, m_testDocument.get(),
                     [](const QString &message) { Dialogs::instance().message(message); });
    m_sheetPrinter = std::make_unique<SheetPrinter>(*m_testDocument, state);
    m_mediaAttachments = std::make_unique<MediaAttachments>(*this);
    m_recovery = std::make_unique<TeacherRecovery>(state, *m_testDocument, environment.recoveryFolder);
    QObject::connect(m_recovery.get(), &TeacherRecovery::restored, m_mainWindow.get(), &MainWindow::showRestoredTest);
    QObject::connect(m_mainWindow.get(), &MainWindow::programEnding, m_recovery.get(), &TeacherRecovery::programEnds);
    // A cell holds one line: what the teacher pastes into any field is made one line at once.
    SingleLineFields::keepAll(m_mainWindow.get());
}

GradeKeyWindow *TeacherApp::gradeKeyWindow() const
{
    if (!m_gradeKeyWindow) {
        EvaluationRun run(const_cast<TeacherState &>(state), *m_mainWindow, *m_testDocument, environment.teacherCopiesFolder);
        m_gradeKeyWindow = std::make_unique<GradeKeyWindow>(environment.screenSize, std::move(run));
        SingleLineFields::keepAll(m_gradeKeyWindow.get());
        QObject::connect(m_gradeKeyWindow.get(), &GradeKeyWindow::helpRequested, m_mainWindow.get(), &MainWindow::showHelp);
    }
    return m_gradeKeyWindow.get();
}

PictureWindow *TeacherApp::pictureWindow() const
{
    if (!m_pictureWindow) {
        m_pictureWindow = std::make_unique<PictureWindow>(environment.screenSize);
        SingleLineFields::keepAll(m_pictureWindow.get());
        QObject::connect(m_pictureWindow.get(), &PictureWindow::helpRequested, m_mainWindow.get(), &MainWindow::showHelp);
        QObject::connect(m_pictureWindow->searchButton, &QPushButton::clicked, m_mediaAttachments.get(),
                         &MediaAttachments::loadPicture);
    }
    return m_pictureWindow.get();
}

ReviewWindow *TeacherApp::reviewWindow() const
{
    if (!m_reviewWindow) {
        m_reviewWindow = std::make_unique<ReviewWindow>(const_cast<TeacherApp &>(*this));
        SingleLineFields::keepAll(m_reviewWindow.get());
    }
    return m_reviewWindow.get();
}

TeacherApp::~TeacherApp() = default;

QString TeacherApp::examineeProgramName()
{
    return FileSystem::programFileName(QStringLiteral("Pupitra"));
}
