#include "ExamineeForm1.h"

namespace Examinee {

Form1::Form1()
    : QWidget(nullptr)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Ankrix - Schüler/-innen Modul"));
    resize(1332, 790);
}

} // namespace Examinee
