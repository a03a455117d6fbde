// The picture picker window: shows a question's picture, fitted, above every other window.
#include "teacher/editor/PictureWindow.h"

#include "platform/AccessibleNames.h"
#include "platform/DesignLayout.h"

#include "platform/Dialogs.h"
#include "media/PictureLoader.h"
#include "media/Scaling.h"
#include "platform/WindowScaling.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {

// Builds a window with a button panel above a picture label, and shows pictures there that a
// loader delivers through a callback. A load ends in an error message or in the picture being
// placed, the window fitted around it and shown; then the caller is told which. Clearing and
// closing both cancel a load under way. The layout is written in design pixels and scaled once in
// the constructor, and later fitting relies on the sizes measured after that.
constexpr int DesignWidth = 521;
constexpr int DesignHeight = 384;

// Position and size are design pixels relative to the parent, which also owns the button. The
// constructor scales them afterwards.
QPushButton *pickerButton(QWidget *parent, const char *name, const QString &text, int x, int y, int w, int h)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFont(pixelFont(13));
    b->setGeometry(x, y, w, h);
    return b;
}

} // namespace

// The order matters: all controls are placed first, then scaled together, then measured. The
// search button is not connected here, unlike the three others.
PictureWindow::PictureWindow(QSize screenSize)
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("PictureWindow"));
    setWindowTitle(QStringLiteral("Ankrix-Grafik        Zum Verschieben greif mich (((hier)))."));
    // Above every other window whenever it is shown, without taking the keys from the editor.
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(DesignWidth, DesignHeight);

    toolPanel = new QWidget(this);
    toolPanel->setObjectName(QStringLiteral("toolPanel"));
    toolPanel->setGeometry(0, 0, DesignWidth, 89);
    formatsLabel = new QLabel(QStringLiteral("Unterstütze *.jpg, emf, wmf, ico, png und *.bmp!"), toolPanel);
    formatsLabel->setObjectName(QStringLiteral("formatsLabel"));
    formatsLabel->setFont(pixelFont(16));
    formatsLabel->adjustSize();
    formatsLabel->move(64, 5);
    searchButton = pickerButton(toolPanel, "searchButton", QStringLiteral("Suchen/Laden"), 8, 32, 193, 49);
    okButton = pickerButton(toolPanel, "okButton", QStringLiteral("OK"), 208, 32, 69, 49);
    noteButton = pickerButton(toolPanel, "noteButton", QStringLiteral("sehr wichtiger Hinweis"), 296, 32, 193, 25);
    cancelButton = pickerButton(toolPanel, "cancelButton", QStringLiteral("Abbruch"), 296, 58, 193, 25);

    pictureLabel = new QLabel(this);
    pictureLabel->setObjectName(QStringLiteral("pictureLabel"));
    pictureLabel->setGeometry(0, 96, 505, 249);
    pictureLabel->setScaledContents(true); // the image stretches the picture to its own bounds

    scaleWindow(this, heightScaleFactor(screenSize.height()));
    // Taken after scaling, so that fitToContent works with real window sizes and not with the
    // design's 521 and 96.
    m_panelWidth = width();
    m_imageTop = pictureLabel->y();

    AccessibleNames::nameButtonsByCaption(this);

    connect(okButton, &QPushButton::clicked, this, &PictureWindow::acceptPicture);
    connect(cancelButton, &QPushButton::clicked, this, &PictureWindow::cancelPicture);
    connect(noteButton, &QPushButton::clicked, this, &PictureWindow::showImportantNote);
}

// Empties the label but leaves the window open; closePicker hides it but keeps the picture, so
// callers that want both call both. The accessible name goes too, or a screen reader would still
// announce the old file.
void PictureWindow::clearPicture()
{
    m_loader.cancel();
    pictureLabel->clear();
    pictureLabel->setAccessibleName(QString());
    m_autoSize = false;
}

void PictureWindow::closePicker()
{
    // A finished load calls show(), so one still under way could bring the hidden window back.
    m_loader.cancel();
    hide();
}

// The result comes through then and not as a return value. On failure the label, its name and the
// automatic sizing stay as they were.
void PictureWindow::showPicture(const QString &path, std::function<void(bool shown)> then)
{
    // path and then are held by the callback itself, so it does not depend on the caller's
    // variables.
    m_loader.load(path, [this, path, then = std::move(then)](const LoadedPicture &loaded) {
        if (loaded.isNull()) {
            Dialogs::instance().error(loaded.error);
        } else {
            pictureLabel->setAccessibleName(QStringLiteral("Bild zur Frage: ") + QFileInfo(path).fileName());
            present(loaded);
        }
        // Called last, so the receiver can already rely on autoSize() and on a visible window. An
        // empty function is allowed.
        if (then)
            then(!loaded.isNull());
    });
}

void PictureWindow::present(const LoadedPicture &loaded)
{
    // A delivered size that differs from the natural one means the picture was scaled: 1000 x 500
    // delivered as 500 x 250 counts as wide.
    const bool wide = loaded.image.size() != loaded.natural;
    m_autoSize = !wide;
    pictureLabel->setPixmap(QPixmap::fromImage(loaded.image));
    pictureLabel->resize(loaded.image.size());
    // Measures the label, so it must follow the label's resize and come before the window is
    // centred.
    fitToContent();
    // Shown before centring, because the title bar and borders count in frameGeometry() only once
    // the window has them.
    show();
    if (wide)
        centreOnScreen();
    raise();
}

void PictureWindow::centreOnScreen()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        // Centres the whole frame in the area free of the taskbar: a frame of 540 x 420 in a free
        // area of 1920 x 1040 starting at 0, 0 goes to 690, 310.
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void PictureWindow::showEvent(QShowEvent *event)
{
    // The window opens in the centre of the screen; later it stays where the teacher put it.
    if (!m_shownBefore) {
        // Show events also arrive when a minimised window is restored, so the flag, not the event,
        // tells the first opening.
        m_shownBefore = true;
        centreOnScreen();
    }
    QWidget::showEvent(event);
}

void PictureWindow::fitToContent()
{
    // The window takes the size of its content: the button panel above the picture.
    const int w = std::max(m_panelWidth, pictureLabel->width());
    // The panel sets the least width. Unscaled, a picture of 300 x 200 gives a window of 521 x
    // 296, and one 600 wide gives a width of 600.
    resize(w, m_imageTop + pictureLabel->height());
    toolPanel->resize(w, toolPanel->height());
}

// Nothing is stored here: the choice was already settled in the callback given to showPicture.
void PictureWindow::acceptPicture()
{
    closePicker();
}

void PictureWindow::cancelPicture()
{
    closePicker();
}

void PictureWindow::showImportantNote()
{
    const QStringList lines = {
        QStringLiteral("Vermeide Konfusion!"),
        QStringLiteral(" "),
        QStringLiteral("Das Schüler/-innenmodul ist so konzipiert, dass es sich bei Durchführung des Tests mit der eigentlichen"),
        QStringLiteral("Testdatei, also der Datei, die du gerade erstellen willst, im \"Projektodner\" befinden muss."),
        QStringLiteral("Werden zur Unterstützung der Fragen Mediendateien eingebunden, müssen auch diese Dateien, die an die Schülerinnen "),
        QStringLiteral("und Schüler weitergegeben werden, im Projektordner sein!"),
        QStringLiteral("Beim Programmstart wurde solch ein Projektordner angelegt oder ausgewählt. Dessen Pfad wird in der Statusleiste angezeigt."),
        QStringLiteral("Das Programm kopiert selbsttätig alle gewählten Medien und das Schüler/-innenmodul in diesen Ordner!"),
        QStringLiteral("Ein Projektordner enthält also immer das Schüler/-innenmodul und die Testdatei (z.B. Welche_Pflanze_ist_das.test),"),
        QStringLiteral("gegebenenfalls kommen alle Mediendateien hinzu."),
        QStringLiteral("Nur dieser Projektordner wird an die Prüflinge weitergegeben!"),
        QString(),
        QString(),
        QStringLiteral("Das Lehrkraftmodul darf sich in keinem Fall im Projektordner befinden oder gar weitergegeben werden."),
    };
    Dialogs::instance().message(lines.join(QLatin1Char('\r')));
}

void PictureWindow::keyPressEvent(QKeyEvent *event)
{
    // A focused button has no use for F1 and passes it up, so help works from the buttons too.
    if (event->key() == Qt::Key_F1) {
        emit helpRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}
