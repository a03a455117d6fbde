// Recording speech from the microphone through Qt Multimedia.
#include "Recorder.h"

#include "SaveFile.h"
#include "WaveFile.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QBuffer>
#include <QMediaDevices>

namespace {
Recorder *g_installed = nullptr;

// start() asks the device for this rate and channel count and save() describes the samples with
// them, so sound and header agree. The sample type is set separately in start() as Int16, so a
// change of the 16 bits has to be made there too.
const WaveFormat RecordingFormat{8000, 2, 16};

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

} // namespace

Recorder::~Recorder() = default;

Recorder &Recorder::instance()
{
    // Never destroyed: its audio source must not outlive the application object's end.
    static QtRecorder *qt = new QtRecorder;
    return g_installed ? *g_installed : *qt;
}

void Recorder::install(Recorder *recorder)
{
    g_installed = recorder;
}

struct QtRecorder::Private
{
    std::unique_ptr<QAudioSource> source;
    // The source writes into buffer, and buffer writes into pcm through a pointer.
    QBuffer buffer;
    QByteArray pcm;
    // Keeps an error that stopped the source on its own, until stop() reports it or start() clears
    // it.
    bool failed = false;

    void end()
    {
        // The source is stopped before the buffer it writes to is closed. pcm is left alone,
        // because stop() still judges it and save() writes it.
        if (source) {
            source->stop();
            source.reset();
        }
        buffer.close();
    }

    bool failing() const
    {
        if (failed)
            return true;
        if (!source)
            return false;
        const QAudio::Error error = source->error();
        // An underrun is not counted as a failure, so a short gap in the sound does not cost the
        // whole recording.
        return error == QAudio::OpenError || error == QAudio::IOError || error == QAudio::FatalError;
    }
};

QtRecorder::QtRecorder()
    : d(std::make_unique<Private>())
{
}

QtRecorder::~QtRecorder() = default;

bool QtRecorder::start(QString *error)
{
    d->end();
    d->pcm.clear();
    d->failed = false;
    const QAudioDevice microphone = QMediaDevices::defaultAudioInput();
    if (microphone.isNull()) {
        if (error)
            *error = noMicrophone();
        return false;
    }
    QAudioFormat format;
    format.setSampleRate(RecordingFormat.sampleRate);
    format.setChannelCount(RecordingFormat.channels);
    format.setSampleFormat(QAudioFormat::Int16);
    d->source = std::make_unique<QAudioSource>(microphone, format);
    // The source is its own context object: the connection ends with it, so a source from an
    // earlier recording cannot mark a new one as failed.
    QObject::connect(d->source.get(), &QAudioSource::stateChanged, d->source.get(), [this](QAudio::State state) {
        if (state == QAudio::StoppedState && d->failing())
            d->failed = true;
    });
    // QBuffer ignores setBuffer() while it is open, so this relies on the end() at the top.
    d->buffer.setBuffer(&d->pcm);
    d->buffer.open(QIODevice::WriteOnly);
    d->source->start(&d->buffer);
    // A device that cannot be opened already shows its error here.
    if (d->failing()) {
        d->end();
        d->pcm.clear();
        if (error)
            *error = failedWhileRecording();
        return false;
    }
    return true;
}

bool QtRecorder::stop(QString *error)
{
    if (!d->source) {
        if (error)
            *error = failedWhileRecording();
        return false;
    }
    // Read before end(), which destroys the source and its error with it.
    const bool failed = d->failing();
    d->end();
    if (failed || d->pcm.isEmpty()) {
        d->pcm.clear();
        if (error)
            *error = failedWhileRecording();
        return false;
    }
    return true;
}

bool QtRecorder::save(const QString &path, QString *error)
{
    // Leaves pcm in place, so after a failed write the same recording can be saved again under
    // another path.
    return SaveFile::write(path, waveFile(d->pcm, RecordingFormat), error);
}

void QtRecorder::discard()
{
    // A recording that is still running is ended as well.
    d->end();
    d->pcm.clear();
}

bool QtRecorder::isRecording() const
{
    // The source exists from start() until end(), so this stays true after the device has stopped
    // with an error, until stop() or discard() is called.
    return d->source != nullptr;
}

qint64 QtRecorder::recordedBytes() const
{
    return d->pcm.size();
}
