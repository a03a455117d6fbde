// The review window: one answer file compared with its key, free-text lines marked.
#include "ReviewWindow.h"

#include "TeacherApp.h"

ReviewWindow::ReviewWindow(TeacherApp &app)
    : QWidget(nullptr)
    , m_app(app)
{
    setObjectName(QStringLiteral("ReviewWindow"));
    setWindowTitle(QStringLiteral("Textantworten überprüfen"));
}
