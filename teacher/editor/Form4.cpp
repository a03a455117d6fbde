// The picture picker window: shows a question's picture, fitted, above every other window.
#include "Form4.h"

#include "DesignLayout.h"

#include "Dialogs.h"
#include "Form1.h"
#include "PictureFit.h"
#include "Scaling.h"
#include "TeacherApp.h"
#include "WindowScaling.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {

// Builds a small window that stays on top and shows one picture at a time, with a panel of buttons
// above it. The constructor lays everything out in unscaled design pixels, scales it to the screen
// height and then keeps the measures that fitToContent later works with. showPicture loads a file,
// sizes the label and the window to it and brings the window to the front. Closing merely hides
// the window, so it can be shown again with its position kept.
constexpr int DesignWidth = 521;
constexpr int DesignHeight = 384;

// Position and size are design pixels, so buttons must be made before the constructor calls
// scaleWindow. The parent owns the button.
QPushButton *pickerButton(QWidget *parent, const char *name, const QString &text, int x, int y, int w, int h)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFont(pixelFont(13));
    b->setGeometry(x, y, w, h);
    return b;
}

} // namespace

// The window has no parent widget, so it stands on its own and can be moved apart from the main
// window.
Form4::Form4(TeacherApp &app)
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint)
    , m_app(app)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Ankrix-Grafik        Zum Verschieben greif mich (((hier)))."));
    resize(DesignWidth, DesignHeight);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, DesignWidth, 89);
    Label1 = new QLabel(QStringLiteral("Unterstütze *.jpg, emf, wmf, ico, png und *.bmp!"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(pixelFont(16));
    Label1->adjustSize();
    Label1->move(64, 5);
    Button1 = pickerButton(Panel1, "Button1", QStringLiteral("Suchen/Laden"), 8, 32, 193, 49);
    Button2 = pickerButton(Panel1, "Button2", QStringLiteral("OK"), 208, 32, 69, 49);
    Button4 = pickerButton(Panel1, "Button4", QStringLiteral("sehr wichtiger Hinweis"), 296, 32, 193, 25);
    Button3 = pickerButton(Panel1, "Button3", QStringLiteral("Abbruch"), 296, 58, 193, 25);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 96, 505, 249);
    Image1->setScaledContents(true); // the image stretches the picture to its own bounds

    scaleWindow(this, heightScaleFactor(m_app.environment.screenSize.height()));
    // Both measures are taken after scaling; taken earlier, they would be design pixels and
    // fitToContent would mix them with scaled sizes.
    m_panelWidth = width();
    m_imageTop = Image1->y();

    connect(Button2, &QPushButton::clicked, this, &Form4::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &Form4::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &Form4::Button4Click);
}

// Empties the label only. The window keeps its size and stays visible until closePicker hides it.
void Form4::clearPicture()
{
    Image1->clear();
    m_autoSize = false;
}

void Form4::closePicker()
{
    hide();
}

// Returns false after an error message if the file cannot be read; the picture shown before and
// the window then stay as they were.
bool Form4::showPicture(const QString &path)
{
    QImageReader reader(path);
    // Applies the orientation stored in the file while reading, so the size measured below is that
    // of the upright picture.
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    if (picture.isNull()) {
        Dialogs::instance().error(QStringLiteral("Die Grafik „%1“ kann nicht geladen werden: %2")
                                      .arg(QDir::toNativeSeparators(path), reader.errorString()));
        return false;
    }
    const QSize shown = fittedPictureSize(picture.size());
    // True whenever fittedPictureSize returned something other than the picture's own size. The
    // pixmap keeps its full resolution either way; the label stretches it to the fitted size.
    const bool wide = shown != picture.size();
    m_autoSize = !wide;
    Image1->setPixmap(QPixmap::fromImage(picture));
    Image1->resize(shown);
    // The window is sized before it is shown, so that centring works with the final size.
    fitToContent();
    show();
    // A refitted picture centres the window each time, even if the teacher has moved it. A picture
    // in its own size leaves the window in place, apart from the first showing.
    if (wide)
        centreOnScreen();
    raise();
    activateWindow();
    return true;
}

// Centres the window including its title bar and border, since move() also places the outer frame.
// The available area leaves out space the desktop reserves, such as a taskbar. Without a screen
// nothing is moved.
void Form4::centreOnScreen()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void Form4::showEvent(QShowEvent *event)
{
    // The window opens in the centre of the screen; later it stays where the teacher put it.
    if (!m_shownBefore) {
        // The flag is never reset, so hiding and showing the window again does not centre it here.
        m_shownBefore = true;
        centreOnScreen();
    }
    QWidget::showEvent(event);
}

void Form4::fitToContent()
{
    // The window takes the size of its content: the button panel above the picture.
    const int w = std::max(m_panelWidth, Image1->width());
    resize(w, m_imageTop + Image1->height());
    Panel1->resize(w, Panel1->height());
}

void Form4::Button2Click()
{
    closePicker();
}

// Does the same as the OK button: the window is hidden and nothing is undone.
void Form4::Button3Click()
{
    closePicker();
}

void Form4::Button4Click()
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
    // The lines become one message, separated by carriage returns like the other messages; the
    // empty entries give blank lines before the last sentence.
    Dialogs::instance().message(lines.join(QLatin1Char('\r')));
}

void Form4::keyPressEvent(QKeyEvent *event)
{
    // F1 is passed on to the main window's Button6Click, so it works while this window has the
    // focus; other keys get Qt's usual handling.
    if (event->key() == Qt::Key_F1) {
        m_app.form1()->Button6Click();
        return;
    }
    QWidget::keyPressEvent(event);
}
