// A recording on its way to a wave file: the samples go to a temporary file as they come.
#pragma once

#include "media/WaveFile.h"

#include <QIODevice>
#include <QString>

#include <functional>
#include <memory>

class QTemporaryFile;

// A device an audio source writes its samples into. They land in a temporary file in the
// system's temporary folder (never in the project folder, which pupils can read), so a long
// recording costs no memory; the file is a wave file whose header gets its sizes at finish().
// The temporary file is removed by discard() and when the recording is destroyed, whatever
// happened before.
class WaveRecording : public QIODevice
{
public:
    // dataLimit: the most bytes of samples it takes (waveDataLimit() for a real recording).
    WaveRecording(const WaveFormat &format, qint64 dataLimit);
    ~WaveRecording() override;

    // Creates the temporary file and opens for writing. False, with a German reason naming the
    // temporary folder, when it cannot be created.
    bool begin(QString *error);
    // Called once, right after a write, when it stops taking samples: the limit was reached or the
    // temporary file could take no more. The samples taken before are kept.
    void setStoppedHandler(std::function<void()> handler);

    // Bytes of samples taken so far.
    qint64 dataBytes() const { return m_dataBytes; }
    // True once the limit was reached.
    bool isFull() const { return m_full; }
    // Empty, or a German reason why the temporary file could take no more samples.
    QString failure() const { return m_failure; }

    // Keeps only the first bytes of the samples taken (in whole frames) and drops the rest: a
    // microphone that delivers in blocks hands over sound from after the end of the recording
    // with its last block. Nothing changes when no more were taken. Before finish() only.
    void keepFirst(qint64 bytes);
    // Writes the header with the sizes of the samples taken and stops taking more. False, with a
    // German reason, when the temporary file cannot be written.
    bool finish(QString *error);
    // Writes the finished recording to path through the save layer. False, with a German reason
    // naming the file, on failure; the recording stays, so another name may be tried.
    bool saveAs(const QString &path, QString *error) const;
    // Removes the temporary file; nothing is held afterwards.
    void discard();

    // The temporary file's path while there is one.
    QString temporaryPath() const;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    void stopTaking();

    WaveFormat m_format;
    qint64 m_limit;
    std::unique_ptr<QTemporaryFile> m_file;
    qint64 m_dataBytes = 0;
    bool m_full = false;
    bool m_stopped = false;
    bool m_finished = false;
    QString m_failure;
    std::function<void()> m_stoppedHandler;
};
