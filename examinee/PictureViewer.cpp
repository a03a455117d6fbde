// The examinee program's picture viewer.
#include "examinee/PictureViewer.h"

#include "media/PictureLoader.h"
#include "media/Scaling.h"
#include "platform/WindowScaling.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace Examinee {

// Builds a tool window of a strip with a close button above a picture label, and fills it with
// what the loader delivers. showPicture() hands a path to m_loader, whose callback passes a loaded
// picture to present(); that sets the pixmap, fits the window and shows it. showEvent() places the
// window on its first showing, and centreOnDesktop() may move it again afterwards.
PictureViewer::PictureViewer(int screenHeight, const QString &programFolder, const QWidget *testWindow)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
    , m_testWindow(testWindow)
{
    setObjectName(QStringLiteral("PictureViewer"));
    setWindowTitle(QStringLiteral("Ankrix-Grafik        Zum Verschieben greif mich (((hier)))."));
    // Shown above everything, but the pupil's keys stay with the test window.
    setAttribute(Qt::WA_ShowWithoutActivating);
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
    picture->setAccessibleName(QStringLiteral("Bild zur Frage"));

    // m_panelWidth and m_pictureTop are read only after this call, because fitToContent() needs
    // the geometry as it stands after scaling.
    scaleWindow(this, heightScaleFactor(screenHeight));
    m_programFolder = programFolder;
    m_panelWidth = titlePanel->width();
    m_pictureTop = picture->y();
    connect(closeButton, &QPushButton::clicked, this, &PictureViewer::closeViewer);
}

void PictureViewer::clearPicture()
{
    // Cancelled first, so that a picture still loading cannot turn up in the label just cleared.
    m_loader.cancel();
    picture->clear();
}

void PictureViewer::closeViewer()
{
    clearPicture();
    m_autoSize = true;
    hide();
}

void PictureViewer::showPicture(const QString &path, std::function<void(const QString &error)> then)
{
    // present() runs before then, so the caller is told once the viewer is up. A failed load skips
    // present() and passes on the loader's reason.
    m_loader.load(path, [this, then = std::move(then), name = QFileInfo(path).fileName()](const LoadedPicture &loaded) {
        if (!loaded.isNull()) {
            picture->setAccessibleName(QStringLiteral("Bild zur Frage: %1").arg(name));
            present(loaded);
        }
        if (then)
            then(loaded.isNull() ? loaded.error : QString());
    });
}

void PictureViewer::present(const LoadedPicture &loaded)
{
    // Any difference from the natural size counts: a 1000 x 600 picture delivered as 500 x 300
    // makes wide true and turns m_autoSize off.
    const bool wide = loaded.image.size() != loaded.natural;
    m_autoSize = !wide;
    picture->setPixmap(QPixmap::fromImage(loaded.image));
    picture->resize(loaded.image.size());
    fitToContent();
    show();
    raise();
    // Comes after show(), since the first show() runs showEvent(), which would move the window
    // back over the test window.
    if (wide)
        centreOnDesktop();
}

void PictureViewer::fitToContent()
{
    // The viewer takes the size of its content: the strip with the close button above the picture.
    const int w = std::max(m_panelWidth, picture->width());
    // With a strip 401 wide and 40 high, a 300 x 200 picture gives a window of 401 x 240, and a
    // 500 x 300 one 500 x 340.
    titlePanel->resize(w, titlePanel->height());
    resize(w, m_pictureTop + picture->height());
}

void PictureViewer::centreOnDesktop()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void PictureViewer::showEvent(QShowEvent *event)
{
    // The first time it opens in the middle of the test window; later where the pupil put it.
    if (!m_shownBefore) {
        // Set even without a test window, so the placing is tried once only.
        m_shownBefore = true;
        if (const QWidget *main = m_testWindow) {
            QRect frame = frameGeometry();
            frame.moveCenter(main->frameGeometry().center());
            move(frame.topLeft());
        }
    }
    QWidget::showEvent(event);
}

} // namespace Examinee
