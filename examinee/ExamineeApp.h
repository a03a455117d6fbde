// The examinee program's windows and shared state, created once in a fixed order; the picture
// viewer when it is first needed.
#pragma once

#include "examinee/AnswerRules.h"
#include "storage/RecoveryStore.h"

#include <QString>
#include <memory>

namespace Examinee {

class ExamineeWindow;
class AnswerDocument;
class PictureViewer;
class ExamineeRecovery;

// What the program reads from its surroundings at start; tests set these explicitly.
struct ExamineeEnvironment
{
    QString programFolder;   // folder of the program file, with a trailing separator
    int screenHeight = 1080; // primary screen in pixels
    QString fallbackFolder;  // where answer files go when the test file has gone, with a trailing separator
    // Where recovery copies of the answers are kept; never a project folder.
    QString recoveryFolder = Recovery::folder(Recovery::Program::Examinee);
    static ExamineeEnvironment fromSystem();
    // C:\MC\ on Windows, the folder MC in the user's home elsewhere.
    static QString defaultFallbackFolder();
};

// State that the handlers of all windows share.
struct ExamineeState
{
    QString programFolder;
    int blockRow = 0;
    ShowStep shownBy = ShowStep::Opening; // how the block shown was reached: its key boxes depend on it
    int clickCounter = 0;
    bool saved = true;
    QString pictureName;
    QString mediaName;
    QString openedTestFile; // the file chosen in the open dialog, empty when none was chosen
};

class ExamineeApp
{
public:
    explicit ExamineeApp(const ExamineeEnvironment &environment = ExamineeEnvironment::fromSystem());
    ~ExamineeApp();
    ExamineeApp(const ExamineeApp &) = delete;
    ExamineeApp &operator=(const ExamineeApp &) = delete;

    ExamineeState state;
    const ExamineeEnvironment environment;

    ExamineeWindow *examineeWindow() const { return m_examineeWindow.get(); }
    AnswerDocument *answerDocument() const { return m_answerDocument.get(); }
    // Made the first time it is asked for, in the state the design gives it at start.
    PictureViewer *pictureViewer() const;
    // The recovery copy of the answers.
    ExamineeRecovery *recovery() const { return m_recovery.get(); }

private:
    std::unique_ptr<ExamineeWindow> m_examineeWindow;
    std::unique_ptr<AnswerDocument> m_answerDocument;
    mutable std::unique_ptr<PictureViewer> m_pictureViewer;
    std::unique_ptr<ExamineeRecovery> m_recovery;
};

} // namespace Examinee
