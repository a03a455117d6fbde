// The examinee program's windows in their creation order and its environment.
#include "examinee/ExamineeApp.h"

#include "examinee/ExamineeWindow.h"
#include "examinee/AnswerDocument.h"
#include "examinee/ExamineeRecovery.h"
#include "examinee/PictureViewer.h"
#include "platform/SingleLineFields.h"
#include "storage/FileSystem.h"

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
    return QDir::toNativeSeparators(FileSystem::localBaseFolder() + QStringLiteral("/MC")) + QDir::separator();
}

ExamineeApp::ExamineeApp(const ExamineeEnvironment &environment)
    : environment(environment)
{
    // Creation order: main window, answer document; the picture viewer follows on first use.
    m_examineeWindow = std::make_unique<ExamineeWindow>(*this);
    m_answerDocument = std::make_unique<AnswerDocument>(*this);
    m_recovery = std::make_unique<ExamineeRecovery>(*this);
    // A cell holds one line: what the pupil pastes into an answer field is made one line at once.
    SingleLineFields::keepAll(m_examineeWindow.get());
}

PictureViewer *ExamineeApp::pictureViewer() const
{
    if (!m_pictureViewer) {
        m_pictureViewer = std::make_unique<PictureViewer>(const_cast<ExamineeApp &>(*this));
        SingleLineFields::keepAll(m_pictureViewer.get());
    }
    return m_pictureViewer.get();
}

ExamineeApp::~ExamineeApp() = default;

} // namespace Examinee
