// The editor's attachments: pictures, sounds and films, microphone recordings, unlinking.
#include "teacher/editor/MediaAttachments.h"

#include "teacher/editor/AttachmentCopy.h"
#include "storage/AttachmentName.h"
#include "teacher/main/ClickPanel.h"
#include "teacher/editor/CopyProgress.h"
#include "platform/Dialogs.h"
#include "teacher/editor/PictureWindow.h"
#include "teacher/editor/PictureWindowAccess.h"
#include "platform/Recorder.h"
#include "storage/SafePath.h"
#include "teacher/main/TeacherState.h"
#include "teacher/files/TestDocument.h"
#include "format/TestLayout.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPalette>
#include <QPointer>
#include <QPushButton>

namespace {

const QString OverwriteQuestion = QStringLiteral(
    "Eine Datei mit diesem Namen gibt es im Projektordner schon! Soll ich sie wirklich überschreiben?");
const QString RenameFirst = QStringLiteral("Bitte erst die zweite Datei umbenennen und dann laden!");
const QString PictureFilter = QStringLiteral(
    "jpg + bmp + emf + wmf + ico + png|*.jpg;*.png; *.bmp; *.emf; *.wmf; *.ico|alle Dateien| *.*");
const QString MediaFilter = QStringLiteral("MP3- & WAV-Sound & WMV-Filme|*.mp3; *.WAV; *.WMV|alle Dateien|*.*");
const QString RecordingFilter = QStringLiteral("Aufnahme im Projektordner als *.wav speichern| *.wav");
const QString RecordingRunning = QStringLiteral("Aufnahme läuft");
const QString RecordingIdle = QStringLiteral("Sprachdatei über Mikrofon starten");

// False after a message when the chosen file's name cannot stand in a test file: it would break the
// test's saving later, or never be found again when the test is taken.
bool nameFitsATest(const QString &chosen)
{
    const QString problem = AttachmentName::problem(QFileInfo(QDir::fromNativeSeparators(chosen)).fileName());
    if (problem.isEmpty())
        return true;
    Dialogs::instance().message(problem);
    return false;
}

void setPanelColour(ClickPanel *panel, const QColor &colour)
{
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, colour);
    panel->setPalette(palette);
    panel->repaint();
}

} // namespace

MediaAttachments::MediaAttachments(const Controls &controls, TeacherState &state, TestDocument &document,
                                   PictureWindowAccess &pictures, QWidget &mainWindow)
    : QObject(nullptr)
    , m_controls(controls)
    , m_state(state)
    , m_document(document)
    , m_pictures(pictures)
    , m_mainWindow(mainWindow)
{
    const Controls &c = m_controls;
    connect(c.pictureButton, &QPushButton::clicked, this, &MediaAttachments::attachPicture);
    connect(c.mediaButton, &QPushButton::clicked, this, &MediaAttachments::attachMedia);
    connect(c.startRecordingButton, &QPushButton::clicked, this, &MediaAttachments::startRecording);
    connect(c.stopRecordingButton, &QPushButton::clicked, this, &MediaAttachments::stopRecording);
    connect(c.removePicturePanel, &ClickPanel::clicked, this, &MediaAttachments::unlinkPicture);
    connect(c.removeMediaPanel, &ClickPanel::clicked, this, &MediaAttachments::unlinkMedia);
}

// --- pictures ---

void MediaAttachments::attachPicture()
{
    ClickPanel *panel = controls().removePicturePanel;
    panel->show();
    panel->raise();
    PictureWindow *picker = &m_pictures.pictureWindow();
    picker->setAutoSize(false);
    picker->show();
    picker->raise();
    m_state.picturePending = true;
}

void MediaAttachments::loadPicture()
{
    TeacherState &state = m_state;
    PictureWindow *picker = &m_pictures.pictureWindow();
    picker->setAutoSize(false);

    FileDialogRequest request;
    request.title = QStringLiteral("Grafik laden");
    request.initialFolder = state.projectFolder;
    request.defaultExtension = QStringLiteral(".jpeg");
    request.filter = PictureFilter;
    const QStringList files = Dialogs::instance().openFiles(request);
    const QString previous = state.chosenPictureFile;
    // Refused before anything is shown or copied; the question keeps the picture it had.
    if (!files.isEmpty() && !nameFitsATest(files.first())) {
        picker->clearPicture();
        state.picturePending = false;
        return;
    }
    // A cancelled dialog works with the picture chosen before; without one there is nothing to do.
    const QString chosen = files.isEmpty() ? previous : files.first();
    if (chosen.isEmpty())
        return;
    // The picture is decoded away from the window thread; it counts as chosen once it is shown.
    picker->showPicture(AttachmentCopy::sourcePath(state.projectFolder, chosen),
                        [this, previous, chosen](bool shown) { choosePicture(previous, chosen, shown); });
}

void MediaAttachments::choosePicture(const QString &previous, const QString &chosen, bool shown)
{
    TeacherState &state = m_state;
    PictureWindow *picker = &m_pictures.pictureWindow();
    state.chosenPictureFile = chosen;
    if (shown) {
        if (picker->autoSize())
            picker->activateWindow();
        if (copyIntoProject(chosen))
            return;
    }
    // A picture that was neither shown nor copied must not be written into the question: it counts
    // as not chosen, and the question keeps the picture it had.
    picker->clearPicture();
    state.chosenPictureFile = previous == chosen ? QString() : previous;
    state.picturePending = false;
}

void MediaAttachments::unlinkPicture()
{
    TeacherState &state = m_state;
    if (PictureWindow *picture = m_pictures.pictureWindowIfMade())
        picture->clearPicture();
    state.chosenPictureFile.clear();
    m_document.testGrid.setCell(TestLayout::PictureColumn, state.blockRow, QString());
    state.saved = false;
    m_document.markEdited();
    flashAndHide(controls().removePicturePanel, QStringLiteral("Einbindung der Grafkdatei entfernt, Datei bleibt erhalten!"));
}

// --- sounds and films ---

void MediaAttachments::attachMedia()
{
    TeacherState &state = m_state;
    ClickPanel *panel = controls().removeMediaPanel;
    panel->show();
    panel->raise();
    state.mediaPending = true;

    FileDialogRequest request;
    request.title = QStringLiteral("Sound oder Film laden");
    request.initialFolder = state.projectFolder;
    request.filter = MediaFilter;
    const QStringList files = Dialogs::instance().openFiles(request);
    const QString previous = state.chosenMediaFile;
    if (!files.isEmpty()) {
        if (!nameFitsATest(files.first())) {
            state.mediaPending = false;
            return;
        }
        state.chosenMediaFile = files.first();
    }
    if (state.chosenMediaFile.isEmpty())
        return;
    if (!copyIntoProject(state.chosenMediaFile)) {
        state.chosenMediaFile = previous == state.chosenMediaFile ? QString() : previous;
        state.mediaPending = false;
    }
}

void MediaAttachments::unlinkMedia()
{
    TeacherState &state = m_state;
    state.chosenMediaFile.clear();
    m_document.testGrid.setCell(TestLayout::MediaColumn, state.blockRow, QString());
    state.saved = false;
    m_document.markEdited();
    flashAndHide(controls().removeMediaPanel, QStringLiteral("Einbindung der Datei entfernt, Datei bleibt erhalten!"));
}

bool MediaAttachments::copyIntoProject(const QString &chosen)
{
    const QString folder = m_state.projectFolder;
    const QString target = AttachmentCopy::targetPath(folder, chosen);
    if (target.isEmpty())
        return true;
    bool replace = false;
    if (QFileInfo::exists(target)) {
        if (!Dialogs::instance().confirm(OverwriteQuestion)) {
            Dialogs::instance().message(RenameFirst);
            return true;
        }
        replace = true;
    }
    const QString source = AttachmentCopy::sourcePath(folder, chosen);
    QWidget *parent = QApplication::activeWindow() ? QApplication::activeWindow() : &m_mainWindow;
    QString error;
    // A film of gigabytes takes a while: copied on a worker thread while the windows keep answering.
    const AttachmentCopy::Outcome outcome = CopyProgress::run(
        parent, QStringLiteral("„%1“ wird in den Projektordner kopiert …").arg(QFileInfo(target).fileName()),
        QStringLiteral("„%1“ wird auf den Datenträger geschrieben …").arg(QFileInfo(target).fileName()), [&](const AttachmentCopy::Progress &progress) {
            return AttachmentCopy::copy(source, target, replace, progress, &error);
        });
    if (outcome == AttachmentCopy::Outcome::Failed)
        Dialogs::instance().message(error);
    // Cancelled by the teacher: nothing was copied and nothing is attached; no message needed.
    return outcome == AttachmentCopy::Outcome::Copied;
}

void MediaAttachments::flashAndHide(ClickPanel *panel, const QString &message)
{
    const QColor red = panel->palette().color(QPalette::Window);
    setPanelColour(panel, Qt::green);
    Dialogs::instance().message(message);
    setPanelColour(panel, red);
    panel->hide();
}

// --- microphone recording ---

void MediaAttachments::startRecording()
{
    Recorder &recorder = Recorder::instance();
    if (recorder.isRecording())
        return;
    // A microphone that stops or goes away ends the recording as the stop button would; what was
    // recorded until then is offered for saving.
    // The recorder outlives the editor's windows.
    recorder.setEndedByItselfHandler([attachments = QPointer<MediaAttachments>(this)] {
        if (attachments)
            attachments->stopRecording();
    });
    QString error;
    if (!recorder.start(&error)) {
        Dialogs::instance().message(error);
        return;
    }
    const Controls &c = controls();
    c.removeMediaPanel->show();
    c.removeMediaPanel->raise();
    c.startRecordingButton->setText(RecordingRunning);
    c.stopRecordingButton->show();
}

void MediaAttachments::stopRecording()
{
    Recorder &recorder = Recorder::instance();
    // A click that waited while the recorder fetched the last sound finds nothing left to stop.
    if (!recorder.isRecording())
        return;
    TeacherState &state = m_state;
    const Controls &c = controls();
    // A microphone that delivers in blocks makes the stop wait up to a few seconds for the last
    // words; meanwhile the window shows that the click was taken.
    c.stopRecordingButton->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    QString cutShortNote;
    const bool recorded = recorder.stop(&error, &cutShortNote);
    QApplication::restoreOverrideCursor();
    // The recording is over, whatever comes next: no message or save dialog may stand in front
    // of buttons that still say it runs.
    c.startRecordingButton->setText(RecordingIdle);
    c.stopRecordingButton->hide();
    c.stopRecordingButton->setEnabled(true);
    if (!recorded) {
        Dialogs::instance().message(error);
        return;
    }
    if (!cutShortNote.isEmpty())
        Dialogs::instance().message(cutShortNote);
    const QString name = saveRecording();
    if (!name.isEmpty()) {
        state.chosenMediaFile = name;
        state.mediaPending = true;
    }
}

QString MediaAttachments::saveRecording()
{
    Recorder &recorder = Recorder::instance();
    const QString folder = m_state.projectFolder;
    FileDialogRequest request;
    request.title = QStringLiteral("Aufnahme speichern");
    request.initialFolder = folder;
    request.defaultExtension = QStringLiteral(".wav");
    request.filter = RecordingFilter;
    request.confirmOverwrite = true;
    for (;;) {
        const QString chosen = Dialogs::instance().saveFile(request);
        if (chosen.isEmpty()) {
            recorder.discard();
            return QString();
        }
        // Only the name counts: the recording always goes into the project folder.
        const QString name = QFileInfo(QDir::fromNativeSeparators(chosen)).completeBaseName() + QStringLiteral(".wav");
        const QString problem = SafePath::fileNameProblem(name);
        if (name == QStringLiteral(".wav") || !problem.isEmpty()) {
            Dialogs::instance().message(QStringLiteral("Unter dem Namen „%1“ kann die Aufnahme nicht gespeichert werden. %2")
                                            .arg(name, problem));
            continue;
        }
        const QString target = SafePath::join(folder, name);
        // The dialog asked already when it showed the project folder; a name chosen in another
        // folder must not replace a file of the project folder unasked.
        if (QFileInfo::exists(target) && !AttachmentCopy::sameFile(chosen, target)
            && !Dialogs::instance().confirm(OverwriteQuestion))
            continue;
        QString error;
        if (!recorder.save(target, &error)) {
            Dialogs::instance().message(error + QStringLiteral("\rWähle einen anderen Namen oder brich ab; "
                                                               "dann wird die Aufnahme verworfen."));
            continue;
        }
        recorder.discard();
        return name;
    }
}
