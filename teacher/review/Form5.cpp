// The review window: one answer file compared with its key, free-text lines marked.
#include "Form5.h"

#include "TeacherApp.h"

Form5::Form5(TeacherApp &app)
    : QWidget(nullptr)
    , m_app(app)
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Textantworten überprüfen"));
}
