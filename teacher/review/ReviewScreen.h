// Where the review shows pictures, plays media and asks for files in the program: the picture
// window, the media layer and the dialogs. The one place to change when they change.
#pragma once

#include "teacher/review/ReviewSession.h"

class PictureWindowAccess;

class ReviewScreen : public ReviewStage
{
public:
    explicit ReviewScreen(PictureWindowAccess &pictures);

    void closePictureAndMedia() override;
    void clearPictureAndMedia() override;
    void hidePicture() override;
    void showPicture(const QString &path) override;
    void playMedia(const QString &path) override;
    void tell(const QString &text) override;
    void reportError(const QString &text) override;
    bool ask(const QString &text) override;
    QString chooseAnswerFile(const QString &folder) override;

private:
    PictureWindowAccess &m_pictures;
};
