// Recording speech from the microphone through Qt Multimedia.
#include "platform/multimedia/MultimediaRecorder.h"

#include "media/RecordingWatch.h"
#include "media/WaveFile.h"
#include "media/WaveRecording.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMediaDevices>
#include <QTimer>

namespace {

const WaveFormat RecordingFormat{8000, 2, 16};

// Sound is fetched from the sound system in pieces of this many milliseconds; a larger piece
// would hold back the last part of a recording until it is full.
constexpr int FetchMs = 50;

// How long a stop waits at most for the sound of the time before the click. A microphone that
// hands over its sound in blocks (PulseAudio's sources deliver up to 2 s at once) delivers the
// block holding the last words only after the click.
constexpr int LastBlockWaitMs = 2500;

// Bytes of sound in the recording format for milliseconds, in whole frames.
qint64 bytesForDuration(qint64 milliseconds)
{
    return milliseconds * RecordingFormat.sampleRate / 1000 * RecordingFormat.frameBytes();
}

QString noMicrophone()
{
    return QStringLiteral("Es wurde kein Mikrofon gefunden.\rBitte schließe ein Mikrofon an (oder schalte es frei) und "
                          "starte die Aufnahme noch einmal.");
}

QString failedWhileRecording()
{
    return QStringLiteral("Die Aufnahme über das Mikrofon ist fehlgeschlagen; es wurde nichts aufgenommen.\r"
                          "Bitte prüfe das Mikrofon und starte die Aufnahme noch einmal.");
}

QString sizeLimitReached()
{
    return QStringLiteral("Sie hat die größte Länge erreicht, die eine WAV-Datei fassen kann (4 GB, gut 37 Stunden).");
}

// How long bytes of sound in the recording format play, roughly, in German.
QString playingTime(qint64 bytes)
{
    const qint64 seconds = bytes / (RecordingFormat.sampleRate * RecordingFormat.frameBytes());
    if (seconds < 1)
        return QStringLiteral("weniger als eine Sekunde");
    if (seconds == 1)
        return QStringLiteral("etwa eine Sekunde");
    if (seconds < 120)
        return QStringLiteral("etwa %1 Sekunden").arg(seconds);
    return QStringLiteral("etwa %1 Minuten").arg(seconds / 60);
}

QString cutShort(const QString &cause, qint64 bytes)
{
    return QStringLiteral("Die Aufnahme wurde vorzeitig beendet.\r%1\rDas bis dahin Aufgenommene (%2) bleibt erhalten.\r"
                          "Wähle jetzt einen Namen, um es zu speichern, oder brich ab, um es zu verwerfen.")
        .arg(cause, playingTime(bytes));
}

QString nothingBeforeTheEnd(const QString &cause)
{
    return QStringLiteral("Die Aufnahme über das Mikrofon ist abgebrochen, bevor etwas aufgenommen wurde.\r%1\r"
                          "Bitte prüfe das Mikrofon und starte die Aufnahme noch einmal.")
        .arg(cause);
}

} // namespace

QString audioSourceEndCause(QAudio::State state, QAudio::Error error)
{
    if (state == QAudio::ActiveState)
        return QString();
    switch (error) {
    case QAudio::FatalError:
        return QStringLiteral("Das Tonsystem des Computers hat die Verbindung zum Mikrofon beendet.");
    case QAudio::OpenError:
    case QAudio::IOError:
        return QStringLiteral("Das Mikrofon hat einen Fehler gemeldet.");
    case QAudio::UnderrunError:
    case QAudio::NoError:
        break;
    }
    return noMoreSoundCause();
}

struct MultimediaRecorder::Private
{
    std::unique_ptr<QAudioSource> source;
    std::unique_ptr<WaveRecording> recording;
    // Watches the inputs for the microphone going away; created with the first recording.
    std::unique_ptr<QMediaDevices> devices;
    QAudioDevice microphone;
    // Why the running recording ended by itself; empty while it runs.
    QString endCause;
    // Tells a queued notice of an earlier recording's end from one of the running recording.
    quint64 generation = 0;
    RecordingWatch watch;
    QTimer watchTimer;
    qint64 dataLimit = 0;
    // Runs from the moment the microphone was opened: the time the recording covers.
    QElapsedTimer clock;
    // True while stop() waits for the last sound; an end by itself then only ends the wait.
    bool stopping = false;

    void endSource()
    {
        if (source) {
            // Stopping is no end by itself: no state change may be taken for one.
            QObject::disconnect(source.get(), nullptr, nullptr, nullptr);
            source->stop();
            source.reset();
        }
        if (devices)
            QObject::disconnect(devices.get(), nullptr, nullptr, nullptr);
        watchTimer.stop();
        QObject::disconnect(&watchTimer, nullptr, nullptr, nullptr);
    }

    bool sourceFailing() const
    {
        if (!source)
            return false;
        const QAudio::Error error = source->error();
        return error == QAudio::OpenError || error == QAudio::IOError || error == QAudio::FatalError;
    }

    // Lets the source hand over the sound of the first wanted bytes, for LastBlockWaitMs at most,
    // and ends early when the recording ends by itself meanwhile. Clicks and keys wait until
    // afterwards: the window must not start or stop anything while its stop is not yet done.
    void waitForSound(qint64 wanted)
    {
        const auto done = [this, wanted] {
            return recording->dataBytes() >= wanted || !endCause.isEmpty() || sourceFailing() || !source
                   || source->state() == QAudio::StoppedState;
        };
        if (done())
            return;
        QElapsedTimer waited;
        waited.start();
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done() || waited.elapsed() >= LastBlockWaitMs)
                loop.quit();
        });
        poll.start(10);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
};

MultimediaRecorder::MultimediaRecorder(qint64 dataLimit)
    : d(std::make_unique<Private>())
{
    d->dataLimit = dataLimit > 0 ? dataLimit : waveDataLimit(RecordingFormat);
}

MultimediaRecorder::~MultimediaRecorder() = default;

bool MultimediaRecorder::start(QString *error)
{
    d->endSource();
    d->recording.reset();
    d->endCause.clear();
    ++d->generation;
    const QAudioDevice microphone = QMediaDevices::defaultAudioInput();
    if (microphone.isNull()) {
        if (error)
            *error = noMicrophone();
        return false;
    }
    auto recording = std::make_unique<WaveRecording>(RecordingFormat, d->dataLimit);
    if (!recording->begin(error))
        return false;

    // Notes the first cause of an end that nobody asked for, and tells the window from the event
    // loop: the audio system's signal that brought it must return before its source is deleted.
    const quint64 generation = d->generation;
    const auto endedByItself = [this, generation](const QString &cause) {
        if (!d->source || generation != d->generation || !d->endCause.isEmpty())
            return;
        d->endCause = cause;
        // While stop() waits for the last sound, it ends the recording itself.
        if (d->stopping)
            return;
        QTimer::singleShot(0, d->devices.get(), [this, generation] {
            if (d->source && generation == d->generation && !d->stopping)
                notifyEndedByItself();
        });
    };
    if (!d->devices)
        d->devices = std::make_unique<QMediaDevices>();
    recording->setStoppedHandler([this, endedByItself] {
        endedByItself(d->recording->isFull() ? sizeLimitReached() : d->recording->failure());
    });

    QAudioFormat format;
    format.setSampleRate(RecordingFormat.sampleRate);
    format.setChannelCount(RecordingFormat.channels);
    format.setSampleFormat(QAudioFormat::Int16);
    d->recording = std::move(recording);
    d->microphone = microphone;
    d->source = std::make_unique<QAudioSource>(microphone, format);
    d->source->setBufferSize(bytesForDuration(FetchMs));
    d->source->start(d->recording.get());
    d->clock.start();
    if (d->sourceFailing() || d->source->state() == QAudio::StoppedState) {
        d->endSource();
        d->recording.reset();
        if (error)
            *error = failedWhileRecording();
        return false;
    }
    QObject::connect(d->source.get(), &QAudioSource::stateChanged, d->source.get(),
                     [this, endedByItself](QAudio::State state) {
                         // A sink that refused samples leaves the source idle; the sink knows why.
                         if (d->recording->isFull() || !d->recording->failure().isEmpty())
                             return;
                         const QString cause = audioSourceEndCause(state, d->source->error());
                         if (!cause.isEmpty())
                             endedByItself(cause);
                     });
    d->watch = RecordingWatch();
    QObject::connect(&d->watchTimer, &QTimer::timeout, d->devices.get(), [this, endedByItself] {
        const QString cause =
            d->watch.tick(d->recording->dataBytes(), QMediaDevices::audioInputs().contains(d->microphone));
        if (!cause.isEmpty())
            endedByItself(cause);
    });
    d->watchTimer.start(RecordingWatch::TickMs);
    QObject::connect(d->devices.get(), &QMediaDevices::audioInputsChanged, d->devices.get(), [this, endedByItself] {
        if (!QMediaDevices::audioInputs().contains(d->microphone))
            endedByItself(microphoneGoneCause());
    });
    return true;
}

bool MultimediaRecorder::stop(QString *error, QString *cutShortNote)
{
    if (cutShortNote)
        cutShortNote->clear();
    if (!d->source || !d->recording || d->stopping) {
        if (error)
            *error = failedWhileRecording();
        return false;
    }
    // The recording covers the time up to the click, also where the source has not yet handed
    // that sound over: it waits for it (a bounded wait, see waitForSound) rather than pad the end
    // with silence, which would put silence where the last words were spoken. Sound from after
    // the click, which a block brings along, is no part of it.
    const qint64 covered = bytesForDuration(d->clock.elapsed());
    if (d->endCause.isEmpty() && !d->sourceFailing()) {
        d->stopping = true;
        d->waitForSound(covered);
        d->stopping = false;
    }
    QString cause = d->endCause;
    if (cause.isEmpty() && d->sourceFailing())
        cause = audioSourceEndCause(d->source->state(), d->source->error());
    d->endSource();
    ++d->generation;
    // A recording that ended by itself keeps what came until then.
    if (cause.isEmpty())
        d->recording->keepFirst(covered);
    const qint64 recorded = d->recording->dataBytes();
    if (recorded < RecordingFormat.frameBytes()) {
        d->recording.reset();
        if (error)
            *error = cause.isEmpty() ? failedWhileRecording() : nothingBeforeTheEnd(cause);
        return false;
    }
    if (!d->recording->finish(error)) {
        d->recording.reset();
        return false;
    }
    if (cutShortNote && !cause.isEmpty())
        *cutShortNote = cutShort(cause, recorded);
    return true;
}

bool MultimediaRecorder::save(const QString &path, QString *error)
{
    if (!d->recording) {
        if (error)
            *error = QStringLiteral("Die Datei „%1“ konnte nicht gespeichert werden: Es gibt keine Aufnahme.")
                         .arg(QDir::toNativeSeparators(path));
        return false;
    }
    return d->recording->saveAs(path, error);
}

void MultimediaRecorder::discard()
{
    d->endSource();
    ++d->generation;
    d->recording.reset();
}

bool MultimediaRecorder::isRecording() const
{
    // While stop() waits for the last sound, the recording is as good as stopped.
    return d->source != nullptr && !d->stopping;
}

qint64 MultimediaRecorder::recordedBytes() const
{
    return d->recording ? d->recording->dataBytes() : 0;
}
