// The editor's attachments: a picture through the picture window, a sound or film, a microphone
// recording, and the red "X" panels that take them off the shown question again.
#pragma once

#include <QObject>
#include <QString>

class ClickPanel;
class PictureWindowAccess;
class QPushButton;
class QWidget;
class TestDocument;
struct TeacherState;

class MediaAttachments : public QObject
{
    Q_OBJECT
public:
    // The editor's controls this class works with.
    struct Controls
    {
        QPushButton *pictureButton;
        QPushButton *mediaButton;
        ClickPanel *removePicturePanel;
        ClickPanel *removeMediaPanel;
        QPushButton *startRecordingButton;
        QPushButton *stopRecordingButton;
    };

    // Connects the editor's attachment controls; the picture window's "Suchen/Laden" is connected
    // when that window is made. The chosen files go into the state's project folder and the
    // question shown in document; a copy's progress stands over mainWindow unless another window
    // is active.
    MediaAttachments(const Controls &controls, TeacherState &state, TestDocument &document, PictureWindowAccess &pictures,
                     QWidget &mainWindow);

    void attachPicture();  // "Grafik einbinden"
    void loadPicture();    // picture window: "Suchen/Laden"
    void attachMedia();    // "Sound oder Film"
    void startRecording(); // "Sprachaufnahme über  Mikrofon starten"
    void stopRecording();  // "Mikrofonaufnahme stoppen"
    void unlinkPicture();  // the red "X" beside "Grafik einbinden"
    void unlinkMedia();    // the red "X" beside "Sound oder Film"

private:
    const Controls &controls() const { return m_controls; }

    // The picture chosen through "Suchen/Laden" has been shown (or could not be): it is copied
    // into the project folder and becomes the chosen picture, or the choice before stays.
    void choosePicture(const QString &previous, const QString &chosen, bool shown);

    // Copies the chosen file into the project folder, asking before it replaces a file there; a
    // large file with a progress dialog that can cancel it. False after a message when the copy
    // failed, and without one when the teacher cancelled it.
    bool copyIntoProject(const QString &chosen);
    // Asks for the recording's name and saves it into the project folder; the name saved under
    // (with ".wav"), or empty when the teacher cancelled and the recording was discarded.
    QString saveRecording();
    void flashAndHide(ClickPanel *panel, const QString &message);

    const Controls m_controls;
    TeacherState &m_state;
    TestDocument &m_document;
    PictureWindowAccess &m_pictures;
    QWidget &m_mainWindow;
};
