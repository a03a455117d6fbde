// The review window: one answer file compared with its key, free-text lines marked, the file saved back.
#include "teacher/review/ReviewWindow.h"

#include "platform/AccessibleNames.h"
#include "platform/CoveredControls.h"
#include "platform/DesignLayout.h"
#include "platform/MediaBar.h"
#include "media/Scaling.h"
#include "teacher/main/TeacherEnvironment.h"
#include "teacher/main/TeacherState.h"
#include "platform/WindowScaling.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSlider>
#include <QStyle>

#include <cmath>

namespace {

constexpr int DesignWidth = 1305;
constexpr int DesignHeight = 672;
constexpr int LineSpacing = 72; // from one answer line to the next
constexpr int FirstAnswerTop = 200;

// The window's background: the active-caption colour of a standard Windows desktop.
const QColor CaptionColour(153, 180, 209);

// Lowers a label's font from its design size until its text fits the given width, so no German
// caption is cut off whatever font the desktop offers.
void fitLabelFont(QLabel *label, int width)
{
    for (int pixels = label->font().pixelSize(); pixels > 9 && QFontMetrics(label->font()).horizontalAdvance(label->text()) > width;)
        label->setFont(pixelFont(--pixels));
}

// A label at its design place; its text ends before right.
QLabel *designLabel(QWidget *parent, const char *name, const QString &text, int x, int y, int pixels, int right = DesignWidth - 8)
{
    auto *label = new QLabel(text, parent);
    label->setFont(pixelFont(pixels));
    fitLabelFont(label, right - x);
    return placed(label, name, x, y, 0, 0, true);
}

QPushButton *designButton(QWidget *parent, const char *name, const QString &text, int x, int y, int w, int h, bool visible)
{
    auto *button = new QPushButton(text, parent);
    button->setFont(pixelFont(13));
    return placed(button, name, x, y, w, h, visible);
}

// A tick the teacher reads but cannot change: no click or key reaches it, and it is not greyed
// out, so the ticks beside each other stay easy to compare.
QCheckBox *tickBox(QWidget *parent, const QString &name, int x, int y)
{
    auto *box = new QCheckBox(parent);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->setFocusPolicy(Qt::NoFocus);
    box->adjustSize();
    box->move(x, y);
    return box;
}

// A caption such as "P r ü f l  i n g" set upright: one letter under the other, blanks left out.
class UprightLabel : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::WindowText));
        const QFontMetrics metrics(font());
        int top = 0;
        for (const QChar letter : text()) {
            if (letter.isSpace())
                continue;
            painter.drawText(QRect(0, top, width(), metrics.height()), Qt::AlignHCenter | Qt::AlignTop, letter);
            top += metrics.height();
        }
    }
};

QLabel *uprightCaption(QWidget *parent, const char *name, const QString &text, int x, int y)
{
    auto *label = new UprightLabel(text, parent);
    label->setFont(pixelFont(14, true));
    return placed(static_cast<QLabel *>(label), name, x, y, 18, 230, true);
}

} // namespace

ReviewWindow::ReviewWindow(const TeacherEnvironment &environment, const TeacherState &state, PictureWindowAccess &pictures)
    : QWidget(nullptr)
    , m_state(state)
    , m_screen(pictures)
    , m_session(m_screen)
{
    setObjectName(QStringLiteral("ReviewWindow"));
    setWindowTitle(QStringLiteral("Ankrix_Lehrkraft"));
    createControls();
    connectHandlers();
    // The window stands in for the main window while it is shown and is scaled like it.
    m_scale = mainWindowScaling(environment.screenSize.width(), environment.dotsPerInch).percent / 100.0;
    scaleWindow(this, m_scale);
    shrinkButtonFontsToFit(this);
    // The one-letter marking buttons keep their 13 pixels: the letter fits their square.
    for (int i = 0; i < 5; ++i) {
        for (QPushButton *button : {wrongButtons[i], rightButtons[i]})
            button->setFont(pixelFont(static_cast<int>(std::lround(13 * m_scale))));
    }
    setAnswerSize(answerSizeBar->value());
    reminderSaveButton->raise();
    AccessibleNames::nameButtonsByCaption(this);
    // The highlighted "speichern" lies over the plain one while it is shown.
    new CoveredControls(this);
}

ReviewWindow::~ReviewWindow() = default;

void ReviewWindow::createControls()
{
    setFixedSize(DesignWidth, DesignHeight);
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, CaptionColour);
    setPalette(windowPalette);
    setAutoFillBackground(true);

    questionCaption = placed(new QLabel(QStringLiteral("  Frage, Rechenaufgabe, Vokabel oder Satzfragment: "), this),
                             "questionCaption", 24, 32, 572, 29, true);
    questionCaption->setFont(pixelFont(24));
    fitLabelFont(questionCaption, questionCaption->width());
    questionCaption->setAlignment(Qt::AlignCenter);

    questionEdit = placed(new QLineEdit(this), "questionEdit", 24, 72, 1217, 32, true);
    questionEdit->setFont(pixelFont(19));
    for (int i = 0; i < 5; ++i) {
        const int top = FirstAnswerTop + i * LineSpacing;
        answerEdits[i] = new QLineEdit(this);
        answerEdits[i]->setObjectName(QStringLiteral("answerEdit%1").arg(i + 1));
        answerEdits[i]->setGeometry(24, top, 1097, 32);
        choiceBoxes[i] = tickBox(this, QStringLiteral("choiceBox%1").arg(i + 1), 1164, top + 10);
        keyBoxes[i] = tickBox(this, QStringLiteral("keyBox%1").arg(i + 1), 1242, top + 10);
        markLabels[i] = new QLabel(this);
        markLabels[i]->setObjectName(QStringLiteral("markLabel%1").arg(i + 1));
        markLabels[i]->setFont(pixelFont(32, true));
        // The design's red, darkened just enough to reach 4.5:1 on the window's blue-grey.
        markLabels[i]->setStyleSheet(QStringLiteral("color: #8F0000;"));
        markLabels[i]->setAlignment(Qt::AlignCenter);
        markLabels[i]->setGeometry(1196, top - 4, 36, 40);
        // [f] over the pupil's tick, [r] over the key's.
        wrongButtons[i] = designButton(this, "", QStringLiteral("f"), 1160, top + 3, 25, 25, false);
        wrongButtons[i]->setObjectName(QStringLiteral("wrongButton%1").arg(i + 1));
        rightButtons[i] = designButton(this, "", QStringLiteral("r"), 1240, top + 3, 25, 25, false);
        rightButtons[i]->setObjectName(QStringLiteral("rightButton%1").arg(i + 1));
        const QString number = QString::number(i + 1);
        answerEdits[i]->setAccessibleName(QStringLiteral("Antwort ") + number);
        choiceBoxes[i]->setAccessibleName(QStringLiteral("Prüfling: Antwort %1 angekreuzt").arg(number));
        keyBoxes[i]->setAccessibleName(QStringLiteral("Lehrkraft: Lösung ") + number);
        wrongButtons[i]->setAccessibleName(QStringLiteral("Zeile %1 falsch").arg(number));
        rightButtons[i]->setAccessibleName(QStringLiteral("Zeile %1 richtig").arg(number));
    }
    questionEdit->setAccessibleName(QStringLiteral("Frage"));
    // The pupil's lines and the teacher's are read only; only the review's marks change them.
    for (QLineEdit *line : {questionEdit, answerEdits[0], answerEdits[1], answerEdits[2], answerEdits[3], answerEdits[4]}) {
        line->setReadOnly(true);
        line->setFocusPolicy(Qt::NoFocus);
    }
    pupilCaption = uprightCaption(this, "pupilCaption", QStringLiteral("P r ü f l  i n g"), 1136, 250);
    teacherCaption = uprightCaption(this, "teacherCaption", QStringLiteral("L e h r k r a f t"), 1274, 250);
    pupilCaption->setAccessibleName(QStringLiteral("Prüfling"));
    teacherCaption->setAccessibleName(QStringLiteral("Lehrkraft"));

    errorNoteLabel = designLabel(this, "errorNoteLabel", QStringLiteral("Das ! zeigt einen Fehler an."), 928, 112, 15);
    errorCountLabel = designLabel(this, "errorCountLabel", QStringLiteral("Fehlerzahl"), 928, 133, 15);
    errorCountLabel->setMinimumWidth(300);
    fileNameLabel = designLabel(this, "fileNameLabel", QStringLiteral("aktuelle Datei"), 928, 155, 15);
    fileNameLabel->setMinimumWidth(360);
    markingHintLabel = designLabel(this, "markingHintLabel",
                                   QStringLiteral("Textantwort falsch = [f] drücken, richtig [r] drücken!"), 928, 176, 15);

    answerSizeBar = placed(new QSlider(Qt::Horizontal, this), "answerSizeBar", 352, 144, 241, 45, true);
    answerSizeBar->setRange(0, 3);
    answerSizeBar->setPageStep(1);
    answerSizeBar->setTickPosition(QSlider::TicksBelow);
    answerSizeBar->setValue(0);
    answerSizeBar->setAccessibleName(QStringLiteral("Schriftgröße der Antworten"));
    // The three letters show which way the answer lines grow: large at position 0, small at 3.
    const struct
    {
        int pixels, x, y;
    } letters[] = {{24, 352, 110}, {16, 465, 118}, {11, 580, 124}};
    for (int i = 0; i < 3; ++i) {
        sizeLetters[i] = designLabel(this, "", QStringLiteral("A"), letters[i].x, letters[i].y, letters[i].pixels);
        sizeLetters[i]->setObjectName(QStringLiteral("sizeLetter%1").arg(i + 1));
    }

    mediaBar = new MediaBar(this);
    mediaBar->move(632, 16);

    openHintLabel = designLabel(this, "openHintLabel", QStringLiteral("Öffne eine zu überprüfende Schüler-/innen-Datei!"), 24, 536, 15);
    openButton = designButton(this, "openButton", QStringLiteral("öffnen"), 224, 568, 120, 42, true);
    saveButton = designButton(this, "saveButton", QStringLiteral("speichern"), 364, 568, 120, 42, true);
    reminderSaveButton = designButton(this, "reminderSaveButton", QStringLiteral("speichern"), 364, 569, 120, 41, false);
    reminderSaveButton->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    reminderSaveButton->setStyleSheet(QStringLiteral("QPushButton { background-color: #FFD23F; font-weight: bold; }"));
    reminderSaveButton->setToolTip(QStringLiteral("Es gibt Korrekturen, die noch nicht gespeichert sind."));
    endButton = designButton(this, "endButton", QStringLiteral("Ende"), 504, 568, 120, 42, true);

    backButton = designButton(this, "backButton", QStringLiteral("   &zurück"), 933, 552, 120, 59, false);
    backButton->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    backButton->setToolTip(QStringLiteral("[Alt] + [z]"));
    nextTextAnswerButton = designButton(this, "nextTextAnswerButton", QStringLiteral("nächste  &Textantwort"), 1072, 552, 193, 27, true);
    // Its hint is set but never displayed.
    nextTextAnswerButton->setProperty("hint", QStringLiteral("[alt] + [t]"));
    forwardButton = designButton(this, "forwardButton", QStringLiteral("                  &weiter        "), 1072, 583, 193, 27, false);
    forwardButton->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    forwardButton->setLayoutDirection(Qt::RightToLeft); // the picture on the right of the caption
    forwardButton->setToolTip(QStringLiteral("[Alt] + [w]"));

    const QString cornerStyle = QStringLiteral(
        "QPushButton { border: 1px solid #3A5A80; border-radius: 10px;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #F4F8FC, stop:1 #7FA3C8); }");
    const QPoint corners[] = {{4, 4}, {DesignWidth - 24, DesignHeight - 24}};
    for (int i = 0; i < 2; ++i) {
        cornerButtons[i] = designButton(this, "", QString(), corners[i].x(), corners[i].y(), 20, 20, true);
        cornerButtons[i]->setObjectName(QStringLiteral("cornerButton%1").arg(i + 1));
        cornerButtons[i]->setStyleSheet(cornerStyle);
        cornerButtons[i]->setFocusPolicy(Qt::NoFocus);
        cornerButtons[i]->setAccessibleName(QStringLiteral("Verzierung ohne Funktion"));
    }
}

void ReviewWindow::connectHandlers()
{
    connect(openButton, &QPushButton::clicked, this, [this] { openAnswerFile(); });
    connect(forwardButton, &QPushButton::clicked, this, &ReviewWindow::stepForward);
    connect(backButton, &QPushButton::clicked, this, &ReviewWindow::stepBack);
    connect(nextTextAnswerButton, &QPushButton::clicked, this, &ReviewWindow::nextTextAnswer);
    connect(endButton, &QPushButton::clicked, this, &ReviewWindow::endReview);
    connect(saveButton, &QPushButton::clicked, this, &ReviewWindow::saveAnswers);
    connect(reminderSaveButton, &QPushButton::clicked, this, &ReviewWindow::saveAndHideReminder);
    for (int i = 0; i < 5; ++i) {
        connect(rightButtons[i], &QPushButton::clicked, this, [this, i] { markRight(i + 1); });
        connect(wrongButtons[i], &QPushButton::clicked, this, [this, i] { markWrong(i + 1); });
    }
    connect(answerSizeBar, &QSlider::valueChanged, this, &ReviewWindow::setAnswerSize);
    // Esc saves wherever the focus is; F1 shows the help; other keys do nothing here.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &ReviewWindow::saveAnswers);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            &ReviewWindow::helpRequested);
}

void ReviewWindow::openAnswerFile()
{
    m_session.open(m_state.projectFolder);
    showSession();
}

ReviewSession::OpenOutcome ReviewWindow::openAnswerFile(const QString &path)
{
    const ReviewSession::OpenOutcome outcome = m_session.openFile(path);
    showSession();
    return outcome;
}

void ReviewWindow::stepForward()
{
    m_session.stepForward();
    showSession();
}

void ReviewWindow::stepBack()
{
    m_session.stepBack();
    showSession();
}

void ReviewWindow::nextTextAnswer()
{
    m_session.nextTextAnswer();
    showSession();
}

void ReviewWindow::endReview()
{
    close();
}

void ReviewWindow::saveAnswers()
{
    m_session.save();
    showSession();
}

void ReviewWindow::saveAndHideReminder()
{
    // The reminder stays while the marks are not on the disk.
    if (m_session.save())
        m_session.hideReminder();
    showSession();
}

void ReviewWindow::markRight(int line)
{
    m_session.markRight(line);
    showSession();
}

void ReviewWindow::markWrong(int line)
{
    m_session.markWrong(line);
    showSession();
}

void ReviewWindow::setAnswerSize(int position)
{
    // The answer lines only; the question line keeps its size.
    for (QLineEdit *line : answerEdits) {
        QFont font = line->font();
        font.setPointSizeF(Review::answerLinePoints(position) * m_scale);
        line->setFont(font);
    }
}

void ReviewWindow::showSession()
{
    const ReviewSession::ShownBlock &shown = m_session.shown();
    questionEdit->setText(shown.question);
    for (int i = 0; i < 5; ++i) {
        answerEdits[i]->setText(shown.answers[i]);
        answerEdits[i]->setCursorPosition(0);
        choiceBoxes[i]->setChecked(shown.choices[i]);
        keyBoxes[i]->setChecked(shown.keys[i]);
        markLabels[i]->setText(shown.marks[i] ? QStringLiteral("!") : QString());
    }
    questionEdit->setCursorPosition(0);
    errorCountLabel->setText(m_session.errorText());
    errorNoteLabel->setVisible(!m_session.errorCountHidden());
    errorCountLabel->setVisible(!m_session.errorCountHidden());
    backButton->setVisible(m_session.stepBackOffered());
    reminderSaveButton->setVisible(m_session.reminderShown());
    if (!m_session.filePath().isEmpty()) {
        fileNameLabel->setText(m_session.fileName());
        setWindowTitle(QStringLiteral("Überprüfung - ") + QDir::toNativeSeparators(m_session.filePath()));
    }
    if (const std::optional<ReviewSession::View> view = m_session.view()) {
        const bool marking = *view == ReviewSession::View::Marking;
        for (int i = 0; i < 5; ++i) {
            choiceBoxes[i]->setVisible(!marking);
            keyBoxes[i]->setVisible(!marking);
            wrongButtons[i]->setVisible(marking);
            rightButtons[i]->setVisible(marking);
        }
        pupilCaption->setVisible(!marking);
        teacherCaption->setVisible(!marking);
        markingHintLabel->setVisible(marking);
        forwardButton->setVisible(marking);
        // The main window's "Lösung drucken" is left alone: it prints the test in the editor, not
        // the file reviewed here, and would otherwise turn up on the evaluation view afterwards.
    }
}

void ReviewWindow::closeEvent(QCloseEvent *event)
{
    // Unsaved marks: "Ende" and the close button warn once; the next one closes.
    if (!m_session.mayEnd()) {
        event->ignore();
        return;
    }
    m_screen.closePictureAndMedia();
    event->accept();
    emit closed();
}

void ReviewWindow::showEvent(QShowEvent *event)
{
    // The window opens in the centre of the screen; later it stays where the teacher put it.
    if (!m_shownBefore) {
        m_shownBefore = true;
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QWidget::showEvent(event);
}
