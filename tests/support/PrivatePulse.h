// A PulseAudio server for one test process, with a tone generator as its microphone and a silent
// sink as its speakers, and a tap on those speakers that reads back every sample played.
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Starts the server (own runtime folder and home) and points this process's sound clients at it
// (PULSE_SERVER) for as long as it lives. Its default input is a 440 Hz tone generator
// ("ankrix_microphone"), its default output a null sink ("ankrix_speakers").
class PrivatePulse
{
public:
    PrivatePulse();
    ~PrivatePulse();
    PrivatePulse(const PrivatePulse &) = delete;
    PrivatePulse &operator=(const PrivatePulse &) = delete;

    bool isRunning() const { return m_running; }
    // Why the server is not running, for a QSKIP.
    QString whyNot() const { return m_whyNot; }
    // The server's address, as PULSE_SERVER takes it.
    QString address() const { return QStringLiteral("unix:") + m_socket; }

    // Runs pactl against this server; empty when it worked, otherwise why not.
    QString control(const QStringList &arguments);

    // Takes the tone generator away, as a microphone that is pulled out, and brings it back.
    QString removeMicrophone();
    QString restoreMicrophone();

    static QString speakers() { return QStringLiteral("ankrix_speakers"); }

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_socket;
    QString m_whyNot;
    QByteArray m_oldServer;
    bool m_hadServer = false;
    bool m_running = false;
};

// Records what reaches the private server's speakers (16-bit mono at 8000 Hz, through `parec` on
// the sink's monitor) and finds the sounds in it. Times are milliseconds on clock().
class SpeakerTap
{
public:
    static constexpr int Rate = 8000;

    explicit SpeakerTap(const PrivatePulse &server);
    ~SpeakerTap();
    SpeakerTap(const SpeakerTap &) = delete;
    SpeakerTap &operator=(const SpeakerTap &) = delete;

    // Starts recording; empty when it runs, otherwise why not (for a QSKIP).
    QString start();

    qint64 now() const { return m_clock.elapsed(); }

    // A sound heard after a moment: when it began (milliseconds after the moment; -1: nothing
    // was heard), how long it lasted up to its last non-zero sample, and the share of non-zero
    // samples in that span.
    struct Sound
    {
        qint64 startsAfter = -1;
        qint64 lasts = 0;
        double filled = 0;
    };

    // Waits until a sound that begins after `since` has ended (silence for `quietMs`), or until
    // `timeoutMs` have passed, and describes it. Processes events meanwhile.
    Sound soundAfter(qint64 since, int timeoutMs, int quietMs = 400);

    // Waits until nothing but silence has reached the speakers for `quietMs` (at most timeoutMs).
    bool waitForSilence(int quietMs, int timeoutMs);

    // Samples recorded so far (all zero while nothing plays).
    qsizetype sampleCount() const { return m_samples.size(); }

private:
    void readSome();
    // The moment (on clock()) the sample `index` reached the speakers.
    qint64 timeOf(qsizetype index) const;
    qsizetype indexAt(qint64 time) const;

    const PrivatePulse &m_server;
    QProcess m_parec;
    QElapsedTimer m_clock;
    QList<qint16> m_samples;
    QByteArray m_partial;
    // The earliest moment the first sample can have been played, from the arrival of each block:
    // a block that arrives late says nothing, so the smallest estimate holds.
    qint64 m_origin = -1;
};
