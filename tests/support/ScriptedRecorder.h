// A Recorder for tests: answers as scripted, writes a short silent wave file when saving.
#pragma once

#include "platform/Recorder.h"

#include <QStringList>

class ScriptedRecorder : public Recorder
{
public:
    // Installs itself for its lifetime.
    ScriptedRecorder();
    ~ScriptedRecorder() override;

    bool start(QString *error) override;
    bool stop(QString *error, QString *cutShortNote) override;
    bool save(const QString &path, QString *error) override;
    void discard() override;
    bool isRecording() const override { return recording; }

    // Ends the running recording by itself, as a microphone that stops or goes away: the next
    // stop() keeps the recording and reports it cut short with note.
    void endByItself(const QString &note);

    QString startError; // when set, start fails with it (e.g. no microphone)
    QString stopError;  // when set, the recording fails while it runs
    QString cutShortNote; // when set, stop() keeps the recording and reports it cut short with it
    int starts = 0;
    int discards = 0;
    QStringList saved; // every path saved to
    bool recording = false;
    bool holdsRecording = false;
};
