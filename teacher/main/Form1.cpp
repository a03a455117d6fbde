// The teacher program's main window: start page, folder choice, editor view and evaluation view.
#include "Form1.h"

#include "ClickPanel.h"
#include "DesignLayout.h"
#include "StartPictures.h"
#include "TeacherApp.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

namespace {

// Builds the main window's widget tree in code and connects its signals to the handlers. The
// constructor creates the controls first, because both the connections and FormCreate use the
// pointers filled there. Small builder functions give a control its font, text and hint and pass
// it to placed with a name, a design position and a visible flag. The controls of the different
// views are mostly siblings in one window, many of them hidden at first, so handlers change the
// view by showing, hiding and raising them.
constexpr int DesignWidth = 1354;
// Positions and sizes in createControls are in these unscaled design pixels. FormCreate scales the
// finished window afterwards, so a new control needs its design numbers here, not scaled ones.
constexpr int DesignHeight = 733;

// The parent owns the new button, so callers keep the returned pointer but must not delete it. An
// empty hint, the default, means no tooltip.
QPushButton *button(QWidget *parent, const char *name, const QString &text, int x, int y, int w, int h,
                    bool visible, const QString &hint = QString())
{
    auto *b = new QPushButton(text, parent);
    b->setFont(pixelFont(13));
    b->setToolTip(hint);
    return placed(b, name, x, y, w, h, visible);
}

// The caller gives no size; width and height go to placed as 0, as they do for the labels.
QCheckBox *checkBox(QWidget *parent, const char *name, const QString &text, int x, int y, bool visible)
{
    auto *c = new QCheckBox(text, parent);
    c->setFont(pixelFont(13));
    return placed(c, name, x, y, 0, 0, visible);
}

// Edits are created visible even though the start page must not show them: Panel1 hides them by
// lying on top. The lowest one starts at 416 and is 32 high, so it ends at 448, just inside the
// panel's height of 449.
QLineEdit *edit(QWidget *parent, const char *name, int x, int y, int w, int h)
{
    auto *e = new QLineEdit(parent);
    e->setFont(pixelFont(19));
    return placed(e, name, x, y, w, h, true);
}

// The font size is a parameter here because the labels differ, from 19 pixels for Label1 to 32 for
// Label2.
QLabel *label(QWidget *parent, const char *name, const QString &text, int x, int y, int pixels)
{
    auto *l = new QLabel(text, parent);
    l->setFont(pixelFont(pixels));
    return placed(l, name, x, y, 0, 0, true);
}

// The panel always starts hidden; a caller that wants it at once, as for Panel1, has to show it
// itself. The palette is copied, changed and set again because a widget hands out its palette
// read-only.
QWidget *colourPanel(QWidget *parent, const char *name, const QColor &colour, int x, int y, int w, int h)
{
    auto *p = new QWidget(parent);
    p->setAutoFillBackground(true);
    QPalette palette = p->palette();
    palette.setColor(QPalette::Window, colour);
    p->setPalette(palette);
    return placed(p, name, x, y, w, h, false);
}

// ClickPanel already switches on background filling in its constructor, so setting the Window
// colour is enough to turn the panel red. It starts hidden and has a fixed size of 25 by 25.
ClickPanel *redPanel(QWidget *parent, const char *name, int x, int y, const QString &hint)
{
    auto *p = new ClickPanel(QStringLiteral("X"), parent);
    QPalette palette = p->palette();
    palette.setColor(QPalette::Window, QColor(0xE0, 0x20, 0x20));
    palette.setColor(QPalette::WindowText, Qt::white);
    p->setPalette(palette);
    p->setFont(pixelFont(13, true));
    p->setToolTip(hint);
    p->setCursor(Qt::PointingHandCursor);
    return placed(p, name, x, y, 25, 25, false);
}

// The list is built on the first call and then kept until the program ends, so the returned
// reference stays valid. Each entry is one line of the note and an empty entry is a blank line;
// createControls joins them with line feeds for Memo1.
const QStringList &choiceModelNote()
{
    static const QStringList lines = {
        QString(),
        QStringLiteral("   Single- oder Multiple-Choice?"),
        QString(),
        QStringLiteral("   Entscheidend für die Bewertung ist es, ob es sich um einen Single-Choice- oder um einen Multiple-Choice-Test handelt."),
        QString(),
        QStringLiteral("   Beim Single-Choice ist nur eine Antwort richtig. Für die komplette Frage gibt es maximal einen Punkt oder eben keinen Punkt."),
        QString(),
        QStringLiteral("   Bei Multiple-Choice werden Fehlerpunkte von der Anzahl der Antwortmöglichkeiten abgezogen. Das ergibt dann die Punktzahl."),
        QStringLiteral("   Es sei denn, es gibt mehr falsche als richtige Antworten, dann ist die Punktzahl 0. Negative Punktzahlen gibt es nicht."),
        QString(),
        QStringLiteral("   Dies ist ein Multiple-Choice-Programm. Die Bewertung erfolgt nach dem oben beschriebenen Modell. Wichtig, dass sich richtige"),
        QStringLiteral("   und falsche Antworten die Waage halten, ansonsten würde ohne ein Kreuz zu setzen, eine 3 oder besser erreicht. Auch zu viele"),
        QStringLiteral("   Scherzantworten/ sehr leichte Antworten verfälschen das Ergebnis zu überdurchschnittlich guten Noten. Fällt es dir schwer,"),
        QStringLiteral("   immer 5 gleichwertige Antworten zu bieten, dann wähle lieber einen Single-Choice Test."),
        QString(),
        QStringLiteral("   Soll ein Single-Choice-Test erstellt werden, bitte die Option anzuklicken."),
        QString(),
        QString(),
        QStringLiteral("   PS"),
        QStringLiteral("   Zum Schließen dieser Erklärung nochmal auf das blaue i tippen!"),
        QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "),
        QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "),
    };
    return lines;
}

} // namespace

// The null parent makes this a top-level window. The form keeps a reference to the application
// object, not a copy, so that object must outlive the window.
Form1::Form1(TeacherApp &app)
    : QWidget(nullptr)
    , m_app(app)
{
    setObjectName(QStringLiteral("Form1"));
    createControls();
    connectHandlers();
    FormCreate();
}

// The controls are children of the window, directly or through a panel, and Qt deletes children
// with their parent, so nothing is freed by hand.
Form1::~Form1() = default;

// The order of creation is also the stacking order: a later sibling lies over an earlier one. That
// is why the background picture comes first, Panel1 follows the question controls it covers, and
// Panel5 comes near the end. Moving a block can therefore hide a control or uncover one.
void Form1::createControls()
{
    setWindowTitle(QStringLiteral("Ankrix - Lehrkraft Modul "));
    setFixedSize(DesignWidth, DesignHeight);
    // The system's active-caption colour of the original desktop.
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, QColor(0x99, 0xB4, 0xD1));
    setPalette(windowPalette);
    setAutoFillBackground(true);

    Image2 = placed(new QLabel(this), "Image2", 0, 0, DesignWidth, DesignHeight, true);
    Image2->setPixmap(StartPictures::background(QSize(DesignWidth, DesignHeight)));
    // Stretching keeps the background covering its label after the window is scaled. Image1 works
    // differently: its picture is drawn in FormCreate for the size it has by then.
    Image2->setScaledContents(true);

    // The question area; covered by the start picture panel at start.
    Label3 = label(this, "Label3", QStringLiteral("  Frage, Rechenaufgabe, Vokabel oder Satzfragment: "), 80, 8, 24);
    Label4 = label(this, "Label4", QStringLiteral("1"), 24, 48, 24);
    Edit1 = edit(this, "Edit1", 80, 48, 1117, 32);
    CheckBox14 = checkBox(this, "CheckBox14", QString(), 80, 96, true);
    TransparentMemo1 = placed(new QLabel(QStringLiteral("Die Frage soll per Text beantwortet werden, Nacharbeit durch "
                                                       "Lehrkraft erforderlich! (siehe Hilfe)"),
                                        this),
                             "TransparentMemo1", 104, 96, 889, 25, true);
    TransparentMemo1->setFont(pixelFont(13));
    TransparentMemo1->setAttribute(Qt::WA_TranslucentBackground);
    Label1 = label(this, "Label1", QStringLiteral(" Lösung anklicken "), 1128, 96, 19);
    // The three arrays run in parallel, and the middle one holds the addresses of the members, so
    // the loop fills the members themselves. For i = 2 it creates the field at y 272, names it
    // "Edit4" and stores it in Edit4. A change of order must be made in all three.
    const int answerTops[] = {128, 200, 272, 344, 416};
    QLineEdit **answerEdits[] = {&Edit2, &Edit3, &Edit4, &Edit5, &Edit6};
    const char *answerNames[] = {"Edit2", "Edit3", "Edit4", "Edit5", "Edit6"};
    for (int i = 0; i < 5; ++i)
        *answerEdits[i] = edit(this, answerNames[i], 80, answerTops[i], 1097, 32);
    // The key box numbers run five ahead of the answers: CheckBox6 belongs to answer 1, CheckBox10
    // to answer 5. The boxes sit 7 to 12 pixels below the tops of their answer fields, so their
    // positions have a table of their own instead of a fixed offset.
    const int keyTops[] = {136, 208, 280, 356, 423};
    QCheckBox **keyBoxes[] = {&CheckBox6, &CheckBox7, &CheckBox8, &CheckBox9, &CheckBox10};
    const char *keyNames[] = {"CheckBox6", "CheckBox7", "CheckBox8", "CheckBox9", "CheckBox10"};
    for (int i = 0; i < 5; ++i)
        *keyBoxes[i] = checkBox(this, keyNames[i], QString(), 1184, keyTops[i], true);
    // These five boxes stand to the right of the key boxes, 24 to 28 pixels further along, one
    // beside each answer.
    const int choiceLefts[] = {1212, 1212, 1212, 1208, 1208};
    const int choiceTops[] = {128, 200, 272, 348, 415};
    QCheckBox **choiceBoxes[] = {&CheckBox1, &CheckBox2, &CheckBox3, &CheckBox4, &CheckBox5};
    const char *choiceNames[] = {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4", "CheckBox5"};
    // The boxes start both hidden and disabled. Button10Click shows them but does not enable them,
    // so becoming visible does not yet make them clickable.
    for (int i = 0; i < 5; ++i) {
        *choiceBoxes[i] = checkBox(this, choiceNames[i], QString(), choiceLefts[i], choiceTops[i], false);
        (*choiceBoxes[i])->setEnabled(false);
    }

    // The start picture panel, aligned to the top, covers the question area.
    Panel1 = colourPanel(this, "Panel1", QColor(0xFF, 0xFF, 0xE1), 0, 0, DesignWidth, 449);
    // colourPanel creates its panel hidden, but this one belongs to the start page and has to be
    // there from the beginning.
    Panel1->setVisible(true);
    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    const QSize startPicture = StartPictures::startPictureSize();
    // Centres the picture horizontally at the top of the panel: a picture 1000 pixels wide would
    // start at (1354 - 1000) / 2 = 177. The label stays empty until FormCreate draws the picture
    // for the scaled size.
    Image1->setGeometry((DesignWidth - startPicture.width()) / 2, 0, startPicture.width(), startPicture.height());

    Memo1 = new QPlainTextEdit(this);
    Memo1->setFont(pixelFont(16));
    Memo1->setPlainText(choiceModelNote().join(QLatin1Char('\n')));
    Memo1->setReadOnly(true);
    // The note ends at 8 + 441 = 449, level with the lower edge of Panel1. The info button that
    // opens and closes it starts at 452, so it stays reachable while the note is open.
    placed(Memo1, "Memo1", 200, 8, 953, 441, false);

    // This is a plain container; the layout created on it arranges the tool buttons, so they need
    // no positions of their own.
    MediaPlayer1 = placed(new QWidget(this), "MediaPlayer1", 888, 16, 253, 30, false);
    {
        auto *bar = new QHBoxLayout(MediaPlayer1);
        bar->setContentsMargins(0, 0, 0, 0);
        bar->setSpacing(1);
        const QStringList symbols = {QStringLiteral("▶"), QStringLiteral("❚❚"), QStringLiteral("■"),
                                     QStringLiteral("⏭"), QStringLiteral("⏮"), QStringLiteral("⏩"),
                                     QStringLiteral("⏪")};
        const QStringList names = {QStringLiteral("Play"), QStringLiteral("Pause"), QStringLiteral("Stop"),
                                   QStringLiteral("Next"), QStringLiteral("Prev"), QStringLiteral("Step"),
                                   QStringLiteral("Back")};
        // Symbols and names belong together by index, so both lists must keep the same length and
        // order. The first button becomes "MediaPlayer1Play". No member points to these buttons,
        // so code that needs one has to look it up by that object name. They start disabled.
        for (int i = 0; i < symbols.size(); ++i) {
            auto *tool = new QToolButton(MediaPlayer1);
            tool->setObjectName(QStringLiteral("MediaPlayer1") + names.at(i));
            tool->setText(symbols.at(i));
            tool->setEnabled(false);
            tool->setCursor(Qt::PointingHandCursor);
            bar->addWidget(tool);
        }
    }

    BitBtn1 = button(this, "BitBtn1", QString(), 699, 452, 33, 33, false);
    BitBtn1->setIcon(StartPictures::infoIcon());
    BitBtn1->setIconSize(QSize(24, 24));
    CheckBox15 = checkBox(this, "CheckBox15", QStringLiteral("Single Choice"), 576, 459, false);
    Button8 = button(this, "Button8", QStringLiteral("zurück"), 48, 467, 120, 25, false);
    Button12 = button(this, "Button12", QStringLiteral("Frage aufnehmen"), 200, 467, 145, 25, false, QStringLiteral("weiter"));
    // Button12 and BitBtn2 share the same top left corner and the same click handler. BitBtn2 is
    // created later and is wider, 209 against 145, so it covers Button12 when both are visible, as
    // after Button9Click.
    BitBtn2 = button(this, "BitBtn2", QStringLiteral("Frage aufnehmen, weiter   "), 200, 467, 209, 25, false);
    BitBtn2->setIcon(StartPictures::forwardIcon());
    BitBtn2->setLayoutDirection(Qt::RightToLeft); // picture right of the text
    // The start page's buttons are the ones created visible: Button9, Button10, Button6 and
    // Button1, in one column at x 576 with 34 pixels from one to the next. The other buttons wait
    // hidden for their view.
    Button9 = button(this, "Button9", QStringLiteral("MC erstellen"), 576, 493, 120, 25, true);
    Button24 = button(this, "Button24", QStringLiteral("zum Projektordner"), 48, 500, 120, 25, false);
    Button25 = button(this, "Button25", QStringLiteral("Aufgabe löschen"), 200, 500, 145, 25, false,
                      QStringLiteral("Die aktuelle Aufgabe wird gelöscht!"));
    Button10 = button(this, "Button10", QStringLiteral("MC auswerten"), 576, 527, 120, 25, true);
    Button3 = button(this, "Button3", QStringLiteral("speichern"), 48, 533, 120, 25, false);
    Button26 = button(this, "Button26", QStringLiteral("Aufgabe einfügen"), 200, 533, 145, 25, false,
                      QStringLiteral("Fügt freie Zeilen für eine neue Aufgabe in bestehenden Test ein."));
    Button6 = button(this, "Button6", QStringLiteral("Hilfe immer F1"), 576, 561, 120, 25, true);
    // Shared by the two print buttons, Button13 and Button16.
    const QString printHint = QStringLiteral("Es ensteht zunächst ein Dokument, drucke nur beschriebene Seiten, X von 30");
    Button13 = button(this, "Button13", QStringLiteral("Test ausdrucken"), 48, 566, 120, 25, false, printHint);
    Button18 = button(this, "Button18", QStringLiteral("Grafik einbinden"), 200, 566, 145, 25, false);
    // Button18 ends at 200 + 145 = 345, so a left edge of 344 makes the red panel join it without
    // a gap. Panel4 meets Button19 in the same way.
    Panel3 = redPanel(this, "Panel3", 344, 565, QStringLiteral("Grafik löschen"));
    Button1 = button(this, "Button1", QStringLiteral("Ende"), 576, 595, 120, 25, true);
    Button16 = button(this, "Button16", QStringLiteral("Lösung drucken"), 48, 598, 120, 25, false, printHint);
    Button19 = button(this, "Button19", QStringLiteral("Sound oder Film"), 200, 599, 145, 25, false,
                      QStringLiteral("Unterstützt MP3, WAV und WMV, andere Formate mit z.B. Format Factory umwandeln"));
    Panel4 = redPanel(this, "Panel4", 344, 599, QStringLiteral("Film, Sound oder Mikroaufnahme löschen"));
    Button4 = button(this, "Button4", QStringLiteral("Sprachaufnahme über  Mikrofon starten"), 48, 632, 297, 25, false);
    Button15 = button(this, "Button15", QStringLiteral("Mikrofonaufnahme stoppen"), 48, 664, 297, 25, false);
    Button21 = button(this, "Button21", QStringLiteral("Play again"), 1136, 552, 120, 25, false);
    Button20 = button(this, "Button20", QStringLiteral("Stop Media"), 1136, 584, 120, 25, false);

    const QColor optionColour(0xF0, 0xF0, 0xF0);
    // The option panels are coloured strips behind the check boxes, not their parents. A strip and
    // its box must therefore be shown separately, and the box has to lie in front; Button10Click
    // takes care of both.
    Panel7 = colourPanel(this, "Panel7", optionColour, 872, 493, 226, 25);
    CheckBox11 = checkBox(this, "CheckBox11", QStringLiteral("erzeuge  Rückmeldedatei/-en "), 880, 496, false);
    CheckBox11->setChecked(true);
    CheckBox11->setToolTip(QStringLiteral("ohne HTML Datei  pruefe ich schneller!"));
    Panel6 = colourPanel(this, "Panel6", optionColour, 872, 527, 226, 25);
    CheckBox12 = checkBox(this, "CheckBox12", QStringLiteral("drucke Ergebnisliste"), 880, 530, false);
    Panel8 = colourPanel(this, "Panel8", optionColour, 872, 561, 226, 25);
    CheckBox13 = checkBox(this, "CheckBox13", QStringLiteral("öffne Ergebnisliste"), 880, 561, false);
    Button27 = button(this, "Button27", QStringLiteral("Textantwort korrigieren/ überprüfen"), 872, 595, 226, 25, false,
                      QStringLiteral("Textantworten erst korrigieren, speichern dann auswerten!"));
    // Its hint is set but never displayed.
    Button7 = button(this, "Button7", QStringLiteral("Laden und Auswerten"), 872, 629, 226, 25, false);
    // The text goes into a dynamic property, which Qt does not display, and not through the hint
    // argument of button, which would make it a tooltip.
    Button7->setProperty("hint", QStringLiteral("Bei festgelegtem Notenschlüssel werden Endnoten gleich mitgeliefert."));
    Panel2 = colourPanel(this, "Panel2", optionColour, 1112, 632, 161, 25);
    ProgressBar1 = new QProgressBar(Panel2);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // QProgressBar ignores values outside its range, so code that reports progress has to count
    // within 0 to 135.
    ProgressBar1->setRange(0, 135);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setGeometry(0, 0, 161, 25);
    Label2 = label(this, "Label2", QString(), 1112, 664, 32);
    // The label is created without text, so it gets an explicit size here that leaves room for the
    // text set later.
    Label2->resize(232, 40);

    // Radio buttons with the same parent exclude each other, so checking one unchecks the other
    // and exactly one version is chosen from the start. Both need an explicit hide, because a
    // child that was not hidden appears together with its window.
    RadioButton2 = new QRadioButton(QStringLiteral("A-Version - gelber Testhintergrund"), this);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton2->setChecked(true);
    RadioButton2->hide();
    RadioButton1 = new QRadioButton(QStringLiteral("B-Version - roter Testhintergrund"), this);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->hide();

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFont(pixelFont(12)); // the panels' text, scaled with the window
    StatusBar1->setSizeGripEnabled(false);
    // No layout manages the window, so the bar is put at the bottom by hand: 733 - 22 = 711.
    // FormCreate sets it again after scaling.
    StatusBar1->setGeometry(0, DesignHeight - 22, DesignWidth, 22);
    m_statusPanel0 = new QLabel(StatusBar1);
    m_statusPanel0->setObjectName(QStringLiteral("StatusPanel0"));
    // The first panel has a fixed width; the second is added with a stretch of 1 and takes what is
    // left of the bar.
    m_statusPanel0->setFixedWidth(1100);
    m_statusPanel1 = new QLabel(StatusBar1);
    m_statusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    m_statusPanel1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    StatusBar1->addWidget(m_statusPanel0);
    StatusBar1->addWidget(m_statusPanel1, 1);

    // The folder choice panel fills the whole client area while it is visible.
    Panel5 = colourPanel(this, "Panel5", QColor(0x00, 0x78, 0xD7), 0, 0, DesignWidth, DesignHeight);
    Panel5->setFont(pixelFont(24));
    Button22 = new QPushButton(QStringLiteral("neuen Projektordner erstellen"), Panel5);
    Button22->setFont(pixelFont(24));
    Button22->setCursor(Qt::PointingHandCursor);
    Button22->setToolTip(QStringLiteral("Um einen neuen Test zu erstellen, drücke hier und erzeuge einen neuen  Ordner!"));
    // The controls of the folder choice are children of Panel5, so they can be created visible and
    // still stay out of sight until the panel is shown. Both buttons are centred: 465 + 425 / 2 is
    // about 677, half the design width.
    placed(Button22, "Button22", 465, 217, 425, 57, true);
    Label6 = new QLabel(QStringLiteral("oder"), Panel5);
    Label6->setFont(pixelFont(32));
    QPalette labelPalette = Label6->palette();
    labelPalette.setColor(QPalette::WindowText, Qt::white);
    Label6->setPalette(labelPalette);
    placed(Label6, "Label6", 643, 341, 0, 0, true);
    Button23 = new QPushButton(QStringLiteral("vorhandenen Test wählen"), Panel5);
    Button23->setFont(pixelFont(24));
    Button23->setCursor(Qt::PointingHandCursor);
    Button23->setToolTip(QStringLiteral("Nachdem du einen Ordner gewählt hast, kannst du den entsprechenden Test öffnen und verändern."));
    placed(Button23, "Button23", 465, 465, 425, 57, true);
    Panel5->raise();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // One tick per second. The clock panel stays empty until the first tick, which needs a running
    // event loop.
    Timer1->setInterval(1000);
    Timer1->start(); // the clock runs from the start
}

// Must run once: a second call would connect each signal again, and one click would then run its
// handler twice.
void Form1::connectHandlers()
{
    connect(Button9, &QPushButton::clicked, this, &Form1::Button9Click);
    connect(Button10, &QPushButton::clicked, this, &Form1::Button10Click);
    connect(Button22, &QPushButton::clicked, this, &Form1::Button22Click);
    connect(Button23, &QPushButton::clicked, this, &Form1::Button23Click);
    connect(Button24, &QPushButton::clicked, this, &Form1::Button24Click);
    connect(Button6, &QPushButton::clicked, this, &Form1::Button6Click);
    connect(BitBtn1, &QPushButton::clicked, this, &Form1::BitBtn1Click);
    connect(Button1, &QPushButton::clicked, this, &Form1::Button1Click);
    connect(Timer1, &QTimer::timeout, this, &Form1::Timer1Timer);

    connect(Button12, &QPushButton::clicked, this, &Form1::Button12Click);
    // Both versions of the button lead to the same handler, so it does not matter which one is in
    // front.
    connect(BitBtn2, &QPushButton::clicked, this, &Form1::Button12Click);
    connect(Button8, &QPushButton::clicked, this, &Form1::Button8Click);
    connect(Button3, &QPushButton::clicked, this, &Form1::Button3Click);
    connect(Button25, &QPushButton::clicked, this, &Form1::Button25Click);
    connect(Button26, &QPushButton::clicked, this, &Form1::Button26Click);
    // The check boxes use clicked, not toggled. Qt emits clicked when the user operates the box
    // but not when code calls setChecked, so setting ticks from code does not run these handlers.
    connect(CheckBox14, &QCheckBox::clicked, this, &Form1::CheckBox14Click);
    connect(CheckBox15, &QCheckBox::clicked, this, &Form1::CheckBox15Click);
    connect(CheckBox6, &QCheckBox::clicked, this, &Form1::CheckBox6Click);
    connect(CheckBox7, &QCheckBox::clicked, this, &Form1::CheckBox7Click);
    connect(CheckBox8, &QCheckBox::clicked, this, &Form1::CheckBox8Click);
    connect(CheckBox9, &QCheckBox::clicked, this, &Form1::CheckBox9Click);
    connect(CheckBox10, &QCheckBox::clicked, this, &Form1::CheckBox10Click);
    connect(Button20, &QPushButton::clicked, this, &Form1::Button20Click);
    connect(Button21, &QPushButton::clicked, this, &Form1::Button21Click);

    connect(Button7, &QPushButton::clicked, this, &Form1::Button7Click);
    connect(Button27, &QPushButton::clicked, this, &Form1::Button27Click);
}

// Panel 0 is the wide left part, used for the project folder; any other number means the right
// part with the clock.
void Form1::setStatusText(int panel, const QString &text)
{
    (panel == 0 ? m_statusPanel0 : m_statusPanel1)->setText(text);
}

// Uses the same mapping as setStatusText; change the two together, or a text would be read from a
// different panel than it was written to.
QString Form1::statusText(int panel) const
{
    return (panel == 0 ? m_statusPanel0 : m_statusPanel1)->text();
}
