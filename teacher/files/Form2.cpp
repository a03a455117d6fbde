#include "Form2.h"

#include "TeacherApp.h"

Form2::Form2(TeacherApp &app)
    : QWidget(nullptr)
    , m_app(app)
{
    setObjectName(QStringLiteral("Form2"));
}
