// A recording on its way to a wave file: the samples go to a temporary file as they come.
#include "media/WaveRecording.h"

#include "storage/SaveFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>

namespace {

constexpr qint64 HeaderBytes = 44;

// Written through at once: a write that fails (a full disk) is seen at the write that caused it,
// and the bytes counted are the bytes in the file. (Where the system allows, Qt makes the file
// without a name in its folder until one is asked for, so a crash leaves nothing behind.)
class UnbufferedTemporaryFile : public QTemporaryFile
{
public:
    using QTemporaryFile::QTemporaryFile;
    bool openUnbuffered() { return QTemporaryFile::open(QIODevice::ReadWrite | QIODevice::Unbuffered); }
};

QString temporaryFolder()
{
    return QDir::toNativeSeparators(QDir::tempPath());
}

} // namespace

WaveRecording::WaveRecording(const WaveFormat &format, qint64 dataLimit)
    : m_format(format)
    , m_limit(dataLimit)
{
}

WaveRecording::~WaveRecording()
{
    discard();
}

bool WaveRecording::begin(QString *error)
{
    discard();
    m_dataBytes = 0;
    m_full = m_stopped = m_finished = false;
    m_failure.clear();
    // Qt answers an empty path for a temporary folder that does not exist; a file would then be
    // made in the root folder.
    const QString folder = QDir::tempPath();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        if (error) {
            const QString named = folder.isEmpty() ? qEnvironmentVariable("TMPDIR") : folder;
            *error = QStringLiteral("Die Aufnahme kann nicht beginnen: Den Ordner für temporäre Dateien „%1“ gibt es "
                                    "nicht.")
                         .arg(QDir::toNativeSeparators(named));
        }
        return false;
    }
    auto file = std::make_unique<UnbufferedTemporaryFile>(folder + QStringLiteral("/ankrix-aufnahme-XXXXXX.wav"));
    errno = 0;
    const bool opened = file->openUnbuffered();
    const int openErrno = errno;
    // The header's sizes follow at finish(); until then it says "no samples".
    if (!opened || file->write(waveHeader(0, m_format)) != HeaderBytes) {
        const int cause = opened ? errno : openErrno;
        if (error) {
            *error = QStringLiteral("Die Aufnahme kann nicht beginnen: Im Ordner für temporäre Dateien „%1“ lässt sich "
                                    "keine Datei anlegen.\r%2")
                         .arg(temporaryFolder(), cause ? SaveFile::systemErrorText(cause) : file->errorString());
        }
        return false;
    }
    m_file = std::move(file);
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

void WaveRecording::setStoppedHandler(std::function<void()> handler)
{
    m_stoppedHandler = std::move(handler);
}

qint64 WaveRecording::readData(char *, qint64)
{
    return -1;
}

qint64 WaveRecording::writeData(const char *data, qint64 size)
{
    if (!m_file || m_stopped)
        return -1;
    const qint64 fits = bytesWithinLimit(m_dataBytes, size, m_limit);
    if (fits > 0) {
        errno = 0;
        const qint64 written = m_file->write(data, fits);
        const int cause = errno;
        if (written > 0)
            m_dataBytes += written;
        if (written != fits) {
            m_failure = QStringLiteral("Die Aufnahme konnte im Ordner für temporäre Dateien „%1“ nicht weiter "
                                       "zwischengespeichert werden.\r%2")
                            .arg(temporaryFolder(), cause ? SaveFile::systemErrorText(cause) : m_file->errorString());
            stopTaking();
            return written > 0 ? written : -1;
        }
    }
    if (fits < size) {
        m_full = true;
        stopTaking();
    }
    return fits;
}

void WaveRecording::stopTaking()
{
    if (m_stopped)
        return;
    m_stopped = true;
    if (m_stoppedHandler)
        m_stoppedHandler();
}

void WaveRecording::keepFirst(qint64 bytes)
{
    if (!m_file || m_finished)
        return;
    const qint64 kept = qMax<qint64>(0, bytes - bytes % m_format.frameBytes());
    if (kept >= m_dataBytes)
        return;
    m_dataBytes = kept;
    // Only the counted bytes are written out; the shorter file just frees the space at once.
    m_file->resize(HeaderBytes + kept);
    m_file->seek(HeaderBytes + kept);
}

bool WaveRecording::finish(QString *error)
{
    if (!m_file) {
        if (error)
            *error = QStringLiteral("Es wird keine Aufnahme gehalten.");
        return false;
    }
    // No handler: finishing is no stop the owner must hear of.
    m_stoppedHandler = nullptr;
    m_stopped = true;
    const qint64 frames = m_dataBytes - m_dataBytes % m_format.frameBytes();
    errno = 0;
    if (!m_file->seek(0) || m_file->write(waveHeader(frames, m_format)) != HeaderBytes) {
        const int cause = errno;
        if (error) {
            *error = QStringLiteral("Die Aufnahme konnte im Ordner für temporäre Dateien „%1“ nicht abgeschlossen "
                                    "werden.\r%2")
                         .arg(temporaryFolder(), cause ? SaveFile::systemErrorText(cause) : m_file->errorString());
        }
        return false;
    }
    m_finished = true;
    return true;
}

bool WaveRecording::saveAs(const QString &path, QString *error) const
{
    const QString shown = QDir::toNativeSeparators(path);
    if (!m_file || !m_finished) {
        if (error)
            *error = QStringLiteral("Die Datei „%1“ konnte nicht gespeichert werden: Es gibt keine abgeschlossene "
                                    "Aufnahme.")
                         .arg(shown);
        return false;
    }
    const qint64 total = HeaderBytes + m_dataBytes - m_dataBytes % m_format.frameBytes();
    // One read into memory for the atomic write; the samples are whole frames behind the header.
    errno = 0;
    QByteArray bytes;
    if (m_file->seek(0))
        bytes = m_file->read(total);
    if (bytes.size() != total) {
        const int cause = errno;
        if (error) {
            *error = QStringLiteral("Die Datei „%1“ konnte nicht gespeichert werden: Die zwischengespeicherte Aufnahme "
                                    "„%2“ lässt sich nicht lesen.\r%3")
                         .arg(shown, QDir::toNativeSeparators(m_file->fileName()),
                              cause ? SaveFile::systemErrorText(cause) : m_file->errorString());
        }
        return false;
    }
    return SaveFile::write(path, bytes, error);
}

void WaveRecording::discard()
{
    if (isOpen())
        QIODevice::close();
    m_file.reset(); // removes the temporary file
    m_dataBytes = 0;
    m_finished = false;
}

QString WaveRecording::temporaryPath() const
{
    return m_file ? m_file->fileName() : QString();
}
