// A Media for tests that records every call instead of playing.
#include "tests/support/RecordingMedia.h"

// Installs itself as the Media in use and turns calls into counters, a list of files and a playing
// flag for tests to compare.
RecordingMedia::RecordingMedia()
{
    Media::install(this);
}

RecordingMedia::~RecordingMedia()
{
    Media::install(nullptr);
}

void RecordingMedia::play(const QString &path)
{
    m_file = path;
    played << path;
    playing = true;
}

void RecordingMedia::stop()
{
    ++stops;
    playing = false;
}

void RecordingMedia::close()
{
    ++closes;
    playing = false;
}

void RecordingMedia::playAgain()
{
    // stop() and close() keep m_file, so only a missing or empty path leaves nothing to repeat.
    if (m_file.isEmpty())
        return;
    played << m_file;
    playing = true;
}

void RecordingMedia::pause()
{
    ++pauses;
    playing = false;
}

void RecordingMedia::resume()
{
    ++resumes;
}

void RecordingMedia::rewind()
{
    ++rewinds;
}
