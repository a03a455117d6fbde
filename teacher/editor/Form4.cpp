#include "Form4.h"

#include "TeacherApp.h"

Form4::Form4(TeacherApp &app)
    : QWidget(nullptr)
    , m_app(app)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Grafik"));
}
