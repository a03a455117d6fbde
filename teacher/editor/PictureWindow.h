// The picture picker window: shows a question's picture, fitted, above every other window.
#pragma once

#include "media/BackgroundPictureLoader.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

class PictureWindow : public QWidget
{
    Q_OBJECT
public:
    // Scaled for a screen of screenSize.
    explicit PictureWindow(QSize screenSize);

    // Empties the image and switches its automatic sizing off; a picture still to come is dropped.
    void clearPicture();
    // Hides the window (it is never destroyed); a picture still to come is dropped.
    void closePicker();
    // Loads the picture at path at its fitted size and shows the window without activating it;
    // a picture wider than 500 pixels centres the window on the desktop. A picture that cannot be
    // loaded is named in an error message. The picture is decoded away from the window thread, so
    // that no picture can stop the program: then is called with whether it was shown, before this
    // returns for a picture that comes within a moment, later for a slower one, and never for a
    // picture dropped before it came (cleared, closed or another picture asked for).
    void showPicture(const QString &path, std::function<void(bool shown)> then = {});
    bool isLoadingPicture() const { return m_loader.isLoading(); }
    BackgroundPictureLoader &pictureLoader() { return m_loader; }

    // Whether the image takes the picture's natural size (pictures up to 500 pixels wide).
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on) { m_autoSize = on; }

    void acceptPicture();     // "OK"
    void cancelPicture();     // "Abbruch"
    void showImportantNote(); // "sehr wichtiger Hinweis"

    // Controls; objectName is the member name.
    QWidget *toolPanel = nullptr;
    QLabel *formatsLabel = nullptr;       // "Unterstütze *.jpg, emf, wmf, ico, png und *.bmp!"
    QPushButton *searchButton = nullptr;  // "Suchen/Laden"
    QPushButton *okButton = nullptr;      // "OK"
    QPushButton *noteButton = nullptr;    // "sehr wichtiger Hinweis"
    QPushButton *cancelButton = nullptr;  // "Abbruch"
    QLabel *pictureLabel = nullptr;       // the picture, fitted

signals:
    // F1: the program's help is wanted.
    void helpRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void present(const LoadedPicture &loaded);
    void fitToContent();
    void centreOnScreen();

    BackgroundPictureLoader m_loader;
    bool m_autoSize = false;
    bool m_shownBefore = false;
    int m_panelWidth = 0;
    int m_imageTop = 0;
};
