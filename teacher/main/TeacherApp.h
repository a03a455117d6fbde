// The teacher program's windows and shared state, created once in a fixed order.
#pragma once

#include "teacher/main/TeacherEnvironment.h"
#include "teacher/main/TeacherState.h"

#include <QString>
#include <memory>

class MainWindow;
class TestDocument;
class GradeKeyWindow;
class MediaAttachments;
class PictureWindow;
class ReviewWindow;
class SheetPrinter;
class TeacherRecovery;

// The one place that knows every window: it makes them, hands each what it uses, and answers
// what one window asks of another.
class TeacherApp
{
public:
    explicit TeacherApp(const TeacherEnvironment &environment = TeacherEnvironment::fromSystem());
    ~TeacherApp();
    TeacherApp(const TeacherApp &) = delete;
    TeacherApp &operator=(const TeacherApp &) = delete;

    TeacherState state;
    const TeacherEnvironment environment;

    MainWindow *mainWindow() const { return m_mainWindow.get(); }
    TestDocument *testDocument() const { return m_testDocument.get(); }
    // "Test ausdrucken" and "Lösung drucken".
    SheetPrinter *sheetPrinter() const { return m_sheetPrinter.get(); }
    // The grade key window, the picture window and the review window are made the first time
    // they are asked for, in the state they would have had from the start; only the main window
    // is needed to start.
    GradeKeyWindow *gradeKeyWindow() const;
    PictureWindow *pictureWindow() const;
    ReviewWindow *reviewWindow() const;
    // The picture window where it has been made: for what only matters while it could be shown.
    PictureWindow *pictureWindowIfMade() const { return m_pictureWindow.get(); }
    // The editor's pictures, sounds, films and microphone recordings.
    MediaAttachments *mediaAttachments() const { return m_mediaAttachments.get(); }
    // The recovery copy of the test being edited.
    TeacherRecovery *recovery() const { return m_recovery.get(); }

    // The examinee program's file name: "Pupitra" here, "Pupitra.exe" on Windows.
    static QString examineeProgramName();

private:
    // Answers the windows' requests for the windows made on first use.
    class WindowsOnRequest;

    std::unique_ptr<WindowsOnRequest> m_windowsOnRequest;
    std::unique_ptr<MainWindow> m_mainWindow;
    std::unique_ptr<TestDocument> m_testDocument;
    std::unique_ptr<SheetPrinter> m_sheetPrinter;
    mutable std::unique_ptr<GradeKeyWindow> m_gradeKeyWindow;
    mutable std::unique_ptr<PictureWindow> m_pictureWindow;
    mutable std::unique_ptr<ReviewWindow> m_reviewWindow;
    std::unique_ptr<MediaAttachments> m_mediaAttachments;
    std::unique_ptr<TeacherRecovery> m_recovery;
};
