// The examinee program's picture viewer: a question's picture, fitted, above every other window.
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
    // Whether the picture takes its natural size (pictures up to 500 pixels wide).
    void setAutoSize(bool on) { m_autoSize = on; }
    bool autoSize() const { return m_autoSize; }
    QString programFolder() const { return m_programFolder; }

    // Loads the picture at path at its fitted size and shows the viewer without activating it;
    // a picture wider than 500 pixels centres the viewer on the desktop. False, with the
    // German reason in *error, when the picture cannot be loaded; the viewer stays closed then.
    bool showPicture(const QString &path, QString *error);
    // "genug gesehen, schließen"
    void closeViewer();

    QLabel *picture = nullptr;          // the picture below the title panel
    QWidget *titlePanel = nullptr;      // the strip along the top holding the close button
    QPushButton *closeButton = nullptr; // "genug gesehen, schließen"

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fitToContent();
    void centreOnDesktop();

    ExamineeApp &m_app;
    QString m_programFolder;
    bool m_autoSize = true;
    bool m_shownBefore = false;
    int m_panelWidth = 0;
    int m_pictureTop = 0;
};

} // namespace Examinee
