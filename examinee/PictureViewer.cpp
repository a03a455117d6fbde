// The examinee program's picture viewer.
#include "PictureViewer.h"

#include "ExamineeApp.h"
#include "Scaling.h"
#include "WindowScaling.h"

#include <QLabel>
#include <QPushButton>

namespace Examinee {

PictureViewer::PictureViewer(ExamineeApp &app)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
    , m_app(app)
{
    setObjectName(QStringLiteral("PictureViewer"));
    setWindowTitle(QStringLiteral("Ankrix-Grafik        Zum Verschieben greif mich (((hier)))."));
    QFont font;
    font.setPixelSize(11);
    setFont(font);
    resize(401, 281);

    titlePanel = new QWidget(this);
    titlePanel->setObjectName(QStringLiteral("titlePanel"));
    titlePanel->setGeometry(0, 0, 401, 40);
    closeButton = new QPushButton(QStringLiteral("genug gesehen, schließen"), titlePanel);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setGeometry(165, 1, 233, 33);
    picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("picture"));
    picture->setScaledContents(true);
    picture->setGeometry(0, 40, 401, 241);

    scaleWindow(this, heightScaleFactor(m_app.environment.screenHeight));
    m_programFolder = m_app.state.programFolder;
    connect(closeButton, &QPushButton::clicked, this, &QWidget::hide);
}

void PictureViewer::clearPicture()
{
    picture->clear();
}

} // namespace Examinee
