// The examinee program's main and test window.
#pragma once

#include <QWidget>

namespace Examinee {

class Form1 : public QWidget
{
    Q_OBJECT
public:
    Form1();
};

} // namespace Examinee
