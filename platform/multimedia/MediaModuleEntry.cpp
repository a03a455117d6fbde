// The media module's one entry point, which the programs look up after loading it.
#include "platform/multimedia/MultimediaPlayer.h"
#include "platform/multimedia/MultimediaRecorder.h"

namespace {

MediaPlayerBackend *newPlayer(void (*tell)(const QString &text))
{
    return new MultimediaPlayer(tell);
}

RecorderBackend *newRecorder(qint64 dataLimit)
{
    return new MultimediaRecorder(dataLimit);
}

const MediaModuleEntry Entry{MediaModule::Version, &newPlayer, &newRecorder};

} // namespace

extern "C" Q_DECL_EXPORT const MediaModuleEntry *ankrix_media_module()
{
    return &Entry;
}
