// The examinee program's parts in their creation order, and how they are connected.
#include "examinee/ExamineeApp.h"

#include "examinee/AnswerDocument.h"
#include "examinee/AnswerRules.h"
#include "examinee/ExamineeRecovery.h"
#include "examinee/ExamineeWindow.h"
#include "examinee/PictureViewer.h"
#include "format/Grid.h"
#include "platform/SingleLineFields.h"

#include <QLabel>

namespace Examinee {

ExamineeApp::ExamineeApp(const ExamineeEnvironment &environment)
    : environment(environment)
{
    state.programFolder = environment.programFolder;
    // Creation order: answer document, recovery, main window; the picture viewer follows on first use.
    m_answerDocument = std::make_unique<AnswerDocument>(state, environment.fallbackFolder);
    // The copy holds what "speichern" would write now, the shown block included.
    m_recovery = std::make_unique<ExamineeRecovery>(environment.recoveryFolder, state, *m_answerDocument, [this] {
        const ExamineeWindow &window = *m_examineeWindow;
        return answersAsShown(m_answerDocument->testGrid, state.blockRow, window.shownBlock(), window.textMode());
    });
    m_examineeWindow = std::make_unique<ExamineeWindow>(state, environment.screenHeight, *m_answerDocument, *m_recovery,
                                                        [this] { return pictureViewer(); });
    // The note at the foot of the window tells when no copy can be written, until one is.
    QObject::connect(m_recovery.get(), &ExamineeRecovery::copyFailed, m_examineeWindow.get(), &ExamineeWindow::showRecoveryNote);
    QObject::connect(m_recovery.get(), &ExamineeRecovery::copyWritten, m_examineeWindow->recoveryNote, &QWidget::hide);
    // A cell holds one line: what the pupil pastes into an answer field is made one line at once.
    SingleLineFields::keepAll(m_examineeWindow.get());
}

PictureViewer *ExamineeApp::pictureViewer() const
{
    if (!m_pictureViewer) {
        m_pictureViewer = std::make_unique<PictureViewer>(environment.screenHeight, state.programFolder, m_examineeWindow.get());
        SingleLineFields::keepAll(m_pictureViewer.get());
    }
    return m_pictureViewer.get();
}

ExamineeApp::~ExamineeApp() = default;

} // namespace Examinee
