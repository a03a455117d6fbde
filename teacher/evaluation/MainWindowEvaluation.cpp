// The main window's hand-over to the grade key window and the review window.
#include "MainWindow.h"

#include "GradeKeyWindow.h"
#include "ReviewWindow.h"
#include "TeacherApp.h"

void MainWindow::openGradeKey()
{
    // Already open behind the main window, it comes to the front.
    GradeKeyWindow *gradeKey = m_app.gradeKeyWindow();
    const bool open = gradeKey->isVisible();
    gradeKey->show();
    if (open)
        gradeKey->raise();
    gradeKey->activateWindow();
}

void MainWindow::openReview()
{
    m_app.reviewWindow()->show();
    hide();
}
