// The media layer every window plays through: the one installed, or the real player (QtMedia.cpp).
#include "platform/Media.h"

namespace {
Media *g_installed = nullptr;
} // namespace

Media &Media::instance()
{
    // Never destroyed: its player and film window must not outlive the application object's
    // end in a static destructor.
    static QtMedia *qt = new QtMedia;
    return g_installed ? *g_installed : *qt;
}

void Media::install(Media *media)
{
    g_installed = media;
}
