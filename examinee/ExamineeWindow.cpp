// The examinee program's main window: its controls, start-up, the start panel and opening a test.
#include "examinee/ExamineeWindow.h"

#include "platform/AccessibleNames.h"
#include "platform/Contrast.h"
#include "platform/DesignLayout.h"
#include "platform/Dialogs.h"
#include "storage/FileArgument.h"
#include "examinee/ExamineeRecovery.h"
#include "examinee/AnswerDocument.h"
#include "examinee/PictureViewer.h"
#include "examinee/ExamineePictures.h"
#include "examinee/ExamineeWidgets.h"
#include "platform/FocusRing.h"
#include "media/Scaling.h"
#include "examinee/SpokenNames.h"
#include "format/TestLayout.h"
#include "examinee/TextSize.h"
#include "platform/WindowScaling.h"

#include <QAbstractButton>
#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

#include <algorithm>
#include <utility>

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

// A picture label that draws its picture only when it is first shown: a background that most tests
// never show costs a window-sized picture at every start otherwise.
class PictureOnShow : public QLabel
{
public:
    PictureOnShow(QWidget *parent, QPixmap (*draw)(QSize))
        : QLabel(parent)
        , m_draw(draw)
    {
    }

    void setVisible(bool visible) override
    {
        if (visible && m_draw) {
            setPixmap(m_draw(QSize(DesignWidth, DesignHeight)));
            m_draw = nullptr;
        }
        QLabel::setVisible(visible);
    }

private:
    QPixmap (*m_draw)(QSize);
};

QLabel *picture(QWidget *parent, const char *name, QPixmap (*draw)(QSize), bool visible)
{
    auto *l = new PictureOnShow(parent, draw);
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

ExamineeWindow::ExamineeWindow(ExamineeState &state, int screenHeight, AnswerDocument &document, ExamineeRecovery &recovery,
                               PictureViewerSource pictureViewer)
    : QWidget(nullptr)
    , m_state(state)
    , m_screenHeight(screenHeight)
    , m_document(document)
    , m_recovery(recovery)
    , m_pictureViewer(std::move(pictureViewer))
{
    setObjectName(QStringLiteral("ExamineeWindow"));
    installExamineeAccessibility();
    createControls();
    connectHandlers();
    prepareAtStart();
}

ExamineeWindow::~ExamineeWindow() = default;

void ExamineeWindow::createControls()
{
    setWindowTitle(QStringLiteral("Ankrix - Schüler/-innen Modul"));
    setFixedSize(DesignWidth, DesignHeight);
    setFont(pixelFont(32));
    fillColour(this, QPalette::Window, Qt::yellow);
    // The desktop's highlight colour is the pacing cover's and a selection's background; where
    // its light text is too faint on it, it is darkened just enough to be read.
    const QPalette desktop = QGuiApplication::palette();
    const QColor highlight = Contrast::readableBackground(desktop.color(QPalette::Highlight), desktop.color(QPalette::HighlightedText));
    fillColour(this, QPalette::Highlight, highlight);
    setAutoFillBackground(true);

    blueBackground = picture(this, "blueBackground", &Pictures::blueBackground, true);
    greenBackground = picture(this, "greenBackground", &Pictures::greenBackground, false);
    modeLabel = label(this, "modeLabel", QStringLiteral(" Lösung(en) anklicken!    "), 1104, 160, 211, 24, true);
    testEndLabel = label(this, "testEndLabel", QStringLiteral("  Wenn hier Testende erscheint, speichere die Datei unter deinem Nachnamen!  "),
                         24, 56, 678, 24, false);
    forwardButton = button(this, "forwardButton", QStringLiteral("&weiter"), 1021, 488, 160, 49, false);
    // Covered by nextButton, whose mnemonic Alt+W must not become ambiguous. Nor can the Tab key
    // reach it: a forward step through it would keep the answer mode of the block before.
    forwardButton->setShortcut(QKeySequence());
    forwardButton->setFocusPolicy(Qt::NoFocus);
    secondBackButton = button(this, "secondBackButton", QStringLiteral("zurück"), 840, 488, 160, 49, false);
    nextButton = button(this, "nextButton", QStringLiteral("&weiter     "), 1021, 488, 160, 49, true);
    nextButton->setIcon(Pictures::forwardArrow());
    nextButton->setLayoutDirection(Qt::RightToLeft); // arrow right of the caption
    backButton = button(this, "backButton", QStringLiteral("    &zurück"), 24, 496, 160, 49, true);
    backButton->setIcon(Pictures::backwardArrow());
    showAgainButton = button(this, "showAgainButton", QStringLiteral("Zeig nochmal"), 1021, 632, 160, 49, false);
    endButton = button(this, "endButton", QStringLiteral("Ende"), 176, 640, 161, 49, true);

    questionEdit = placed(new QuestionField(this), "questionEdit", 24, 96, 1273, 32, true);
    questionEdit->setFont(pixelFont(19));
    const int answerTops[] = {195, 254, 314, 373, 432};
    for (int i = 0; i < 5; ++i) {
        const QByteArray row = QByteArray::number(i + 1);
        answerEdits[i] = placed(new AnswerField(this), ("answerEdit" + row).constData(), 24, answerTops[i], 1153, 32, true);
        answerEdits[i]->setFont(pixelFont(19));
        answerEdits[i]->setReadOnly(true);
    }
    for (int i = 0; i < 5; ++i) {
        auto *box = new TickBox(this);
        box->setFont(pixelFont(19));
        box->setAutoFillBackground(true);
        fillColour(box, QPalette::Window, QColor(0xC8, 0xC8, 0xC8)); // the scroll-bar grey
        choiceBoxes[i] = placed(box, ("choiceBox" + QByteArray::number(i + 1)).constData(), 1192, answerTops[i], 105, 32, true);
    }
    choiceBoxes[0]->setToolTip(QStringLiteral("Klick mich, falls hier die richtige Antwort steht!"));
    for (int i = 0; i < 5; ++i)
        keyBoxes[i] = placed(new TickBox(this), ("keyBox" + QByteArray::number(i + 1)).constData(), 1192, answerTops[i], 105, 32, false);

    saveButton = button(this, "saveButton", QStringLiteral("speichern"), 347, 640, 161, 49, false);
    openButton = button(this, "openButton", QStringLiteral("öffnen"), 184, 648, 161, 49, false);
    helpButton = button(this, "helpButton", QStringLiteral("Hilfe / Info"), 518, 640, 161, 49, true);
    stopMediaButton = button(this, "stopMediaButton", QStringLiteral("Stop Media"), 840, 568, 160, 49, false);
    playAgainButton = button(this, "playAgainButton", QStringLiteral("Play again"), 1021, 568, 160, 49, false);
    mediaPlayer = placed(new QWidget(this), "mediaPlayer", 0, 0, 1, 1, false);

    // The start panel; its final bounds are set in pixels after scaling.
    startPanel = placed(new ClickFrame(this), "startPanel", 5, 5, DesignWidth - 30, DesignHeight - 51, true);
    startPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    startPanel->setLineWidth(1);
    startPanel->setAutoFillBackground(true);
    fillColour(startPanel, QPalette::Window, QColor(0xFF, 0xFF, 0xE1)); // tooltip yellow
    startPanel->setToolTip(QStringLiteral("Du kannst irgendwo in das Programmfenster klicken, um eine Datei zu öffnen!"));
    startPanel->setCursor(Qt::PointingHandCursor);
    startPicture = placed(new ClickPicture(startPanel), "startPicture", 104, 144, 800, 337, true);
    startPicture->setPixmap(Pictures::startPicture());
    startPicture->setScaledContents(true);
    openTestButton = placed(new QPushButton(QStringLiteral("Testdatei öffnen"), startPanel), "openTestButton", 488, 624, 245, 50, true);

    recoveryNote = label(this, "recoveryNote", QString(), 24, 704, 1273, 60, false);
    recoveryNote->setFont(pixelFont(15));
    recoveryNote->setWordWrap(true);
    // The reason it names may hold anything a folder name holds: shown as it is, never as markup.
    recoveryNote->setTextFormat(Qt::PlainText);

    // The pacing cover lies above everything.
    pacingCover = placed(new CoverPanel(this), "pacingCover", 0, 0, DesignWidth, DesignHeight, false);
    pacingCover->setAutoFillBackground(true);
    fillColour(pacingCover, QPalette::Window, highlight);
    pacingLabel = placed(new QLabel(QStringLiteral("Bitte nicht so schnell, überlege gründlicher !"), pacingCover), "pacingLabel",
                         128, 248, 1038, 66, true);
    pacingLabel->setFont(familyFont(48, QStringLiteral("Kristen ITC")));
    fillColour(pacingLabel, QPalette::WindowText, QGuiApplication::palette().color(QPalette::HighlightedText));
    returnToTestButton = placed(new QPushButton(QStringLiteral("zurück zum Test"), pacingCover), "returnToTestButton", 400, 424, 433, 73, true);
    returnToTestButton->setFont(familyFont(48, QStringLiteral("Kristen ITC")));
    returnToTestButton->setEnabled(false);

    characterNote = placed(new FieldNote(this), "characterNote", 24, 227, 600, 24, false);
    characterNote->setFont(pixelFont(16));
    // Last, so it lies above every control it frames.
    focusRing = new FocusRing(this);

    nameControls();
    orderTabStops();
    for (auto [keys, handler] : {std::pair{Qt::CTRL | Qt::Key_Plus, &ExamineeWindow::enlargeText},
                                 std::pair{Qt::CTRL | Qt::Key_Minus, &ExamineeWindow::reduceText},
                                 std::pair{Qt::CTRL | Qt::Key_0, &ExamineeWindow::resetText}}) {
        auto *shortcut = new QShortcut(QKeySequence(keys), this);
        connect(shortcut, &QShortcut::activated, this, handler);
    }

    pacingTimer = new QTimer(this);
    pacingTimer->setObjectName(QStringLiteral("pacingTimer"));
    pacingTimer->setInterval(3000);
    coverTimer = new QTimer(this);
    coverTimer->setObjectName(QStringLiteral("coverTimer"));
    coverTimer->setInterval(4000);
}

void ExamineeWindow::connectHandlers()
{
    connect(startPanel, &ClickFrame::clicked, this, [this] { openFromStartPanel(); });
    connect(startPicture, &ClickPicture::clicked, this, [this] { openFromStartPanel(); });
    connect(openTestButton, &QPushButton::clicked, this, [this] { openFromStartPanel(); });
    connect(openButton, &QPushButton::clicked, this, [this] { openTest(); });
    connect(helpButton, &QPushButton::clicked, this, &ExamineeWindow::showHelp);
    connect(nextButton, &QPushButton::clicked, this, &ExamineeWindow::stepForward);
    connect(forwardButton, &QPushButton::clicked, this, &ExamineeWindow::stepForwardInSameMode);
    connect(backButton, &QPushButton::clicked, this, &ExamineeWindow::stepBack);
    connect(secondBackButton, &QPushButton::clicked, this, &ExamineeWindow::stepBackBesideForward);
    connect(showAgainButton, &QPushButton::clicked, this, &ExamineeWindow::showAgain);
    for (int i = 0; i < 5; ++i) {
        connect(choiceBoxes[i], &TickBox::mouseReleased, this, &ExamineeWindow::storeAfterTick);
        connect(choiceBoxes[i], &TickBox::tickedByKey, this, &ExamineeWindow::storeAfterTick);
    }
    for (int i = 0; i < 5; ++i) {
        QLineEdit *field = answerEdits[i];
        connect(field, &QLineEdit::textEdited, this, [this, field] { refuseUnencodable(field); });
        // What is typed is stored at the next step; the document tells it at once.
        connect(field, &QLineEdit::textEdited, &m_document, &AnswerDocument::answerTyped);
    }
    // The note belongs to the question it was shown on.
    for (QPushButton *step : {nextButton, forwardButton, backButton, secondBackButton, showAgainButton})
        connect(step, &QPushButton::clicked, characterNote, &QWidget::hide);
    connect(pacingTimer, &QTimer::timeout, this, &ExamineeWindow::onPacingTick);
    connect(coverTimer, &QTimer::timeout, this, &ExamineeWindow::onCoverTimeout);
    connect(returnToTestButton, &QPushButton::clicked, this, &ExamineeWindow::returnToTest);
    connect(saveButton, &QPushButton::clicked, this, &ExamineeWindow::saveAnswers);
    connect(endButton, &QPushButton::clicked, this, &ExamineeWindow::endProgram);
    connect(stopMediaButton, &QPushButton::clicked, this, &ExamineeWindow::stopMedia);
    connect(playAgainButton, &QPushButton::clicked, this, &ExamineeWindow::playAgain);
}

void ExamineeWindow::prepareAtStart()
{
    scaleWindow(this, heightScaleFactor(m_screenHeight));
    ExamineeState &state = m_state;
    state.blockRow = 0;
    state.clickCounter = 0;
    state.saved = true;
    pacingCover->setGeometry(rect());
    m_modeLabelWidth = modeLabel->width();
    m_modeLabelLeft = modeLabel->x();
    // These bounds are pixels of the scaled window and are not scaled again. The window's
    // size here is its outer size, frame and title bar included, as the start panel's margins assume.
    const int outerWidth = width() + FrameWidth;
    const int outerHeight = height() + FrameHeight;
    startPanel->setGeometry(5, 5, outerWidth - 30, outerHeight - 51);
    startPicture->move(startPanel->width() / 2 - 400, startPicture->y());
    openTestButton->resize(245, 50);
    // A caption wider than its button with this desktop's font gets a smaller font instead of being cut off.
    shrinkButtonFontsToFit(this);
    // The cover's text keeps its whole line where the font on this desktop runs wider than designed.
    const int textWidth = std::max(pacingLabel->width(), pacingLabel->sizeHint().width());
    pacingLabel->setGeometry(std::max(0, std::min(pacingLabel->x(), pacingCover->width() - textWidth)), pacingLabel->y(), textWidth,
                             std::max(pacingLabel->height(), pacingLabel->sizeHint().height()));
    // So does the end-of-test line, which runs wider than its design width with this desktop's font.
    testEndLabel->resize(std::min(std::max(testEndLabel->width(), testEndLabel->sizeHint().width()), width() - testEndLabel->x()),
                         testEndLabel->height());
    m_normalTextPixels = questionEdit->font().pixelSize();
    m_normalFieldHeight = questionEdit->height();
    for (int i = 0; i < 5; ++i)
        m_normalRowHeights[i] = answerEdits[i]->height();
    m_rowPitch = answerEdits[1]->y() - answerEdits[0]->y();
    m_questionRoom = modeLabel->y() - questionEdit->y();
    m_recoveryNotePixels = recoveryNote->font().pixelSize();
    // Until a test is open only the start panel's button takes keys.
    updateCoveredControls();
    openTestButton->setFocus();
    pacingTimer->start();
}

void ExamineeWindow::nameControls()
{
    // Names without the design's padding blanks and mnemonics; the captions themselves stay.
    for (QPushButton *b : {forwardButton, secondBackButton, nextButton, backButton, showAgainButton, endButton, saveButton,
                           openButton, helpButton, stopMediaButton, playAgainButton, openTestButton, returnToTestButton})
        b->setAccessibleName(AccessibleNames::spokenCaption(b->text()));
    questionEdit->setAccessibleName(QStringLiteral("Frage"));
    for (int i = 0; i < 5; ++i) {
        answerEdits[i]->setAccessibleName(QStringLiteral("Antwort %1").arg(i + 1));
        choiceBoxes[i]->setAccessibleName(tickBoxName(i + 1, QString()));
        // Replaces the tooltip of box 1, which speaks of the mouse.
        choiceBoxes[i]->setAccessibleDescription(QStringLiteral("Die Leertaste setzt oder entfernt den Haken."));
        keyBoxes[i]->setAccessibleName(QStringLiteral("Lösung %1").arg(i + 1));
    }
    modeLabel->setAccessibleName(AccessibleNames::spokenCaption(modeLabel->text()));
    testEndLabel->setAccessibleName(AccessibleNames::spokenCaption(testEndLabel->text()));
    startPanel->setAccessibleName(QStringLiteral("Startseite: ein Klick öffnet eine Testdatei"));
    startPicture->setAccessibleName(QStringLiteral("Startbild: ein Klick öffnet eine Testdatei"));
    pacingCover->setAccessibleName(pacingLabel->text());
    // The button that takes the cover away also says why it came.
    returnToTestButton->setAccessibleDescription(pacingLabel->text());
    mediaPlayer->setAccessibleName(QStringLiteral("Medienwiedergabe"));
}

void ExamineeWindow::orderTabStops()
{
    // The question, then each answer followed by its tick box, then the steps and the rest.
    QList<QWidget *> order{questionEdit};
    for (int i = 0; i < 5; ++i)
        order << answerEdits[i] << choiceBoxes[i];
    order << nextButton << secondBackButton << backButton << showAgainButton << saveButton << endButton << helpButton
          << stopMediaButton << playAgainButton;
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

bool ExamineeWindow::isCovered(const QWidget *control) const
{
    if (control == pacingCover || control == focusRing)
        return false;
    if (!pacingCover->isHidden())
        return true;
    if (control == startPanel || control == recoveryNote)
        return false;
    return !startPanel->isHidden();
}

void ExamineeWindow::updateCoveredControls()
{
    // A covered control takes neither Tab nor its mnemonic: Space on it would press a button
    // or set a tick no one sees. Disabled looks no different, as nothing of it shows.
    for (auto it = m_disabledUnderCover.begin(); it != m_disabledUnderCover.end();) {
        if (*it && isCovered(*it)) {
            ++it;
            continue;
        }
        if (*it)
            (*it)->setEnabled(true);
        it = m_disabledUnderCover.erase(it);
    }
    const QList<QWidget *> controls = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *control : controls) {
        const bool takesKeys = control->focusPolicy() != Qt::NoFocus || qobject_cast<QAbstractButton *>(control);
        if (takesKeys && control->isEnabled() && isCovered(control)) {
            control->setEnabled(false);
            m_disabledUnderCover << control;
        }
    }
}

QList<QWidget *> ExamineeWindow::exposedControls() const
{
    QList<QWidget *> exposed;
    for (QObject *child : children()) {
        if (!child->isWidgetType())
            continue;
        auto *control = static_cast<QWidget *>(child);
        // The backgrounds are decoration; the focus frame says nothing of its own; the plain
        // "weiter" always lies under the one with the arrow.
        if (control->isHidden() || control->isWindow() || control == blueBackground || control == greenBackground
            || control == focusRing || control == forwardButton || isCovered(control))
            continue;
        exposed << control;
    }
    return exposed;
}

void ExamineeWindow::focusShownQuestion()
{
    if (isCovered(questionEdit))
        return;
    if (questionEdit->hasFocus())
        announceFocusAgain(questionEdit);
    else
        questionEdit->setFocus(Qt::OtherFocusReason);
}

void ExamineeWindow::enlargeText()
{
    setTextPercent(TextSize::stepped(m_textPercent, true));
}

void ExamineeWindow::reduceText()
{
    setTextPercent(TextSize::stepped(m_textPercent, false));
}

void ExamineeWindow::resetText()
{
    setTextPercent(TextSize::Normal);
}

void ExamineeWindow::setTextPercent(int percent)
{
    m_textPercent = std::clamp(percent, int(TextSize::Normal), int(TextSize::Largest));
    const int pixels = TextSize::scaledPixels(m_normalTextPixels, m_textPercent);
    const bool larger = m_textPercent != TextSize::Normal;
    // Each field keeps its place and width; a larger text makes it taller, into the free space
    // below it, so no line is cut off. The question and typed answers scroll in their field as
    // before; a read-only answer wraps over the whole free space it has.
    QList<QLineEdit *> fields{questionEdit};
    for (AnswerField *answer : answerEdits)
        fields << answer;
    for (QLineEdit *field : fields) {
        QFont font = field->font();
        font.setPixelSize(pixels);
        field->setFont(font);
    }
    const int questionHeight = std::min(std::max(m_normalFieldHeight, questionEdit->sizeHint().height()), m_questionRoom - 2);
    questionEdit->resize(questionEdit->width(), larger ? questionHeight : m_normalFieldHeight);
    for (int i = 0; i < 5; ++i) {
        answerEdits[i]->setWrapping(larger, m_normalTextPixels);
        const int height = larger ? std::max(m_normalRowHeights[i], m_rowPitch - 4) : m_normalRowHeights[i];
        answerEdits[i]->resize(answerEdits[i]->width(), height);
        choiceBoxes[i]->resize(choiceBoxes[i]->width(), height);
        keyBoxes[i]->resize(keyBoxes[i]->width(), height);
    }
}

void ExamineeWindow::showRecoveryNote(const QString &text)
{
    // The note keeps its place and width; below it lies nothing but the window's edge, so it may
    // grow down to that. Its text names a folder, and a long one takes lines of its own.
    const int margin = std::max(1, height() / 200);
    const QSize room(recoveryNote->contentsRect().width(), height() - margin - recoveryNote->y());
    const int flags = int(recoveryNote->alignment());
    QFont font = recoveryNote->font();
    font.setPixelSize(largestWrappedPixelSize(font, text, room, flags, m_recoveryNotePixels));
    recoveryNote->setFont(font);
    recoveryNote->setText(text);
    const QRect needed = QFontMetrics(font).boundingRect(QRect(0, 0, room.width(), 1 << 20), flags | Qt::TextWordWrap, text);
    recoveryNote->resize(recoveryNote->width(), std::min(room.height(), std::max(recoveryNote->height(), needed.height())));
    recoveryNote->show();
}

void ExamineeWindow::showAtStart()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect desktop = screen->availableGeometry();
        move(desktop.center() - QPoint(width() / 2, height() / 2));
    }
    show();
}

void ExamineeWindow::openFromStartPanel(const QString &file)
{
    // Until a test is shown the start panel stays, so a click opens the dialog again.
    if (!openTest(file))
        return;
    startPanel->hide();
    updateCoveredControls();
    focusShownQuestion();
}

void ExamineeWindow::openStartArgument(const QStringList &arguments)
{
    if (arguments.isEmpty())
        return;
    const FileArgument::Checked checked = FileArgument::check(arguments.first(), {FileArgument::Kind::Test});
    if (!checked.accepted()) {
        Dialogs::instance().error(checked.problem + QStringLiteral("\rÖffne den Test, den die Lehrkraft dir gegeben hat, "
                                                                   "mit „Testdatei öffnen“."));
        return;
    }
    openFromStartPanel(QDir::toNativeSeparators(checked.path));
}

bool ExamineeWindow::openTest(const QString &file)
{
    AnswerDocument &document = m_document;
    // A cancelled dialog or an unreadable file opens nothing; the start panel stays.
    if (!document.chooseAndReadTest(file))
        return false;
    ExamineeState &state = m_state;
    pictureViewer()->clearPicture();
    pictureViewer()->setAutoSize(false);

    Grid &grid = document.testGrid;
    if (carriesAnswers(grid)) {
        Dialogs::instance().error(QStringLiteral("Diese Datei wurde manipuliert, sie ist jetzt leider unbrauchbar.\r"
                                                 "Nur Umbenennen in *.done macht sie wieder auswertbar!"));
        // Nothing of the refused file stays behind for the test that is opened next.
        grid.clear();
        state.openedTestFile.clear();
        return false;
    }
    state.blockRow = 1;
    state.shownBy = ShowStep::Opening;
    // An attempt at this test that a crash ended goes on where it stopped, its block shown as the
    // step that reached it showed it.
    const bool resumed = m_recovery.offerResume();
    showMedia(ShowStep::Opening);
    const bool variant = isVariant(grid);
    greenBackground->setVisible(variant);
    blueBackground->setVisible(!variant);
    if (isSingleChoice(grid)) {
        Dialogs::instance().message(QStringLiteral("Achtung, dies ist ein Single-Choice-Test. Es ist bei allen Fragen "
                                                   "nur genau eine Antwort richtig!"));
        setWindowTitle(QStringLiteral("Achtung, Single-Choice-Test, nur eine Antwort ist richtig!"));
    }
    showBlock(readBlock(grid, state.blockRow, state.shownBy));
    forwardButton->setVisible(true);
    nextButton->raise(); // forwardButton lies exactly under it
    setTextMode(isTextQuestion(grid, state.blockRow));
    if (resumed) {
        state.saved = false; // the answers of the interrupted attempt are in no file yet
        secondBackButton->setVisible(state.blockRow > 1);
        saveButton->setVisible(state.blockRow > 1);
    }
    return true;
}

void ExamineeWindow::showHelp()
{
    Dialogs::instance().message(
        QStringLiteral("Öffne den Test, den die Lehrkraft dir gegeben hat.\r"
                       "Setze die richtigen Haken, evtl. sind mehrere Haken möglich, und bestätige deine Wahl mit [weiter -->]!\r"
                       "Das gesamte graue Feld reagiert auf dein Klicken.\r"
                       "Hast du das Testende erreicht, speichere deine Eingaben unter deinem Nachnamen und gib die\r"
                       "Datei zur Auswertung zurück an die Lehrkraft.     Viel Erfolg!"));
}

BlockView ExamineeWindow::shownBlock() const
{
    BlockView view;
    view.question = questionEdit->text();
    for (int i = 0; i < 5; ++i) {
        view.answers[i] = answerEdits[i]->text();
        view.ticks[i] = choiceBoxes[i]->isChecked();
        view.keys[i] = keyBoxes[i]->isChecked();
    }
    return view;
}

void ExamineeWindow::showBlock(const BlockView &view)
{
    questionEdit->setText(view.question);
    questionEdit->setCursorPosition(0);
    // The names follow the shown question, so a screen reader says which question and answer it is.
    nameControl(questionEdit, questionFieldName(m_state.blockRow, m_document.testGrid, view.question == TestLayout::endMarker()));
    // A question longer than the field can be read whole in its tooltip: rich text, so it wraps
    // into lines instead of running off the screen, as wide as the field, so it hides few answers,
    // with its blanks kept and in the field's text size.
    questionEdit->setToolTip(view.question.isEmpty()
                          ? QString()
                          : QStringLiteral("<table width=\"%1\"><tr><td style=\"white-space:pre-wrap; font-size:%2px\">"
                                           "%3</td></tr></table>")
                                .arg(questionEdit->width())
                                .arg(questionEdit->font().pixelSize())
                                .arg(view.question.toHtmlEscaped()));
    for (int i = 0; i < 5; ++i) {
        answerEdits[i]->setText(view.answers[i]);
        answerEdits[i]->setCursorPosition(0);
        nameControl(choiceBoxes[i], tickBoxName(i + 1, view.answers[i]));
        choiceBoxes[i]->setChecked(view.ticks[i]);
        keyBoxes[i]->setChecked(view.keys[i]);
    }
}

void ExamineeWindow::setTextMode(bool on)
{
    m_textMode = on;
    modeLabel->setText(on ? QStringLiteral("Bitte selbst antworten!") : QStringLiteral("Lösung(en) anklicken"));
    nameControl(modeLabel, modeLabel->text());
    // Said with the question, in place of its tooltip; tells how to reach the answers.
    questionEdit->setAccessibleDescription(on ? QStringLiteral("Bitte selbst antworten! Mit Tab zu den Antwortzeilen.")
                                              : QStringLiteral("Lösung(en) anklicken: mit Tab zu den Antworten, "
                                                               "die Leertaste setzt den Haken."));
    // The label grows with a longer caption, inside the window.
    modeLabel->resize(std::max(modeLabel->sizeHint().width(), m_modeLabelWidth), modeLabel->height());
    modeLabel->move(std::min(m_modeLabelLeft, width() - modeLabel->width()), modeLabel->y());
    for (int i = 0; i < 5; ++i) {
        answerEdits[i]->setReadOnly(!on);
        // A read-only answer is no Tab stop: its tick box, which follows it, names the answer.
        // A click still reaches it, to scroll through a long answer.
        answerEdits[i]->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
        choiceBoxes[i]->setVisible(!on);
    }
}

} // namespace Examinee
