// The grade key window: nine presets of grade names and thresholds, editable before an evaluation starts.
#include "Form3.h"

#include "DesignLayout.h"
#include "Form1.h"
#include "TeacherApp.h"
#include "WindowScaling.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QGuiApplication>

#include <cmath>

using Evaluation::GradePreset;

namespace {

// Layout is in design pixels for a screen 1080 high. createControls uses these numbers unscaled,
// and the constructor stretches the finished window afterwards.
constexpr int DesignWidth = 654;
constexpr int DesignHeight = 329;
// Used twice: for the panel's design geometry and again after scaling. The options start at y 176,
// just below this edge, so the panel hides them while the main grade rows above stay visible.
constexpr int PointsPanelTop = 169;

// Returns the pointer with its own type, so a control can be created, placed and stored in its
// member in one expression. Coordinates are relative to the widget's parent, so controls on Panel1
// count from the panel's corner.
template<typename T>
T *placedWithFont(T *widget, const QString &name, int x, int y, int w, int h, int fontPixels)
{
    widget->setObjectName(name);
    widget->setFont(pixelFont(fontPixels));
    widget->setGeometry(x, y, w, h);
    return widget;
}

} // namespace

// Builds the controls, connects them, scales the window and then centres it, in that order:
// scaling needs the finished controls and centring needs the final size. The window keeps a
// reference to app, so app must outlive it.
Form3::Form3(TeacherApp &app)
    : QWidget(nullptr)
    , m_app(app)
    , m_run(app)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Notenschlüssel"));
    createControls();
    // Connected after createControls has checked RadioButton6, so that first check runs no handler
    // and the fields open with the texts of designGradeKey.
    connectHandlers();
    // Scaled once by screen height : 1080; the points panel then covers the options again.
    const int screenHeight = m_app.environment.screenSize.height();
    // A screen 1440 high gives 1440 / 1080 = 1.33, one 2160 high gives 2. A height of 0 or less
    // falls back to the design size.
    const double factor = screenHeight > 0 ? screenHeight / 1080.0 : 1.0;
    scaleWindow(this, factor);
    // The top edge is rounded to the nearest pixel from the design value: 169 * 1.333 = 225.3
    // becomes 225.
    Panel1->move(0, static_cast<int>(std::lround(PointsPanelTop * factor)));
    // Button1 is a sibling of the panel and lies inside its area (design y 284, panel from 169 to
    // 329). It must be stacked above the panel to stay visible and clickable.
    Button1->raise();
    // Without a primary screen the window is not moved and the platform's default position stands.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

// The controls are children of the window or of Panel1, so QWidget deletes them. The member
// pointers own nothing.
Form3::~Form3() = default;

// Fills every control member, which the other methods then use without a null check. Creation
// order counts: later siblings lie above earlier ones, and Qt's default tab order follows
// construction.
void Form3::createControls()
{
    setFixedSize(DesignWidth, DesignHeight);
    // Kept in a variable because Panel1 takes the same palette below, which makes it blend into
    // the window.
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, QColor(225, 235, 253));
    setPalette(windowPalette);
    setAutoFillBackground(true);

    // The width of 630 is the limit for the loop below, which steps from 23 pixels down to 16 and
    // stops at the first size that fits. At 16 the text stays even if it is still wider.
    Label9 = placedWithFont(new QLabel(QStringLiteral("Bitte eine zum Test passende Bewertungebene wählen."), this),
                    QStringLiteral("Label9"), 16, 8, 630, 32, 24);
    // The heading keeps its 24 pixels where the font allows; a wider fallback font is made to fit.
    for (int pixels = 23; pixels >= 16 && QFontMetrics(Label9->font()).horizontalAdvance(Label9->text()) > Label9->width();
         --pixels)
        Label9->setFont(pixelFont(pixels));
    Label10 = placedWithFont(new QLabel(QStringLiteral("Prozentwerte können auf Wunsch verändert werden."), this),
                     QStringLiteral("Label10"), 16, 44, 622, 24, 16);

    const Evaluation::GradeKey design = Evaluation::designGradeKey();
    // Addresses of the members, so that a loop can fill the individually named pointers.
    QLineEdit **edits[] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &Edit6, &Edit7, &Edit8};
    QLabel **labels[] = {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6, &Label7, &Label8};
    for (int i = 0; i < 8; ++i) {
        // Columns are 78 pixels apart: the first starts at 16, the eighth at 16 + 7 * 78 = 562.
        const int x = 16 + i * 78;
        *edits[i] = placedWithFont(new QLineEdit(design.thresholds[i], this), QStringLiteral("Edit%1").arg(i + 1), x, 80, 62, 30, 19);
        *labels[i] = placedWithFont(new QLabel(design.names[i], this), QStringLiteral("Label%1").arg(i + 1), x, 116, 74, 26, 19);
    }

    struct Option
    {
        QRadioButton **button;
        const char *name;
        QString caption;
        int x, y;
    };
    // Listed column by column as seen on screen, not by number, so the tab order runs down each
    // column.
    const Option options[] = {
        {&RadioButton6, "RadioButton6", QStringLiteral("Ü 8"), 16, 176},
        {&RadioButton1, "RadioButton1", QStringLiteral("1 bis 6"), 16, 212},
        {&RadioButton2, "RadioButton2", QStringLiteral("Förderschule"), 16, 248},
        {&RadioButton3, "RadioButton3", QStringLiteral("ESA"), 200, 176},
        {&RadioButton4, "RadioButton4", QStringLiteral("MSA"), 200, 212},
        {&RadioButton5, "RadioButton5", QStringLiteral("AHR"), 200, 248},
        {&RadioButton7, "RadioButton7", QStringLiteral("Ü 1 - Ü 7,  MSA + AHR"), 360, 176},
        {&RadioButton8, "RadioButton8", QStringLiteral("Ü 2 - Ü 8,  ESA + MSA"), 360, 212},
        {&RadioButton9, "RadioButton9", QStringLiteral("Sek. II"), 360, 248},
    };
    // All nine buttons share the window as parent, so Qt treats them as one exclusive group:
    // checking one unchecks the rest.
    for (const Option &option : options)
        *option.button = placedWithFont(new QRadioButton(option.caption, this), QString::fromLatin1(option.name), option.x,
                                option.y, 270, 28, 16);
    RadioButton6->setChecked(true);

    Button1 = placedWithFont(new QPushButton(QStringLiteral("&weiter"), this), QStringLiteral("Button1"), 518, 284, 120, 32, 19);

    // The points panel covers the options while "Sek. II" is chosen.
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, PointsPanelTop, DesignWidth, DesignHeight - PointsPanelTop);
    // A plain child widget paints no background by itself. Without this the options would show
    // through the panel.
    Panel1->setAutoFillBackground(true);
    Panel1->setPalette(windowPalette);
    // Rows 9 to 15. The labels start at Label11 because Label9 and Label10 are the two captions at
    // the top.
    QLineEdit **panelEdits[] = {&Edit9, &Edit10, &Edit11, &Edit12, &Edit13, &Edit14, &Edit15};
    QLabel **panelLabels[] = {&Label11, &Label12, &Label13, &Label14, &Label15, &Label16, &Label17};
    for (int i = 0; i < 7; ++i) {
        const int x = 16 + i * 78;
        *panelEdits[i] = placedWithFont(new QLineEdit(design.thresholds[8 + i], Panel1), QStringLiteral("Edit%1").arg(9 + i), x,
                                16, 62, 30, 19);
        *panelLabels[i] = placedWithFont(new QLabel(design.names[8 + i], Panel1), QStringLiteral("Label%1").arg(11 + i), x, 52,
                                 74, 26, 19);
    }
    Button2 = placedWithFont(new QPushButton(QStringLiteral("zurück"), Panel1), QStringLiteral("Button2"), 562, 16, 80, 32, 19);
    Panel1->hide();
    Button1->raise();
}

// The options are bound to toggled rather than clicked, so a handler also runs when code calls
// setChecked or the arrow keys move the selection. Button2Click relies on this.
void Form3::connectHandlers()
{
    const std::pair<QRadioButton *, void (Form3::*)()> handlers[] = {
        {RadioButton1, &Form3::RadioButton1Click}, {RadioButton2, &Form3::RadioButton2Click},
        {RadioButton3, &Form3::RadioButton3Click}, {RadioButton4, &Form3::RadioButton4Click},
        {RadioButton5, &Form3::RadioButton5Click}, {RadioButton6, &Form3::RadioButton6Click},
        {RadioButton7, &Form3::RadioButton7Click}, {RadioButton8, &Form3::RadioButton8Click},
        {RadioButton9, &Form3::RadioButton9Click},
    };
    for (const auto &[button, handler] : handlers) {
        // A preset is written only when its option becomes selected; clicking the selected option
        // again keeps the teacher's edits.
        connect(button, &QRadioButton::toggled, this, [this, handler = handler](bool checked) {
            // A change of selection emits toggled twice, once from the option losing the check and
            // once from the one gaining it. Only the latter may write a preset.
            if (checked)
                (this->*handler)();
        });
    }
    connect(Button1, &QPushButton::clicked, this, &Form3::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &Form3::Button2Click);
}

// Rows count from 1, and the row is used as an index unchecked, so callers must stay within 1 to
// 15.
QLineEdit *Form3::thresholdField(int row) const
{
    QLineEdit *const fields[] = {Edit1, Edit2,  Edit3,  Edit4,  Edit5,  Edit6,  Edit7, Edit8,
                                 Edit9, Edit10, Edit11, Edit12, Edit13, Edit14, Edit15};
    return fields[row - 1];
}

// Skips the captions Label9 and Label10: row 8 is Label8, row 9 is Label11, row 15 is Label17.
QLabel *Form3::nameLabel(int row) const
{
    QLabel *const labels[] = {Label1,  Label2,  Label3,  Label4,  Label5,  Label6,  Label7, Label8,
                              Label11, Label12, Label13, Label14, Label15, Label16, Label17};
    return labels[row - 1];
}

// Copies the texts as typed, without checking that they are numbers. The points rows are included
// even while the panel is hidden; sekII says whether that option was chosen.
Evaluation::GradeKey Form3::gradeKey() const
{
    Evaluation::GradeKey key;
    for (int row = 1; row <= Evaluation::GradeRows; ++row) {
        key.names[row - 1] = nameLabel(row)->text();
        key.thresholds[row - 1] = thresholdField(row)->text();
    }
    key.sekII = RadioButton9->isChecked();
    return key;
}

// presetTexts lists the names first and the thresholds after them, so row 1 takes its name from
// index 0 and its threshold from index MainGradeRows. Edits in these rows are overwritten, while
// later rows keep their text.
void Form3::applyPreset(GradePreset preset)
{
    const QStringList texts = Evaluation::presetTexts(preset);
    for (int row = 1; row <= Evaluation::MainGradeRows; ++row)
        nameLabel(row)->setText(texts.at(row - 1));
    for (int row = 1; row <= Evaluation::MainGradeRows; ++row)
        thresholdField(row)->setText(texts.at(Evaluation::MainGradeRows + row - 1));
}

// These handlers only write texts. Calling one directly does not check its option, so gradeKey
// would still report sekII from the option checked before.
void Form3::RadioButton1Click() { applyPreset(GradePreset::OneToSix); }
void Form3::RadioButton2Click() { applyPreset(GradePreset::Foerderschule); }
void Form3::RadioButton3Click() { applyPreset(GradePreset::Esa); }
void Form3::RadioButton4Click() { applyPreset(GradePreset::Msa); }
void Form3::RadioButton5Click() { applyPreset(GradePreset::Ahr); }
void Form3::RadioButton6Click() { applyPreset(GradePreset::Ue8); }
void Form3::RadioButton7Click() { applyPreset(GradePreset::Ue1To7); }
void Form3::RadioButton8Click() { applyPreset(GradePreset::Ue2To8); }

// Disabling leaves the checked state alone, so RadioButton9 stays checked under the panel and
// gradeKey keeps reporting sekII.
void Form3::setOptionsReachable(bool reachable)
{
    for (QRadioButton *option : {RadioButton1, RadioButton2, RadioButton3, RadioButton4, RadioButton5, RadioButton6,
                                 RadioButton7, RadioButton8, RadioButton9})
        option->setEnabled(reachable);
}

void Form3::RadioButton9Click()
{
    Panel1->show();
    Button1->raise();
    // The panel covers the options: no key may reach them and apply a preset unseen. The focus
    // goes to the first points field, not on to "&weiter".
    Edit9->setFocus();
    // Done after the focus has moved: Qt passes the focus on to the next control when the focused
    // one is disabled.
    setOptionsReachable(false);
    applyPreset(GradePreset::SekII);
}

// Undoes RadioButton9Click. The options are enabled first because a disabled button cannot take
// the focus, and the panel goes last, when the focus has already left it.
void Form3::Button2Click()
{
    setOptionsReachable(true);
    // Unchecks RadioButton9 through the exclusive group, which clears sekII, and runs
    // RadioButton6Click through toggled, so the main rows get the Ue8 preset.
    RadioButton6->setChecked(true);
    RadioButton6->setFocus();
    Panel1->hide();
}

// Hides the window, then hands the run a copy of the key as shown. After a refusal the same window
// returns with the typed texts intact; after other outcomes it stays hidden.
void Form3::Button1Click()
{
    hide();
    // A threshold that is not a number brings the window back to mend it.
    if (m_run.run(gradeKey()) == EvaluationRun::Outcome::KeyRefused)
        show();
}

// Keys that the focused control does not use are passed up to the window, so F1 arrives here.
// Returning without the base call leaves the event accepted.
void Form3::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        m_app.form1()->Button6Click();
        return;
    }
    QWidget::keyPressEvent(event);
}
