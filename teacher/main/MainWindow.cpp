// The teacher program's main window: start page, folder choice, editor view and evaluation view.
#include "MainWindow.h"

#include "ClickPanel.h"
#include "DesignLayout.h"
#include "EvaluationView.h"
#include "FolderChoicePage.h"
#include "StartPage.h"
#include "StartPictures.h"
#include "TeacherApp.h"
#include "TestDocument.h"
#include "ViewControls.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

using namespace ViewControls;

namespace {

constexpr int DesignWidth = 1354;
constexpr int DesignHeight = 733;

const QStringList &choiceModelNoteLines()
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

MainWindow::MainWindow(TeacherApp &app)
    : QWidget(nullptr)
    , m_app(app)
{
    setObjectName(QStringLiteral("MainWindow"));
    createControls();
    connectHandlers();
    adaptToScreen();
}

MainWindow::~MainWindow() = default;

void MainWindow::createControls()
{
    setWindowTitle(QStringLiteral("Ankrix - Lehrkraft Modul "));
    setFixedSize(DesignWidth, DesignHeight);
    // The system's active-caption colour of the original desktop.
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, QColor(0x99, 0xB4, 0xD1));
    setPalette(windowPalette);
    setAutoFillBackground(true);

    backgroundImage = placed(new QLabel(this), "backgroundImage", 0, 0, DesignWidth, DesignHeight, true);
    backgroundImage->setPixmap(StartPictures::background(QSize(DesignWidth, DesignHeight)));
    backgroundImage->setScaledContents(true);

    // The question area; covered by the start picture panel at start.
    questionCaption = label(this, "questionCaption", QStringLiteral("  Frage, Rechenaufgabe, Vokabel oder Satzfragment: "), 80, 8, 24);
    questionNumberLabel = label(this, "questionNumberLabel", QStringLiteral("1"), 24, 48, 24);
    questionEdit = edit(this, "questionEdit", 80, 48, 1117, 32);
    textAnswerBox = checkBox(this, "textAnswerBox", QString(), 80, 96, true);
    textAnswerNote = placed(new QLabel(QStringLiteral("Die Frage soll per Text beantwortet werden, Nacharbeit durch "
                                                       "Lehrkraft erforderlich! (siehe Hilfe)"),
                                        this),
                             "textAnswerNote", 104, 96, 889, 25, true);
    textAnswerNote->setFont(pixelFont(13));
    textAnswerNote->setAttribute(Qt::WA_TranslucentBackground);
    keyCaption = label(this, "keyCaption", QStringLiteral(" Lösung anklicken "), 1128, 96, 19);
    const int answerTops[] = {128, 200, 272, 344, 416};
    for (int i = 0; i < 5; ++i)
        answerEdits[i] = edit(this, QByteArray("answerEdit").append(QByteArray::number(i + 1)).constData(), 80, answerTops[i], 1097, 32);
    const int keyTops[] = {136, 208, 280, 356, 423};
    for (int i = 0; i < 5; ++i)
        keyBoxes[i] = checkBox(this, QByteArray("keyBox").append(QByteArray::number(i + 1)).constData(), QString(), 1184, keyTops[i], true);
    const int choiceLefts[] = {1212, 1212, 1212, 1208, 1208};
    const int choiceTops[] = {128, 200, 272, 348, 415};
    for (int i = 0; i < 5; ++i) {
        choiceBoxes[i] = checkBox(this, QByteArray("choiceBox").append(QByteArray::number(i + 1)).constData(), QString(), choiceLefts[i], choiceTops[i], false);
        choiceBoxes[i]->setEnabled(false);
    }

    // The start page's picture panel covers the question area; its buttons stand among the editor's.
    m_startPage = std::make_unique<StartPage>(*this, QSize(DesignWidth, DesignHeight));

    choiceModelNote = new QPlainTextEdit(this);
    choiceModelNote->setFont(pixelFont(16));
    choiceModelNote->setPlainText(choiceModelNoteLines().join(QLatin1Char('\n')));
    choiceModelNote->setReadOnly(true);
    placed(choiceModelNote, "choiceModelNote", 200, 8, 953, 441, false);

    mediaPlayer = placed(new QWidget(this), "mediaPlayer", 888, 16, 253, 30, false);
    {
        auto *bar = new QHBoxLayout(mediaPlayer);
        bar->setContentsMargins(0, 0, 0, 0);
        bar->setSpacing(1);
        const QStringList symbols = {QStringLiteral("▶"), QStringLiteral("❚❚"), QStringLiteral("■"),
                                     QStringLiteral("⏭"), QStringLiteral("⏮"), QStringLiteral("⏩"),
                                     QStringLiteral("⏪")};
        const QStringList names = {QStringLiteral("Play"), QStringLiteral("Pause"), QStringLiteral("Stop"),
                                   QStringLiteral("Next"), QStringLiteral("Prev"), QStringLiteral("Step"),
                                   QStringLiteral("Back")};
        for (int i = 0; i < symbols.size(); ++i) {
            auto *tool = new QToolButton(mediaPlayer);
            tool->setObjectName(QStringLiteral("mediaPlayer") + names.at(i));
            tool->setText(symbols.at(i));
            tool->setEnabled(false);
            tool->setCursor(Qt::PointingHandCursor);
            bar->addWidget(tool);
        }
    }

    choiceModelButton = button(this, "choiceModelButton", QString(), 699, 452, 33, 33, false);
    choiceModelButton->setIcon(StartPictures::infoIcon());
    choiceModelButton->setIconSize(QSize(24, 24));
    singleChoiceBox = checkBox(this, "singleChoiceBox", QStringLiteral("Single Choice"), 576, 459, false);
    backButton = button(this, "backButton", QStringLiteral("zurück"), 48, 467, 120, 25, false);
    recordPlainButton = button(this, "recordPlainButton", QStringLiteral("Frage aufnehmen"), 200, 467, 145, 25, false, QStringLiteral("weiter"));
    recordButton = button(this, "recordButton", QStringLiteral("Frage aufnehmen, weiter   "), 200, 467, 209, 25, false);
    recordButton->setIcon(StartPictures::forwardIcon());
    recordButton->setLayoutDirection(Qt::RightToLeft); // picture right of the text
    projectFolderButton = button(this, "projectFolderButton", QStringLiteral("zum Projektordner"), 48, 500, 120, 25, false);
    removeQuestionButton = button(this, "removeQuestionButton", QStringLiteral("Aufgabe löschen"), 200, 500, 145, 25, false,
                      QStringLiteral("Die aktuelle Aufgabe wird gelöscht!"));
    saveButton = button(this, "saveButton", QStringLiteral("speichern"), 48, 533, 120, 25, false);
    insertQuestionButton = button(this, "insertQuestionButton", QStringLiteral("Aufgabe einfügen"), 200, 533, 145, 25, false,
                      QStringLiteral("Fügt freie Zeilen für eine neue Aufgabe in bestehenden Test ein."));
    const QString printHint = QStringLiteral("Es ensteht zunächst ein Dokument, drucke nur beschriebene Seiten, X von 30");
    printTestButton = button(this, "printTestButton", QStringLiteral("Test ausdrucken"), 48, 566, 120, 25, false, printHint);
    pictureButton = button(this, "pictureButton", QStringLiteral("Grafik einbinden"), 200, 566, 145, 25, false);
    removePicturePanel = redPanel(this, "removePicturePanel", 344, 565, QStringLiteral("Grafik löschen"));
    printKeyButton = button(this, "printKeyButton", QStringLiteral("Lösung drucken"), 48, 598, 120, 25, false, printHint);
    mediaButton = button(this, "mediaButton", QStringLiteral("Sound oder Film"), 200, 599, 145, 25, false,
                      QStringLiteral("Unterstützt MP3, WAV und WMV, andere Formate mit z.B. Format Factory umwandeln"));
    removeMediaPanel = redPanel(this, "removeMediaPanel", 344, 599, QStringLiteral("Film, Sound oder Mikroaufnahme löschen"));
    startRecordingButton = button(this, "startRecordingButton", QStringLiteral("Sprachaufnahme über  Mikrofon starten"), 48, 632, 297, 25, false);
    stopRecordingButton = button(this, "stopRecordingButton", QStringLiteral("Mikrofonaufnahme stoppen"), 48, 664, 297, 25, false);
    playAgainButton = button(this, "playAgainButton", QStringLiteral("Play again"), 1136, 552, 120, 25, false);
    stopMediaButton = button(this, "stopMediaButton", QStringLiteral("Stop Media"), 1136, 584, 120, 25, false);

    // The evaluation view's controls stand here, between the editor's, in the window's stacking and tab order.
    m_evaluationView = std::make_unique<EvaluationView>(*this, m_app);

    variantAButton = new QRadioButton(QStringLiteral("A-Version - gelber Testhintergrund"), this);
    variantAButton->setObjectName(QStringLiteral("variantAButton"));
    variantAButton->setChecked(true);
    variantAButton->hide();
    variantBButton = new QRadioButton(QStringLiteral("B-Version - roter Testhintergrund"), this);
    variantBButton->setObjectName(QStringLiteral("variantBButton"));
    variantBButton->hide();

    statusBar = new QStatusBar(this);
    statusBar->setObjectName(QStringLiteral("statusBar"));
    statusBar->setFont(pixelFont(12)); // the panels' text, scaled with the window
    statusBar->setSizeGripEnabled(false);
    statusBar->setGeometry(0, DesignHeight - 22, DesignWidth, 22);
    m_projectFolderPanel = new QLabel(statusBar);
    m_projectFolderPanel->setObjectName(QStringLiteral("projectFolderPanel"));
    m_projectFolderPanel->setFixedWidth(1100);
    m_clockPanel = new QLabel(statusBar);
    m_clockPanel->setObjectName(QStringLiteral("clockPanel"));
    m_clockPanel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    statusBar->addWidget(m_projectFolderPanel);
    statusBar->addWidget(m_clockPanel, 1);

    // The folder choice fills the whole client area while it is visible.
    folderChoicePage = new FolderChoicePage(this, QSize(DesignWidth, DesignHeight));
    folderChoicePage->raise();

    // The start page's buttons take their design places in the tab order, between the editor's.
    QWidget::setTabOrder(recordButton, m_startPage->createTestButton);
    QWidget::setTabOrder(removeQuestionButton, m_startPage->evaluateButton);
    QWidget::setTabOrder(insertQuestionButton, m_startPage->helpButton);
    QWidget::setTabOrder(pictureButton, m_startPage->endButton); // the red "X" beside it takes no focus

    clockTimer = new QTimer(this);
    clockTimer->setObjectName(QStringLiteral("clockTimer"));
    clockTimer->setInterval(1000);
    clockTimer->start(); // the clock runs from the start
}

void MainWindow::connectHandlers()
{
    connect(m_startPage->createTestButton, &QPushButton::clicked, this, &MainWindow::createTest);
    connect(m_startPage->evaluateButton, &QPushButton::clicked, this, &MainWindow::showEvaluationView);
    connect(folderChoicePage->newFolderButton, &QPushButton::clicked, this, &MainWindow::createProjectFolder);
    connect(folderChoicePage->chooseTestButton, &QPushButton::clicked, this, &MainWindow::chooseExistingTest);
    connect(projectFolderButton, &QPushButton::clicked, this, &MainWindow::showProjectFolder);
    connect(m_startPage->helpButton, &QPushButton::clicked, this, &MainWindow::showHelp);
    connect(choiceModelButton, &QPushButton::clicked, this, &MainWindow::toggleChoiceModelNote);
    connect(m_startPage->endButton, &QPushButton::clicked, this, &MainWindow::endProgram);
    connect(clockTimer, &QTimer::timeout, this, &MainWindow::tickClock);

    connect(recordPlainButton, &QPushButton::clicked, this, &MainWindow::recordQuestion);
    connect(recordButton, &QPushButton::clicked, this, &MainWindow::recordQuestion);
    connect(backButton, &QPushButton::clicked, this, &MainWindow::stepBack);
    connect(saveButton, &QPushButton::clicked, this, &MainWindow::saveTest);
    connect(removeQuestionButton, &QPushButton::clicked, this, &MainWindow::removeQuestion);
    connect(insertQuestionButton, &QPushButton::clicked, this, &MainWindow::insertQuestion);
    connect(textAnswerBox, &QCheckBox::clicked, this, &MainWindow::toggleTextAnswer);
    connect(singleChoiceBox, &QCheckBox::clicked, this, &MainWindow::toggleSingleChoice);
    for (int i = 0; i < 5; ++i)
        connect(keyBoxes[i], &QCheckBox::clicked, this, [this, i] { keyBoxClick(i + 1); });
    connect(stopMediaButton, &QPushButton::clicked, this, &MainWindow::stopMedia);
    connect(playAgainButton, &QPushButton::clicked, this, &MainWindow::playAgain);
    connect(printTestButton, &QPushButton::clicked, this, [this] { m_app.testDocument()->printTestSheet(); });
    connect(printKeyButton, &QPushButton::clicked, this, [this] { m_app.testDocument()->printSolutionSheet(); });
}

void MainWindow::setStatusText(int panel, const QString &text)
{
    (panel == 0 ? m_projectFolderPanel : m_clockPanel)->setText(text);
}

QString MainWindow::statusText(int panel) const
{
    return (panel == 0 ? m_projectFolderPanel : m_clockPanel)->text();
}
