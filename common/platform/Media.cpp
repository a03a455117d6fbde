// Playing a question's sound or film through Qt Multimedia.
#include "Media.h"

#include "Dialogs.h"

#include <QAudioOutput>
#include <QDir>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoWidget>

namespace {
// Not owned here. Null means that instance() answers with the Qt implementation.
Media *g_installed = nullptr;
}

Media::~Media() = default;

Media &Media::instance()
{
    // Never destroyed: its player and film window must not outlive the application object's
    // end in a static destructor.
    static QtMedia *qt = new QtMedia;
    // Looked up at each call, so install() takes effect at once, but a reference that a caller
    // kept from before still points to the earlier object.
    return g_installed ? *g_installed : *qt;
}

void Media::install(Media *media)
{
    g_installed = media;
}

struct QtMedia::Private
{
    // Created on first use: the application object must exist by then.
    std::unique_ptr<QMediaPlayer> player;
    // Members are destroyed from the last to the first, so film goes before audio and player. As
    // the context object of both connections it takes the handlers with it before the player is
    // torn down.
    std::unique_ptr<QAudioOutput> audio;
    std::unique_ptr<QVideoWidget> film;
    QString file;
    QString lastError;
    // Set by the first error after open(), so a file for which the player reports several errors
    // brings up one message. lastError still follows the newest one.
    bool errorShown = false;

    void ensurePlayer()
    {
        // player stands for all three objects: they are created together, so close() needs to test
        // player alone before it uses film.
        if (player)
            return;
        player = std::make_unique<QMediaPlayer>();
        audio = std::make_unique<QAudioOutput>();
        player->setAudioOutput(audio.get());
        film = std::make_unique<QVideoWidget>();
        film->setObjectName(QStringLiteral("MediaFilmWindow"));
        film->setWindowTitle(QStringLiteral("Film"));
        film->resize(640, 480);
        player->setVideoOutput(film.get());
        // The film window stays hidden until the player finds a picture track, so a plain sound
        // plays without an empty window.
        QObject::connect(player.get(), &QMediaPlayer::hasVideoChanged, film.get(), [this](bool video) {
            if (video && !file.isEmpty()) {
                film->show();
                film->raise();
            }
        });
        QObject::connect(player.get(), &QMediaPlayer::errorOccurred, film.get(),
                         [this](QMediaPlayer::Error error, const QString &text) {
                             if (error == QMediaPlayer::NoError)
                                 return;
                             lastError = text;
                             if (errorShown)
                                 return;
                             errorShown = true;
                             Dialogs::instance().message(
                                 QStringLiteral("Die Datei „%1“ kann nicht abgespielt werden.\r%2")
                                     .arg(QDir::toNativeSeparators(file), text));
                         });
    }

    void open(const QString &path)
    {
        ensurePlayer();
        player->stop();
        film->hide();
        errorShown = false;
        lastError.clear();
        // Set before setSource(), because the video and error handlers read it and may be called
        // as soon as the source changes.
        file = path;
        player->setSource(QUrl::fromLocalFile(path));
        player->play();
    }
};

QtMedia::QtMedia()
    : d(std::make_unique<Private>())
{
}

QtMedia::~QtMedia() = default;

void QtMedia::play(const QString &path)
{
    d->open(path);
}

void QtMedia::stop()
{
    // No player means that nothing was opened yet; none is created just to be stopped.
    if (d->player)
        d->player->stop();
}

void QtMedia::close()
{
    if (!d->player)
        return;
    d->player->stop();
    // The empty source turns resume() and rewind() into no-ops until the next open(). file keeps
    // its value, so playAgain() can still bring the film back.
    d->player->setSource(QUrl());
    d->film->hide();
}

void QtMedia::playAgain()
{
    // Goes through open() again, which starts from the beginning and resets the error state, so a
    // file that failed before can show its message once more.
    if (!d->file.isEmpty())
        d->open(d->file);
}

void QtMedia::pause()
{
    if (d->player)
        d->player->pause();
}

void QtMedia::resume()
{
    if (d->player && !d->player->source().isEmpty())
        d->player->play();
}

void QtMedia::rewind()
{
    if (d->player && !d->player->source().isEmpty())
        d->player->setPosition(0);
}

QString QtMedia::currentFile() const
{
    return d->file;
}

bool QtMedia::isPlaying() const
{
    return d->player && d->player->playbackState() == QMediaPlayer::PlayingState;
}

bool QtMedia::hasFilm() const
{
    return d->player && d->player->hasVideo();
}

QString QtMedia::lastError() const
{
    return d->lastError;
}
