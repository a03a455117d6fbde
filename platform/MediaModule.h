// The part of the media layer that needs Qt Multimedia (the player, the film window and the
// microphone recorder) lives in a module of its own, ankrix_media_backend, which the programs load
// the first time a sound, a film or a recording is wanted. Starting a program then loads neither
// Qt Multimedia nor the sound system's libraries. This is what both sides agree on.
#pragma once

#include "platform/Media.h"
#include "platform/Recorder.h"

#include <QString>
#include <QStringList>

// A player made by the module: the media layer's calls, and what the player tests ask of it.
class MediaPlayerBackend : public Media
{
public:
    virtual bool isPlaying() const = 0;
    virtual bool hasFilm() const = 0;
    virtual QString lastError() const = 0;
};

// A microphone recorder made by the module.
class RecorderBackend : public Recorder
{
public:
    // Bytes of sound recorded so far.
    virtual qint64 recordedBytes() const = 0;
};

// What the module's one entry point (MediaModule::EntryName, extern "C") returns.
struct MediaModuleEntry
{
    // MediaModule::Version when the module was built from the same interface as the program.
    int version;
    // A new player; tell shows a German message to the user (through the program's Dialogs).
    MediaPlayerBackend *(*newPlayer)(void (*tell)(const QString &text));
    // A new recorder; dataLimit is the most bytes of sound per recording, 0 for the wave format's
    // own limit.
    RecorderBackend *(*newRecorder)(qint64 dataLimit);
};

namespace MediaModule {

// Raised whenever MediaModuleEntry or the classes above change, so an old module is refused.
constexpr int Version = 1;
constexpr const char *EntryName = "ankrix_media_module";
// The module's base name; QLibrary adds the platform's prefix and suffix.
constexpr const char *BaseName = "ankrix_media_backend";

// The folders searched for the module, in order: the program's own folder (the build tree), the
// installed library folder beside the program's (<prefix>/bin/../<libdir>/ankrix), the installed
// library folder of this build and the package's, and last the folder this build puts the module in
// (the last two for a Pupitra copied into a project folder, from an installed program or a build).
QStringList searchFolders();
// The same for a program lying in programFolder.
QStringList searchFoldersFor(const QString &programFolder);
// The module's file name: libankrix_media_backend.so here.
QString fileName();
// Replaces the folders searched (tests); an empty list restores searchFolders().
void setSearchFolders(const QStringList &folders);

// Loads the module on the first call and returns its entry; nullptr, with a German reason in
// *error, when it cannot be found or loaded or is of another version. A failed load is tried
// again on the next call.
const MediaModuleEntry *load(QString *error);
// Whether the module is loaded in this process.
bool isLoaded();

} // namespace MediaModule
