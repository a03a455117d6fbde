// The real recorder (declared in Recorder.h): recording speech from the microphone through the
// media module, apart from the recorder's interface so that the interface needs nothing of the module.
#include "platform/Recorder.h"

#include "platform/MediaModule.h"

#include <QDir>

namespace {

QString failedWhileRecording()
{
    return QStringLiteral("Die Aufnahme über das Mikrofon ist fehlgeschlagen; es wurde nichts aufgenommen.\r"
                          "Bitte prüfe das Mikrofon und starte die Aufnahme noch einmal.");
}

} // namespace

QtRecorder::QtRecorder()
    : QtRecorder(0)
{
}

// The limit is only kept here; recorder() hands it to the backend when that is made, so 0 from the
// default constructor reaches the module unchanged.
QtRecorder::QtRecorder(qint64 dataLimit)
    : m_dataLimit(dataLimit)
{
}

// Defined here because the header only forward-declares RecorderBackend, and unique_ptr needs the
// complete type to delete it.
QtRecorder::~QtRecorder() = default;

RecorderBackend *QtRecorder::recorder(QString *error)
{
    // A failed load leaves m_recorder empty, so the next start() tries the module again; once
    // made, the backend is kept for all later recordings.
    if (!m_recorder) {
        QString why;
        if (const MediaModuleEntry *module = MediaModule::load(&why)) {
            m_recorder.reset(module->newRecorder(m_dataLimit));
            // The lambda looks up the window's handler only when the recording ends, so
            // setEndedByItselfHandler() may be called before or after the backend is made.
            m_recorder->setEndedByItselfHandler([this] { notifyEndedByItself(); });
        } else if (error) {
            *error = QStringLiteral("Die Aufnahme über das Mikrofon ist nicht möglich.\r%1").arg(why);
        }
    }
    return m_recorder.get();
}

bool QtRecorder::start(QString *error)
{
    RecorderBackend *backend = recorder(error);
    return backend && backend->start(error);
}

bool QtRecorder::stop(QString *error, QString *cutShortNote)
{
    if (cutShortNote)
        cutShortNote->clear();
    // Tests the member instead of calling recorder(), so ending a recording that never started
    // does not load the module.
    if (!m_recorder) {
        if (error)
            *error = failedWhileRecording();
        return false;
    }
    return m_recorder->stop(error, cutShortNote);
}

bool QtRecorder::save(const QString &path, QString *error)
{
    if (!m_recorder) {
        if (error)
            *error = QStringLiteral("Die Datei „%1“ konnte nicht gespeichert werden: Es gibt keine Aufnahme.")
                         .arg(QDir::toNativeSeparators(path));
        return false;
    }
    return m_recorder->save(path, error);
}

void QtRecorder::discard()
{
    if (m_recorder)
        m_recorder->discard();
}

bool QtRecorder::isRecording() const
{
    return m_recorder && m_recorder->isRecording();
}

qint64 QtRecorder::recordedBytes() const
{
    return m_recorder ? m_recorder->recordedBytes() : 0;
}
