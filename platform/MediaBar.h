// A small player bar on the media layer: play, pause, stop and back to the beginning.
#pragma once

#include <QWidget>

class QPushButton;

class MediaBar : public QWidget
{
    Q_OBJECT
public:
    explicit MediaBar(QWidget *parent = nullptr);

    // The buttons, left to right; each works on the file the media layer played last.
    QPushButton *playButton = nullptr;     // goes on where it paused
    QPushButton *pauseButton = nullptr;
    QPushButton *stopButton = nullptr;
    QPushButton *previousButton = nullptr; // back to the beginning

    static constexpr int ButtonWidth = 29;
    static constexpr int ButtonHeight = 30;
};
