// The examinee program's picture viewer; showing pictures comes with the media display.
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace Examinee {

class ExamineeApp;

class PictureViewer : public QWidget
{
    Q_OBJECT
public:
    explicit PictureViewer(ExamineeApp &app);

    void clearPicture();
    // Whether the viewer follows its picture's size.
    void setAutoSize(bool on) { m_autoSize = on; }
    bool autoSize() const { return m_autoSize; }
    QString programFolder() const { return m_programFolder; }

    QLabel *picture = nullptr;          // the picture below the title panel
    QWidget *titlePanel = nullptr;      // the strip along the top holding the close button
    QPushButton *closeButton = nullptr; // "genug gesehen, schließen"

private:
    ExamineeApp &m_app;
    QString m_programFolder;
    bool m_autoSize = true;
};

} // namespace Examinee
