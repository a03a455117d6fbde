// The picture picker window: shows a question's picture, fitted, above every other window.
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class TeacherApp;

class PictureWindow : public QWidget
{
    Q_OBJECT
public:
    explicit PictureWindow(TeacherApp &app);

    // Empties the image and switches its automatic sizing off.
    void clearPicture();
    // Hides the window (it is never destroyed).
    void closePicker();
    // Loads the picture at path at its fitted size and shows the window without activating it;
    // a picture wider than 500 pixels centres the window on the desktop. False, after an error
    // message naming the file, when the picture cannot be loaded.
    bool showPicture(const QString &path);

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

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void fitToContent();
    void centreOnScreen();

    TeacherApp &m_app;
    bool m_autoSize = false;
    bool m_shownBefore = false;
    int m_panelWidth = 0;
    int m_imageTop = 0;
};
