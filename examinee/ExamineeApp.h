// The examinee program's wiring: its parts made once in a fixed order, each given what it uses,
// and connected; the picture viewer made when it is first needed.
#pragma once

#include "examinee/ExamineeState.h"

#include <memory>

namespace Examinee {

class ExamineeWindow;
class AnswerDocument;
class PictureViewer;
class ExamineeRecovery;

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
    // Declared in the order they are made; the window, which uses the others, goes first.
    std::unique_ptr<AnswerDocument> m_answerDocument;
    std::unique_ptr<ExamineeRecovery> m_recovery;
    std::unique_ptr<ExamineeWindow> m_examineeWindow;
    mutable std::unique_ptr<PictureViewer> m_pictureViewer;
};

} // namespace Examinee
