// Playing a question's sound or film: one small interface, a Qt Multimedia implementation.
#pragma once

#include <QString>
#include <memory>

class MediaPlayerBackend;

class Media
{
public:
    virtual ~Media() = default;

    // Opens the file and plays it from the beginning; it becomes the current file.
    virtual void play(const QString &path) = 0;
    // Stops playback; the file stays open.
    virtual void stop() = 0;
    // Stops playback and closes the file (and a film's window); the current file name stays.
    virtual void close() = 0;
    // Opens the current file again and plays it from the beginning.
    virtual void playAgain() = 0;
    // The file last given to play.
    virtual QString currentFile() const = 0;
    // The buttons of a player bar: pause, go on where it paused (from the beginning after a stop;
    // nothing once the file is closed) and back to the beginning. Doubles may leave them out.
    virtual void pause() { stop(); }
    virtual void resume() {}
    virtual void rewind() {}
    // Readies the sound system, so that the first sound a program plays starts as soon as later
    // ones do; a program calls it once its first window shows. Doubles need not do anything.
    virtual void prepare() {}

    // The implementation every window uses; the Qt one unless a test installed another.
    static Media &instance();
    // Installs an implementation (not owned); nullptr restores the Qt one.
    static void install(Media *media);
};

// QMediaPlayer with QAudioOutput, a new pair for every file opened; films play in a separate
// video window. Playback errors, and a film that shows no picture within a few seconds, reach the
// user once per opened file as a German message through Dialogs.
// The player itself is made by the media module (MediaModule.h), loaded when the first file is
// played or prepare() is called; until then stopping and closing have nothing to do. When the
// module cannot be loaded, every file played is refused with a German message saying why.
class QtMedia : public Media
{
public:
    QtMedia();
    ~QtMedia() override;

    void play(const QString &path) override;
    void stop() override;
    void close() override;
    void playAgain() override;
    QString currentFile() const override;
    void pause() override;
    void resume() override;
    void rewind() override;
    void prepare() override;

    // For tests of the real player: whether it plays, and the error text it reported.
    bool isPlaying() const;
    bool hasFilm() const;
    QString lastError() const;

private:
    // The module's player, made on first use; nullptr while the module cannot be loaded.
    MediaPlayerBackend *player();

    std::unique_ptr<MediaPlayerBackend> m_player;
    QString m_file;
    QString m_lastError;
};
