// How the editor, its attachments and the review reach the picture window, which is made the
// first time a picture is to be shown; the program's wiring provides it.
#pragma once

class PictureWindow;

class PictureWindowAccess
{
public:
    virtual ~PictureWindowAccess() = default;

    // The picture window, made now if it was not yet.
    virtual PictureWindow &pictureWindow() = 0;
    // The picture window where it has been made: for what only matters while it could be shown.
    virtual PictureWindow *pictureWindowIfMade() = 0;
};
