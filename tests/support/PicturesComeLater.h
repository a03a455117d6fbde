// Lets every picture come as a slow one does: from the event loop, after the step that asked.
#pragma once

#include "media/BackgroundPictureLoader.h"

#include <chrono>

class PicturesComeLater
{
public:
    PicturesComeLater()
        : m_before(BackgroundPictureLoader::promptWait())
    {
        BackgroundPictureLoader::setPromptWait(std::chrono::milliseconds(0));
    }
    ~PicturesComeLater() { BackgroundPictureLoader::setPromptWait(m_before); }
    PicturesComeLater(const PicturesComeLater &) = delete;
    PicturesComeLater &operator=(const PicturesComeLater &) = delete;

private:
    std::chrono::milliseconds m_before;
};
