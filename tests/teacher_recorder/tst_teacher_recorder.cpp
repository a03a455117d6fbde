// The real microphone recorder through the editor's buttons: about a second of sound lands as a
// wave file (16 bit, 2 channels, 8000 Hz) in the project folder under the name chosen, by way of
// a temporary file outside it; a microphone that goes away midway, or a recording that reaches
// the wave format's size limit, leaves what was recorded.
//
// A test machine has no microphone. The test starts a PulseAudio server of its own (own runtime
// folder and home) whose default input is a tone generator, and ends it afterwards.
#include "EditorView.h"
#include "FolderChoicePage.h"
#include "MainWindow.h"
#include "PrivatePulse.h"
#include "Recorder.h"
#include "RecordingMedia.h"
#include "RecordingShell.h"
#include "ScriptedDialogs.h"
#include "StartPage.h"
#include "TeacherApp.h"
#include "TestDocument.h"
#include "TestHome.h"
#include "TestLayout.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <memory>

namespace {

struct WaveHeader
{
    QByteArray riff, wave, fmt, data;
    quint32 riffSize = 0;
    quint16 audioFormat = 0, channels = 0, blockAlign = 0, bitsPerSample = 0;
    quint32 sampleRate = 0, byteRate = 0, dataSize = 0;
};

WaveHeader readHeader(const QByteArray &bytes)
{
    WaveHeader h;
    if (bytes.size() < 44)
        return h;
    const char *b = bytes.constData();
    h.riff = bytes.mid(0, 4);
    h.riffSize = qFromLittleEndian<quint32>(b + 4);
    h.wave = bytes.mid(8, 4);
    h.fmt = bytes.mid(12, 4);
    h.audioFormat = qFromLittleEndian<quint16>(b + 20);
    h.channels = qFromLittleEndian<quint16>(b + 22);
    h.sampleRate = qFromLittleEndian<quint32>(b + 24);
    h.byteRate = qFromLittleEndian<quint32>(b + 28);
    h.blockAlign = qFromLittleEndian<quint16>(b + 32);
    h.bitsPerSample = qFromLittleEndian<quint16>(b + 34);
    h.data = bytes.mid(36, 4);
    h.dataSize = qFromLittleEndian<quint32>(b + 40);
    return h;
}

// Points the system's temporary folder (TMPDIR) at a folder of its own for as long as it lives,
// so a test sees the recorder's temporary file come and go.
class OwnTemporaryFolder
{
public:
    OwnTemporaryFolder()
        : m_old(qgetenv("TMPDIR"))
        , m_had(qEnvironmentVariableIsSet("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(m_dir.path()));
    }
    ~OwnTemporaryFolder()
    {
        if (m_had)
            qputenv("TMPDIR", m_old);
        else
            qunsetenv("TMPDIR");
    }
    QStringList entries() const
    {
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    QString path() const { return m_dir.path(); }

    // Sizes of the files this process holds open in the folder, named or not yet named (Qt makes
    // a temporary file without a name where the system allows).
    QList<qint64> openFileSizes() const
    {
        QList<qint64> sizes;
        const QString inside = QFileInfo(m_dir.path()).canonicalFilePath() + QLatin1Char('/');
        const QDir descriptors(QStringLiteral("/proc/self/fd"));
        for (const QString &fd : descriptors.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
            const QFileInfo link(descriptors.filePath(fd));
            if (link.symLinkTarget().startsWith(inside))
                sizes << QFileInfo(link.absoluteFilePath()).size();
        }
        return sizes;
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
    bool m_had;
};

// The teacher program with a new project folder "Klasse7" shown in the editor; dialogs scripted.
struct Teacher
{
    TestHome home;
    ScriptedDialogs dialogs;
    RecordingMedia media;
    RecordingShell shell;
    QTemporaryDir programDir;
    std::unique_ptr<TeacherApp> app;

    Teacher()
    {
        QFile examinee(programDir.filePath(TeacherApp::examineeProgramName()));
        examinee.open(QIODevice::WriteOnly);
        examinee.close();
        TeacherEnvironment environment;
        environment.programFolder = programDir.path() + QLatin1Char('/');
        environment.screenSize = QSize(1366, 768);
        environment.dotsPerInch = 96;
        app = std::make_unique<TeacherApp>(environment);
        app->mainWindow()->startPage()->createTestButton->click();
        dialogs.queueInput(QStringLiteral("Klasse7"));
        app->mainWindow()->folderChoicePage->newFolderButton->click();
        dialogs.clearShown();
    }

    EditorView *editor() const { return app->mainWindow()->editorView(); }
};

} // namespace

class TestTeacherRecorder : public QObject
{
    Q_OBJECT

    std::unique_ptr<PrivatePulse> m_server;

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        m_server = std::make_unique<PrivatePulse>();
    }

    void cleanupTestCase()
    {
        m_server.reset();
    }

    void recordAboutASecond_waveFileInTheProjectFolder()
    {
        if (!m_server->isRunning())
            QSKIP(qPrintable(m_server->whyNot()));
        Teacher t;
        // Set after the program's own temporary folders were made: only the recorder's file lands here.
        OwnTemporaryFolder temporary;
        TeacherApp &app = *t.app;
        ScriptedDialogs &dialogs = t.dialogs;
        TestHome &home = t.home;
        EditorView *editor = t.editor();

        editor->startRecordingButton->click();
        QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.messages().value(0)));
        QCOMPARE(editor->startRecordingButton->text(), QStringLiteral("Aufnahme läuft"));
        // About a second of sound: 32000 bytes. The tone generator delivers in large blocks, late.
        auto *recorder = dynamic_cast<QtRecorder *>(&Recorder::instance());
        QVERIFY(recorder);
        QTRY_VERIFY_WITH_TIMEOUT(recorder->recordedBytes() >= 32000, 15000);
        // The sound is on disk while it is recorded: in the temporary folder, not in the project folder.
        const QList<qint64> open = temporary.openFileSizes();
        QCOMPARE(open.size(), 1);
        QVERIFY2(open.first() >= 32000, qPrintable(QString::number(open.first())));
        QCOMPARE(QDir(app.state.projectFolder).entryList({QStringLiteral("*.wav")}, QDir::Files), QStringList());
        // The save dialog shows another folder; the recording still goes into the project folder.
        const QString elsewhere = home.filePath(QStringLiteral("Gruss.wav"));
        dialogs.queueSaveFile(elsewhere);
        editor->stopRecordingButton->click();
        QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.messages().value(0)));

        const QString target = app.state.projectFolder + QStringLiteral("Gruss.wav");
        QVERIFY(!QFile::exists(elsewhere));
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const WaveHeader h = readHeader(bytes);
        QCOMPARE(h.riff, QByteArray("RIFF"));
        QCOMPARE(h.wave, QByteArray("WAVE"));
        QCOMPARE(h.fmt, QByteArray("fmt "));
        QCOMPARE(h.audioFormat, quint16(1));
        QCOMPARE(h.bitsPerSample, quint16(16));
        QCOMPARE(h.channels, quint16(2));
        QCOMPARE(h.sampleRate, quint32(8000));
        QCOMPARE(h.byteRate, quint32(32000));
        QCOMPARE(h.blockAlign, quint16(4));
        QCOMPARE(h.data, QByteArray("data"));
        QCOMPARE(qsizetype(h.dataSize), bytes.size() - 44);
        QCOMPARE(h.riffSize, h.dataSize + 36);
        QVERIFY2(h.dataSize >= 32000 && h.dataSize <= 32000 * 16, qPrintable(QString::number(h.dataSize)));
        // The tone was recorded, not silence.
        const QByteArray samples = bytes.mid(44);
        QVERIFY(samples.count('\0') < samples.size() / 2);
        QCOMPARE(h.dataSize % 4, quint32(0));

        QCOMPARE(temporary.entries(), QStringList());
        QCOMPARE(temporary.openFileSizes(), QList<qint64>());

        QCOMPARE(editor->startRecordingButton->text(), QStringLiteral("Sprachdatei über Mikrofon starten"));
        editor->questionEdit->setText(QStringLiteral("Hör zu"));
        editor->keyBoxes[0]->click();
        editor->recordButton->click();
        QCOMPARE(app.testDocument()->testGrid.cell(TestLayout::MediaColumn, 1), QStringLiteral("Gruss.wav"));
    }

    void recordingCancelled_leavesNoTemporaryFile()
    {
        if (!m_server->isRunning())
            QSKIP(qPrintable(m_server->whyNot()));
        Teacher t;
        OwnTemporaryFolder temporary;
        t.editor()->startRecordingButton->click();
        QVERIFY2(t.dialogs.messages().isEmpty(), qPrintable(t.dialogs.messages().value(0)));
        auto *recorder = dynamic_cast<QtRecorder *>(&Recorder::instance());
        QVERIFY(recorder);
        QTRY_VERIFY_WITH_TIMEOUT(recorder->recordedBytes() > 0, 15000);
        QCOMPARE(temporary.openFileSizes().size(), 1);
        t.dialogs.queueSaveFile(QString());
        t.editor()->stopRecordingButton->click();
        QCOMPARE(temporary.entries(), QStringList());
        QCOMPARE(temporary.openFileSizes(), QList<qint64>());
        QCOMPARE(QDir(t.app->state.projectFolder).entryList({QStringLiteral("*.wav")}, QDir::Files), QStringList());
    }

    void sizeLimitReached_recordingEndsByItselfKeepingWhatFits()
    {
        if (!m_server->isRunning())
            QSKIP(qPrintable(m_server->whyNot()));
        // Standing in for the wave format's 4 GB, which would take 37 hours to record.
        QtRecorder small(20000);
        const struct Installed
        {
            explicit Installed(Recorder *recorder) { Recorder::install(recorder); }
            ~Installed() { Recorder::install(nullptr); }
        } installed(&small);
        Teacher t;
        OwnTemporaryFolder temporary;
        t.dialogs.queueSaveFile(t.home.filePath(QStringLiteral("Voll.wav")));
        t.editor()->startRecordingButton->click();
        QTRY_VERIFY_WITH_TIMEOUT(!t.dialogs.messages().isEmpty(), 15000);
        const QString note = t.dialogs.messages().first();
        QVERIFY2(note.contains(QStringLiteral("vorzeitig beendet")) && note.contains(QStringLiteral("WAV-Datei")),
                 qPrintable(note));
        QVERIFY(!small.isRecording());
        QCOMPARE(t.editor()->startRecordingButton->text(), QStringLiteral("Sprachdatei über Mikrofon starten"));
        QFile file(t.app->state.projectFolder + QStringLiteral("Voll.wav"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const WaveHeader h = readHeader(bytes);
        QCOMPARE(h.dataSize, quint32(20000));
        QCOMPARE(bytes.size(), 44 + 20000);
        QCOMPARE(h.riffSize, quint32(36 + 20000));
        QCOMPARE(temporary.entries(), QStringList());
        QCOMPARE(temporary.openFileSizes(), QList<qint64>());
    }

    // Last: it takes the tone generator away (and puts it back for good measure).
    void microphoneGoneMidway_whatWasRecordedIsKept()
    {
        if (!m_server->isRunning())
            QSKIP(qPrintable(m_server->whyNot()));
        Teacher t;
        OwnTemporaryFolder temporary;
        EditorView *editor = t.editor();
        editor->startRecordingButton->click();
        QVERIFY2(t.dialogs.messages().isEmpty(), qPrintable(t.dialogs.messages().value(0)));
        auto *recorder = dynamic_cast<QtRecorder *>(&Recorder::instance());
        QVERIFY(recorder);
        QTRY_VERIFY_WITH_TIMEOUT(recorder->recordedBytes() >= 16000, 15000);

        t.dialogs.queueSaveFile(t.home.filePath(QStringLiteral("Abgebrochen.wav")));
        const QString removed = m_server->removeMicrophone();
        if (!removed.isEmpty()) {
            t.editor()->stopRecordingButton->click();
            QSKIP(qPrintable(removed));
        }
        // Nobody clicks "Mikrofonaufnahme stoppen": the window notices by itself.
        QTRY_VERIFY_WITH_TIMEOUT(!t.dialogs.messages().isEmpty(), 10000);
        const QString note = t.dialogs.messages().first();
        QVERIFY2(note.contains(QStringLiteral("vorzeitig beendet")) && note.contains(QStringLiteral("bleibt erhalten")),
                 qPrintable(note));
        QCOMPARE(t.dialogs.messages().size(), 1);
        QCOMPARE(editor->startRecordingButton->text(), QStringLiteral("Sprachdatei über Mikrofon starten"));
        QVERIFY(!recorder->isRecording());

        QFile file(t.app->state.projectFolder + QStringLiteral("Abgebrochen.wav"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const WaveHeader h = readHeader(bytes);
        QCOMPARE(h.riff, QByteArray("RIFF"));
        QCOMPARE(qsizetype(h.dataSize), bytes.size() - 44);
        QCOMPARE(h.riffSize, h.dataSize + 36);
        QVERIFY2(h.dataSize >= 16000, qPrintable(QString::number(h.dataSize)));
        QCOMPARE(temporary.entries(), QStringList());
        QCOMPARE(temporary.openFileSizes(), QList<qint64>());
        editor->questionEdit->setText(QStringLiteral("Hör zu"));
        editor->keyBoxes[0]->click();
        editor->recordButton->click();
        QCOMPARE(t.app->testDocument()->testGrid.cell(TestLayout::MediaColumn, 1), QStringLiteral("Abgebrochen.wav"));

        const QString restored = m_server->restoreMicrophone();
        QVERIFY2(restored.isEmpty(), qPrintable(restored));
    }
};

QTEST_MAIN(TestTeacherRecorder)
#include "tst_teacher_recorder.moc"
