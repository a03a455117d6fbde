// The examinee program's main window: its controls, start-up, the start panel and opening a test.
#include "ExamineeForm1.h"

#include "DesignLayout.h"
#include "Dialogs.h"
#include "ExamineeApp.h"
#include "ExamineeForm2.h"
#include "ExamineeForm4.h"
#include "ExamineePictures.h"
#include "ExamineeWidgets.h"
#include "Scaling.h"
#include "TestLayout.h"
#include "WindowScaling.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace Examinee {

namespace {

constexpr int DesignWidth = 1332;
constexpr int DesignHeight = 790;
// The frame and title bar of a window on the desktop the layout was designed for.
constexpr int FrameWidth = 16;
constexpr int FrameHeight = 39;

QFont familyFont(int pixels, const QString &family)
{
    QFont font = ::pixelFont(pixels);
    font.setFamilies({family, QStringLiteral("Comic Sans MS"), QStringLiteral("sans-serif")});
    return font;
}

QPushButton *button(QWidget *parent, const char *name, const QString &text, int x, int y, int w, int h, bool visible)
{
    auto *b = new QPushButton(text, parent);
    b->setFont(pixelFont(19));
    return placed(b, name, x, y, w, h, visible);
}

QLabel *picture(QWidget *parent, const char *name, const QPixmap &pixmap, bool visible)
{
    auto *l = new QLabel(parent);
    l->setPixmap(pixmap);
    l->setScaledContents(true);
    return placed(l, name, 0, 0, DesignWidth, DesignHeight, visible);
}

QLabel *label(QWidget *parent, const char *name, const QString &text, int x, int y, int w, int h, bool visible)
{
    auto *l = new QLabel(text, parent);
    l->setFont(pixelFont(19));
    // Labels keep the window's yellow behind their text, readable on every background.
    l->setAutoFillBackground(true);
    return placed(l, name, x, y, w, h, visible);
}

void fillColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

} // namespace

Form1::Form1(ExamineeApp &app)
    : QWidget(nullptr)
    , m_app(app)
{
    setObjectName(QStringLiteral("Form1"));
    createControls();
    connectHandlers();
    FormCreate();
}

Form1::~Form1() = default;

void Form1::createControls()
{
    setWindowTitle(QStringLiteral("Ankrix - Schüler/-innen Modul"));
    setFixedSize(DesignWidth, DesignHeight);
    setFont(pixelFont(32));
    fillColour(this, QPalette::Window, Qt::yellow);
    setAutoFillBackground(true);

    Image1 = picture(this, "Image1", Pictures::blueBackground(QSize(DesignWidth, DesignHeight)), true);
    Image2 = picture(this, "Image2", Pictures::greenBackground(QSize(DesignWidth, DesignHeight)), false);
    Label1 = label(this, "Label1", QStringLiteral(" Lösung(en) anklicken!    "), 1104, 160, 211, 24, true);
    Label3 = label(this, "Label3", QStringLiteral("  Wenn hier Testende erscheint, speichere die Datei unter deinem Nachnamen!  "),
                   24, 56, 678, 24, false);
    Button2 = button(this, "Button2", QStringLiteral("&weiter"), 1021, 488, 160, 49, false);
    // Covered by BitBtn1, whose mnemonic Alt+W must not become ambiguous. Nor can the Tab key
    // reach it: a forward step through it would keep the answer mode of the block before.
    Button2->setShortcut(QKeySequence());
    Button2->setFocusPolicy(Qt::NoFocus);
    Button8 = button(this, "Button8", QStringLiteral("zurück"), 840, 488, 160, 49, false);
    BitBtn1 = button(this, "BitBtn1", QStringLiteral("&weiter     "), 1021, 488, 160, 49, true);
    BitBtn1->setIcon(Pictures::forwardArrow());
    BitBtn1->setLayoutDirection(Qt::RightToLeft); // arrow right of the caption
    BitBtn2 = button(this, "BitBtn2", QStringLiteral("    &zurück"), 24, 496, 160, 49, true);
    BitBtn2->setIcon(Pictures::backwardArrow());
    Button10 = button(this, "Button10", QStringLiteral("Zeig nochmal"), 1021, 632, 160, 49, false);
    Button1 = button(this, "Button1", QStringLiteral("Ende"), 176, 640, 161, 49, true);

    Edit1 = placed(new QuestionField(this), "Edit1", 24, 96, 1273, 32, true);
    Edit1->setFont(pixelFont(19));
    const int answerTops[] = {195, 254, 314, 373, 432};
    QLineEdit **answerEdits[] = {&Edit2, &Edit3, &Edit4, &Edit5, &Edit6};
    const char *answerNames[] = {"Edit2", "Edit3", "Edit4", "Edit5", "Edit6"};
    for (int i = 0; i < 5; ++i) {
        *answerEdits[i] = placed(new QLineEdit(this), answerNames[i], 24, answerTops[i], 1153, 32, true);
        (*answerEdits[i])->setFont(pixelFont(19));
        (*answerEdits[i])->setReadOnly(true);
    }
    TickBox **ticks[] = {&CheckBox1, &CheckBox2, &CheckBox3, &CheckBox4, &CheckBox5};
    const char *tickNames[] = {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4", "CheckBox5"};
    for (int i = 0; i < 5; ++i) {
        auto *box = new TickBox(this);
        box->setFont(pixelFont(19));
        box->setAutoFillBackground(true);
        fillColour(box, QPalette::Window, QColor(0xC8, 0xC8, 0xC8)); // the scroll-bar grey
        *ticks[i] = placed(box, tickNames[i], 1192, answerTops[i], 105, 32, true);
    }
    CheckBox1->setToolTip(QStringLiteral("Klick mich, falls hier die richtige Antwort steht!"));
    TickBox **keys[] = {&CheckBox6, &CheckBox7, &CheckBox8, &CheckBox9, &CheckBox10};
    const char *keyNames[] = {"CheckBox6", "CheckBox7", "CheckBox8", "CheckBox9", "CheckBox10"};
    for (int i = 0; i < 5; ++i)
        *keys[i] = placed(new TickBox(this), keyNames[i], 1192, answerTops[i], 105, 32, false);

    Button3 = button(this, "Button3", QStringLiteral("speichern"), 347, 640, 161, 49, false);
    Button4 = button(this, "Button4", QStringLiteral("öffnen"), 184, 648, 161, 49, false);
    Button5 = button(this, "Button5", QStringLiteral("Hilfe / Info"), 518, 640, 161, 49, true);
    Button20 = button(this, "Button20", QStringLiteral("Stop Media"), 840, 568, 160, 49, false);
    Button21 = button(this, "Button21", QStringLiteral("Play again"), 1021, 568, 160, 49, false);
    MediaPlayer1 = placed(new QWidget(this), "MediaPlayer1", 0, 0, 1, 1, false);

    // The start panel; its final bounds are set in pixels after scaling.
    Panel1 = placed(new ClickFrame(this), "Panel1", 5, 5, DesignWidth - 30, DesignHeight - 51, true);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(1);
    Panel1->setAutoFillBackground(true);
    fillColour(Panel1, QPalette::Window, QColor(0xFF, 0xFF, 0xE1)); // tooltip yellow
    Panel1->setToolTip(QStringLiteral("Du kannst irgendwo in das Programmfenster klicken, um eine Datei zu öffnen!"));
    Panel1->setCursor(Qt::PointingHandCursor);
    Image3 = placed(new ClickPicture(Panel1), "Image3", 104, 144, 800, 337, true);
    Image3->setPixmap(Pictures::startPicture());
    Image3->setScaledContents(true);
    Button9 = placed(new QPushButton(QStringLiteral("Testdatei öffnen"), Panel1), "Button9", 488, 624, 245, 50, true);

    // The pacing cover lies above everything.
    Panel2 = placed(new QWidget(this), "Panel2", 0, 0, DesignWidth, DesignHeight, false);
    Panel2->setAutoFillBackground(true);
    fillColour(Panel2, QPalette::Window, QGuiApplication::palette().color(QPalette::Highlight));
    Label2 = placed(new QLabel(QStringLiteral("Bitte nicht so schnell, überlege gründlicher !"), Panel2), "Label2",
                   128, 248, 1038, 66, true);
    Label2->setFont(familyFont(48, QStringLiteral("Kristen ITC")));
    fillColour(Label2, QPalette::WindowText, QGuiApplication::palette().color(QPalette::HighlightedText));
    Button11 = placed(new QPushButton(QStringLiteral("zurück zum Test"), Panel2), "Button11", 400, 424, 433, 73, true);
    Button11->setFont(familyFont(48, QStringLiteral("Kristen ITC")));
    Button11->setEnabled(false);

    characterNote = placed(new FieldNote(this), "characterNote", 24, 227, 600, 24, false);
    characterNote->setFont(pixelFont(16));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(3000);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(4000);
}

void Form1::connectHandlers()
{
    connect(Panel1, &ClickFrame::clicked, this, &Form1::Panel1Click);
    connect(Image3, &ClickPicture::clicked, this, &Form1::Image3Click);
    connect(Button9, &QPushButton::clicked, this, &Form1::Button9Click);
    connect(Button4, &QPushButton::clicked, this, &Form1::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &Form1::Button5Click);
    connect(BitBtn1, &QPushButton::clicked, this, &Form1::BitBtn1Click);
    connect(Button2, &QPushButton::clicked, this, &Form1::Button2Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Form1::BitBtn2Click);
    connect(Button8, &QPushButton::clicked, this, &Form1::Button8Click);
    connect(Button10, &QPushButton::clicked, this, &Form1::Button10Click);
    for (int i = 1; i <= 5; ++i)
        connect(tickBox(i), &TickBox::mouseReleased, this, &Form1::CheckBoxMouseUp);
    for (int i = 1; i <= 5; ++i) {
        QLineEdit *field = answerField(i);
        connect(field, &QLineEdit::textEdited, this, [this, field] { refuseUnencodable(field); });
    }
    // The note belongs to the question it was shown on.
    for (QPushButton *step : {BitBtn1, Button2, BitBtn2, Button8, Button10})
        connect(step, &QPushButton::clicked, characterNote, &QWidget::hide);
    connect(Timer1, &QTimer::timeout, this, &Form1::Timer1Timer);
    connect(Timer2, &QTimer::timeout, this, &Form1::Timer2Timer);
    connect(Button11, &QPushButton::clicked, this, &Form1::Button11Click);
    connect(Button3, &QPushButton::clicked, this, &Form1::Button3Click);
    connect(Button1, &QPushButton::clicked, this, &Form1::Button1Click);
    connect(Button20, &QPushButton::clicked, this, &Form1::Button20Click);
    connect(Button21, &QPushButton::clicked, this, &Form1::Button21Click);
}

void Form1::FormCreate()
{
    scaleWindow(this, heightScaleFactor(m_app.environment.screenHeight));
    ExamineeState &state = m_app.state;
    state.blockRow = 0;
    state.clickCounter = 0;
    state.saved = true;
    state.programFolder = m_app.environment.programFolder;
    Panel2->setGeometry(rect());
    m_label1Width = Label1->width();
    m_label1Left = Label1->x();
    // These bounds are pixels of the scaled window and are not scaled again. The window's
    // size here is its outer size, frame and title bar included, as the start panel's margins assume.
    const int outerWidth = width() + FrameWidth;
    const int outerHeight = height() + FrameHeight;
    Panel1->setGeometry(5, 5, outerWidth - 30, outerHeight - 51);
    Image3->move(Panel1->width() / 2 - 400, Image3->y());
    Button9->resize(245, 50);
    // A caption wider than its button with this desktop's font gets a smaller font instead of being cut off.
    shrinkButtonFontsToFit(this);
    // The cover's text keeps its whole line where the font on this desktop runs wider than designed.
    const int textWidth = std::max(Label2->width(), Label2->sizeHint().width());
    Label2->setGeometry(std::max(0, std::min(Label2->x(), Panel2->width() - textWidth)), Label2->y(), textWidth,
                        std::max(Label2->height(), Label2->sizeHint().height()));
    // So does the end-of-test line, which runs wider than its design width with this desktop's font.
    Label3->resize(std::min(std::max(Label3->width(), Label3->sizeHint().width()), width() - Label3->x()),
                   Label3->height());
    Timer1->start();
}

void Form1::showAtStart()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect desktop = screen->availableGeometry();
        move(desktop.center() - QPoint(width() / 2, height() / 2));
    }
    show();
}

TickBox *Form1::tickBox(int answer) const
{
    TickBox *const boxes[] = {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5};
    return boxes[answer - 1];
}

TickBox *Form1::keyBox(int answer) const
{
    TickBox *const boxes[] = {CheckBox6, CheckBox7, CheckBox8, CheckBox9, CheckBox10};
    return boxes[answer - 1];
}

QLineEdit *Form1::answerField(int answer) const
{
    QLineEdit *const fields[] = {Edit2, Edit3, Edit4, Edit5, Edit6};
    return fields[answer - 1];
}

void Form1::Panel1Click()
{
    openFromStartPanel();
}

void Form1::Image3Click()
{
    openFromStartPanel();
}

void Form1::Button9Click()
{
    openFromStartPanel();
}

void Form1::openFromStartPanel()
{
    // Until a test is shown the start panel stays, so a click opens the dialog again.
    if (Button4Click())
        Panel1->hide();
}

bool Form1::Button4Click()
{
    Form2 &worker = *m_app.form2();
    // A cancelled dialog or an unreadable file opens nothing; the start panel stays.
    if (!worker.Button3Click())
        return false;
    ExamineeState &state = m_app.state;
    m_app.form4()->clearPicture();
    m_app.form4()->setAutoSize(false);

    Grid &grid = worker.StringGrid1;
    if (carriesAnswers(grid)) {
        Dialogs::instance().error(QStringLiteral("Diese Datei wurde manipuliert, sie ist jetzt leider unbrauchbar.\r"
                                                 "Nur Umbenennen in *.done macht sie wieder auswertbar!"));
        // Nothing of the refused file stays behind for the test that is opened next.
        grid.clear();
        state.openedTestFile.clear();
        return false;
    }
    state.blockRow = 1;
    showMedia(ShowStep::Opening);
    const bool variant = isVariant(grid);
    Image2->setVisible(variant);
    Image1->setVisible(!variant);
    if (isSingleChoice(grid)) {
        Dialogs::instance().message(QStringLiteral("Achtung, dies ist ein Single-Choice-Test. Es ist bei allen Fragen "
                                                   "nur genau eine Antwort richtig!"));
        setWindowTitle(QStringLiteral("Achtung, Single-Choice-Test, nur eine Antwort ist richtig!"));
    }
    showBlock(readBlock(grid, state.blockRow, ShowStep::Opening));
    Button2->setVisible(true);
    BitBtn1->raise(); // Button2 lies exactly under it
    setTextMode(isTextQuestion(grid, state.blockRow));
    return true;
}

void Form1::Button5Click()
{
    Dialogs::instance().message(
        QStringLiteral("Öffne den Test, den die Lehrkraft dir gegeben hat.\r"
                       "Setze die richtigen Haken, evtl. sind mehrere Haken möglich, und bestätige deine Wahl mit [weiter -->]!\r"
                       "Das gesamte graue Feld reagiert auf dein Klicken.\r"
                       "Hast du das Testende erreicht, speichere deine Eingaben unter deinem Nachnamen und gib die\r"
                       "Datei zur Auswertung zurück an die Lehrkraft.     Viel Erfolg!"));
}

BlockView Form1::shownBlock() const
{
    BlockView view;
    view.question = Edit1->text();
    for (int i = 1; i <= 5; ++i) {
        view.answers[i - 1] = answerField(i)->text();
        view.ticks[i - 1] = tickBox(i)->isChecked();
        view.keys[i - 1] = keyBox(i)->isChecked();
    }
    return view;
}

void Form1::showBlock(const BlockView &view)
{
    Edit1->setText(view.question);
    Edit1->setCursorPosition(0);
    // A question longer than the field can be read whole in its tooltip: rich text, so it wraps
    // into lines instead of running off the screen, as wide as the field, so it hides few answers,
    // with its blanks kept and in the field's text size.
    Edit1->setToolTip(view.question.isEmpty()
                          ? QString()
                          : QStringLiteral("<table width=\"%1\"><tr><td style=\"white-space:pre-wrap; font-size:%2px\">"
                                           "%3</td></tr></table>")
                                .arg(Edit1->width())
                                .arg(Edit1->font().pixelSize())
                                .arg(view.question.toHtmlEscaped()));
    for (int i = 1; i <= 5; ++i) {
        answerField(i)->setText(view.answers[i - 1]);
        answerField(i)->setCursorPosition(0);
        tickBox(i)->setChecked(view.ticks[i - 1]);
        keyBox(i)->setChecked(view.keys[i - 1]);
    }
}

void Form1::setTextMode(bool on)
{
    m_textMode = on;
    Label1->setText(on ? QStringLiteral("Bitte selbst antworten!") : QStringLiteral("Lösung(en) anklicken"));
    // The label grows with a longer caption, inside the window.
    Label1->resize(std::max(Label1->sizeHint().width(), m_label1Width), Label1->height());
    Label1->move(std::min(m_label1Left, width() - Label1->width()), Label1->y());
    for (int i = 1; i <= 5; ++i) {
        answerField(i)->setReadOnly(!on);
        tickBox(i)->setVisible(!on);
    }
}

} // namespace Examinee
