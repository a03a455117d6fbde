// The teacher program's main window: start page, folder choice, editor view and evaluation view.
#pragma once

#include <QWidget>

#include <memory>

class CoveredControls;
class EvaluationWindows;
class PictureWindowAccess;
class QLabel;
class QStatusBar;
class QTimer;
class EditorView;
class EvaluationView;
class StartPage;
class FolderChoicePage;
class SheetPrinter;
class TestDocument;
struct TeacherEnvironment;
struct TeacherState;

class QLocale;
class QTime;

// The text of the clock panel: the time in the locale's short format and " Uhr   ".
QString clockText(const QTime &time, const QLocale &locale);

class MainWindow : public QWidget
{
    Q_OBJECT
public:
    // Scaled for the screen of environment; works on state and the test in document. The editor
    // view prints with printer and shows pictures through pictures; the evaluation view opens the
    // grade key and review windows through evaluationWindows.
    MainWindow(TeacherState &state, const TeacherEnvironment &environment, TestDocument &document, SheetPrinter &printer,
               PictureWindowAccess &pictures, EvaluationWindows &evaluationWindows);
    ~MainWindow() override;

    // The start page ("MC erstellen", "MC auswerten", "Hilfe immer F1", "Ende").
    StartPage *startPage() const { return m_startPage.get(); }
    // The question editor ("MC erstellen").
    EditorView *editorView() const { return m_editorView.get(); }
    // The evaluation view ("MC auswerten").
    EvaluationView *evaluationView() const { return m_evaluationView.get(); }

    // Shows the window with the start page, centred (or maximised on a small high-DPI screen).
    void showAtStart();

    // The scaling percentage applied at creation.
    int scalePercent() const { return m_scalePercent; }
    bool maximiseAtStart() const { return m_maximise; }

    // The caption names the test the document stands for.
    void showFileInTitle(const QString &fileName);

    void setStatusText(int panel, const QString &text);
    QString statusText(int panel) const;

    // Copies the examinee program into the project folder unless it is there, or says it is missing.
    void provideExamineeProgram();

    // --- start page, folders, help ---
    void createTest();            // "MC erstellen": the folder choice over the editor
    void showEvaluationView();    // "MC auswerten"
    void createProjectFolder();   // "neuen Projektordner erstellen"
    // "vorhandenen Test wählen"; with a file, that test instead of the one the open dialog asks for.
    void chooseExistingTest(const QString &file = QString());
    void showHelp();              // "Hilfe immer F1"
    void tickClock();             // the clock panel, once a second
    void endProgram();            // "Ende"
    // Runs the close guard; true when the window may close (not after a "Ja" whose save failed).
    bool confirmClose();
    // A recovery copy was taken back into the document: the editor shows it as after "MC erstellen"
    // and a chosen folder, at the question of blockRow; the caption names testFile.
    void showRestoredTest(const QString &testFile, int blockRow);

    // Controls shared by the views; objectName is the member name.
    QLabel *backgroundImage = nullptr;
    FolderChoicePage *folderChoicePage = nullptr; // over the whole window while the folder is chosen
    QStatusBar *statusBar = nullptr;
    QTimer *clockTimer = nullptr;
    // Hides what lies under the start picture, the folder choice and the buttons in front of others.
    CoveredControls *coveredControls = nullptr;

signals:
    // The window closes and with it the program: the teacher has decided about the changes.
    void programEnding();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createControls(SheetPrinter &printer, PictureWindowAccess &pictures, EvaluationWindows &evaluationWindows);
    void connectHandlers();
    void adaptToScreen();
    void hideFolderChoice();

    TeacherState &m_state;
    const TeacherEnvironment &m_environment;
    TestDocument &m_document;
    std::unique_ptr<EditorView> m_editorView;
    std::unique_ptr<StartPage> m_startPage;
    std::unique_ptr<EvaluationView> m_evaluationView;
    QLabel *m_projectFolderPanel = nullptr; // status panel 0: "Aktueller Projektordner: …"
    QLabel *m_clockPanel = nullptr;         // status panel 1: the clock
    int m_scalePercent = 100;
    bool m_maximise = false;
    bool m_closing = false;
};
