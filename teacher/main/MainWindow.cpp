// The teacher program's main window: start page, folder choice, editor view and evaluation view.
#include "teacher/main/MainWindow.h"

#include "platform/AccessibleNames.h"
#include "platform/CoveredControls.h"
#include "platform/DesignLayout.h"
#include "teacher/editor/EditorView.h"
#include "teacher/evaluation/EvaluationView.h"
#include "teacher/main/FolderChoicePage.h"
#include "teacher/main/StartPage.h"
#include "teacher/main/StartPictures.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

namespace {

constexpr int DesignWidth = 1354;
constexpr int DesignHeight = 733;

} // namespace

MainWindow::MainWindow(TeacherState &state, const TeacherEnvironment &environment, TestDocument &document, SheetPrinter &printer,
                       PictureWindowAccess &pictures, EvaluationWindows &evaluationWindows)
    : QWidget(nullptr)
    , m_state(state)
    , m_environment(environment)
    , m_document(document)
{
    setObjectName(QStringLiteral("MainWindow"));
    createControls(printer, pictures, evaluationWindows);
    connectHandlers();
    adaptToScreen();
}

MainWindow::~MainWindow() = default;

void MainWindow::createControls(SheetPrinter &printer, PictureWindowAccess &pictures, EvaluationWindows &evaluationWindows)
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
    backgroundImage->setAccessibleName(QStringLiteral("Hintergrundbild"));

    // The question area; covered by the start picture panel at start.
    m_editorView = std::make_unique<EditorView>(*this, m_state, m_environment, m_document, printer, pictures);

    // The start page's picture panel covers the question area; its buttons stand among the editor's.
    m_startPage = std::make_unique<StartPage>(*this, QSize(DesignWidth, DesignHeight));

    // The editor's note, media player and buttons stand in front of the start picture panel.
    m_editorView->createButtons();

    // The evaluation view's controls stand here, between the editor's, in the window's stacking and tab order.
    m_evaluationView = std::make_unique<EvaluationView>(*this, evaluationWindows);

    // The editor's variant choice, never shown.
    m_editorView->createVariantChoice();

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
    const EditorView &editor = *m_editorView;
    QWidget::setTabOrder(editor.recordButton, m_startPage->createTestButton);
    QWidget::setTabOrder(editor.removeQuestionButton, m_startPage->evaluateButton);
    QWidget::setTabOrder(editor.insertQuestionButton, m_startPage->helpButton);
    QWidget::setTabOrder(editor.pictureButton, m_startPage->endButton); // the red "X" beside it takes no focus

    clockTimer = new QTimer(this);
    clockTimer->setObjectName(QStringLiteral("clockTimer"));
    clockTimer->setInterval(1000);
    clockTimer->start(); // the clock runs from the start

    AccessibleNames::nameButtonsByCaption(this);
    coveredControls = new CoveredControls(this);
}

void MainWindow::connectHandlers()
{
    connect(m_startPage->createTestButton, &QPushButton::clicked, this, &MainWindow::createTest);
    connect(m_startPage->evaluateButton, &QPushButton::clicked, this, &MainWindow::showEvaluationView);
    connect(folderChoicePage->newFolderButton, &QPushButton::clicked, this, &MainWindow::createProjectFolder);
    connect(folderChoicePage->chooseTestButton, &QPushButton::clicked, this, [this] { chooseExistingTest(); });
    connect(m_startPage->helpButton, &QPushButton::clicked, this, &MainWindow::showHelp);
    connect(m_startPage->endButton, &QPushButton::clicked, this, &MainWindow::endProgram);
    connect(clockTimer, &QTimer::timeout, this, &MainWindow::tickClock);
}

void MainWindow::showFileInTitle(const QString &fileName)
{
    setWindowTitle(QStringLiteral("Ankrix - Lehrkraft Modul - ") + QDir::toNativeSeparators(fileName));
}

void MainWindow::setStatusText(int panel, const QString &text)
{
    (panel == 0 ? m_projectFolderPanel : m_clockPanel)->setText(text);
}

QString MainWindow::statusText(int panel) const
{
    return (panel == 0 ? m_projectFolderPanel : m_clockPanel)->text();
}
