// A PulseAudio server for one test process and a tap on its speakers.
#include "tests/support/PrivatePulse.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

// Runs a PulseAudio daemon from a script in a temporary folder, steers it through pactl and reads
// back through parec what its null sink plays. The server's constructor sets PULSE_SERVER only
// once the daemon's socket exists, and the destructor puts the old value back before it stops the
// daemon. A tap needs a running server that outlives it, and its start() must succeed before
// sounds are looked for. From then on readSome() turns parec's bytes into samples and estimates
// when the first one was played, and the two waiting methods search those samples while they
// process events.
PrivatePulse::PrivatePulse()
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    if (program.isEmpty()) {
        m_whyNot = QStringLiteral("pulseaudio is not installed (scripts/setup installs it): no sound server to play into "
                                  "or record from");
        return;
    }
    const QString runtime = m_dir.filePath(QStringLiteral("run"));
    const QString home = m_dir.filePath(QStringLiteral("home"));
    QDir().mkpath(runtime);
    QDir().mkpath(home);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_socket = runtime + QStringLiteral("/native");
    const QString script = m_dir.filePath(QStringLiteral("server.pa"));
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly)) {
        m_whyNot = QStringLiteral("cannot write the sound server's script: ") + file.errorString();
        return;
    }
    // A sine tone generator stands in for the microphone (Qt lists no monitor sources as inputs,
    // so a null sink's monitor would not do); a null sink for the speakers keeps its clock
    // running with nothing connected, so its monitor delivers silence between sounds.
    file.write(QStringLiteral("load-module module-native-protocol-unix auth-anonymous=1 socket=%1\n"
                              "load-module module-sine-source source_name=ankrix_microphone frequency=440\n"
                              "set-default-source ankrix_microphone\n"
                              "load-module module-null-sink sink_name=%2\n"
                              "set-default-sink %2\n")
                   .arg(m_socket, speakers())
                   .toUtf8());
    file.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("HOME"), home);
    // An inherited address names a server for clients, so the daemon does not get to see it.
    environment.remove(QStringLiteral("PULSE_SERVER"));
    m_daemon.setProcessEnvironment(environment);
    m_daemon.setProcessChannelMode(QProcess::MergedChannels);
    // Running as root needs no --system for a server of one's own: it only warns.
    // It ends by itself 20 s after its last client left, should the test end without stopping it.
    m_daemon.start(program, {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=20"),
                             QStringLiteral("--use-pid-file=no"), QStringLiteral("--disallow-exit"),
                             QStringLiteral("-F"), script});
    if (!m_daemon.waitForStarted(5000)) {
        m_whyNot = QStringLiteral("pulseaudio could not be started: ") + m_daemon.errorString();
        return;
    }
    // waitForFinished() doubles as the pause between two looks at the socket: at most 100 times
    // 100 ms, about 10 s, and a daemon that dies ends the wait at once.
    for (int i = 0; i < 100 && !QFile::exists(m_socket); ++i) {
        if (m_daemon.waitForFinished(100))
            break;
    }
    // Both are needed: a socket file alone does not show that the daemon behind it still runs.
    if (!QFile::exists(m_socket) || m_daemon.state() != QProcess::Running) {
        m_whyNot = QStringLiteral("pulseaudio did not come up: ") + QString::fromLocal8Bit(m_daemon.readAll());
        return;
    }
    // Qt Multimedia connects to this server on first use.
    m_hadServer = qEnvironmentVariableIsSet("PULSE_SERVER");
    // qgetenv() gives an empty array for an unset variable as well as for an empty one, so
    // m_hadServer keeps the difference for the destructor.
    m_oldServer = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", address().toLocal8Bit());
    // Set last, since the destructor takes it as the sign that PULSE_SERVER was changed.
    m_running = true;
}

PrivatePulse::~PrivatePulse()
{
    if (m_running) {
        if (m_hadServer)
            qputenv("PULSE_SERVER", m_oldServer);
        else
            qunsetenv("PULSE_SERVER");
    }
    // Asked apart from m_running: a daemon that started but never opened its socket has to be
    // stopped too.
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(5000)) {
            m_daemon.kill();
            m_daemon.waitForFinished(2000);
        }
    }
}

// Blocks until pactl ends. Its output and errors are merged, so a failure text carries the reason
// pactl gave.
QString PrivatePulse::control(const QStringList &arguments)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pactl"));
    if (program.isEmpty())
        return QStringLiteral("pactl is not installed (pulseaudio-utils)");
    QProcess pactl;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PULSE_SERVER"), address());
    pactl.setProcessEnvironment(environment);
    pactl.setProcessChannelMode(QProcess::MergedChannels);
    pactl.start(program, arguments);
    // waitForFinished() is also false when pactl never started, so this covers a failed start, 10
    // s without an end, a crash and a non-zero exit code.
    if (!pactl.waitForFinished(10000) || pactl.exitStatus() != QProcess::NormalExit || pactl.exitCode() != 0) {
        pactl.kill();
        return QStringLiteral("pactl %1 failed: %2").arg(arguments.join(QLatin1Char(' ')), QString::fromLocal8Bit(pactl.readAll()));
    }
    return QString();
}

QString PrivatePulse::removeMicrophone()
{
    // Unloading by module name spares keeping the index the server gave the module when it was
    // loaded.
    return control({QStringLiteral("unload-module"), QStringLiteral("module-sine-source")});
}

// Loads the generator with the name and frequency used in the server's script, so that clients
// find the same device again. The default source is set only if loading worked; otherwise the
// loading error is returned.
QString PrivatePulse::restoreMicrophone()
{
    const QString loaded = control({QStringLiteral("load-module"), QStringLiteral("module-sine-source"),
                                    QStringLiteral("source_name=ankrix_microphone"), QStringLiteral("frequency=440")});
    return loaded.isEmpty() ? control({QStringLiteral("set-default-source"), QStringLiteral("ankrix_microphone")}) : loaded;
}

SpeakerTap::SpeakerTap(const PrivatePulse &server)
    : m_server(server)
{
    // The clock runs from construction, so now() can be used before start().
    m_clock.start();
}

SpeakerTap::~SpeakerTap()
{
    // The recorder is killed without asking, as it has nothing to save. While this waits,
    // readSome() may still be called, which works because the members outlive the destructor's
    // body.
    if (m_parec.state() != QProcess::NotRunning) {
        m_parec.kill();
        m_parec.waitForFinished(2000);
    }
}

QString SpeakerTap::start()
{
    if (!m_server.isRunning())
        return m_server.whyNot();
    const QString program = QStandardPaths::findExecutable(QStringLiteral("parec"));
    if (program.isEmpty())
        return QStringLiteral("parec is not installed (pulseaudio-utils): what reaches the speakers cannot be read back");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PULSE_SERVER"), m_server.address());
    m_parec.setProcessEnvironment(environment);
    // Error text mixed into the raw samples would be read as sound, so it stays on its own channel
    // for the message below.
    m_parec.setProcessChannelMode(QProcess::SeparateChannels);
    QObject::connect(&m_parec, &QProcess::readyReadStandardOutput, &m_parec, [this] { readSome(); });
    m_parec.start(program, {QStringLiteral("--raw"), QStringLiteral("--format=s16le"), QStringLiteral("--channels=1"),
                            QStringLiteral("--rate=%1").arg(Rate), QStringLiteral("--latency-msec=20"),
                            QStringLiteral("--device=%1.monitor").arg(PrivatePulse::speakers())});
    if (!m_parec.waitForStarted(5000))
        return QStringLiteral("parec could not be started: ") + m_parec.errorString();
    // The tap is ready once the first silence comes through.
    QElapsedTimer waited;
    waited.start();
    // Rate / 10 is 800 samples, 100 ms of sound. The wait ends early if parec quits.
    while (m_samples.size() < Rate / 10 && waited.elapsed() < 10000 && m_parec.state() == QProcess::Running) {
        m_parec.waitForReadyRead(100);
        readSome();
    }
    if (m_samples.size() < Rate / 10)
        return QStringLiteral("parec delivers nothing: ") + QString::fromLocal8Bit(m_parec.readAllStandardError());
    return QString();
}

// Takes over all bytes that have arrived and is harmless to call when there are none. Both the
// signal and the waiting loops call it.
void SpeakerTap::readSome()
{
    const qint64 arrived = m_clock.elapsed();
    m_partial += m_parec.readAllStandardOutput();
    const qsizetype whole = m_partial.size() / 2;
    if (whole == 0)
        return;
    // Read as unsigned bytes, since a negative low byte would overwrite the high one when
    // combined: 0x34 0x12 gives 0x1234.
    const auto *raw = reinterpret_cast<const uchar *>(m_partial.constData());
    m_samples.reserve(m_samples.size() + whole);
    for (qsizetype i = 0; i < whole; ++i)
        m_samples.append(static_cast<qint16>(raw[2 * i] | (raw[2 * i + 1] << 8)));
    // A block may end in the middle of a sample: of 5 bytes, 4 become two samples and the last
    // waits for the next block.
    m_partial.remove(0, whole * 2);
    // The newest sample cannot have been played after it arrived: 8000 samples by 1500 ms put the
    // first at 500 ms at the latest. If 16000 are there at 2600 ms, the estimate is 600 ms and 500
    // stays.
    const qint64 origin = arrived - m_samples.size() * 1000 / Rate;
    if (m_origin < 0 || origin < m_origin)
        m_origin = origin;
}

qint64 SpeakerTap::timeOf(qsizetype index) const
{
    return m_origin + index * 1000 / Rate;
}

qsizetype SpeakerTap::indexAt(qint64 time) const
{
    // The reverse of timeOf(): with an origin of 500 ms, the time 1000 ms is sample 4000. Moments
    // before the recording give sample 0.
    return std::max<qsizetype>(0, (time - m_origin) * Rate / 1000);
}

SpeakerTap::Sound SpeakerTap::soundAfter(qint64 since, int timeoutMs, int quietMs)
{
    Sound sound;
    // At the deadline a sound still going on is described as far as it was heard.
    const qint64 deadline = m_clock.elapsed() + timeoutMs;
    const qsizetype quietSamples = qsizetype(quietMs) * Rate / 1000;
    qsizetype first = -1;
    qsizetype last = -1;
    qsizetype scanned = -1;
    while (m_clock.elapsed() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        readSome();
        if (scanned < 0)
            scanned = indexAt(since);
        // scanned keeps its place between rounds, so each sample is looked at once. It may start
        // beyond the recorded end and then waits for the samples to catch up.
        for (; scanned < m_samples.size(); ++scanned) {
            if (m_samples.at(scanned) != 0) {
                if (first < 0)
                    first = scanned;
                last = scanned;
            }
        }
        // Shorter gaps belong to the same sound. With 400 ms the limit is 3200 samples, reached
        // when 3200 zeros follow the last non-zero one.
        if (first >= 0 && m_samples.size() - last > quietSamples)
            break;
        QThread::msleep(5);
    }
    if (first < 0)
        return sound;
    sound.startsAfter = timeOf(first) - since;
    // Both ends count: samples 4000 to 7999 are 4000 samples, 500 ms.
    sound.lasts = (last - first + 1) * 1000 / Rate;
    qsizetype filled = 0;
    for (qsizetype i = first; i <= last; ++i)
        filled += m_samples.at(i) != 0;
    // Gaps lower the share: 1000 zeros within 4000 samples give 0.75.
    sound.filled = double(filled) / double(last - first + 1);
    return sound;
}

bool SpeakerTap::waitForSilence(int quietMs, int timeoutMs)
{
    const qint64 deadline = m_clock.elapsed() + timeoutMs;
    const qsizetype quietSamples = qsizetype(quietMs) * Rate / 1000;
    while (m_clock.elapsed() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        readSome();
        qsizetype quiet = 0;
        // Counts zeros back from the newest sample and stops one past the limit: 200 ms needs 1601
        // of them. Too short a recording is therefore not taken for silence.
        for (qsizetype i = m_samples.size() - 1; i >= 0 && m_samples.at(i) == 0 && quiet <= quietSamples; --i)
            ++quiet;
        if (quiet > quietSamples)
            return true;
        QThread::msleep(5);
    }
    return false;
}
