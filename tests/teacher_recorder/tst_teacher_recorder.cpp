// The real microphone recorder through the editor's buttons: about a second of sound lands as a
// wave file (16 bit, 2 channels, 8000 Hz) in the project folder under the name chosen, by way of
// a temporary file outside it; a microphone that goes away midway, or a recording that reaches
// the wave format's size limit, leaves what was recorded.
//
// A recording covers the time between the two clicks, also from a microphone that hands over its
// sound in blocks of seconds; one that hands over nothing at all brings the German message that
// nothing was recorded.
//
// A test machine has no microphone. The test starts a PulseAudio server of its own (own runtime
// folder and home) whose default input is a tone generator, and ends it afterwards.
#include "teacher/editor/EditorView.h"
#include "teacher/main/FolderChoicePage.h"
#include "teacher/main/MainWindow.h"
#include "tests/support/PrivatePulse.h"
#include "platform/Recorder.h"
#include "tests/support/RecordingMedia.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/ScriptedDialogs.h"
#include "teacher/main/StartPage.h"
#include "teacher/main/TeacherApp.h"
#include "teacher/files/TestDocument.h"
#include "tests/support/TestHome.h"
#include "format/TestLayout.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QAudioDevice>
#include <QLocale>
#include <QMediaDevices>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <memory>

namespace {

const QString BlockMicrophone = QStringLiteral("ankrix_microphone");
const QString RealTimeMicrophone = QStringLiteral("ankrix_live_microphone");
const QString MuteMicrophone = QStringLiteral("ankrix_mute_microphone");

// The shared private sound server, whose microphone the tests here exchange.
class PrivateSoundServer : public PrivatePulse
{
public:
    // Puts the microphone name (one of those above) in place of the one there was, and waits
    // until Qt lists it as the only input: Qt's default input is the first one it lists, whatever
    // the server's default. Empty when it worked, otherwise why not.
    QString useMicrophone(const QString &name)
    {
        if (name == m_microphone)
            return QString();
        QStringList load{QStringLiteral("load-module"), microphoneModule(name), QStringLiteral("source_name=") + name};
        if (name == BlockMicrophone)
            load << QStringLiteral("frequency=440");
        else
            load << QStringLiteral("rate=8000") << QStringLiteral("channels=2");
        if (name == MuteMicrophone)
            load << QStringLiteral("file=") + m_dir.filePath(QStringLiteral("mute.fifo"));
        QString failed = control({QStringLiteral("unload-module"), microphoneModule(m_microphone)});
        if (failed.isEmpty())
            failed = control(load);
        if (failed.isEmpty())
            failed = control({QStringLiteral("set-default-source"), name});
        if (!failed.isEmpty())
            return failed;
        m_microphone = name;
        for (int i = 0; i < 100; ++i) {
            const QList<QAudioDevice> inputs = QMediaDevices::audioInputs();
            if (inputs.size() == 1 && inputs.first().id() == name.toUtf8())
                return QString();
            QTest::qWait(50);
        }
        return QStringLiteral("Qt does not list %1 as the only input").arg(name);
    }

private:
    // The sine tone generator hands over its sound in blocks of 2 s; the null source (silence)
    // as time goes by, in pieces as small as asked for; a pipe nobody writes into, nothing.
    static QString microphoneModule(const QString &name)
    {
        if (name == RealTimeMicrophone)
            return QStringLiteral("module-null-source");
        if (name == MuteMicrophone)
            return QStringLiteral("module-pipe-source");
        return QStringLiteral("module-sine-source");
    }

    QTemporaryDir m_dir;
    QString m_microphone = BlockMicrophone;
};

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

    std::unique_ptr<PrivateSoundServer> m_server;

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        m_server = std::make_unique<PrivateSoundServer>();
    }

    void cleanupTestCase()
    {
        m_server.reset();
    }

    void cleanup()
    {
        if (m_server->isRunning()) {
            const QString restored = m_server->useMicrophone(BlockMicrophone);
            QVERIFY2(restored.isEmpty(), qPrintable(restored));
        }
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

    void recording_coversTheTimeBetweenTheClicks_data()
    {
        QTest::addColumn<QString>("microphone");
        QTest::addColumn<int>("milliseconds");
        QTest::addColumn<bool>("tone");
        // The first block comes after about 2 s: before it, nothing has come at the click.
        QTest::newRow("in blocks of 2 s, stopped before the first") << BlockMicrophone << 1500 << true;
        // Two blocks came before the click, the third after it.
        QTest::newRow("in blocks of 2 s, stopped within the third") << BlockMicrophone << 5200 << true;
        QTest::newRow("as time goes by, short") << RealTimeMicrophone << 1500 << false;
        QTest::newRow("as time goes by, longer") << RealTimeMicrophone << 5200 << false;
    }

    void recording_coversTheTimeBetweenTheClicks()
    {
        QFETCH(QString, microphone);
        QFETCH(int, milliseconds);
        QFETCH(bool, tone);
        if (!m_server->isRunning())
            QSKIP(qPrintable(m_server->whyNot()));
        const QString chosen = m_server->useMicrophone(microphone);
        QVERIFY2(chosen.isEmpty(), qPrintable(chosen));
        Teacher t;
        OwnTemporaryFolder temporary;
        EditorView *editor = t.editor();

        editor->startRecordingButton->click();
        QElapsedTimer between;
        between.start();
        QVERIFY2(t.dialogs.messages().isEmpty(), qPrintable(t.dialogs.messages().value(0)));
        QCOMPARE(editor->startRecordingButton->text(), QStringLiteral("Aufnahme läuft"));
        QTest::qWait(milliseconds);
        t.dialogs.queueSaveFile(t.home.filePath(QStringLiteral("Dauer.wav")));
        const qint64 clicked = between.elapsed();
        editor->stopRecordingButton->click();
        // A block comes within its own length after the click.
        QVERIFY2(between.elapsed() - clicked < 3000, qPrintable(QString::number(between.elapsed() - clicked)));
        QVERIFY2(t.dialogs.messages().isEmpty(), qPrintable(t.dialogs.messages().value(0)));
        QCOMPARE(editor->startRecordingButton->text(), QStringLiteral("Sprachdatei über Mikrofon starten"));
        QVERIFY(!editor->stopRecordingButton->isVisibleTo(t.app->mainWindow()));

        QFile file(t.app->state.projectFolder + QStringLiteral("Dauer.wav"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const WaveHeader h = readHeader(bytes);
        QCOMPARE(qsizetype(h.dataSize), bytes.size() - 44);
        QCOMPARE(h.byteRate, quint32(32000));
        const qint64 heldMs = qint64(h.dataSize) * 1000 / 32000;
        QVERIFY2(qAbs(heldMs - clicked) <= 100,
                 qPrintable(QStringLiteral("%1 ms between the clicks, %2 ms recorded").arg(clicked).arg(heldMs)));
        // The end holds the sound of the last moments, not silence put in its place.
        if (tone) {
            const QByteArray last = bytes.right(3200);
            QVERIFY(last.count('\0') < last.size() / 2);
        }
        QCOMPARE(temporary.entries(), QStringList());
        QCOMPARE(temporary.openFileSizes(), QList<qint64>());
    }

    void microphoneGivesNothing_nothingRecorded()
    {
        if (!m_server->isRunning())
            QSKIP(qPrintable(m_server->whyNot()));
        const QString chosen = m_server->useMicrophone(MuteMicrophone);
        QVERIFY2(chosen.isEmpty(), qPrintable(chosen));
        Teacher t;
        OwnTemporaryFolder temporary;
        EditorView *editor = t.editor();
        editor->startRecordingButton->click();
        QVERIFY2(t.dialogs.messages().isEmpty(), qPrintable(t.dialogs.messages().value(0)));
        QTest::qWait(500);
        QElapsedTimer stopping;
        stopping.start();
        editor->stopRecordingButton->click();
        // It waits a while for sound that may still come, then gives up.
        QVERIFY2(stopping.elapsed() < 4000, qPrintable(QString::number(stopping.elapsed())));
        QCOMPARE(t.dialogs.messages().size(), 1);
        QVERIFY2(t.dialogs.messages().first().contains(QStringLiteral("es wurde nichts aufgenommen")),
                 qPrintable(t.dialogs.messages().first()));
        QCOMPARE(t.dialogs.count(ScriptedDialogs::Kind::SaveFile), 0);
        QCOMPARE(editor->startRecordingButton->text(), QStringLiteral("Sprachdatei über Mikrofon starten"));
        QVERIFY(!editor->stopRecordingButton->isVisibleTo(t.app->mainWindow()));
        QVERIFY(!Recorder::instance().isRecording());
        QCOMPARE(QDir(t.app->state.projectFolder).entryList({QStringLiteral("*.wav")}, QDir::Files), QStringList());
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
