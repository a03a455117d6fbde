// The grade key window: nine presets of grade names and thresholds, editable before an evaluation starts.
#include "teacher/evaluation/GradeKeyWindow.h"

#include "platform/AccessibleNames.h"
#include "platform/CoveredControls.h"
#include "platform/DesignLayout.h"
#include "platform/WindowScaling.h"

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

// Design pixels for a screen 1080 high; the constructor scales the finished layout once.
constexpr int DesignWidth = 654;
constexpr int DesignHeight = 329;
// The panel reaches from here to the bottom edge, 329 - 169 = 160 pixels, and so hides the
// options, which start at y 176.
constexpr int PointsPanelTop = 169;

// Hands back the same pointer in its own type, so creating, placing and storing a control fit in
// one expression. Positions count from the parent's corner, which for the points rows is the
// panel.
template<typename T>
T *placedWithFont(T *widget, const QString &name, int x, int y, int w, int h, int fontPixels)
{
    widget->setObjectName(name);
    widget->setFont(pixelFont(fontPixels));
    widget->setGeometry(x, y, w, h);
    return widget;
}

} // namespace

// Takes the run by value and moves it into the window, which owns it from then on; a reference
// from evaluationRun is valid only as long as the window. Controls must exist before they are
// connected, scaled and given accessible names.
GradeKeyWindow::GradeKeyWindow(QSize screenSize, EvaluationRun run)
    : QWidget(nullptr)
    , m_run(std::move(run))
{
    setObjectName(QStringLiteral("GradeKeyWindow"));
    setWindowTitle(QStringLiteral("Notenschlüssel"));
    createControls();
    // Comes after createControls so that checking the first option there triggers no handler; the
    // window opens with the texts of designGradeKey, not with a preset.
    connectHandlers();
    // Scaled once by screen height : 1080; the points panel then covers the options again.
    const int screenHeight = screenSize.height();
    // For example 2160 / 1080 = 2, which puts the panel's top at 338. A screen height of 0 or less
    // keeps the design size.
    const double factor = screenHeight > 0 ? screenHeight / 1080.0 : 1.0;
    scaleWindow(this, factor);
    pointsPanel->move(0, static_cast<int>(std::lround(PointsPanelTop * factor)));
    // The button shares the panel's area but not its parent, so it has to be stacked above the
    // panel to remain usable when that is shown.
    continueButton->raise();
    AccessibleNames::nameButtonsByCaption(this);
    // The points panel lies over the options while "Sek. II" is chosen.
    new CoveredControls(this);
    // Needed once here because the opening texts do not pass through applyPreset, which otherwise
    // refreshes these names.
    nameThresholdFields();
    // Centres on the area left free by taskbars and the like. This follows scaling because it uses
    // the final size; without a screen the position is left to the platform.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

// The child controls are deleted by QWidget; the pointer arrays do not own them.
GradeKeyWindow::~GradeKeyWindow() = default;

// Sets every control pointer that the other methods use unchecked. Siblings created later lie on
// top, and the default tab order is the order of creation.
void GradeKeyWindow::createControls()
{
    setFixedSize(DesignWidth, DesignHeight);
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, QColor(225, 235, 253));
    setPalette(windowPalette);
    setAutoFillBackground(true);

    // The loop below measures against this width of 630 and shrinks the font one pixel at a time,
    // ending at 16 whether or not the text fits by then.
    levelCaption = placedWithFont(new QLabel(QStringLiteral("Bitte eine zum Test passende Bewertungebene wählen."), this),
                    QStringLiteral("levelCaption"), 16, 8, 630, 32, 24);
    // The heading keeps its 24 pixels where the font allows; a wider fallback font is made to fit.
    for (int pixels = 23; pixels >= 16 && QFontMetrics(levelCaption->font()).horizontalAdvance(levelCaption->text()) > levelCaption->width();
         --pixels)
        levelCaption->setFont(pixelFont(pixels));
    percentCaption = placedWithFont(new QLabel(QStringLiteral("Prozentwerte können auf Wunsch verändert werden."), this),
                     QStringLiteral("percentCaption"), 16, 44, 622, 24, 16);

    // Supplies the opening texts of all fifteen rows: indices 0 to 7 here, 8 to 14 on the panel.
    const Evaluation::GradeKey design = Evaluation::designGradeKey();
    for (int i = 0; i < 8; ++i) {
        // A column every 78 pixels, so index 7 starts at 562 and its field ends at 624, inside the
        // width of 654.
        const int x = 16 + i * 78;
        thresholdEdits[i] = placedWithFont(new QLineEdit(design.thresholds[i], this), QStringLiteral("thresholdEdit%1").arg(i + 1), x, 80, 62, 30, 19);
        gradeNameLabels[i] = placedWithFont(new QLabel(design.names[i], this), QStringLiteral("gradeNameLabel%1").arg(i + 1), x, 116, 74, 26, 19);
    }

    struct Option
    {
        // Address of the member or array element that the loop below fills.
        QRadioButton **button;
        const char *name;
        QString caption;
        int x, y;
    };
    // Ordered as on screen, column by column, which also sets the tab order. The array index
    // follows the handlers instead, so the first entry is element 5.
    const Option options[] = {
        {&presetButtons[5], "presetButton6", QStringLiteral("Ü 8"), 16, 176},
        {&presetButtons[0], "presetButton1", QStringLiteral("1 bis 6"), 16, 212},
        {&presetButtons[1], "presetButton2", QStringLiteral("Förderschule"), 16, 248},
        {&presetButtons[2], "presetButton3", QStringLiteral("ESA"), 200, 176},
        {&presetButtons[3], "presetButton4", QStringLiteral("MSA"), 200, 212},
        {&presetButtons[4], "presetButton5", QStringLiteral("AHR"), 200, 248},
        {&presetButtons[6], "presetButton7", QStringLiteral("Ü 1 - Ü 7,  MSA + AHR"), 360, 176},
        {&presetButtons[7], "presetButton8", QStringLiteral("Ü 2 - Ü 8,  ESA + MSA"), 360, 212},
        {&secondaryTwoButton, "secondaryTwoButton", QStringLiteral("Sek. II"), 360, 248},
    };
    // With the window as common parent the nine buttons exclude each other by Qt's default,
    // although secondaryTwoButton is not in the array.
    for (const Option &option : options)
        *option.button = placedWithFont(new QRadioButton(option.caption, this), QString::fromLatin1(option.name), option.x,
                                option.y, 270, 28, 16);
    presetButtons[5]->setChecked(true);

    continueButton = placedWithFont(new QPushButton(QStringLiteral("&weiter"), this), QStringLiteral("continueButton"), 518, 284, 120, 32, 19);

    // The points panel covers the options while "Sek. II" is chosen.
    pointsPanel = new QWidget(this);
    pointsPanel->setObjectName(QStringLiteral("pointsPanel"));
    pointsPanel->setGeometry(0, PointsPanelTop, DesignWidth, DesignHeight - PointsPanelTop);
    // Makes the panel opaque; a plain child widget would otherwise let the options show through.
    pointsPanel->setAutoFillBackground(true);
    pointsPanel->setPalette(windowPalette);
    for (int i = 0; i < 7; ++i) {
        const int x = 16 + i * 78;
        // Continues the array after the eight main rows: i = 0 fills index 8, whose object name is
        // thresholdEdit9.
        thresholdEdits[8 + i] = placedWithFont(new QLineEdit(design.thresholds[8 + i], pointsPanel), QStringLiteral("thresholdEdit%1").arg(9 + i), x,
                                16, 62, 30, 19);
        gradeNameLabels[8 + i] = placedWithFont(new QLabel(design.names[8 + i], pointsPanel), QStringLiteral("gradeNameLabel%1").arg(9 + i), x, 52,
                                 74, 26, 19);
    }
    backButton = placedWithFont(new QPushButton(QStringLiteral("zurück"), pointsPanel), QStringLiteral("backButton"), 562, 16, 80, 32, 19);
    pointsPanel->hide();
    continueButton->raise();
}

// Binds options by toggled, which also fires for setChecked and arrow keys. closePointsPanel
// depends on that to restore a preset.
void GradeKeyWindow::connectHandlers()
{
    // Pairs each button with its handler. The array positions here must match those in
    // createControls, or an option would write another option's preset.
    const std::pair<QRadioButton *, void (GradeKeyWindow::*)()> handlers[] = {
        {presetButtons[0], &GradeKeyWindow::chooseOneToSix}, {presetButtons[1], &GradeKeyWindow::chooseFoerderschule},
        {presetButtons[2], &GradeKeyWindow::chooseEsa}, {presetButtons[3], &GradeKeyWindow::chooseMsa},
        {presetButtons[4], &GradeKeyWindow::chooseAhr}, {presetButtons[5], &GradeKeyWindow::chooseUe8},
        {presetButtons[6], &GradeKeyWindow::chooseUe1To7}, {presetButtons[7], &GradeKeyWindow::chooseUe2To8},
        {secondaryTwoButton, &GradeKeyWindow::toggleSecondaryTwo},
    };
    for (const auto &[button, handler] : handlers) {
        // A preset is written only when its option becomes selected; clicking the selected option
        // again keeps the teacher's edits.
        connect(button, &QRadioButton::toggled, this, [this, handler = handler](bool checked) {
            // The option that loses the selection emits toggled too, with false, and must write
            // nothing.
            if (checked)
                (this->*handler)();
        });
    }
    connect(continueButton, &QPushButton::clicked, this, &GradeKeyWindow::startEvaluation);
    connect(backButton, &QPushButton::clicked, this, &GradeKeyWindow::closePointsPanel);
}

// Translates the row, counted from 1, to the array index. There is no range check, so row must be
// 1 to 15.
QLineEdit *GradeKeyWindow::thresholdField(int row) const
{
    return thresholdEdits[row - 1];
}

QLabel *GradeKeyWindow::nameLabel(int row) const
{
    return gradeNameLabels[row - 1];
}

// A snapshot of the raw texts; whether the thresholds are numbers is decided by the run. Points
// rows are copied even when the panel is hidden, with sekII telling whether that option is chosen.
Evaluation::GradeKey GradeKeyWindow::gradeKey() const
{
    Evaluation::GradeKey key;
    for (int row = 1; row <= Evaluation::GradeRows; ++row) {
        key.names[row - 1] = nameLabel(row)->text();
        key.thresholds[row - 1] = thresholdField(row)->text();
    }
    key.sekII = secondaryTwoButton->isChecked();
    return key;
}

// The list from presetTexts holds MainGradeRows names followed by as many thresholds, so it needs
// at least twice that many entries. Typed values in these rows are replaced; rows beyond them are
// left as they are.
void GradeKeyWindow::applyPreset(GradePreset preset)
{
    const QStringList texts = Evaluation::presetTexts(preset);
    for (int row = 1; row <= Evaluation::MainGradeRows; ++row)
        nameLabel(row)->setText(texts.at(row - 1));
    for (int row = 1; row <= Evaluation::MainGradeRows; ++row)
        thresholdField(row)->setText(texts.at(Evaluation::MainGradeRows + row - 1));
    // Last, because it reads the names just written.
    nameThresholdFields();
}

// Gives screen readers a name for every field, including those on the hidden panel. Must run again
// after any change of the grade names.
void GradeKeyWindow::nameThresholdFields()
{
    // A field is named by the grade beside it, which changes with the preset.
    for (int row = 1; row <= Evaluation::GradeRows; ++row) {
        // Blanks at the ends are dropped, so a name made of spaces counts as empty: row 7 is then
        // called "Prozentwert 7", while a grade "2" gives "Prozentwert für 2".
        const QString grade = nameLabel(row)->text().simplified();
        thresholdField(row)->setAccessibleName(grade.isEmpty() ? QStringLiteral("Prozentwert %1").arg(row)
                                                               : QStringLiteral("Prozentwert für %1").arg(grade));
    }
}

// The choose methods write texts without checking their option. Selecting an option by mouse, key
// or setChecked reaches them through toggled.
void GradeKeyWindow::chooseOneToSix() { applyPreset(GradePreset::OneToSix); }
void GradeKeyWindow::chooseFoerderschule() { applyPreset(GradePreset::Foerderschule); }
void GradeKeyWindow::chooseEsa() { applyPreset(GradePreset::Esa); }
void GradeKeyWindow::chooseMsa() { applyPreset(GradePreset::Msa); }
void GradeKeyWindow::chooseAhr() { applyPreset(GradePreset::Ahr); }
void GradeKeyWindow::chooseUe8() { applyPreset(GradePreset::Ue8); }
void GradeKeyWindow::chooseUe1To7() { applyPreset(GradePreset::Ue1To7); }
void GradeKeyWindow::chooseUe2To8() { applyPreset(GradePreset::Ue2To8); }

// The checked state survives disabling, so gradeKey still sees "Sek. II" as chosen while the panel
// covers the options.
void GradeKeyWindow::setOptionsReachable(bool reachable)
{
    for (QRadioButton *option : presetButtons)
        option->setEnabled(reachable);
    secondaryTwoButton->setEnabled(reachable);
}

// Handles only the switch to "Sek. II"; the way back is closePointsPanel, since the options are
// disabled in between.
void GradeKeyWindow::toggleSecondaryTwo()
{
    pointsPanel->show();
    continueButton->raise();
    // The panel covers the options: no key may reach them and apply a preset unseen. The focus
    // goes to the first points field, not on to "&weiter".
    thresholdEdits[8]->setFocus();
    // Follows the change of focus, because Qt would move the focus on by itself if the focused
    // option were disabled.
    setOptionsReachable(false);
    applyPreset(GradePreset::SekII);
}

// Enables the options before focusing one, as a disabled button takes no focus, and hides the
// panel after the focus has left it.
void GradeKeyWindow::closePointsPanel()
{
    setOptionsReachable(true);
    // Also unchecks secondaryTwoButton and, through toggled, runs chooseUe8, so the main rows lose
    // the points preset and any edits made to it.
    presetButtons[5]->setChecked(true);
    presetButtons[5]->setFocus();
    pointsPanel->hide();
}

// The key is read from the hidden controls, which keep their texts. If the run refuses it, the
// window reappears with the same entries; otherwise it stays hidden.
void GradeKeyWindow::startEvaluation()
{
    hide();
    // A threshold that is not a number brings the window back to mend it.
    if (m_run.run(gradeKey()) == EvaluationRun::Outcome::KeyRefused)
        show();
}

// Receives F1 from child controls that leave it unused. The window only emits the signal and
// leaves showing the help to whoever is connected.
void GradeKeyWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        emit helpRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}
