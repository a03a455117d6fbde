// The examinee program's picture viewer: a question's picture, fitted, above every other window.
#pragma once

#include "media/BackgroundPictureLoader.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace Examinee {

class PictureViewer : public QWidget
{
    Q_OBJECT
public:
    // Scaled for a screen screenHeight pixels high; the first time it shows, it opens in the middle
    // of testWindow (when one is given).
    PictureViewer(int screenHeight, const QString &programFolder, const QWidget *testWindow);

    void clearPicture();
    // Whether the picture takes its natural size (pictures up to 500 pixels wide).
    void setAutoSize(bool on) { m_autoSize = on; }
    bool autoSize() const { return m_autoSize; }
    QString programFolder() const { return m_programFolder; }

    // Loads the picture at path at its fitted size and shows the viewer without activating it;
    // a picture wider than 500 pixels centres the viewer on the desktop. The picture is decoded
    // away from the window thread, so that no picture can stop the test: then is called with an
    // empty text once it is shown, or with the German reason when it cannot be loaded (the viewer
    // stays closed then). A picture that comes within a moment is shown, and then called, before
    // this returns; a slower one later. Clearing or closing the viewer, or another picture,
    // drops the picture still to come: then is not called for it.
    void showPicture(const QString &path, std::function<void(const QString &error)> then);
    bool isLoadingPicture() const { return m_loader.isLoading(); }
    BackgroundPictureLoader &pictureLoader() { return m_loader; }
    // "genug gesehen, schließen"
    void closeViewer();

    QLabel *picture = nullptr;          // the picture below the title panel
    QWidget *titlePanel = nullptr;      // the strip along the top holding the close button
    QPushButton *closeButton = nullptr; // "genug gesehen, schließen"

protected:
    void showEvent(QShowEvent *event) override;

private:
    void present(const LoadedPicture &loaded);
    void fitToContent();
    void centreOnDesktop();

    const QWidget *m_testWindow = nullptr;
    BackgroundPictureLoader m_loader;
    QString m_programFolder;
    bool m_autoSize = true;
    bool m_shownBefore = false;
    int m_panelWidth = 0;
    int m_pictureTop = 0;
};

} // namespace Examinee
