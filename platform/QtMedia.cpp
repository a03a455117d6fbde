// The real player (declared in Media.h): playing a question's sound or film through the media
// module, apart from the media layer's interface so that the interface needs nothing of the module.
#include "platform/Media.h"

#include "platform/Dialogs.h"
#include "platform/MediaModule.h"

#include <QDir>

namespace {

void tellUser(const QString &text)
{
    Dialogs::instance().message(text);
}

} // namespace

QtMedia::QtMedia() = default;

QtMedia::~QtMedia() = default;

MediaPlayerBackend *QtMedia::player()
{
    if (!m_player) {
        if (const MediaModuleEntry *module = MediaModule::load(&m_lastError))
            m_player.reset(module->newPlayer(&tellUser));
    }
    return m_player.get();
}

void QtMedia::play(const QString &path)
{
    m_file = path;
    if (MediaPlayerBackend *backend = player()) {
        backend->play(path);
        return;
    }
    Dialogs::instance().message(QStringLiteral("Die Datei „%1“ kann nicht abgespielt werden.\r%2")
                                    .arg(QDir::toNativeSeparators(path), m_lastError));
}

void QtMedia::stop()
{
    if (m_player)
        m_player->stop();
}

void QtMedia::close()
{
    if (m_player)
        m_player->close();
}

void QtMedia::playAgain()
{
    if (m_player)
        m_player->playAgain();
    else if (!m_file.isEmpty())
        play(m_file);
}

QString QtMedia::currentFile() const
{
    return m_player ? m_player->currentFile() : m_file;
}

void QtMedia::pause()
{
    if (m_player)
        m_player->pause();
}

void QtMedia::resume()
{
    if (m_player)
        m_player->resume();
}

void QtMedia::rewind()
{
    if (m_player)
        m_player->rewind();
}

void QtMedia::prepare()
{
    // Loads the module (and through it Qt Multimedia) and lets its player ready the sound system;
    // a module that cannot be loaded is reported when a file is played.
    if (MediaPlayerBackend *backend = player())
        backend->prepare();
}

bool QtMedia::isPlaying() const
{
    return m_player && m_player->isPlaying();
}

bool QtMedia::hasFilm() const
{
    return m_player && m_player->hasFilm();
}

QString QtMedia::lastError() const
{
    return m_player ? m_player->lastError() : m_lastError;
}
