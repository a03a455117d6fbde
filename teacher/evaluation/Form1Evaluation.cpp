// The main window's hand-over to the grade key window and the review window.
#include "Form1.h"

#include "Form3.h"
#include "Form5.h"
#include "TeacherApp.h"

void Form1::Button7Click()
{
    // Already open behind the main window, it comes to the front.
    Form3 *gradeKey = m_app.form3();
    const bool open = gradeKey->isVisible();
    gradeKey->show();
    if (open)
        gradeKey->raise();
    gradeKey->activateWindow();
}

void Form1::Button27Click()
{
    m_app.form5()->show();
    hide();
}
