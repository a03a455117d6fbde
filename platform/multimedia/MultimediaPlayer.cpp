// Playing a question's sound or film through Qt Multimedia.
#include "platform/multimedia/MultimediaPlayer.h"

#include "storage/AttachmentName.h"

#include <QAudioOutput>
#include <QDir>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>

#include <utility>

struct MultimediaPlayer::Private
{
    // A film that has shown no picture this long after it was opened cannot be played here.
    static constexpr int FirstFrameMs = 4000;

    // Created on first use: the application object must exist by then. The film window lives
    // on; the player and its sound output are made anew for every file opened, because a player
    // that plays the same source again after its end or a stop delivers silence now and then,
    // and then sometimes holds the next file's sound back too.
    std::unique_ptr<QVideoWidget> film;
    // Owns its sound output.
    QMediaPlayer *player = nullptr;
    QString file;
    QString lastError;
    bool errorShown = false;
    bool frameSeen = false;
    bool awaitingFrame = false;
    // Play was asked for; the player starts once its file is loaded.
    bool startPending = false;
    // Shows a German message to the user.
    void (*tell)(const QString &text) = nullptr;

    void ensureFilmWindow()
    {
        if (film)
            return;
        film = std::make_unique<QVideoWidget>();
        film->setObjectName(QStringLiteral("MediaFilmWindow"));
        film->setWindowTitle(QStringLiteral("Film"));
        film->resize(640, 480);
        QObject::connect(film->videoSink(), &QVideoSink::videoFrameChanged, film.get(), [this](const QVideoFrame &frame) {
            if (frame.isValid())
                frameSeen = true;
        });
    }

    void startIfPending()
    {
        if (!startPending || !player)
            return;
        startPending = false;
        player->play();
    }

    ~Private() { delete player; }

    // Stops and ends the player of the file opened last, if any. It goes once control is back
    // in the event loop: this may be called from one of its own signals (a message box about it
    // runs an event loop), and it says nothing more meanwhile.
    void dropPlayer()
    {
        awaitingFrame = false;
        startPending = false;
        if (!player)
            return;
        QMediaPlayer *old = std::exchange(player, nullptr);
        old->blockSignals(true);
        old->stop();
        old->setVideoOutput(nullptr);
        old->deleteLater();
    }

    // The one message about a file that cannot be played, however many ways it fails.
    void report(const QString &text)
    {
        lastError = text;
        if (errorShown)
            return;
        errorShown = true;
        if (tell)
            tell(QStringLiteral("Die Datei „%1“ kann nicht abgespielt werden.\r%2").arg(QDir::toNativeSeparators(file), text));
    }

    void open(const QString &path)
    {
        dropPlayer();
        ensureFilmWindow();
        film->hide();
        errorShown = false;
        frameSeen = false;
        lastError.clear();
        file = path;
        player = new QMediaPlayer;
        player->setAudioOutput(new QAudioOutput(player));
        player->setVideoOutput(film.get());
        QMediaPlayer *opened = player;
        QObject::connect(opened, &QMediaPlayer::hasVideoChanged, opened, [this](bool video) {
            if (video) {
                film->show();
                film->raise();
            }
        });
        QObject::connect(opened, &QMediaPlayer::errorOccurred, opened, [this](QMediaPlayer::Error error, const QString &text) {
            if (error != QMediaPlayer::NoError)
                report(text);
        });
        // Play is asked for once the file is loaded: asked for while it still loads, the
        // player now and then reports that it plays while its sound stream stays held.
        // A stop also reports the file loaded: only the first report starts it, and only while
        // nobody stopped or paused it meanwhile.
        startPending = true;
        QObject::connect(opened, &QMediaPlayer::mediaStatusChanged, opened, [this](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::LoadedMedia)
                startIfPending();
        });
        player->setSource(QUrl::fromLocalFile(path));
        if (player->mediaStatus() == QMediaPlayer::LoadedMedia)
            startIfPending();
        // The installed decoders may take a film they cannot show without a word: no error, no
        // picture. The check ends with this player, so a later file is never blamed.
        awaitingFrame = AttachmentName::isFilm(path);
        if (awaitingFrame) {
            QTimer::singleShot(FirstFrameMs, opened, [this, opened] {
                if (opened == player && awaitingFrame && !frameSeen)
                    report(QStringLiteral("Der Film zeigt nach %1 Sekunden noch kein Bild: Sein Format kann auf diesem "
                                          "Rechner nicht wiedergegeben werden.\rBitte den Film z.B. mit Format Factory "
                                          "in WMV umwandeln.")
                               .arg(FirstFrameMs / 1000));
            });
        }
    }
};

MultimediaPlayer::MultimediaPlayer(void (*tell)(const QString &text))
    : d(std::make_unique<Private>())
{
    d->tell = tell;
}

MultimediaPlayer::~MultimediaPlayer() = default;

void MultimediaPlayer::play(const QString &path)
{
    d->open(path);
}

void MultimediaPlayer::stop()
{
    // A film stopped before its first picture is not reported: the user ended it.
    d->awaitingFrame = false;
    d->startPending = false;
    if (d->player)
        d->player->stop();
}

void MultimediaPlayer::close()
{
    d->dropPlayer();
    if (d->film)
        d->film->hide();
}

void MultimediaPlayer::playAgain()
{
    if (!d->file.isEmpty())
        d->open(d->file);
}

void MultimediaPlayer::prepare()
{
    // The first player of a process loads the multimedia backend and its plugin list (rebuilt
    // for a new user, a second or more) and connects to the sound server: done here, before any
    // question waits for it, with a player that plays nothing.
    d->ensureFilmWindow();
    if (d->player)
        return;
    QAudioOutput audio;
    QMediaPlayer player;
    player.setAudioOutput(&audio);
}

void MultimediaPlayer::pause()
{
    d->awaitingFrame = false;
    d->startPending = false;
    if (d->player)
        d->player->pause();
}

void MultimediaPlayer::resume()
{
    if (!d->player)
        return;
    // From where it paused on the same player; from the beginning on a fresh one, as "Play
    // again" does, since the same player after a stop or the end now and then plays silence.
    if (d->player->playbackState() == QMediaPlayer::PausedState)
        d->player->play();
    else
        d->open(d->file);
}

void MultimediaPlayer::rewind()
{
    if (d->player)
        d->player->setPosition(0);
}

QString MultimediaPlayer::currentFile() const
{
    return d->file;
}

bool MultimediaPlayer::isPlaying() const
{
    return d->player && d->player->playbackState() == QMediaPlayer::PlayingState;
}

bool MultimediaPlayer::hasFilm() const
{
    return d->player && d->player->hasVideo();
}

QString MultimediaPlayer::lastError() const
{
    return d->lastError;
}
