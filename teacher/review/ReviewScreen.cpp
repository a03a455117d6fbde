// Where the review shows pictures, plays media and asks for files in the program.
#include "teacher/review/ReviewScreen.h"

#include "platform/Dialogs.h"
#include "platform/Media.h"
#include "teacher/editor/PictureWindow.h"
#include "teacher/editor/PictureWindowAccess.h"

ReviewScreen::ReviewScreen(PictureWindowAccess &pictures)
    : m_pictures(pictures)
{
}

void ReviewScreen::closePictureAndMedia()
{
    if (PictureWindow *picture = m_pictures.pictureWindowIfMade()) {
        picture->closePicker();
        picture->clearPicture();
    }
    Media::instance().close();
}

void ReviewScreen::clearPictureAndMedia()
{
    if (PictureWindow *picture = m_pictures.pictureWindowIfMade())
        picture->clearPicture();
    Media::instance().close();
}

void ReviewScreen::hidePicture()
{
    if (PictureWindow *picture = m_pictures.pictureWindowIfMade())
        picture->closePicker();
}

void ReviewScreen::showPicture(const QString &path)
{
    // A picture that cannot be loaded is named in a message by the picture window; the step goes on.
    m_pictures.pictureWindow().showPicture(path);
}

void ReviewScreen::playMedia(const QString &path)
{
    Media::instance().play(path);
}

void ReviewScreen::tell(const QString &text)
{
    Dialogs::instance().message(text);
}

void ReviewScreen::reportError(const QString &text)
{
    Dialogs::instance().error(text);
}

bool ReviewScreen::ask(const QString &text)
{
    return Dialogs::instance().confirm(text);
}

QString ReviewScreen::chooseAnswerFile(const QString &folder)
{
    FileDialogRequest request;
    request.initialFolder = folder;
    request.defaultExtension = QStringLiteral(".done");
    request.filter = QStringLiteral(".done| *.done");
    return Dialogs::instance().openFiles(request).value(0);
}
