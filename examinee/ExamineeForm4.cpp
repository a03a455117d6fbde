// The examinee program's picture viewer.
#include "ExamineeForm4.h"

#include "ExamineeApp.h"
#include "Scaling.h"
#include "WindowScaling.h"

#include <QLabel>
#include <QPushButton>

namespace Examinee {

// Builds a small tool window that stays on top, with a title bar to drag it by but no close
// button, and lets callers empty its picture label. The button only hides the window, and Form1
// clears and hides it when stepping to another block.
Form4::Form4(ExamineeApp &app)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
    , m_app(app)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Ankrix-Grafik        Zum Verschieben greif mich (((hier)))."));
    QFont font;
    font.setPixelSize(11);
    setFont(font);
    resize(401, 281);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, 401, 40);
    Button2 = new QPushButton(QStringLiteral("genug gesehen, schließen"), Panel1);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(165, 1, 233, 33);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // A picture is stretched to fill the label without keeping its proportions. The label takes
    // what the strip leaves: 40 + 241 = 281.
    Image1->setScaledContents(true);
    Image1->setGeometry(0, 40, 401, 241);

    scaleWindow(this, heightScaleFactor(m_app.environment.screenHeight));
    // Copied once here, so a later change of the state's folder does not reach the viewer.
    m_programFolder = m_app.state.programFolder;
    connect(Button2, &QPushButton::clicked, this, &QWidget::hide);
}

void Form4::clearPicture()
{
    Image1->clear();
}

} // namespace Examinee
