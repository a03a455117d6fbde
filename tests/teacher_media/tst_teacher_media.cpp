// The editor's attachments through the real windows: the picture window with "Suchen/Laden",
// "Sound oder Film", the copy into the project folder, the red "X" panels and the microphone
// recording (with a scripted recorder).
#include "teacher/editor/AttachmentCopy.h"
#include "teacher/main/ClickPanel.h"
#include "teacher/editor/CopyProgress.h"
#include "teacher/editor/EditorView.h"
#include "tests/support/FifoWatchdog.h"
#include "teacher/main/FolderChoicePage.h"
#include "tests/support/FullDisk.h"
#include "format/Grid.h"
#include "tests/support/HostilePictures.h"
#include "teacher/main/MainWindow.h"
#include "teacher/editor/MediaAttachments.h"
#include "teacher/editor/PictureWindow.h"
#include "tests/support/PicturesComeLater.h"
#include "tests/support/RecordingMedia.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedRecorder.h"
#include "teacher/main/StartPage.h"
#include "teacher/main/TeacherApp.h"
#include "teacher/files/TestDocument.h"
#include "tests/support/TestHome.h"
#include "format/TestLayout.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <memory>

#include <sys/resource.h>
#include <sys/stat.h>

using namespace TestLayout;

namespace {

// Tests compare this text whole, so a change of wording in the program fails them. The same
// question is expected for pictures, for sounds and films, and for a recording whose name is
// already taken in the project folder.
const QString OverwriteQuestion = QStringLiteral(
    "Eine Datei mit diesem Namen gibt es im Projektordner schon! Soll ich sie wirklich überschreiben?");
// Expected after "Nein" to the overwrite question, for pictures and for sounds alike. A recording
// takes another way after "Nein": it asks for a new name instead of giving this message.
const QString RenameFirst = QStringLiteral("Bitte erst die zweite Datei umbenennen und dann laden!");
const QString PictureCaption = QStringLiteral("Ankrix-Grafik        Zum Verschieben greif mich (((hier))).");

// Dialogs that also note the colour of the red "X" panels while a message is shown, and what a
// button reads while a message or a save dialog is shown.
class PanelWatchingDialogs : public ScriptedDialogs
{
public:
    // Null means that no colours are noted. The pointer is merely borrowed, so the panel has to
    // outlive the dialogs shown while it is set.
    QWidget *watchedPanel = nullptr;
    QList<QColor> coloursAtMessage;
    // Null means that no texts are noted. While it is set, a message and a save dialog each append
    // one entry, so a test can tell from the length of the list how many dialogs appeared.
    QAbstractButton *watchedButton = nullptr;
    QStringList buttonTextsAtDialog;

    // The program calls this in the middle of its click handler, so the colour and the text read
    // here are those the teacher would see while the message stands open. They are noted first,
    // then the base class records the message for messages() and shown().
    void message(const QString &text, const QString &caption) override
    {
        if (watchedPanel)
            coloursAtMessage << watchedPanel->palette().color(QPalette::Window);
        if (watchedButton)
            buttonTextsAtDialog << watchedButton->text();
        ScriptedDialogs::message(text, caption);
    }

    // Notes the button text at the moment the save dialog opens, then leaves the queued answer to
    // the base class. Confirmations and open dialogs are not overridden, so they add no entry to
    // buttonTextsAtDialog.
    QString saveFile(const FileDialogRequest &request) override
    {
        if (watchedButton)
            buttonTextsAtDialog << watchedButton->text();
        return ScriptedDialogs::saveFile(request);
    }
};

// A teacher program with scripted dialogs, media and recorder, a fresh home and a project folder
// "Klasse7"; pictures and sounds to choose lie in the folder "Fotos" outside the project folder.
struct Teacher
{
    TestHome home;
    PanelWatchingDialogs dialogs;
    RecordingMedia media;
    RecordingShell shell;
    ScriptedRecorder recorder;
    QTemporaryDir programDir;
    // Declared last, so it is destroyed first: members go in reverse order, and the program is
    // gone before the recorder, the dialogs and the home folder that it works with.
    std::unique_ptr<TeacherApp> app;

    // Leads the program from the start page into the editor: a file for the examinee program is
    // laid into the program folder, the app is created, "create test" is clicked and a new project
    // folder is named. After that the editor has no question recorded yet and the list of shown
    // dialogs is empty.
    Teacher()
    {
        QFile examinee(programDir.filePath(TeacherApp::examineeProgramName()));
        examinee.open(QIODevice::WriteOnly);
        examinee.write("Pupitra");
        examinee.close();
        TeacherEnvironment environment;
        // QTemporaryDir::path() ends without a separator, so the slash is added for code that
        // appends file names to the folder.
        environment.programFolder = programDir.path() + QLatin1Char('/');
        // A fixed screen size makes the scaled layout the same on each machine. The geometry
        // expected in pictureWindow_controlsAndPlace() rests on the height of 768.
        environment.screenSize = QSize(1366, 768);
        environment.dotsPerInch = 96;
        app = std::make_unique<TeacherApp>(environment);
        app->mainWindow()->startPage()->createTestButton->click();
        // The answer has to be queued before the click, because the program asks for the folder
        // name inside click() and the scripted dialog answers at once.
        dialogs.queueInput(QStringLiteral("Klasse7"));
        app->mainWindow()->folderChoicePage->newFolderButton->click();
        // Forgets the dialogs of the set-up. Tests read shown().first() and messages() as their
        // own, which would otherwise begin with the question for the folder name.
        dialogs.clearShown();
        // With an empty name outside() yields the folder "Fotos/" itself, so this creates it
        // before a test writes pictures there.
        QDir().mkpath(outside(QString()));
    }

    // The editor's controls.
    EditorView *view() const { return app->mainWindow()->editorView(); }
    // Serves as the ancestor for isVisibleTo(), which tells whether a control would show if this
    // window were shown. The checks on panels and buttons therefore hold whether or not the main
    // window is on the screen.
    QWidget *window() const { return app->mainWindow(); }
    PictureWindow *picker() const { return app->pictureWindow(); }
    Grid &grid() const { return app->testDocument()->testGrid; }
    TeacherState &state() const { return app->state; }
    // The name is appended without a separator, so this relies on projectFolder ending in a slash.
    QString inProject(const QString &name) const { return app->state.projectFolder + name; }
    QString outside(const QString &name) const { return home.filePath(QStringLiteral("Fotos/")) + name; }

    // "Grafik einbinden", then "Suchen/Laden" with file chosen (an empty name cancels the dialog).
    void attachPicture(const QString &file)
    {
        // This click alone shows the picture window and marks a picture as pending. When
        // attachPicture() returns, the picture has been loaded and copied, or refused, unless a
        // PicturesComeLater object is alive; then loading goes on after the call.
        view()->pictureButton->click();
        dialogs.queueOpenFile(file);
        picker()->searchButton->click();
    }

    // Sounds and films need no window of their own: one click opens the file dialog, and click()
    // returns when the copy has ended or was cancelled. An answer to the overwrite question has to
    // be queued before this call. An empty name cancels the dialog.
    void attachMedia(const QString &file)
    {
        dialogs.queueOpenFile(file);
        view()->mediaButton->click();
    }

    // Records one question, which also writes a pending picture or sound into the grid. Each call
    // fills the next block: the first question stands in row 1, the second in blockRow(2), and so
    // on.
    void record(const QString &question)
    {
        view()->questionEdit->setText(question);
        // A click toggles the box. If it is still ticked from before, another click would take the
        // tick away, so it is clicked only when empty.
        if (!view()->keyBoxes[0]->isChecked())
            view()->keyBoxes[0]->click();
        view()->recordButton->click();
    }
};

// QImage::save() chooses the file format by the suffix of path. The picture has one plain colour,
// so two pictures of different size or colour give different bytes, by which a test can tell
// whether a file was replaced.
bool savePicture(const QString &path, QSize size, const QColor &colour = QColor(0x22, 0x88, 0x44))
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    return picture.save(path);
}

// Replaces a file that is already there, as WriteOnly truncates it. A short write counts as
// failure. The file is closed when the function returns, so the bytes are there for the next
// reader.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A missing file and an empty one both give an empty array. Where the difference matters, tests
// also ask QFile::exists() or list the folder.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A sparse file of size bytes reading "Anfang" at its start and "Ende" at its end, zeros between.
bool makeSparseFile(const QString &path, qint64 size)
{
    // The order keeps the size exact: six bytes are written, the file is stretched to size, and
    // the last four bytes are overwritten in place. With size 100, "Ende" fills the bytes 96 to 99
    // and the file stays 100 long. The size has to be at least 10, or the two words would overlap.
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("Anfang") == 6 && file.resize(size) && file.seek(size - 4)
        && file.write("Ende") == 4;
}

// Reads a few bytes at an offset, so that a file of gigabytes can be checked at both ends without
// being loaded. The result is empty if opening or seeking fails, and shorter than size at the end
// of the file.
QByteArray readAt(const QString &path, qint64 offset, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.seek(offset) ? file.read(size) : QByteArray();
}

// The most memory this process has held so far.
qint64 peakMemoryBytes()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in kilobytes, hence the factor. The value is a high-water mark that
    // never falls, so the difference of two readings tells how far the work between them raised
    // the peak.
    return qint64(usage.ru_maxrss) * 1024;
}

// A folder for a copy of 2 GB: on a memory file system when it has room (a copy there takes a
// moment, not a minute on a slow disk), else a smaller copy in the temporary folder.
class LargeFileFolder
{
public:
    LargeFileFolder()
    {
        const QStorageInfo memory(QStringLiteral("/dev/shm"));
        // The film is sparse but its copy may fill real memory, so more than 3 GB have to be free
        // for a copy of 2 GB. Where /dev/shm does not exist, isValid() is false and the temporary
        // folder is used.
        if (memory.isValid() && memory.bytesAvailable() > 3 * Gigabyte) {
            m_dir = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/ankrix-XXXXXX"));
            m_size = 2 * Gigabyte;
        } else {
            m_dir = std::make_unique<QTemporaryDir>();
            m_size = 256 * 1024 * 1024;
        }
    }
    // Has to be asked before the other methods are relied on: the folder may not have been
    // created, and whyNot() then gives the reason used for skipping the test.
    bool isValid() const { return m_dir->isValid(); }
    QString whyNot() const { return m_dir->errorString(); }
    QString filePath(const QString &name) const { return m_dir->filePath(name); }
    qint64 size() const { return m_size; }

private:
    // The type matters more than the value: 1024 * 1024 * 1024 is 1,073,741,824 and still fits an
    // int, but twice or three times that does not. As qint64 the products above are reckoned in 64
    // bits.
    static constexpr qint64 Gigabyte = 1024 * 1024 * 1024;
    // Held by pointer because the place is chosen in the constructor. Destroying it removes the
    // folder together with the film and its copy.
    std::unique_ptr<QTemporaryDir> m_dir;
    qint64 m_size = 0;
};

// The copy's progress dialog while it shows.
QProgressDialog *progressDialog()
{
    // The list of top-level windows also holds hidden ones, so a dialog counts only if it has the
    // name given by CopyProgress and is visible. A null result thus also proves, after a copy,
    // that the dialog is no longer shown.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QProgressDialog *>(widget);
        if (dialog && dialog->objectName() == CopyProgress::dialogName() && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data fills the table from which the
// slot of the same name is run once per row. The first group calls AttachmentCopy directly, the
// others click through a complete program. Each test, and each row, builds its own Teacher or
// temporary folder, so no test relies on what another left behind. The column names in addColumn()
// and QFETCH() have to match, as do their types.
class TestTeacherMedia : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Runs before the other slots. From here on a default QLocale is German, whatever the
        // machine is set to, so texts formatted by locale come out alike everywhere.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    // --- the copy rule ---

    void copy_intoTheProjectFolder_data()
    {
        QTest::addColumn<QString>("case_");
        QTest::addColumn<bool>("replace");
        QTest::addColumn<bool>("copied");
        QTest::addColumn<QByteArray>("targetAfter");
        QTest::newRow("new file") << "new" << false << true << QByteArray("neu");
        QTest::newRow("existing target, not replaced") << "exists" << false << false << QByteArray("alt");
        QTest::newRow("existing target, replaced") << "exists" << true << true << QByteArray("neu");
        // Here the target is its own source. A copy that emptied the target before reading would
        // lose the file, so the row demands success and the old bytes "alt".
        QTest::newRow("onto itself: unchanged") << "itself" << true << true << QByteArray("alt");
        QTest::newRow("source missing") << "missing" << true << false << QByteArray();
    }

    void copy_intoTheProjectFolder()
    {
        QFETCH(QString, case_);
        QFETCH(bool, replace);
        QFETCH(bool, copied);
        QFETCH(QByteArray, targetAfter);
        QTemporaryDir dir;
        // The trailing slash is needed because the expected target is put together as project +
        // "Ton.wav".
        const QString project = dir.filePath(QStringLiteral("Projekt")) + QLatin1Char('/');
        QDir().mkpath(project);
        const QString outside = dir.filePath(QStringLiteral("Ton.wav"));
        if (case_ != QLatin1String("missing"))
            QVERIFY(writeBytes(outside, QByteArray("neu")));
        if (case_ == QLatin1String("exists") || case_ == QLatin1String("itself"))
            QVERIFY(writeBytes(project + QStringLiteral("Ton.wav"), QByteArray("alt")));
        // A bare name stands for a file already in the project folder, a full path for one from
        // elsewhere. Both lead to the target Projekt/Ton.wav, but for the bare name sourcePath()
        // has to find the source in the project folder too.
        const QString chosen = case_ == QLatin1String("itself") ? QStringLiteral("Ton.wav") : outside;
        const QString target = AttachmentCopy::targetPath(project, chosen);
        QCOMPARE(target, project + QStringLiteral("Ton.wav"));
        QString error;
        QCOMPARE(AttachmentCopy::copy(AttachmentCopy::sourcePath(project, chosen), target, replace, &error), copied);
        QCOMPARE(readBytes(target), targetAfter);
        // The error text and the result have to agree: empty after a copy, filled after a refusal
        // or failure. A filled text also has to name the file, as it is what the teacher gets to
        // read.
        QCOMPARE(error.isEmpty(), copied);
        if (!copied)
            QVERIFY2(error.contains(QStringLiteral("Ton.wav")), qPrintable(error));
    }

    // A film of gigabytes is copied piece by piece: memory stays at a few pieces, whatever the size.
    void copy_largeFileInBoundedMemory()
    {
        LargeFileFolder folder;
        if (!folder.isValid())
            QSKIP(qPrintable(folder.whyNot()));
        const QString film = folder.filePath(QStringLiteral("Film.wmv"));
        const QString target = folder.filePath(QStringLiteral("Projekt/Film.wmv"));
        QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("Projekt"))));
        QVERIFY(makeSparseFile(film, folder.size()));
        // Read after the film is made and before the copy starts, so that memory used for
        // preparing the film does not count.
        const qint64 peakBefore = peakMemoryBytes();
        qint64 reports = 0;
        qint64 lastCopied = -1;
        QString error;
        const AttachmentCopy::Outcome outcome = AttachmentCopy::copy(
            film, target, false,
            [&](qint64 copied, qint64 total) {
                // The callback returns true to go on. A wrong total would return false and cancel
                // the copy, so the outcome checked below also proves that each report gave the
                // full size as its total.
                ++reports;
                lastCopied = copied;
                return total == folder.size();
            },
            &error);
        const qint64 grown = peakMemoryBytes() - peakBefore;
        QVERIFY2(outcome == AttachmentCopy::Outcome::Copied, qPrintable(error));
        // The limit of 64 MB lies far below both possible film sizes, 256 MB and 2 GB, so a copy
        // that held the whole film in memory would fail in either folder.
        QVERIFY2(grown < 64 * 1024 * 1024, qPrintable(QStringLiteral("peak memory grew by %1 MB").arg(grown / (1024 * 1024))));
        QCOMPARE(QFileInfo(target).size(), folder.size());
        QCOMPARE(readAt(target, 0, 6), QByteArray("Anfang"));
        QCOMPARE(readAt(target, folder.size() - 4, 4), QByteArray("Ende"));
        // At least one report per full piece is demanded, and the last one has to reach the whole
        // size. A progress bar fed by these reports therefore moves on steadily and ends full.
        QVERIFY(reports >= folder.size() / AttachmentCopy::PieceBytes);
        QCOMPARE(lastCopied, folder.size());
    }

    void copy_cancelledOrFailedLeavesNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("earlier");
        QTest::addColumn<int>("outcome");
        const int cancelled = int(AttachmentCopy::Outcome::Cancelled);
        const int failed = int(AttachmentCopy::Outcome::Failed);
        // Each of the four ways to fail is tried twice, with a free name and with an older file
        // under the target name, which gives eight rows. In the second case the older file has to
        // survive.
        for (const bool earlier : {false, true}) {
            const QString which = earlier ? QStringLiteral(", replacing a file") : QStringLiteral(", new name");
            QTest::newRow(qPrintable(QStringLiteral("cancelled before the first piece") + which)) << "cancel 0" << earlier << cancelled;
            QTest::newRow(qPrintable(QStringLiteral("cancelled after three pieces") + which)) << "cancel 3" << earlier << cancelled;
            QTest::newRow(qPrintable(QStringLiteral("full stick") + which)) << "full" << earlier << failed;
            QTest::newRow(qPrintable(QStringLiteral("source is a FIFO") + which)) << "fifo" << earlier << failed;
        }
    }

    void copy_cancelledOrFailedLeavesNothing()
    {
        QFETCH(QString, how);
        QFETCH(bool, earlier);
        QFETCH(int, outcome);
        QTemporaryDir dir;
        const QString project = dir.filePath(QStringLiteral("Projekt"));
        QVERIFY(QDir().mkpath(project));
        const QString film = dir.filePath(QStringLiteral("Film.wmv"));
        // Opening a FIFO for reading normally waits until somebody writes to it. The copy has to
        // fail on such a source instead of hanging. The other rows use a film of eight pieces,
        // long enough to be stopped in the middle.
        if (how == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(film).constData(), 0666), 0);
        else
            QVERIFY(makeSparseFile(film, 8 * AttachmentCopy::PieceBytes));
        const QString target = project + QStringLiteral("/Film.wmv");
        if (earlier)
            QVERIFY(writeBytes(target, QByteArray("alter Film")));
        // Hidden entries are included so that a half-written file left under a temporary or dotted
        // name would show up in the comparison afterwards.
        const QStringList before = QDir(project).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        // "cancel 3" gives 3, the part after the blank. The other rows get -1, a number the call
        // counter never has, so they are never cancelled by the callback.
        const int cancelAt = how.startsWith(QLatin1String("cancel")) ? how.section(QLatin1Char(' '), 1).toInt() : -1;
        int calls = 0;
        QString error;
        AttachmentCopy::Outcome result;
        {
            // The limit is held in this inner block and ends with it, so the checks that follow
            // run without it. With two pieces allowed and eight to copy, writing fails after part
            // of the film is already on the disk.
            std::unique_ptr<FileSizeLimit> full;
            if (how == QLatin1String("full"))
                full = std::make_unique<FileSizeLimit>(2 * AttachmentCopy::PieceBytes);
            std::unique_ptr<FifoWatchdog> watchdog;
            if (how == QLatin1String("fifo"))
                watchdog = std::make_unique<FifoWatchdog>(film, 2000);
            // The counter starts at 0 and the callback returns false on call number cancelAt. With
            // 0 the very first call cancels, before a piece is copied; with 3 the calls 0, 1 and 2
            // let a piece through each and the fourth stops the copy.
            result = AttachmentCopy::copy(film, target, true, [&](qint64, qint64) { return calls++ != cancelAt; }, &error);
            QVERIFY2(!watchdog || !watchdog->fired(), "the copy waited on the FIFO");
        }
        QCOMPARE(int(result), outcome);
        if (result == AttachmentCopy::Outcome::Failed)
            QVERIFY2(error.contains(QStringLiteral("Film.wmv")), qPrintable(error));
        else
            QVERIFY(error.isEmpty());
        // The list proves that no new name appeared, which reading the target alone cannot, since
        // a missing and an empty file read alike. The next check proves that an older file kept
        // its content.
        QCOMPARE(QDir(project).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
        QCOMPARE(readBytes(target), earlier ? QByteArray("alter Film") : QByteArray());
    }

    // --- the picture window ---

    void pictureWindow_controlsAndPlace()
    {
        Teacher t;
        PictureWindow *picker = t.picker();
        QCOMPARE(picker->windowTitle(), PictureCaption);
        QVERIFY(picker->windowFlags() & Qt::WindowStaysOnTopHint);
        // The window opens over the editor without taking the activation away from it, so the
        // teacher can go on typing there.
        QVERIFY(picker->testAttribute(Qt::WA_ShowWithoutActivating));
        QCOMPARE(picker->formatsLabel->text(), QStringLiteral("Unterstütze *.jpg, emf, wmf, ico, png und *.bmp!"));
        QCOMPARE(picker->searchButton->text(), QStringLiteral("Suchen/Laden"));
        QCOMPARE(picker->okButton->text(), QStringLiteral("OK"));
        QCOMPARE(picker->noteButton->text(), QStringLiteral("sehr wichtiger Hinweis"));
        QCOMPARE(picker->cancelButton->text(), QStringLiteral("Abbruch"));
        // Scaled by 768 : 1080 at creation.
        QCOMPARE(picker->searchButton->geometry(), QRect(6, 23, 137, 35));

        t.view()->pictureButton->click();
        QVERIFY(picker->isVisible());
        // The picture is pending from the click on the button, before a file is chosen. That is
        // why recording without a new choice attaches the earlier picture, as
        // cancelledDialog_workWithTheEarlierPicture() shows.
        QVERIFY(t.state().picturePending);
        QVERIFY(t.view()->removePicturePanel->isVisibleTo(t.window()));
        // The key is sent straight to the picture window, which need not have the focus for it.
        // sendEvent() returns after the key was handled, so the shell can be asked at once.
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QCoreApplication::sendEvent(picker, &f1);
        QCOMPARE(t.shell.opened.size(), 1);
    }

    void pictureHint_fourteenLines_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("text");
        const QStringList lines = {
            QStringLiteral("Vermeide Konfusion!"),
            QStringLiteral(" "),
            QStringLiteral("Das Schüler/-innenmodul ist so konzipiert, dass es sich bei Durchführung des Tests mit der eigentlichen"),
            QStringLiteral("Testdatei, also der Datei, die du gerade erstellen willst, im \"Projektodner\" befinden muss."),
            QStringLiteral("Werden zur Unterstützung der Fragen Mediendateien eingebunden, müssen auch diese Dateien, die an die Schülerinnen "),
            QStringLiteral("und Schüler weitergegeben werden, im Projektordner sein!"),
            QStringLiteral("Beim Programmstart wurde solch ein Projektordner angelegt oder ausgewählt. Dessen Pfad wird in der Statusleiste angezeigt."),
            QStringLiteral("Das Programm kopiert selbsttätig alle gewählten Medien und das Schüler/-innenmodul in diesen Ordner!"),
            QStringLiteral("Ein Projektordner enthält also immer das Schüler/-innenmodul und die Testdatei (z.B. Welche_Pflanze_ist_das.test),"),
            QStringLiteral("gegebenenfalls kommen alle Mediendateien hinzu."),
            QStringLiteral("Nur dieser Projektordner wird an die Prüflinge weitergegeben!"),
            QString(),
            QString(),
            QStringLiteral("Das Lehrkraftmodul darf sich in keinem Fall im Projektordner befinden oder gar weitergegeben werden."),
        };
        for (int i = 0; i < lines.size(); ++i)
            QTest::addRow("line %d", i + 1) << i << lines.at(i);
    }

    void pictureHint_fourteenLines()
    {
        QFETCH(int, line);
        QFETCH(QString, text);
        Teacher t;
        t.picker()->noteButton->click();
        // The lines are parted by a carriage return, not a line feed. value(0) gives an empty text
        // if no message came; the count is then 1 instead of 14 and the test fails without reading
        // beyond the list. Empty lines are kept by split() and count.
        const QStringList lines = t.dialogs.messages().value(0).split(QLatin1Char('\r'));
        QCOMPARE(lines.size(), 14);
        QCOMPARE(lines.at(line), text);
    }

    void loadPicture_showsFitsAndCopies_data()
    {
        // A picture wider than 500 is scaled to that width in proportion: 1000 x 600 is halved to
        // 500 x 300. For 1200 x 1 the height would be 500 / 1200, less than half a pixel, and is
        // held at 1 so that the picture does not vanish.
        QTest::addColumn<QSize>("natural");
        QTest::addColumn<QSize>("shown");
        QTest::newRow("narrow: natural size") << QSize(300, 200) << QSize(300, 200);
        QTest::newRow("wide: 500 wide, centred on the desktop") << QSize(1000, 600) << QSize(500, 300);
        QTest::newRow("1200 x 1: a line 500 wide, not 0 high") << QSize(1200, 1) << QSize(500, 1);
    }

    void loadPicture_showsFitsAndCopies()
    {
        QFETCH(QSize, natural);
        QFETCH(QSize, shown);
        Teacher t;
        const QString photo = t.outside(QStringLiteral("Blume.png"));
        QVERIFY(savePicture(photo, natural));
        t.attachPicture(photo);

        PictureWindow *picker = t.picker();
        QVERIFY(picker->isVisible());
        QCOMPARE(picker->pictureLabel->size(), shown);
        QCOMPARE(picker->autoSize(), natural.width() <= 500);
        // The window takes the size of the button panel and the picture below it.
        QCOMPARE(picker->height(), picker->pictureLabel->y() + shown.height());
        // The window is never narrower than its button panel, so a picture narrower than the panel
        // leaves the buttons reachable.
        QCOMPARE(picker->width(), std::max(shown.width(), picker->toolPanel->width()));
        if (natural.width() > 500) {
            // Compares the centre of the window, frame included, with the centre of the usable
            // desktop. The sum of both deviations may be 2 pixels, which leaves room for rounding
            // when sizes are halved.
            const QPoint offset = picker->frameGeometry().center() - QGuiApplication::primaryScreen()->availableGeometry().center();
            QVERIFY2(offset.manhattanLength() <= 2, qPrintable(QStringLiteral("%1, %2").arg(offset.x()).arg(offset.y())));
        }
        QCOMPARE(t.dialogs.shown().first().request.filter,
                 QStringLiteral("jpg + bmp + emf + wmf + ico + png|*.jpg;*.png; *.bmp; *.emf; *.wmf; *.ico|alle Dateien| *.*"));
        QCOMPARE(t.dialogs.shown().first().request.initialFolder, t.state().projectFolder);
        QCOMPARE(t.dialogs.shown().first().request.defaultExtension, QStringLiteral(".jpeg"));
        // The copy is made on loading, before "OK" is clicked, and is byte for byte the chosen
        // file, not the picture scaled for display.
        QCOMPARE(readBytes(t.inProject(QStringLiteral("Blume.png"))), readBytes(photo));
        QVERIFY(t.dialogs.messages().isEmpty());

        picker->okButton->click();
        QVERIFY(!picker->isVisible());
        // The grid is written only now. It takes the bare file name, without the folder, and the
        // pending mark is cleared so that the next question starts without a picture.
        t.record(QStringLiteral("Welche Blume?"));
        QCOMPARE(t.grid().cell(PictureColumn, 1), QStringLiteral("Blume.png"));
        QVERIFY(!t.state().picturePending);
    }

    void loadPicture_existingFile_overwriteQuestion_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Ja replaces the file") << true;
        QTest::newRow("Nein keeps it and asks to rename") << false;
    }

    void loadPicture_existingFile_overwriteQuestion()
    {
        QFETCH(bool, yes);
        Teacher t;
        const QString photo = t.outside(QStringLiteral("Baum.png"));
        // The two pictures differ in size and colour, so their bytes differ and the comparison
        // below can tell whether the file was replaced.
        QVERIFY(savePicture(photo, QSize(40, 30), Qt::green));
        QVERIFY(savePicture(t.inProject(QStringLiteral("Baum.png")), QSize(20, 20), Qt::red));
        const QByteArray before = readBytes(t.inProject(QStringLiteral("Baum.png")));
        t.dialogs.queueConfirm(yes);
        t.attachPicture(photo);
        QCOMPARE(t.dialogs.confirmations(), QStringList{OverwriteQuestion});
        QCOMPARE(readBytes(t.inProject(QStringLiteral("Baum.png"))), yes ? readBytes(photo) : before);
        QCOMPARE(t.dialogs.messages(), yes ? QStringList() : QStringList{RenameFirst});
        t.record(QStringLiteral("Baum"));
        // Holds for both answers: after "Nein" nothing is copied, yet the question refers to the
        // file of that name which already lies in the project folder.
        QCOMPARE(t.grid().cell(PictureColumn, 1), QStringLiteral("Baum.png"));
    }

    void loadPicture_fromTheProjectFolderItself_asksAndKeepsTheFile()
    {
        Teacher t;
        const QString inside = t.inProject(QStringLiteral("Haus.png"));
        QVERIFY(savePicture(inside, QSize(60, 40)));
        const QByteArray before = readBytes(inside);
        // The question comes because the target exists, although it is the chosen file itself.
        // Answering yes has to leave its bytes as they are.
        t.dialogs.queueConfirm(true);
        t.attachPicture(inside);
        QCOMPARE(t.dialogs.confirmations(), QStringList{OverwriteQuestion});
        QCOMPARE(readBytes(inside), before);
        QVERIFY(t.dialogs.messages().isEmpty());
    }

    void cancelledDialog_workWithTheEarlierPicture()
    {
        Teacher t;
        const QString photo = t.outside(QStringLiteral("Katze.png"));
        QVERIFY(savePicture(photo, QSize(800, 400)));
        t.attachPicture(photo);
        t.record(QStringLiteral("Katze 1"));
        // The picture shown with the next question: "Grafik einbinden", "Suchen/Laden" cancelled.
        t.dialogs.clearShown();
        // The picture taken up again already lies in the project folder since the first question,
        // so loading it asks whether to overwrite it, and an answer has to be ready.
        t.dialogs.queueConfirm(true);
        t.attachPicture(QString());
        QVERIFY(t.picker()->isVisible());
        QCOMPARE(t.picker()->pictureLabel->size(), QSize(500, 250));
        QCOMPARE(t.dialogs.confirmations(), QStringList{OverwriteQuestion});
        t.record(QStringLiteral("Katze 2"));
        QCOMPARE(t.grid().cell(PictureColumn, blockRow(2)), QStringLiteral("Katze.png"));
        // "Grafik einbinden" and "Abbruch" without loading: the earlier picture again.
        t.view()->pictureButton->click();
        // "Abbruch" closes the window but does not take back the pending mark set by the click
        // before. Recording therefore writes the picture chosen last.
        t.picker()->cancelButton->click();
        QVERIFY(!t.picker()->isVisible());
        t.record(QStringLiteral("Katze 3"));
        QCOMPARE(t.grid().cell(PictureColumn, blockRow(3)), QStringLiteral("Katze.png"));
    }

    void cancelledDialog_inAFreshRun_attachesNothing()
    {
        Teacher t;
        // In a new program there is no earlier file to fall back on. The buttons mark nothing that
        // could be written, and cancelling is neither reported nor followed by a question.
        t.attachPicture(QString());
        t.attachMedia(QString());
        t.record(QStringLiteral("Frage"));
        QCOMPARE(t.grid().cell(PictureColumn, 1), QString());
        QCOMPARE(t.grid().cell(MediaColumn, 1), QString());
        QVERIFY(t.dialogs.messages().isEmpty());
        QVERIFY(t.dialogs.confirmations().isEmpty());
    }

    void unloadablePicture_isReported_neitherCopiedNorWritten_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        // The reasons differ by cause: content that cannot be read is called damaged, a format
        // that cannot be shown here is named, and a picture with too many pixels is refused with
        // its measurements.
        QTest::newRow("damaged JPEG") << "kaputt.jpg" << QByteArray("\xFF\xD8\xFF\xE0 kaputt") << "beschädigt";
        QTest::newRow("no picture at all") << "text.png" << QByteArray("nur Text") << "beschädigt";
        // The length is given explicitly because the zero bytes would otherwise end the text after
        // its first byte.
        QTest::newRow("EMF") << "plan.emf" << QByteArray("\x01\x00\x00\x00", 4) << "EMF können auf diesem Computer nicht angezeigt werden";
        QTest::newRow("WMF") << "plan.wmf" << QByteArray("\xD7\xCD\xC6\x9A", 4) << "WMF können auf diesem Computer nicht angezeigt werden";
        // A few hundred bytes declaring billions of pixels: refused at once, not decoded for minutes.
        QTest::newRow("progressive JPEG declaring 40000 x 40000") << "riesig.jpg"
            << HostilePictures::jpegDeclaring(QSize(40000, 40000), true) << "mit 40000 × 40000 Bildpunkten zu groß";
        QTest::newRow("PNG declaring 60000 x 60000") << "riesig.png"
            << HostilePictures::png(QSize(60000, 60000), 1) << "mit 60000 × 60000 Bildpunkten zu groß";
    }

    void unloadablePicture_isReported_neitherCopiedNorWritten()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        Teacher t;
        // An earlier picture of the same run stays the one chosen.
        const QString good = t.outside(QStringLiteral("gut.png"));
        QVERIFY(savePicture(good, QSize(50, 50)));
        t.attachPicture(good);
        t.record(QStringLiteral("Frage 1"));

        const QString bad = t.outside(name);
        QVERIFY(writeBytes(bad, bytes));
        // The time limit of two seconds covers the whole attempt, including the error message.
        // 40000 x 40000 are 1.6 billion pixels, so the size has to be judged from the header
        // before decoding starts.
        QElapsedTimer timer;
        timer.start();
        t.attachPicture(bad);
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QStringLiteral("%1 ms").arg(timer.elapsed())));
        // An unloadable picture is reported through errors(), whereas a failed copy or a refused
        // name comes through messages().
        QCOMPARE(t.dialogs.errors().size(), 1);
        QVERIFY2(t.dialogs.errors().first().contains(name), qPrintable(t.dialogs.errors().first()));
        QVERIFY2(t.dialogs.errors().first().contains(reason), qPrintable(t.dialogs.errors().first()));
        QVERIFY(!QFile::exists(t.inProject(name)));
        QVERIFY(t.picker()->pictureLabel->pixmap().isNull());
        t.record(QStringLiteral("Frage 2"));
        // The failed attempt takes the pending mark away, so the cell stays empty. The earlier
        // picture is not attached in its place, but it remains the chosen file for a later
        // cancelled dialog.
        QCOMPARE(t.grid().cell(PictureColumn, blockRow(2)), QString());
        QCOMPARE(t.state().chosenPictureFile, good);
    }

    void slowPicture_copiedAndChosenOnceShown()
    {
        // Lives for the whole test, so the picture arrives after the click has returned and the
        // state in between can be examined.
        PicturesComeLater later;
        Teacher t;
        const QString photo = t.outside(QStringLiteral("Blume.png"));
        QVERIFY(savePicture(photo, QSize(1000, 600)));
        t.attachPicture(photo);
        // "Suchen/Laden" is done before the picture: nothing shown, copied or chosen yet.
        QVERIFY(t.picker()->isLoadingPicture());
        QVERIFY(t.picker()->pictureLabel->pixmap().isNull());
        QVERIFY(!QFile::exists(t.inProject(QStringLiteral("Blume.png"))));
        QCOMPARE(t.state().chosenPictureFile, QString());

        // Runs the event loop until the picture has arrived, or fails after a time limit. Showing,
        // copying and choosing have then happened together.
        QTRY_VERIFY(!t.picker()->isLoadingPicture());
        QCOMPARE(t.picker()->pictureLabel->size(), QSize(500, 300));
        QCOMPARE(readBytes(t.inProject(QStringLiteral("Blume.png"))), readBytes(photo));
        QCOMPARE(t.state().chosenPictureFile, photo);
        QVERIFY(t.dialogs.messages().isEmpty());
        QVERIFY(t.dialogs.errors().isEmpty());
        t.record(QStringLiteral("Welche Blume?"));
        QCOMPARE(t.grid().cell(PictureColumn, 1), QStringLiteral("Blume.png"));
    }

    void slowPicture_closedBeforeItCame_isNeitherShownNorCopied_data()
    {
        QTest::addColumn<QString>("closer");
        QTest::newRow("Abbruch") << "cancelButton";
        QTest::newRow("OK") << "okButton";
        QTest::newRow("Frage aufnehmen") << "recordButton";
    }

    void slowPicture_closedBeforeItCame_isNeitherShownNorCopied()
    {
        QFETCH(QString, closer);
        Teacher t;
        // An earlier picture of the same run stays the one chosen.
        const QString good = t.outside(QStringLiteral("gut.png"));
        QVERIFY(savePicture(good, QSize(50, 50)));
        t.attachPicture(good);
        t.record(QStringLiteral("Frage 1"));

        // Created only after the first picture, which thereby loads in the ordinary way and is
        // fully chosen and recorded before the slow one starts.
        PicturesComeLater later;
        const QString photo = t.outside(QStringLiteral("Blume.png"));
        QVERIFY(savePicture(photo, QSize(300, 200)));
        t.attachPicture(photo);
        QVERIFY(t.picker()->isLoadingPicture());
        if (closer == QLatin1String("recordButton"))
            t.record(QStringLiteral("Frage 2"));
        else
            (closer == QLatin1String("okButton") ? t.picker()->okButton : t.picker()->cancelButton)->click();
        // The loader is first allowed to finish, then the events it may have queued are delivered.
        // Without both steps the checks below could pass merely because the late picture had not
        // come yet.
        QVERIFY(t.picker()->pictureLoader().waitUntilIdle(std::chrono::seconds(10)));
        QCoreApplication::processEvents();

        QVERIFY(!t.picker()->isVisible());
        QVERIFY(t.picker()->pictureLabel->pixmap().isNull());
        QVERIFY(!QFile::exists(t.inProject(QStringLiteral("Blume.png"))));
        QVERIFY(t.dialogs.errors().isEmpty());
        QCOMPARE(t.state().chosenPictureFile, good);
        // With "recordButton" question 2 has been recorded already; recording again would add a
        // third question. For the other two ways it is recorded here.
        if (closer != QLatin1String("recordButton"))
            t.record(QStringLiteral("Frage 2"));
        // "Grafik einbinden" marked a picture as pending: the one chosen before, never the one not shown.
        QCOMPARE(t.grid().cell(PictureColumn, blockRow(2)), QStringLiteral("gut.png"));
    }

    void failedCopy_isReportedNamingTheFile_nothingAttached()
    {
        Teacher t;
        const QString photo = t.outside(QStringLiteral("gross.png"));
        QVERIFY(savePicture(photo, QSize(200, 200)));
        const QString sound = t.outside(QStringLiteral("lang.wav"));
        QVERIFY(writeBytes(sound, QByteArray(5000, 'x')));
        {
            // A full memory stick: no file may grow beyond 100 bytes.
            FileSizeLimit stickFull(100);
            // Both source files were written before the limit was set, as they are larger than 100
            // bytes themselves. The limit ends with the block, so it does not touch the recording
            // of the question afterwards.
            t.attachPicture(photo);
            t.attachMedia(sound);
        }
        const QStringList messages = t.dialogs.messages();
        QCOMPARE(messages.size(), 2);
        QVERIFY2(messages.at(0).contains(QStringLiteral("gross.png")) && messages.at(0).contains(QStringLiteral("nicht in den Projektordner kopiert")),
                 qPrintable(messages.at(0)));
        QVERIFY2(messages.at(1).contains(QStringLiteral("lang.wav")), qPrintable(messages.at(1)));
        // Neither a whole nor a partial file may be left under the target name, or the project
        // folder would hand a broken file on to the examinees.
        QVERIFY(!QFile::exists(t.inProject(QStringLiteral("gross.png"))));
        QVERIFY(!QFile::exists(t.inProject(QStringLiteral("lang.wav"))));
        t.record(QStringLiteral("Frage"));
        QCOMPARE(t.grid().cell(PictureColumn, 1), QString());
        QCOMPARE(t.grid().cell(MediaColumn, 1), QString());
    }

    void chosenNameATestCannotHold_isRefusedBeforeCopying_data()
    {
        QTest::addColumn<bool>("isPicture");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("character");
        // The message names the first character that cannot be held: for "Фото.png" the "Ф", with
        // its code point, since it may look like another letter. For a backslash the character
        // alone is expected.
        QTest::newRow("picture with Cyrillic letters") << true << QStringLiteral("Фото.png") << QStringLiteral("„Ф“ (U+0424)");
        QTest::newRow("picture with a backslash") << true << QStringLiteral("Bild\\1.png") << QStringLiteral("„\\“");
        QTest::newRow("sound with Cyrillic letters") << false << QStringLiteral("Песня.wav") << QStringLiteral("„П“ (U+041F)");
        QTest::newRow("film with a backslash") << false << QStringLiteral("Film\\2.wmv") << QStringLiteral("„\\“");
    }

    void chosenNameATestCannotHold_isRefusedBeforeCopying()
    {
        QFETCH(bool, isPicture);
        QFETCH(QString, name);
        QFETCH(QString, character);
        Teacher t;
        // The same steps are run for pictures and for sounds; they differ only in the column of
        // the grid, the way of attaching and the chosen file in the state.
        const int column = isPicture ? PictureColumn : MediaColumn;
        const auto attach = [&](const QString &file) {
            if (isPicture)
                t.attachPicture(file);
            else
                t.attachMedia(file);
        };
        // An earlier file of the same run stays the one chosen.
        const QString good = t.outside(isPicture ? QStringLiteral("gut.png") : QStringLiteral("gut.wav"));
        QVERIFY(isPicture ? savePicture(good, QSize(40, 40)) : writeBytes(good, QByteArray("RIFF")));
        attach(good);
        t.record(QStringLiteral("Frage 1"));
        QCOMPARE(t.grid().cell(column, 1), QFileInfo(good).fileName());

        const QString bad = t.outside(name);
        QVERIFY(isPicture ? savePicture(bad, QSize(40, 40)) : writeBytes(bad, QByteArray("RIFF")));
        t.dialogs.clearShown();
        attach(bad);
        QCOMPARE(t.dialogs.messages().size(), 1);
        const QString message = t.dialogs.messages().first();
        QVERIFY2(message.contains(QStringLiteral("„%1“").arg(name)), qPrintable(message));
        QVERIFY2(message.contains(character), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("benenne die Datei um")), qPrintable(message));
        // No overwrite question and no error: the name is judged before the target is looked at or
        // the file is opened. The folder listing that follows confirms that the earlier file is
        // still the only one copied.
        QVERIFY(t.dialogs.confirmations().isEmpty());
        QVERIFY(t.dialogs.errors().isEmpty());
        QCOMPARE(QDir(t.state().projectFolder).entryList({QStringLiteral("*.png"), QStringLiteral("*.wav"), QStringLiteral("*.wmv")}, QDir::Files),
                 QStringList{QFileInfo(good).fileName()});
        if (isPicture)
            QVERIFY(t.picker()->pictureLabel->pixmap().isNull());
        t.record(QStringLiteral("Frage 2"));
        // The refused file takes the pending mark with it, so question 2 stays without an
        // attachment, while the file chosen for question 1 is kept as the one to fall back on.
        QCOMPARE(t.grid().cell(column, blockRow(2)), QString());
        QCOMPARE(isPicture ? t.state().chosenPictureFile : t.state().chosenMediaFile, good);
    }

    // --- sounds and films ---

    void soundOrFilm_copiedAndWrittenAtTheNextRecord()
    {
        Teacher t;
        const QString film = t.outside(QStringLiteral("Vulkan.wmv"));
        QVERIFY(writeBytes(film, QByteArray("film bytes")));
        t.attachMedia(film);
        QVERIFY(t.view()->removeMediaPanel->isVisibleTo(t.window()));
        QVERIFY(t.state().mediaPending);
        const ScriptedDialogs::Shown &dialog = t.dialogs.shown().first();
        QCOMPARE(dialog.request.filter, QStringLiteral("MP3- & WAV-Sound & WMV-Filme|*.mp3; *.WAV; *.WMV|alle Dateien|*.*"));
        QCOMPARE(dialog.request.initialFolder, t.state().projectFolder);
        // The film is in the project folder as soon as the dialog has been answered; the grid gets
        // its name only when the question is recorded.
        QCOMPARE(readBytes(t.inProject(QStringLiteral("Vulkan.wmv"))), QByteArray("film bytes"));
        // Choosing does not play.
        QVERIFY(t.media.played.isEmpty());
        t.record(QStringLiteral("Vulkan"));
        QCOMPARE(t.grid().cell(MediaColumn, 1), QStringLiteral("Vulkan.wmv"));

        // A cancelled dialog with the next question attaches the same file again.
        t.dialogs.queueConfirm(true);
        // The film now exists in the project folder, so taking it up again asks about overwriting,
        // which the queued yes answers. Copying it once more has to leave the same bytes.
        t.attachMedia(QString());
        t.record(QStringLiteral("Noch ein Vulkan"));
        QCOMPARE(t.grid().cell(MediaColumn, blockRow(2)), QStringLiteral("Vulkan.wmv"));
        QCOMPARE(readBytes(t.inProject(QStringLiteral("Vulkan.wmv"))), QByteArray("film bytes"));
    }

    void soundOrFilm_existingFile_overwriteQuestion_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Ja") << true;
        QTest::newRow("Nein") << false;
    }

    void soundOrFilm_existingFile_overwriteQuestion()
    {
        QFETCH(bool, yes);
        Teacher t;
        const QString sound = t.outside(QStringLiteral("Vogel.mp3"));
        QVERIFY(writeBytes(sound, QByteArray("neu")));
        QVERIFY(writeBytes(t.inProject(QStringLiteral("Vogel.mp3")), QByteArray("alt")));
        t.dialogs.queueConfirm(yes);
        t.attachMedia(sound);
        QCOMPARE(t.dialogs.confirmations(), QStringList{OverwriteQuestion});
        QCOMPARE(readBytes(t.inProject(QStringLiteral("Vogel.mp3"))), yes ? QByteArray("neu") : QByteArray("alt"));
        QCOMPARE(t.dialogs.messages(), yes ? QStringList() : QStringList{RenameFirst});
    }

    // A large film: the copy runs while the window keeps answering, with a progress dialog whose
    // "Abbrechen" leaves nothing in the project folder and attaches nothing.
    void soundOrFilm_largeFileShowsProgressAndCanBeCancelled()
    {
        Teacher t;
        const QString film = t.outside(QStringLiteral("Riesig.wmv"));
        // The factor 2 is made 64 bits wide first, as 2 * 1024 * 1024 * 1024 is one more than an
        // int can hold.
        QVERIFY(makeSparseFile(film, qint64(2) * 1024 * 1024 * 1024));
        const QStringList before = QDir(t.state().projectFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QString label;
        QString cancelText;
        QTimer watcher;
        // attachMedia() does not return before the copy ends, so the dialog has to be operated
        // from a timer. It fires because the copy lets events through. Once the label is noted,
        // later ticks return at once, so the button is clicked a single time.
        connect(&watcher, &QTimer::timeout, &watcher, [&] {
            QProgressDialog *dialog = progressDialog();
            if (!dialog || !label.isEmpty())
                return;
            label = dialog->labelText();
            const QList<QPushButton *> buttons = dialog->findChildren<QPushButton *>();
            for (QPushButton *button : buttons) {
                cancelText = button->text();
                button->click();
            }
        });
        watcher.start(20);
        QElapsedTimer timer;
        timer.start();
        t.attachMedia(film);
        watcher.stop();
        // An empty label would mean that the watcher never saw the dialog. This check comes first,
        // so that the ones below are known to speak about a copy that really was cancelled.
        QVERIFY2(label.contains(QStringLiteral("Riesig.wmv")), qPrintable(label));
        QCOMPARE(cancelText, QStringLiteral("Abbrechen"));
        QVERIFY2(timer.elapsed() < 20000, "the cancelled copy went on");
        QCOMPARE(QDir(t.state().projectFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
        // Cancelling is the teacher's own choice and is not reported. It also takes back the
        // pending mark and leaves no chosen file, as if the button had not been clicked.
        QCOMPARE(t.dialogs.messages(), QStringList());
        QVERIFY(!t.state().mediaPending);
        QCOMPARE(t.state().chosenMediaFile, QString());
        QVERIFY(!progressDialog());
        t.record(QStringLiteral("Ohne Film"));
        QCOMPARE(t.grid().cell(MediaColumn, 1), QString());
    }

    void soundOrFilm_windowAnswersDuringTheCopy()
    {
        Teacher t;
        const QString film = t.outside(QStringLiteral("Mittel.wmv"));
        QVERIFY(makeSparseFile(film, 64 * 1024 * 1024));
        int ticks = 0;
        QTimer clock;
        // The ticks are counted while attachMedia() is still running. They can rise only if the
        // copy returns to the event loop between pieces, which is what keeps the window answering.
        connect(&clock, &QTimer::timeout, &clock, [&] { ++ticks; });
        clock.start(5);
        t.attachMedia(film);
        clock.stop();
        QVERIFY2(ticks > 0, "the event loop stood still while the film was copied");
        QCOMPARE(QFileInfo(t.inProject(QStringLiteral("Mittel.wmv"))).size(), qint64(64 * 1024 * 1024));
        QCOMPARE(readAt(t.inProject(QStringLiteral("Mittel.wmv")), 0, 6), QByteArray("Anfang"));
        QVERIFY(t.state().mediaPending);
        t.record(QStringLiteral("Mit Film"));
        QCOMPARE(t.grid().cell(MediaColumn, 1), QStringLiteral("Mittel.wmv"));
    }

    // --- unlinking ---

    void unlink_emptiesTheCellAtOnce_keepsTheFile_data()
    {
        QTest::addColumn<bool>("isPicture");
        QTest::addColumn<QString>("message");
        QTest::newRow("picture") << true << QStringLiteral("Einbindung der Grafkdatei entfernt, Datei bleibt erhalten!");
        QTest::newRow("media") << false << QStringLiteral("Einbindung der Datei entfernt, Datei bleibt erhalten!");
    }

    void unlink_emptiesTheCellAtOnce_keepsTheFile()
    {
        QFETCH(bool, isPicture);
        QFETCH(QString, message);
        Teacher t;
        const QString file = isPicture ? t.outside(QStringLiteral("Bild.png")) : t.outside(QStringLiteral("Ton.wav"));
        if (isPicture) {
            QVERIFY(savePicture(file, QSize(30, 30)));
            t.attachPicture(file);
        } else {
            QVERIFY(writeBytes(file, QByteArray("RIFF")));
            t.attachMedia(file);
        }
        t.record(QStringLiteral("Frage 1"));
        t.record(QStringLiteral("Frage 2"));
        // After recording question 2 the editor stands on a new, empty question. The first click
        // goes back to question 2, the second to question 1, whose attachment is then removed.
        t.view()->backButton->click();
        t.view()->backButton->click();
        const int column = isPicture ? PictureColumn : MediaColumn;
        const QString name = QFileInfo(file).fileName();
        QCOMPARE(t.grid().cell(column, 1), name);
        ClickPanel *panel = isPicture ? t.view()->removePicturePanel : t.view()->removeMediaPanel;
        QVERIFY(panel->isVisibleTo(t.window()));
        // The panel's own colour is noted before the click. It has to turn green while the message
        // is shown and be back to this colour afterwards.
        const QColor red = panel->palette().color(QPalette::Window);
        // Set by hand so that the check for false at the end proves that unlinking itself marks
        // the test as changed.
        t.state().saved = true;
        t.dialogs.clearShown();
        t.dialogs.watchedPanel = panel;

        QTest::mouseClick(panel, Qt::LeftButton);
        QCOMPARE(t.dialogs.messages(), QStringList{message});
        QCOMPARE(t.dialogs.coloursAtMessage, QList<QColor>{QColor(Qt::green)});
        QCOMPARE(panel->palette().color(QPalette::Window), red);
        QVERIFY(!panel->isVisibleTo(t.window()));
        QCOMPARE(t.grid().cell(column, 1), QString());
        QVERIFY(QFile::exists(t.inProject(name)));
        // The chosen file is forgotten too. After unlinking, a cancelled dialog therefore has no
        // earlier file to attach again.
        QVERIFY((isPicture ? t.state().chosenPictureFile : t.state().chosenMediaFile).isEmpty());
        // The test has changed: closing asks about saving it.
        QVERIFY(!t.state().saved);
        if (isPicture)
            QVERIFY(t.picker()->pictureLabel->pixmap().isNull());
    }

    // --- microphone recording ---

    void recording_savedUnderItsNameInTheProjectFolder_whateverFolderWasShown()
    {
        Teacher t;
        EditorView *v = t.view();
        QVERIFY(v->startRecordingButton->isVisibleTo(t.window()));
        QCOMPARE(v->startRecordingButton->text(), QStringLiteral("Sprachaufnahme über  Mikrofon starten"));
        v->startRecordingButton->click();
        // While recording, the start button serves as the display of the state, and the stop
        // button appears. The red "X" panel is there from the start, before a file exists.
        QCOMPARE(v->startRecordingButton->text(), QStringLiteral("Aufnahme läuft"));
        QVERIFY(v->stopRecordingButton->isVisibleTo(t.window()));
        QVERIFY(v->removeMediaPanel->isVisibleTo(t.window()));
        QVERIFY(t.recorder.recording);

        // The teacher picks a place outside the project folder on purpose: of the path only the
        // file name is used, and the recording goes into the project folder.
        t.dialogs.queueSaveFile(t.outside(QStringLiteral("Ansage.wav")));
        v->stopRecordingButton->click();
        QCOMPARE(t.recorder.saved, QStringList{t.inProject(QStringLiteral("Ansage.wav"))});
        QVERIFY(QFile::exists(t.inProject(QStringLiteral("Ansage.wav"))));
        QVERIFY(!QFile::exists(t.outside(QStringLiteral("Ansage.wav"))));
        const ScriptedDialogs::Shown &dialog = t.dialogs.shown().first();
        QCOMPARE(dialog.kind, ScriptedDialogs::Kind::SaveFile);
        QCOMPARE(dialog.request.filter, QStringLiteral("Aufnahme im Projektordner als *.wav speichern| *.wav"));
        QCOMPARE(dialog.request.defaultExtension, QStringLiteral(".wav"));
        QCOMPARE(dialog.request.initialFolder, t.state().projectFolder);
        QVERIFY(dialog.request.confirmOverwrite);
        // After the first recording the button keeps this other text; it does not return to the
        // one it had when the program started.
        QCOMPARE(v->startRecordingButton->text(), QStringLiteral("Sprachdatei über Mikrofon starten"));
        QVERIFY(!v->stopRecordingButton->isVisibleTo(t.window()));
        t.record(QStringLiteral("Hör zu"));
        QCOMPARE(t.grid().cell(MediaColumn, 1), QStringLiteral("Ansage.wav"));
    }

    void recording_nameOfAnExistingProjectFileFromElsewhere_asksFirst()
    {
        Teacher t;
        QVERIFY(writeBytes(t.inProject(QStringLiteral("Ansage.wav")), QByteArray("alt")));
        t.view()->startRecordingButton->click();
        // The save dialog cannot warn here, since the chosen path lies in another folder where no
        // such file exists. The program has to ask itself once the path is turned into the project
        // folder.
        t.dialogs.queueSaveFile(t.outside(QStringLiteral("Ansage.wav")));
        t.dialogs.queueConfirm(false);
        // After "Nein" the save dialog opens a second time and takes this next queued answer. The
        // recording is kept until then. "Ansage2.wav" is free, so no second question follows.
        t.dialogs.queueSaveFile(t.outside(QStringLiteral("Ansage2.wav")));
        t.view()->stopRecordingButton->click();
        QCOMPARE(t.dialogs.confirmations(), QStringList{OverwriteQuestion});
        QCOMPARE(readBytes(t.inProject(QStringLiteral("Ansage.wav"))), QByteArray("alt"));
        QCOMPARE(t.recorder.saved, QStringList{t.inProject(QStringLiteral("Ansage2.wav"))});
        // For a recording the state holds the bare name, whereas a picture chosen from elsewhere
        // is kept with its full path.
        QCOMPARE(t.state().chosenMediaFile, QStringLiteral("Ansage2.wav"));
    }

    void recording_thatCannotBeMade_attachesNothing_data()
    {
        QTest::addColumn<QString>("startError");
        QTest::addColumn<QString>("stopError");
        QTest::addColumn<bool>("cancelSave");
        // The three rows stop the recording at three points: it does not start, it fails while
        // running, or it succeeds and is thrown away because no name is given.
        QTest::newRow("no microphone") << QStringLiteral("Es wurde kein Mikrofon gefunden.") << QString() << false;
        QTest::newRow("recorder fails while recording") << QString() << QStringLiteral("Die Aufnahme ist fehlgeschlagen.") << false;
        QTest::newRow("save dialog cancelled: discarded") << QString() << QString() << true;
    }

    void recording_thatCannotBeMade_attachesNothing()
    {
        QFETCH(QString, startError);
        QFETCH(QString, stopError);
        QFETCH(bool, cancelSave);
        Teacher t;
        EditorView *v = t.view();
        t.recorder.startError = startError;
        t.recorder.stopError = stopError;
        v->startRecordingButton->click();
        if (!startError.isEmpty()) {
            QCOMPARE(t.dialogs.messages(), QStringList{startError});
            // A recording that never started leaves the button as it was, with its first text, and
            // offers nothing to stop.
            QCOMPARE(v->startRecordingButton->text(), QStringLiteral("Sprachaufnahme über  Mikrofon starten"));
            QVERIFY(!v->stopRecordingButton->isVisibleTo(t.window()));
        } else {
            if (cancelSave)
                t.dialogs.queueSaveFile(QString());
            // Set after the start, so that the single dialog of each case is noted: the error
            // message in one row, the save dialog in the other.
            t.dialogs.watchedButton = v->startRecordingButton;
            v->stopRecordingButton->click();
            QCOMPARE(t.dialogs.messages(), stopError.isEmpty() ? QStringList() : QStringList{stopError});
            // The recording is over before anything is said or asked about it.
            QCOMPARE(t.dialogs.buttonTextsAtDialog, QStringList{QStringLiteral("Sprachdatei über Mikrofon starten")});
            QCOMPARE(v->startRecordingButton->text(), QStringLiteral("Sprachdatei über Mikrofon starten"));
            QVERIFY(!v->stopRecordingButton->isVisibleTo(t.window()));
        }
        QVERIFY(t.recorder.saved.isEmpty());
        // A recording that was not saved has to be released by the recorder, not just left out of
        // the grid.
        QVERIFY(!t.recorder.holdsRecording);
        QVERIFY(QDir(t.state().projectFolder).entryList({QStringLiteral("*.wav")}, QDir::Files).isEmpty());
        QVERIFY(!t.state().mediaPending);
        t.record(QStringLiteral("Frage"));
        QCOMPARE(t.grid().cell(MediaColumn, 1), QString());
    }

    void recording_cutShort_keptAndOfferedForSaving_data()
    {
        QTest::addColumn<QString>("savedAs");
        QTest::newRow("saved under a name") << QStringLiteral("Ansage.wav");
        QTest::newRow("save dialog cancelled: discarded") << QString();
    }

    void recording_cutShort_keptAndOfferedForSaving()
    {
        QFETCH(QString, savedAs);
        Teacher t;
        EditorView *v = t.view();
        v->startRecordingButton->click();
        QVERIFY(t.recorder.recording);
        // The microphone stops while the teacher speaks: without a click on "Mikrofonaufnahme
        // stoppen" the window says so and offers the part recorded for saving.
        const QString note = QStringLiteral("Die Aufnahme wurde vorzeitig beendet. Das Mikrofon liefert keinen Ton mehr.");
        // The answer has to be ready before the recording ends, because endByItself() brings up
        // both the message and the save dialog before it returns.
        t.dialogs.queueSaveFile(savedAs.isEmpty() ? QString() : t.outside(savedAs));
        t.dialogs.watchedButton = v->startRecordingButton;
        t.recorder.endByItself(note);
        // Two entries, one from the message and one from the save dialog. Both times the button
        // already shows that the recording is over.
        QCOMPARE(t.dialogs.buttonTextsAtDialog, QStringList(2, QStringLiteral("Sprachdatei über Mikrofon starten")));
        t.dialogs.watchedButton = nullptr;
        QVERIFY(!t.recorder.recording);
        QCOMPARE(t.dialogs.messages(), QStringList{note});
        QCOMPARE(t.dialogs.shown().size(), 2);
        // The order is part of the rule: the teacher first learns why the recording ended, then is
        // asked where to save what there is.
        QCOMPARE(t.dialogs.shown().at(0).kind, ScriptedDialogs::Kind::Message);
        QCOMPARE(t.dialogs.shown().at(1).kind, ScriptedDialogs::Kind::SaveFile);
        QCOMPARE(v->startRecordingButton->text(), QStringLiteral("Sprachdatei über Mikrofon starten"));
        QVERIFY(!v->stopRecordingButton->isVisibleTo(t.window()));
        t.record(QStringLiteral("Hör zu"));
        if (savedAs.isEmpty()) {
            QVERIFY(t.recorder.saved.isEmpty());
            QVERIFY(!t.recorder.holdsRecording);
            QCOMPARE(t.grid().cell(MediaColumn, 1), QString());
        } else {
            QCOMPARE(t.recorder.saved, QStringList{t.inProject(savedAs)});
            QVERIFY(QFile::exists(t.inProject(savedAs)));
            QCOMPARE(t.grid().cell(MediaColumn, 1), savedAs);
        }
        // A new recording starts afresh and ends only when asked.
        t.recorder.cutShortNote.clear();
        // Empties the list so that the check for messages below speaks about the second recording
        // alone.
        t.dialogs.clearShown();
        v->startRecordingButton->click();
        QVERIFY(t.recorder.recording);
        t.dialogs.queueSaveFile(t.outside(QStringLiteral("Zweite.wav")));
        v->stopRecordingButton->click();
        // No message may come with an ordinary stop; the note about an early end belongs to the
        // previous recording.
        QVERIFY(t.dialogs.messages().isEmpty());
        QVERIFY(QFile::exists(t.inProject(QStringLiteral("Zweite.wav"))));
    }
};

// Creates the QApplication that the windows need and runs the slots of the class. The moc file is
// included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TestTeacherMedia)
#include "tst_teacher_media.moc"
