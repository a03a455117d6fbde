// The teacher program's windows and shared state, created once in a fixed order.
#include "teacher/main/TeacherApp.h"

#include "platform/Dialogs.h"
#include "teacher/editor/EditorView.h"
#include "teacher/evaluation/EvaluationView.h"
#include "teacher/evaluation/GradeKeyWindow.h"
#include "teacher/main/MainWindow.h"
#include "teacher/editor/MediaAttachments.h"
#include "teacher/editor/PictureWindow.h"
#include "teacher/editor/PictureWindowAccess.h"
#include "teacher/editor/SheetPrinter.h"
#include "teacher/main/ProjectFolder.h"
#include "teacher/review/ReviewWindow.h"
#include "platform/SingleLineFields.h"
#include "teacher/main/TeacherRecovery.h"
#include "teacher/files/TestDocument.h"

#include <QPushButton>

// The windows made on first use, as the others ask for them.
class TeacherApp::WindowsOnRequest : public PictureWindowAccess, public EvaluationWindows
{
public:
    explicit WindowsOnRequest(const TeacherApp &app)
        : m_app(app)
    {
    }

    PictureWindow &pictureWindow() override { return *m_app.pictureWindow(); }
    PictureWindow *pictureWindowIfMade() override { return m_app.pictureWindowIfMade(); }

    void openGradeKey() override
    {
        // Already open behind the main window, it comes to the front.
        GradeKeyWindow *gradeKey = m_app.gradeKeyWindow();
        const bool open = gradeKey->isVisible();
        gradeKey->show();
        if (open)
            gradeKey->raise();
        gradeKey->activateWindow();
    }

    void openReview() override
    {
        ReviewWindow *review = m_app.reviewWindow();
        review->show();
        m_app.mainWindow()->hide();
        review->openAnswerFile();
    }

    void openReviewOn(const QString &path) override
    {
        ReviewWindow *review = m_app.reviewWindow();
        review->show();
        m_app.mainWindow()->hide();
        review->openAnswerFile(path);
    }

private:
    const TeacherApp &m_app;
};

// The windows keep references to the program's own copy of the environment (the member), never to
// the one handed in, which may be gone after the start.
TeacherApp::TeacherApp(const TeacherEnvironment &given)
    : environment(given)
{
    // Made at start: the test document, the main window with its views, the attachments and the
    // recovery copy. The other windows are made on first use.
    m_testDocument = std::make_unique<TestDocument>();
    m_sheetPrinter = std::make_unique<SheetPrinter>(*m_testDocument, state);
    m_windowsOnRequest = std::make_unique<WindowsOnRequest>(*this);
    m_mainWindow = std::make_unique<MainWindow>(state, environment, *m_testDocument, *m_sheetPrinter, *m_windowsOnRequest,
                                                *m_windowsOnRequest);
    // File dialogs start in the base folder, which the main window has just settled.
    state.currentFolder = state.baseFolder;
    QObject::connect(m_testDocument.get(), &TestDocument::shownFileChanged, m_mainWindow.get(), &MainWindow::showFileInTitle);
    QObject::connect(m_testDocument.get(), &TestDocument::teacherCopyFailed, m_testDocument.get(),
                     [](const QString &message) { Dialogs::instance().message(message); });
    const EditorView &editor = *m_mainWindow->editorView();
    const MediaAttachments::Controls attachmentControls = {editor.pictureButton,      editor.mediaButton,
                                                           editor.removePicturePanel, editor.removeMediaPanel,
                                                           editor.startRecordingButton, editor.stopRecordingButton};
    m_mediaAttachments = std::make_unique<MediaAttachments>(attachmentControls, state, *m_testDocument, *m_windowsOnRequest,
                                                            *m_mainWindow);
    m_recovery = std::make_unique<TeacherRecovery>(state, *m_testDocument, environment.recoveryFolder);
    QObject::connect(m_recovery.get(), &TeacherRecovery::restored, m_mainWindow.get(), &MainWindow::showRestoredTest);
    QObject::connect(m_mainWindow.get(), &MainWindow::programEnding, m_recovery.get(), &TeacherRecovery::programEnds);
    // A cell holds one line: what the teacher pastes into any field is made one line at once.
    SingleLineFields::keepAll(m_mainWindow.get());
}

GradeKeyWindow *TeacherApp::gradeKeyWindow() const
{
    if (!m_gradeKeyWindow) {
        MainWindow &mainWindow = *m_mainWindow;
        EvaluationRun run(const_cast<TeacherState &>(state), mainWindow, *mainWindow.evaluationView(),
                          *mainWindow.editorView()->singleChoiceBox, *m_testDocument, environment.teacherCopiesFolder);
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
        m_reviewWindow = std::make_unique<ReviewWindow>(environment, state, *m_windowsOnRequest);
        SingleLineFields::keepAll(m_reviewWindow.get());
        QObject::connect(m_reviewWindow.get(), &ReviewWindow::helpRequested, m_mainWindow.get(), &MainWindow::showHelp);
        // The review stands in for the main window while it is shown.
        QObject::connect(m_reviewWindow.get(), &ReviewWindow::closed, m_mainWindow.get(), &QWidget::show);
    }
    return m_reviewWindow.get();
}

TeacherApp::~TeacherApp() = default;

QString TeacherApp::examineeProgramName()
{
    return ProjectFolder::examineeProgramName();
}
