// A Recorder for tests: answers as scripted, writes a short silent wave file when saving.
#include "tests/support/ScriptedRecorder.h"

#include "storage/SaveFile.h"
#include "media/WaveFile.h"

ScriptedRecorder::ScriptedRecorder()
{
    Recorder::install(this);
}

ScriptedRecorder::~ScriptedRecorder()
{
    Recorder::install(nullptr);
}

bool ScriptedRecorder::start(QString *error)
{
    ++starts;
    if (!startError.isEmpty()) {
        *error = startError;
        return false;
    }
    recording = true;
    return true;
}

bool ScriptedRecorder::stop(QString *error, QString *note)
{
    recording = false;
    note->clear();
    if (!stopError.isEmpty()) {
        *error = stopError;
        return false;
    }
    holdsRecording = true;
    *note = cutShortNote;
    return true;
}

void ScriptedRecorder::endByItself(const QString &note)
{
    cutShortNote = note;
    notifyEndedByItself();
}

bool ScriptedRecorder::save(const QString &path, QString *error)
{
    saved << path;
    // A tenth of a second of silence.
    return SaveFile::write(path, waveFile(QByteArray(3200, '\0'), WaveFormat{}), error);
}

void ScriptedRecorder::discard()
{
    ++discards;
    holdsRecording = false;
}
