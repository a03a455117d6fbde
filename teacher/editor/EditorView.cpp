// The question editor's controls and its handlers: recording, stepping, opening, saving, removing and
// inserting questions, and the media of a question.
#include "teacher/editor/EditorView.h"

#include "teacher/main/ClickPanel.h"
#include "format/Cp1252.h"
#include "platform/DesignLayout.h"
#include "platform/Dialogs.h"
#include "platform/Media.h"
#include "teacher/editor/PictureWindow.h"
#include "teacher/editor/PictureWindowAccess.h"
#include "teacher/main/ProjectFolder.h"
#include "storage/SafePath.h"
#include "storage/SaveFile.h"
#include "teacher/editor/SheetPrinter.h"
#include "platform/Shell.h"
#include "teacher/main/StartPictures.h"
#include "teacher/main/TeacherEnvironment.h"
#include "teacher/main/TeacherState.h"
#include "storage/TeacherCopies.h"
#include "teacher/files/TestBlocks.h"
#include "teacher/files/TestDocument.h"
#include "format/TestLayout.h"
#include "teacher/main/ViewControls.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace TestLayout;
using namespace ViewControls;

namespace {

const QString NoTickWarning = QStringLiteral(
    "Soll wirklich kein Haken gesetzt sein?\r  \rFalls ein Haken vergessen wurde, geh´ einfach nochmal zurück!");
const QString PictureMissing = QStringLiteral(
    "Oh, finde die angegebene Grafik nicht.\rGrafiken müssen im Projektordner gespeichert sein!");
const QString MediaMissing = QStringLiteral(
    "Oh, finde die angegebene Datei nicht.\rSounddateien müssen im Projektordner gespeichert sein!");
const QString FirstQuestionRefusal = QStringLiteral(
    "Aufgabe 1 kann leider nicht komplett gelöscht werden, sie muss umformuliert werden oder bleiben");
// Built during static initialization, so tooManyQuestionsText must not rely on a dynamically
// initialised global of another translation unit. Taking the text from TestDocument keeps one
// wording for this refusal.
const QString TooManyQuestions = TestDocument::tooManyQuestionsText();

// Ends in a colon and a space because openTest appends the folder directly.
const QString ExamineeMissingText = QStringLiteral(
    "Ich kann das Schüler/-innenmodul Pupitra nicht finden. Kopiere es bitte selbst in den Projektordner: ");

const QString VariantQuestion = QStringLiteral(
    "Soll ein weiterer Test mit denselben Aufgaben, jedoch in anderer Anordnung\r"
    "generiert werden? Das verhindert das Abschreiben beim Nachbarn effektiv.\r"
    "Ich erstelle immer 2 Tests und ergänze die Dateinamen mit gerader- bzw. ungerader Rechner.\r"
    "Die Prüflinge öffnen dann nach jeweiliger Rechnernummer unterschiedlich scheinende Test!\r"
    "Schnelles klicken im SchülerInnenmodul, erzeugt durch Suchen der aktuellen Aufgabe des Nachbarn, \r"
    "erzeugt einen Bluescreen und eine Zwangswartezeit");

const QString CopiesFolderRefusal = QStringLiteral(
    "Der Test wurde NICHT gespeichert: „%1“\r"
    "In diesem Ordner bewahrt Ankrix die Kopien deiner Tests auf; sie bleiben, wie sie gespeichert wurden.\r"
    "Bitte speichere den Test in einen Projektordner, zum Beispiel auf einem neuen Stick.");

// The %1 takes the chosen path in native separators. Answering no leaves the file on disk as it
// is, since writeTest then skips the save altogether.
const QString ChangedSinceQuestion = QStringLiteral(
    "Die Datei „%1“ wurde inzwischen verändert,\r"
    "seit sie hier geöffnet oder gespeichert wurde,\r"
    "vielleicht von einer anderen Lehrkraft oder einem zweiten Ankrix-Programm.\r"
    "Soll sie trotzdem mit dem Test aus diesem Fenster überschrieben werden?\r"
    "Die Änderungen in der Datei gehen dann verloren.\r"
    "Bei „Nein“ wird nichts gespeichert; du kannst den Test unter einem anderen Namen speichern.");

// The folder part of a file name, without a trailing separator; empty for a bare name.
QString folderPart(const QString &fileName)
{
    // The later of the two separators counts, as a path may mix them: on Windows "C:\Tests/a.test"
    // has its last one at index 8 and gives "C:\Tests". lastIndexOf returns -1 when nothing is
    // found, so the maximum is negative only when neither kind occurs.
    const qsizetype slash = std::max(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QDir::separator()));
    return slash < 0 ? QString() : QDir::toNativeSeparators(fileName.left(slash));
}

// The grid stores the bare name of a picture or media file, because existingFileInFolder looks it
// up again in whatever the project folder is at that time.
QString fileNamePart(const QString &path)
{
    return QFileInfo(path).fileName();
}

// The file a picture or media cell names, inside the project folder; empty when there is none.
QString existingFileInFolder(const QString &folder, const QString &name)
{
    // An empty result from resolveInFolder counts as no file, and isFile also turns down a name
    // that belongs to a directory. Callers therefore need to test only for an empty string.
    const QString path = SafePath::resolveInFolder(folder, name);
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

// The list is built on the first call and kept for the life of the program. createButtons joins it
// with line feeds, so each empty entry becomes a blank line of the note.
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

// Builds the question, answer and tick controls. The buttons, singleChoiceBox and the variant
// radio buttons come from createButtons and createVariantChoice, which must have run before a
// handler uses them: keyBoxClick, for one, reads singleChoiceBox. The references are kept, so what
// they refer to must outlive this view. The connections use the window as context and do not end
// with the view, so the view must live as long as its boxes can be clicked.
EditorView::EditorView(QWidget &window, TeacherState &state, const TeacherEnvironment &environment, TestDocument &document,
                       SheetPrinter &printer, PictureWindowAccess &pictures)
    : m_window(window)
    , m_state(state)
    , m_environment(environment)
    , m_document(document)
    , m_printer(printer)
    , m_pictures(pictures)
{
    questionCaption = label(&window, "questionCaption", QStringLiteral("  Frage, Rechenaufgabe, Vokabel oder Satzfragment: "), 80, 8, 24);
    questionNumberLabel = label(&window, "questionNumberLabel", QStringLiteral("1"), 24, 48, 24);
    questionEdit = edit(&window, "questionEdit", 80, 48, 1117, 32);
    textAnswerBox = checkBox(&window, "textAnswerBox", QString(), 80, 96, true);
    textAnswerNote = placed(new QLabel(QStringLiteral("Die Frage soll per Text beantwortet werden, Nacharbeit durch "
                                                       "Lehrkraft erforderlich! (siehe Hilfe)"),
                                        &window),
                             "textAnswerNote", 104, 96, 889, 25, true);
    textAnswerNote->setFont(pixelFont(13));
    textAnswerNote->setAttribute(Qt::WA_TranslucentBackground);
    keyCaption = label(&window, "keyCaption", QStringLiteral(" Lösung anklicken "), 1128, 96, 19);
    const int answerTops[] = {128, 200, 272, 344, 416};
    // Object names count from 1 and the arrays from 0, so answerEdits[0] is "answerEdit1". The
    // byte array behind constData lives only until the end of this statement.
    for (int i = 0; i < 5; ++i)
        answerEdits[i] = edit(&window, QByteArray("answerEdit").append(QByteArray::number(i + 1)).constData(), 80, answerTops[i], 1097, 32);
    const int keyTops[] = {136, 208, 280, 356, 423};
    for (int i = 0; i < 5; ++i)
        keyBoxes[i] = checkBox(&window, QByteArray("keyBox").append(QByteArray::number(i + 1)).constData(), QString(), 1184, keyTops[i], true);
    const int choiceLefts[] = {1212, 1212, 1212, 1208, 1208};
    const int choiceTops[] = {128, 200, 272, 348, 415};
    for (int i = 0; i < 5; ++i) {
        choiceBoxes[i] = checkBox(&window, QByteArray("choiceBox").append(QByteArray::number(i + 1)).constData(), QString(), choiceLefts[i], choiceTops[i], false);
        // The teacher cannot tick these boxes; only code sets them. They show the choice column of
        // the grid, and recordQuestion clears them.
        choiceBoxes[i]->setEnabled(false);
    }

    // What a screen reader says: the fields by their role and number, the ticks by the answer they key.
    questionCaption->setBuddy(questionEdit);
    questionEdit->setAccessibleName(QStringLiteral("Frage 1"));
    textAnswerBox->setAccessibleName(QStringLiteral("Die Frage soll per Text beantwortet werden"));
    textAnswerBox->setAccessibleDescription(textAnswerNote->text());
    for (int i = 0; i < 5; ++i) {
        const QString number = QString::number(i + 1);
        answerEdits[i]->setAccessibleName(QStringLiteral("Antwort ") + number);
        keyBoxes[i]->setAccessibleName(QStringLiteral("Lösung ") + number);
        keyBoxes[i]->setAccessibleDescription(QStringLiteral("angekreuzt: Antwort %1 ist richtig").arg(number));
        choiceBoxes[i]->setAccessibleName(QStringLiteral("Wahl ") + number);
    }
    // Each key box follows its answer, so the teacher keys an answer right after typing it.
    for (int i = 0; i < 5; ++i) {
        // setTabOrder places its second widget right after the first, so the pairs must be given
        // in running order: answer 1, key 1, answer 2, key 2 and so on. Key 5 has no following
        // answer, hence the check on i.
        QWidget::setTabOrder(answerEdits[i], keyBoxes[i]);
        if (i < 4)
            QWidget::setTabOrder(keyBoxes[i], answerEdits[i + 1]);
    }

    // The signal is clicked and not toggled: clicked comes from the user, while setChecked does
    // not emit it. Showing a block can therefore set the ticks without running the handlers, which
    // would otherwise write to the grid or clear keys.
    QObject::connect(textAnswerBox, &QCheckBox::clicked, &window, [this] { toggleTextAnswer(); });
    // The index is captured by value, and i + 1 is passed because keyBoxClick counts answers from
    // 1 to 5.
    for (int i = 0; i < 5; ++i)
        QObject::connect(keyBoxes[i], &QCheckBox::clicked, &window, [this, i] { keyBoxClick(i + 1); });
}

// Creates the remaining controls first and connects them at the end, when all the pointers are
// set. pictureButton, mediaButton, the two microphone buttons and the red panels get no handler in
// this method.
void EditorView::createButtons()
{
    QWidget *window = &m_window;
    choiceModelNote = new QPlainTextEdit(window);
    choiceModelNote->setFont(pixelFont(16));
    choiceModelNote->setPlainText(choiceModelNoteLines().join(QLatin1Char('\n')));
    choiceModelNote->setReadOnly(true);
    placed(choiceModelNote, "choiceModelNote", 200, 8, 953, 441, false);
    choiceModelNote->setAccessibleName(QStringLiteral("Single- oder Multiple-Choice?"));

    mediaPlayer = placed(new QWidget(window), "mediaPlayer", 888, 16, 253, 30, false);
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
        // The symbols say nothing to a screen reader: it says what a press does.
        const QStringList spoken = {QStringLiteral("abspielen"), QStringLiteral("Pause"), QStringLiteral("anhalten"),
                                    QStringLiteral("weiter zum Ende"), QStringLiteral("zurück an den Anfang"),
                                    QStringLiteral("vorspulen"), QStringLiteral("zurückspulen")};
        // One index runs through symbols, names and spoken, so the three lists must keep the same
        // length and order. The first entry, for example, becomes "mediaPlayerPlay" with the
        // spoken name "abspielen".
        for (int i = 0; i < symbols.size(); ++i) {
            auto *tool = new QToolButton(mediaPlayer);
            tool->setObjectName(QStringLiteral("mediaPlayer") + names.at(i));
            tool->setText(symbols.at(i));
            tool->setAccessibleName(spoken.at(i));
            tool->setEnabled(false);
            tool->setCursor(Qt::PointingHandCursor);
            bar->addWidget(tool);
        }
    }

    choiceModelButton = button(window, "choiceModelButton", QString(), 699, 452, 33, 33, false);
    choiceModelButton->setIcon(StartPictures::infoIcon());
    choiceModelButton->setIconSize(QSize(24, 24));
    // Its caption is a picture: the name says what a press does.
    choiceModelButton->setAccessibleName(QStringLiteral("Erklärung Single- oder Multiple-Choice zeigen oder schließen"));
    singleChoiceBox = checkBox(window, "singleChoiceBox", QStringLiteral("Single Choice"), 576, 459, false);
    backButton = button(window, "backButton", QStringLiteral("zurück"), 48, 467, 120, 25, false);
    recordPlainButton = button(window, "recordPlainButton", QStringLiteral("Frage aufnehmen"), 200, 467, 145, 25, false, QStringLiteral("weiter"));
    // Sits at the same position as recordPlainButton and is wider. Qt stacks a later sibling above
    // an earlier one, so the order of creation decides which of the two is on top. Both run
    // recordQuestion, so it makes no difference to the test which one is pressed.
    recordButton = button(window, "recordButton", QStringLiteral("Frage aufnehmen, weiter   "), 200, 467, 209, 25, false);
    recordButton->setIcon(StartPictures::forwardIcon());
    recordButton->setLayoutDirection(Qt::RightToLeft); // picture right of the text
    projectFolderButton = button(window, "projectFolderButton", QStringLiteral("zum Projektordner"), 48, 500, 120, 25, false);
    removeQuestionButton = button(window, "removeQuestionButton", QStringLiteral("Aufgabe löschen"), 200, 500, 145, 25, false,
                      QStringLiteral("Die aktuelle Aufgabe wird gelöscht!"));
    saveButton = button(window, "saveButton", QStringLiteral("speichern"), 48, 533, 120, 25, false);
    insertQuestionButton = button(window, "insertQuestionButton", QStringLiteral("Aufgabe einfügen"), 200, 533, 145, 25, false,
                      QStringLiteral("Fügt freie Zeilen für eine neue Aufgabe in bestehenden Test ein."));
    // Shared by the two print buttons, so the hint stays the same for the test and for the
    // solution.
    const QString printHint = QStringLiteral("Es ensteht zunächst ein Dokument, drucke nur beschriebene Seiten, X von 30");
    printTestButton = button(window, "printTestButton", QStringLiteral("Test ausdrucken"), 48, 566, 120, 25, false, printHint);
    pictureButton = button(window, "pictureButton", QStringLiteral("Grafik einbinden"), 200, 566, 145, 25, false);
    removePicturePanel = redPanel(window, "removePicturePanel", 344, 565, QStringLiteral("Grafik löschen"));
    removePicturePanel->setAccessibleName(QStringLiteral("Grafik löschen"));
    printKeyButton = button(window, "printKeyButton", QStringLiteral("Lösung drucken"), 48, 598, 120, 25, false, printHint);
    mediaButton = button(window, "mediaButton", QStringLiteral("Sound oder Film"), 200, 599, 145, 25, false,
                      QStringLiteral("Unterstützt MP3, WAV und WMV, andere Formate mit z.B. Format Factory umwandeln"));
    removeMediaPanel = redPanel(window, "removeMediaPanel", 344, 599, QStringLiteral("Film, Sound oder Mikroaufnahme löschen"));
    removeMediaPanel->setAccessibleName(QStringLiteral("Film, Sound oder Mikroaufnahme löschen"));
    startRecordingButton = button(window, "startRecordingButton", QStringLiteral("Sprachaufnahme über  Mikrofon starten"), 48, 632, 297, 25, false);
    stopRecordingButton = button(window, "stopRecordingButton", QStringLiteral("Mikrofonaufnahme stoppen"), 48, 664, 297, 25, false);
    playAgainButton = button(window, "playAgainButton", QStringLiteral("Play again"), 1136, 552, 120, 25, false);
    stopMediaButton = button(window, "stopMediaButton", QStringLiteral("Stop Media"), 1136, 584, 120, 25, false);

    QObject::connect(choiceModelButton, &QPushButton::clicked, window, [this] { toggleChoiceModelNote(); });
    QObject::connect(singleChoiceBox, &QCheckBox::clicked, window, [this] { toggleSingleChoice(); });
    QObject::connect(backButton, &QPushButton::clicked, window, [this] { stepBack(); });
    QObject::connect(recordPlainButton, &QPushButton::clicked, window, [this] { recordQuestion(); });
    QObject::connect(recordButton, &QPushButton::clicked, window, [this] { recordQuestion(); });
    QObject::connect(projectFolderButton, &QPushButton::clicked, window, [this] { showProjectFolder(); });
    QObject::connect(removeQuestionButton, &QPushButton::clicked, window, [this] { removeQuestion(); });
    QObject::connect(saveButton, &QPushButton::clicked, window, [this] { saveTest(); });
    QObject::connect(insertQuestionButton, &QPushButton::clicked, window, [this] { insertQuestion(); });
    QObject::connect(playAgainButton, &QPushButton::clicked, window, [this] { playAgain(); });
    QObject::connect(stopMediaButton, &QPushButton::clicked, window, [this] { stopMedia(); });
    QObject::connect(printTestButton, &QPushButton::clicked, window, [this] { m_printer.print(PrintSheet::Kind::Test); });
    QObject::connect(printKeyButton, &QPushButton::clicked, window, [this] { m_printer.print(PrintSheet::Kind::Solution); });
}

// The two radio buttons are hidden and hold the variant as state: recordQuestion reads them, and
// the opening steps set them. Having the same parent makes them exclusive in Qt, so checking one
// unchecks the other. Version A is the starting value.
void EditorView::createVariantChoice()
{
    variantAButton = new QRadioButton(QStringLiteral("A-Version - gelber Testhintergrund"), &m_window);
    variantAButton->setObjectName(QStringLiteral("variantAButton"));
    variantAButton->setChecked(true);
    variantAButton->hide();
    variantBButton = new QRadioButton(QStringLiteral("B-Version - roter Testhintergrund"), &m_window);
    variantBButton->setObjectName(QStringLiteral("variantBButton"));
    variantBButton->hide();
}

// --- helpers of the showing steps ---

void EditorView::setAllTicks(bool ticked)
{
    // Used when a fresh end marker is set, so the next question does not start with the ticks of
    // the one before. setChecked does not emit clicked, so no handler runs.
    for (QCheckBox *box : choiceBoxes)
        box->setChecked(ticked);
    for (QCheckBox *box : keyBoxes)
        box->setChecked(ticked);
}

// Keeps a text answer and ticked keys from being combined: a ticked text box locks all the keys,
// and one ticked key locks the text box. It reads the present ticks, so it must run after they
// have been set for the shown block. With the text box ticked and no key set, the text box itself
// stays enabled and can be unticked again.
void EditorView::updateTickEnabling()
{
    bool anyKey = false;
    for (QCheckBox *key : keyBoxes) {
        key->setEnabled(!textAnswerBox->isChecked());
        anyKey = anyKey || key->isChecked();
    }
    textAnswerBox->setEnabled(!anyKey);
}

void EditorView::presentPictureAndMedia()
{
    TeacherState &state = m_state;
    const Grid &grid = m_document.testGrid;
    const int r = state.blockRow;

    const QString picture = grid.cell(PictureColumn, r);
    if (!picture.isEmpty()) {
        // Set before the file is looked for, so the state holds the name from the grid even when
        // the file is missing and only a message appears.
        state.shownPictureName = picture;
        const QString path = existingFileInFolder(state.projectFolder, picture);
        if (!path.isEmpty()) {
            removePicturePanel->show();
            removePicturePanel->raise();
            m_pictures.pictureWindow().showPicture(path);
        } else {
            Dialogs::instance().message(PictureMissing);
        }
    } else {
        questionEdit->setFocus();
        questionEdit->selectAll();
    }

    const QString media = grid.cell(MediaColumn, r);
    if (!media.isEmpty()) {
        // As with the picture, the name is kept whether or not the file is found. The playing
        // buttons appear only when there is a file to play.
        state.shownMediaName = media;
        const QString path = existingFileInFolder(state.projectFolder, media);
        if (!path.isEmpty()) {
            removeMediaPanel->show();
            removeMediaPanel->raise();
            stopMediaButton->show();
            playAgainButton->show();
            Media::instance().play(path);
        } else {
            Dialogs::instance().message(MediaMissing);
        }
    }
}

// Shows the block recordQuestion has just moved to. It is called after blockRow has advanced but
// before questionNumber has, and unlike showBlockAsStored it may write to the grid, namely a new
// end marker.
void EditorView::showBlockForward()
{
    const TeacherState &state = m_state;
    Grid &grid = m_document.testGrid;
    const int r = state.blockRow;

    // Two empty question cells in a row mean that the test ends here. After question 3 is recorded
    // in row 13, blockRow is 19; if rows 19 and 25 are both empty, row 19 gets the end marker. An
    // empty block with text behind it, such as room for an inserted question, is left alone.
    if (grid.cell(TextColumn, r).isEmpty() && grid.cell(TextColumn, r + RowsPerBlock).isEmpty()) {
        grid.setCell(TextColumn, r, endMarker());
        setAllTicks(false);
    }
    const QString text = grid.cell(TextColumn, r);
    // The marker must appear unchanged in the field, because recordQuestion and
    // recordUpToEndMarker recognise the end by comparing the field's text with it. Any other text
    // is renumbered. The number is questionNumber + 1 as the counter still belongs to the question
    // just recorded: with 3 in the counter, the block shown is question 4.
    const bool end = text == endMarker();
    removeQuestionButton->setEnabled(!end);
    insertQuestionButton->setEnabled(!end);
    questionEdit->setText(end ? endMarker() : TestBlocks::renumbered(text, state.questionNumber + 1));

    for (int i = 1; i <= 5; ++i) {
        answerEdits[i - 1]->setText(grid.cell(TextColumn, answerRow(r, i)));
        // Only the word for true ticks a box here, so the empty cells of a new block appear
        // unticked. showBlockAsStored reads keys 2 to 5 differently.
        choiceBoxes[i - 1]->setChecked(grid.cell(ChoiceColumn, answerRow(r, i)) == trueWord());
        keyBoxes[i - 1]->setChecked(grid.cell(KeyColumn, answerRow(r, i)) == trueWord());
    }
    updateTickEnabling();
    presentPictureAndMedia();
}

// Puts the stored block into the fields without renumbering it and without writing to the grid.
// Whatever was typed there and not recorded is replaced. textAnswerBox must be set before the
// call, since updateTickEnabling at the end depends on it.
void EditorView::showBlockAsStored()
{
    const Grid &grid = m_document.testGrid;
    const int r = m_state.blockRow;
    questionEdit->setText(grid.cell(TextColumn, r));
    for (int i = 1; i <= 5; ++i) {
        answerEdits[i - 1]->setText(grid.cell(TextColumn, answerRow(r, i)));
        choiceBoxes[i - 1]->setChecked(grid.cell(ChoiceColumn, answerRow(r, i)) == trueWord());
        // After opening or stepping back, keys 2 to 5 count as set unless they say "falsch".
        const QString key = grid.cell(KeyColumn, answerRow(r, i));
        // Recording fills all five key cells, so the two readings differ only for cells not
        // holding a truth word: an empty key 1 is shown unticked, an empty key 2 ticked.
        // showRestoredTest corrects this for the end-marker block.
        keyBoxes[i - 1]->setChecked(i == 1 ? key == trueWord() : key != falseWord());
    }
    updateTickEnabling();
}

// Must be called after questionNumber has changed. The label is resized each time because its
// number may gain a digit, as from 9 to 10.
void EditorView::showQuestionNumber()
{
    const QString number = QString::number(m_state.questionNumber);
    questionNumberLabel->setText(number);
    questionNumberLabel->adjustSize();
    // The field's name follows the step, so a screen reader says which question it now reads.
    questionEdit->setAccessibleName(QStringLiteral("Frage ") + number);
}

// Belongs at the end of a step, after the fields are filled: QLineEdit drops its selection when
// setText is called, so an earlier selectAll would be lost.
void EditorView::focusAfterStep()
{
    const Grid &grid = m_document.testGrid;
    if (!grid.cell(MediaColumn, m_state.blockRow).isEmpty())
        mediaPlayer->raise();
    // Every step leaves the keys in the question field, whatever the question carries: a picture
    // shows in its window without taking them, and no button waits for a stray Space.
    questionEdit->setFocus();
    questionEdit->selectAll();
}

// --- the teacher's operations ---

void EditorView::recordQuestion()
{
    // A block still showing the end marker is not a question and is not recorded. Otherwise the
    // fields go into the grid at blockRow, and the next block is shown. The early returns leave
    // blockRow unchanged, and recordUpToEndMarker relies on that to notice a refused step.
    if (questionEdit->text() == endMarker())
        return;
    TeacherState &state = m_state;
    TestDocument &testDocument = m_document;
    Grid &grid = testDocument.testGrid;

    // A test file holds Windows-1252 only: a character without a byte there is refused
    // before anything is written.
    for (QLineEdit *field : {questionEdit, answerEdits[0], answerEdits[1], answerEdits[2], answerEdits[3], answerEdits[4]}) {
        // A negative result means that the whole field can be encoded. In "3 ≤ x" the sign at
        // index 2 has no Windows-1252 byte, so it is named in the message and the cursor goes to
        // that field. All six fields are checked before the first cell is written, so no block is
        // stored in part.
        const int at = Cp1252::firstUnencodable(field->text());
        if (at >= 0) {
            Dialogs::instance().message(QStringLiteral("Das Zeichen %1 kann in einer Testdatei nicht gespeichert "
                                                       "werden.\rBitte ersetze es; die Frage wurde nicht aufgenommen.")
                                            .arg(Cp1252::describeCharacter(field->text(), at)));
            field->setFocus();
            return;
        }
    }
    // Question 200 would need an end marker in row 1201, which no test file holds.
    if (state.blockRow > blockRow(MaxQuestions)) {
        Dialogs::instance().message(TooManyQuestions);
        return;
    }

    // The picture and media of the question being left are closed first; showBlockForward further
    // down may open those of the next one.
    closePictureWindow();
    Media::instance().close();
    // The test now differs from its file. Resetting the counter also matters to writeTest, which
    // offers the shuffled variant when the counter is 1.
    state.saved = false;
    testDocument.resetSaveCounter();

    bool anyKey = false;
    for (QCheckBox *key : keyBoxes)
        anyKey = anyKey || key->isChecked();
    // This is a warning and not a refusal: the question is recorded without a key once the message
    // has been shown.
    if (!textAnswerBox->isChecked() && !anyKey)
        Dialogs::instance().message(NoTickWarning);

    const int r = state.blockRow;
    // An empty cell in the next block means the question is being added at the end, and
    // prefixedQuestion is given its number. In a new test, question 1 goes into row 1 while row 7
    // is empty. If anything follows, even just the end marker, the text is stored as it stands in
    // the field.
    if (grid.cell(TextColumn, r + RowsPerBlock).isEmpty())
        grid.setCell(TextColumn, r, TestBlocks::prefixedQuestion(state.questionNumber, questionEdit->text()));
    else
        grid.setCell(TextColumn, r, questionEdit->text());
    removePicturePanel->hide();
    removeMediaPanel->hide();
    // The cell is written only when a picture was newly chosen, so recording a question again
    // keeps the picture it had. Clearing the flag stops the next question from taking the same
    // file. The media below follow the same rule.
    if (state.picturePending) {
        grid.setCell(PictureColumn, r, fileNamePart(state.chosenPictureFile));
        state.picturePending = false;
    }
    if (state.mediaPending) {
        grid.setCell(MediaColumn, r, fileNamePart(state.chosenMediaFile));
        state.mediaPending = false;
    }
    // Must come before the loop, which writes these boxes to the choice column: every recorded
    // question is stored with no choice made, whatever the block held before.
    for (QCheckBox *choice : choiceBoxes)
        choice->setChecked(false);
    for (int i = 1; i <= 5; ++i) {
        grid.setCell(TextColumn, answerRow(r, i), answerEdits[i - 1]->text());
        grid.setCell(ChoiceColumn, answerRow(r, i), truthWord(choiceBoxes[i - 1]->isChecked()));
        grid.setCell(KeyColumn, answerRow(r, i), truthWord(keyBoxes[i - 1]->isChecked()));
    }
    // The variant mark stands in the picture column beside answer 2 of each recorded block. For
    // version A the same cell is emptied further down, so a block once recorded as version B loses
    // its mark when it is recorded again.
    if (variantBButton->isChecked())
        grid.setCell(PictureColumn, answerRow(r, 2), variantRed());
    // One cell holds this setting for the whole test, so it does not depend on r. saveTest writes
    // the same cell, which covers a change made after the last recording.
    grid.setCell(SingleChoiceColumn, SingleChoiceRow, singleChoiceBox->isChecked() ? singleChoiceMarker() : QString());
    if (variantAButton->isChecked())
        grid.setCell(PictureColumn, answerRow(r, 2), QString());

    // The order counts. blockRow moves first, so that the text marker is read from the new block;
    // textAnswerBox is set next, as showBlockForward uses it to lock or free the keys.
    state.blockRow = r + RowsPerBlock;
    textAnswerBox->setChecked(!grid.cell(PictureColumn, textMarkerRow(state.blockRow)).isEmpty());
    showBlockForward();

    printTestButton->show();
    saveButton->show();
    printKeyButton->show();
    // Raised only after showBlockForward, which adds 1 itself. Raising it earlier would give the
    // question shown a number one too high.
    ++state.questionNumber;
    showQuestionNumber();
    backButton->show();
    focusAfterStep();
    testDocument.markEdited();
}

void EditorView::closePictureWindow()
{
    // A picture window not made yet has nothing to clear or close.
    if (PictureWindow *picture = m_pictures.pictureWindowIfMade()) {
        picture->clearPicture();
        picture->closePicker();
    }
}

// Shared by stepBack and showVariantBlock: changes the display to the block at blockRow and leaves
// blockRow and questionNumber to the caller. Panels, picture and media are cleared first, because
// presentPictureAndMedia only adds to what is shown. The text box is set before showBlockAsStored,
// which derives the locking of the keys from it.
void EditorView::showStoredBlock()
{
    const Grid &grid = m_document.testGrid;
    removePicturePanel->hide();
    removeMediaPanel->hide();
    closePictureWindow();
    Media::instance().close();
    textAnswerBox->setChecked(!grid.cell(PictureColumn, textMarkerRow(m_state.blockRow)).isEmpty());
    presentPictureAndMedia();
    showBlockAsStored();
}

// Runs after makeShuffledVariant has changed the grid. Row and question number stay where they
// were; only the content beneath them is new.
void EditorView::showVariantBlock()
{
    Grid &grid = m_document.testGrid;
    const int r = m_state.blockRow;
    if (grid.cell(TextColumn, r) == endMarker()) {
        // The variant ends at the same row: what the teacher is typing into the end-marker block
        // stays, and so does its text marker, which the variant's empty rows have cleared.
        grid.setCell(PictureColumn, textMarkerRow(r), textAnswerBox->isChecked() ? textMarker() : QString());
        return;
    }
    // Another question stands at the shown number now: the editor shows it, so that
    // "Frage aufnehmen" stores it back and not the question shown before over it.
    showStoredBlock();
    focusAfterStep();
}

// Brings the editor back to a given row of a test that the document already holds. It sets the
// position one block too far and lets stepBack do the showing, then corrects what a step back gets
// wrong for question 1 and for an end marker.
void EditorView::showRestoredTest(int blockRow)
{
    TeacherState &state = m_state;
    const Grid &grid = m_document.testGrid;
    projectFolderButton->show();
    startRecordingButton->show();
    const bool red = grid.cell(VariantColumn, VariantRow) == variantRed();
    // The pair of calls works in both directions. Qt ignores unchecking the checked button of an
    // exclusive group, so for version A the first call may do nothing, and it is checking
    // variantAButton that unchecks the other.
    variantBButton->setChecked(red);
    variantAButton->setChecked(!red);
    singleChoiceBox->setChecked(grid.cell(SingleChoiceColumn, SingleChoiceRow) == singleChoiceMarker());

    for (QWidget *w : {startRecordingButton, recordPlainButton, pictureButton, mediaButton, recordButton})
        w->show();
    // Saving and printing are offered only when the grid holds at least one question.
    const bool anyQuestion = TestBlocks::countQuestions(grid) > 0;
    for (QWidget *w : {saveButton, printTestButton, printKeyButton})
        w->setVisible(anyQuestion);

    // The question the teacher was at, shown as a step back shows it.
    const int shownRow = (blockRow - 1) % RowsPerBlock == 0 ? blockRow : 1;
    // Row 13 passes the test above, since 12 is a multiple of the block height 6. blockRow becomes
    // 19 and the number 4, and stepBack takes them to 13 and 3. Row 15 is not the start of a
    // block, so question 1 is shown instead.
    state.blockRow = shownRow + RowsPerBlock;
    state.questionNumber = questionOfBlockRow(shownRow) + 1;
    stepBack();
    // stepBack does not touch the visibility of this button, and there is nothing before question
    // 1 to go back to.
    backButton->setVisible(state.questionNumber > 1);
    const bool end = questionEdit->text() == endMarker();
    // stepBack decides by the question number alone and would enable both buttons on an end
    // marker. Here they follow the rule of showBlockForward: nothing can be removed or inserted at
    // the end.
    removeQuestionButton->setEnabled(!end && state.questionNumber > 1);
    insertQuestionButton->setEnabled(!end);
    if (end) {
        // The block of the next question, as recording the last one left it: a step back reads
        // its empty key cells 2 to 5 as ticked, and the next question would take those keys.
        bool anyKey = false;
        for (int i = 1; i <= 5; ++i) {
            const bool key = grid.cell(KeyColumn, answerRow(shownRow, i)) == trueWord();
            keyBoxes[i - 1]->setChecked(key);
            choiceBoxes[i - 1]->setChecked(grid.cell(ChoiceColumn, answerRow(shownRow, i)) == trueWord());
            anyKey = anyKey || key;
        }
        // Worked out again from the grid, because stepBack had locked or freed the text box
        // according to the ticks just corrected.
        textAnswerBox->setEnabled(!anyKey);
    }
}

// Moves one block back and shows what the grid holds there. Changes typed into the fields and not
// recorded are dropped, as nothing is stored before the fields are filled again.
void EditorView::stepBack()
{
    TeacherState &state = m_state;
    // The first block begins in row 1 and the second in row 7, so the check lets every block but
    // the first move back, and blockRow does not fall below 1. The question number has its own
    // lower limit further down.
    if (state.blockRow > 5)
        state.blockRow -= RowsPerBlock;
    showStoredBlock();

    if (state.questionNumber > 1)
        --state.questionNumber;
    showQuestionNumber();
    focusAfterStep();
    // Question 1 cannot be removed, which is why the button is disabled there. removeQuestion
    // checks this again by row.
    if (state.questionNumber > 1) {
        removeQuestionButton->setEnabled(true);
        insertQuestionButton->setEnabled(true);
    } else {
        removeQuestionButton->setEnabled(false);
    }
}

// Opens a test through openTest and shows its first block. The result of openTest is not used: the
// display steps also run after a cancelled dialog and then show what the document holds.
void EditorView::openTestIntoEditor(const QString &file)
{
    TeacherState &state = m_state;
    if (PictureWindow *picture = m_pictures.pictureWindowIfMade())
        picture->clearPicture();
    openTest(file);
    state.blockRow = 1;
    // These come back as the teacher works: recordQuestion shows all four of them after the first
    // recorded question.
    for (QWidget *w : {saveButton, printTestButton, printKeyButton, backButton})
        w->hide();
    for (QWidget *w : {startRecordingButton, recordPlainButton, pictureButton, mediaButton, recordButton})
        w->show();
    presentPictureAndMedia();
    showBlockAsStored();
    state.saved = false;
}

// Shows a test that is already in the document, so no file is opened and no folder changes. Each
// mark is set in both directions, ticked or unticked, so nothing is left over from the test shown
// before.
void EditorView::showTakenTest()
{
    TeacherState &state = m_state;
    const TestDocument &document = m_document;
    if (PictureWindow *picture = m_pictures.pictureWindowIfMade())
        picture->clearPicture();
    state.blockRow = 1;
    const bool red = document.isVariantB();
    variantBButton->setChecked(red);
    variantAButton->setChecked(!red);
    textAnswerBox->setChecked(document.hasTextMarker(state.blockRow));
    singleChoiceBox->setChecked(document.isSingleChoice());
    backButton->hide();
    for (QWidget *w : {startRecordingButton, recordPlainButton, pictureButton, mediaButton, recordButton})
        w->show();
    // Nothing of it is on the disk yet: "speichern" is offered at once.
    const bool anyQuestion = document.questionCount() > 0;
    for (QWidget *w : {saveButton, printTestButton, printKeyButton})
        w->setVisible(anyQuestion);
    presentPictureAndMedia();
    showBlockAsStored();
    state.saved = false;
}

// Writes the text marker to the grid at once and not on recording, so it stays even if the teacher
// steps away without pressing "Frage aufnehmen". recordQuestion accordingly does not write it.
void EditorView::toggleTextAnswer()
{
    Grid &grid = m_document.testGrid;
    const int row = textMarkerRow(m_state.blockRow);
    const bool text = textAnswerBox->isChecked();
    grid.setCell(PictureColumn, row, text ? textMarker() : QString());
    // Ticking the text box clears and locks all the keys. Unticking it only frees them; the
    // earlier ticks do not return.
    for (QCheckBox *key : keyBoxes) {
        if (text)
            key->setChecked(false);
        key->setEnabled(!text);
    }
}

// The answer counts from 1 to 5. Qt has already switched the box when clicked arrives, so
// isChecked gives the new state.
void EditorView::keyBoxClick(int answer)
{
    QCheckBox *clicked = keyBoxes[answer - 1];
    textAnswerBox->setEnabled(!clicked->isChecked());
    // With single choice at most one key remains: ticking answer 3 unticks the other four.
    // Clicking a ticked key leaves none set, which recordQuestion answers with its warning.
    // setChecked does not emit clicked, so this handler does not call itself.
    if (singleChoiceBox->isChecked()) {
        for (QCheckBox *key : keyBoxes) {
            if (key != clicked)
                key->setChecked(false);
        }
    }
}

// The single-choice box has no rule of its own: recording and saving read it.
void EditorView::toggleSingleChoice() {}

// Opens a test, from the given file or through the dialog, then takes over its marks and makes its
// folder the project folder. It returns false only when the document reports an error. A cancelled
// dialog returns true, and so does a failed copy of the examinee program, since the test itself is
// open by then.
bool EditorView::openTest(const QString &file)
{
    TeacherState &state = m_state;
    TestDocument &document = m_document;
    state.currentFolder = state.projectFolder;

    FileDialogRequest request;
    request.title = QStringLiteral("Test öffnen");
    request.initialFolder = state.currentFolder;
    request.fileName = document.openDialogFileName;
    request.defaultExtension = QStringLiteral(".test");
    request.filter = QStringLiteral(".test| *.test");
    // A teacher whose stick is lost finds the test among the copies.
    const TeacherCopies copies(m_environment.teacherCopiesFolder);
    // The copies are offered as an extra place only when their folder exists.
    if (!copies.folder().isEmpty() && QFileInfo(copies.folder()).isDir())
        request.places << copies.folder();
    // A given file name skips the dialog. Of several chosen files only the first is opened, and
    // for an empty list value(0) gives an empty string, which is what document.open receives after
    // cancelling.
    const QStringList chosen = file.isEmpty() ? Dialogs::instance().openFiles(request) : QStringList{file};
    // The steps after the dialog run also when it was cancelled.
    const DocumentResult opened = document.open(chosen.value(0));
    if (!opened) {
        Dialogs::instance().error(opened.error);
        return false;
    }
    // A copy is opened from its own folder; it is saved into a project folder under the name it
    // had, proposed in the base folder, as the copies stay as they were saved.
    const bool openedACopy = !chosen.isEmpty() && copies.contains(document.openDialogFileName);
    // The document may still name an earlier copy after a cancelled dialog, so a file must really
    // have been chosen now before a new save name is proposed.
    if (openedACopy) {
        QString original = QFileInfo(document.openDialogFileName).fileName();
        // The copy's own file name is the fallback. If the list of copies has an entry for the
        // same file, its recorded fileName is proposed instead.
        for (const TeacherCopies::Copy &copy : copies.copies()) {
            if (SaveFile::sameFile(copy.path, document.openDialogFileName))
                original = copy.fileName;
        }
        document.saveDialogFileName =
            state.baseFolder.isEmpty() ? original : SafePath::join(state.baseFolder, original);
    }

    const bool red = document.isVariantB();
    variantBButton->setChecked(red);
    variantAButton->setChecked(!red);
    if (document.hasTextMarker(state.blockRow))
        textAnswerBox->setChecked(true);
    if (document.isSingleChoice())
        singleChoiceBox->setChecked(true);

    // A dialog cancelled before any test was opened names no folder: the folders stay as they
    // were, and nothing is copied (the bare separator would be the root of the file system).
    if (document.openDialogFileName.isEmpty())
        return true;
    // currentFolder has no trailing separator and projectFolder has one. For "C:\Tests\a.test" on
    // Windows they become "C:\Tests" and "C:\Tests\".
    state.currentFolder = folderPart(document.openDialogFileName);
    state.projectFolder = state.currentFolder + QDir::separator();
    state.examineeTarget = state.currentFolder + QDir::separator() + ProjectFolder::examineeProgramName();
    // Pupils never take a test from the copies: no examinee program goes there.
    if (copies.contains(document.openDialogFileName))
        return true;
    // programFolder must end with a separator, because the program name is appended to it
    // directly.
    const QString source = m_environment.programFolder + ProjectFolder::examineeProgramName();
    QString error;
    const ProjectFolder::CopyResult copied = ProjectFolder::copyExamineeProgram(source, state.examineeTarget, &error);
    // Only these two results are reported; any other one passes silently.
    if (copied == ProjectFolder::CopyResult::SourceMissing)
        Dialogs::instance().message(ExamineeMissingText + state.currentFolder);
    else if (copied == ProjectFolder::CopyResult::CopyFailed)
        Dialogs::instance().error(ProjectFolder::copyFailedText(state.projectFolder, error));
    return true;
}

// Saves what the grid holds. Text in the fields that has not been recorded is not put into the
// grid here. The single-choice setting is the exception and is taken from its box just before
// writing.
bool EditorView::saveTest()
{
    // The shown tick boxes stay as they are: saving does not change the grid, so recording the
    // shown question afterwards keeps its key.
    Grid &grid = m_document.testGrid;
    grid.setCell(SingleChoiceColumn, SingleChoiceRow, singleChoiceBox->isChecked() ? singleChoiceMarker() : QString());
    // The save sets the saved flag once a file was written; a cancelled or failed save leaves
    // the changes to be asked about at closing.
    return writeTest();
}

// Asks for a file name, applies the two checks on the target and writes the test. After a first
// save it may go on to the shuffled variant, which calls this method again. The return value
// concerns only the file of this call, not that of the variant.
bool EditorView::writeTest()
{
    TeacherState &state = m_state;
    TestDocument &document = m_document;
    state.currentFolder = state.projectFolder;

    FileDialogRequest request;
    request.title = QStringLiteral("Test speichern");
    request.initialFolder = state.currentFolder;
    request.fileName = document.saveDialogFileName;
    request.defaultExtension = QStringLiteral(".test");
    request.filter = QStringLiteral("Ankrix im Projektordner speichern| *.test");
    request.confirmOverwrite = true;
    const QString chosen = Dialogs::instance().saveFile(request);

    bool written = false;
    // The chosen name becomes the proposal of the next save dialog; cancelling keeps the earlier
    // one.
    if (!chosen.isEmpty())
        document.saveDialogFileName = chosen;
    // The copies stay as they were saved: nothing is saved into their folder.
    const QString copiesFolder = m_environment.teacherCopiesFolder;
    const bool intoCopies = !chosen.isEmpty() && TeacherCopies(copiesFolder).contains(chosen);
    if (intoCopies)
        Dialogs::instance().message(CopiesFolderRefusal.arg(QDir::toNativeSeparators(chosen)));
    // A file this program opened or saved, and that was written by someone else since, is
    // replaced only after the teacher agreed.
    const bool mayReplace = !chosen.isEmpty() && !intoCopies
        && (!document.changedSinceKnown(chosen)
            || Dialogs::instance().confirm(ChangedSinceQuestion.arg(QDir::toNativeSeparators(chosen))));
    // The conditions behind this flag are evaluated from left to right, so the question about a
    // changed file appears only when a name was chosen, it lies outside the copies and the file
    // has changed. It comes in addition to confirmOverwrite, which belongs to the dialog.
    if (mayReplace) {
        const DocumentResult saved = document.save(chosen, copiesFolder);
        if (saved) {
            // A test or a variant has been written whole: the one place every successful save ends.
            written = true;
            state.saved = true;
        } else {
            Dialogs::instance().message(QStringLiteral("Der Test wurde NICHT gespeichert: „%1“\r%2")
                                            .arg(QDir::toNativeSeparators(chosen), saved.error));
        }
    }

    // After a failed or declined write the teacher first has to see to the test itself: no
    // variant question.
    const bool failed = !chosen.isEmpty() && !written;
    // The counter is 1 after the first save since the last recording, because recordQuestion
    // resets it. The teacher is asked last, after the failure check, so no question appears once
    // an error or refusal has been shown.
    if (document.saveCounter == 1 && !failed && Dialogs::instance().confirm(VariantQuestion))
        saveShuffledVariant();
    return written;
}

// makeShuffledVariant works on the grid the editor is using, so the arrangement of the first test
// is then only in its file. This must therefore not run before that file has been written.
// showVariantBlock comes before writeTest, so the fields already match the grid while the save
// dialog is open.
void EditorView::saveShuffledVariant()
{
    TeacherState &state = m_state;
    m_document.makeShuffledVariant(singleChoiceBox->isChecked());
    state.currentFolder = state.projectFolder;
    showVariantBlock();
    // The test grid holds the variant now: it counts as saved once its file was written.
    state.saved = false;
    m_document.markEdited();
    writeTest();
}

void EditorView::recordUpToEndMarker()
{
    // Presses "Frage aufnehmen" until the end-marker block is shown. Every question on the way is
    // stored with its new number. Ends also at the grid's last row and when a step does not move
    // on, so a test without an end marker cannot hang the program.
    const TeacherState &state = m_state;
    const Grid &grid = m_document.testGrid;
    // recordQuestion looks at the first row of the next block, so that row must exist in the grid.
    while (questionEdit->text() != endMarker() && state.blockRow + RowsPerBlock < grid.rowCount()) {
        const int before = state.blockRow;
        recordQuestion();
        // An unchanged row means that recordQuestion refused, for instance because of a character
        // that cannot be encoded or too many questions. Without this the loop would repeat the
        // same refusal endlessly.
        if (state.blockRow == before)
            break;
    }
}

// Takes the shown question out, goes back to the one before and records forward from there, which
// gives the later questions their new numbers. When question 3 of 5 is removed, the editor goes to
// row 7, records questions 2, 3 and 4 and ends on the end marker in row 25.
void EditorView::removeQuestion()
{
    const TeacherState &state = m_state;
    // Only the first block, in row 1, lies below 5; the second starts in row 7.
    if (state.blockRow < 5) {
        Dialogs::instance().message(FirstQuestionRefusal);
        return;
    }
    m_document.removeQuestion(state.questionNumber);
    stepBack();
    recordUpToEndMarker();
    m_document.markEdited();
}

// Has the document make room after the shown question, then records forward so that later
// questions are renumbered, and steps back to the new block. As recording starts with the shown
// question, changes typed into its fields are stored too.
void EditorView::insertQuestion()
{
    const TeacherState &state = m_state;
    // Worked out before anything moves, because recording changes blockRow. From question 2 in row
    // 7 the target is row 13.
    const int newBlockRow = state.blockRow + RowsPerBlock;
    const DocumentResult inserted = m_document.insertQuestionAfter(state.questionNumber);
    if (!inserted) {
        Dialogs::instance().message(inserted.error);
        return;
    }
    recordUpToEndMarker();
    // Each stepBack lowers blockRow by one block and the question number by 1, so both arrive at
    // the new question together. The break ends the loop should a step not move.
    while (state.blockRow > newBlockRow) {
        const int before = state.blockRow;
        stepBack();
        if (state.blockRow == before)
            break;
    }
    m_document.markEdited();
}

void EditorView::stopMedia()
{
    Media::instance().stop();
}

void EditorView::playAgain()
{
    Media::instance().playAgain();
}

// The note covers the question and answer fields while it is visible. It has to be raised because
// it is created before the buttons, and Qt puts later siblings on top.
void EditorView::toggleChoiceModelNote()
{
    if (choiceModelNote->isVisible()) {
        choiceModelNote->hide();
    } else {
        choiceModelNote->show();
        choiceModelNote->raise();
    }
}

void EditorView::showProjectFolder()
{
    Shell::instance().showFolder(m_state.projectFolder);
}
