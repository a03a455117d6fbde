// The recorder every window records through: the one installed, or the real one (QtRecorder.cpp).
#include "platform/Recorder.h"

namespace {
Recorder *g_installed = nullptr;
} // namespace

Recorder &Recorder::instance()
{
    // Never destroyed: its audio source must not outlive the application object's end.
    static QtRecorder *qt = new QtRecorder;
    return g_installed ? *g_installed : *qt;
}

void Recorder::install(Recorder *recorder)
{
    g_installed = recorder;
}
