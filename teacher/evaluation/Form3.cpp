#include "Form3.h"

#include "TeacherApp.h"

Form3::Form3(TeacherApp &app)
    : QWidget(nullptr)
    , m_app(app)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Notenschlüssel"));
}
