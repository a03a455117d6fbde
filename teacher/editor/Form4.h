// The picture picker window: shows a question's picture, fitted, above every other window.
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class TeacherApp;

class Form4 : public QWidget
{
    Q_OBJECT
public:
    explicit Form4(TeacherApp &app);

    // Empties the image and switches its automatic sizing off.
    void clearPicture();
    // Hides the window (it is never destroyed).
    void closePicker();
    // Loads the picture at path, fits it and shows the window; a picture wider than
    // 500 pixels centres the window on the desktop. False, after an error message
    // naming the file, when the picture cannot be loaded.
    bool showPicture(const QString &path);

    // Whether the image takes the picture's natural size (pictures up to 500 pixels wide).
    bool autoSize() const { return m_autoSize; }

    void Button2Click(); // "OK"
    void Button3Click(); // "Abbruch"
    void Button4Click(); // "sehr wichtiger Hinweis"

    QWidget *Panel1 = nullptr;
    QLabel *Label1 = nullptr;
    QPushButton *Button1 = nullptr; // "Suchen/Laden"
    QPushButton *Button2 = nullptr;
    QPushButton *Button4 = nullptr;
    QPushButton *Button3 = nullptr;
    QLabel *Image1 = nullptr;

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
