// A small player bar on the media layer: play, pause, stop and back to the beginning.
#include "platform/MediaBar.h"

#include "platform/Media.h"

#include <QPushButton>
#include <QStyle>

// Fills the bar from one table: each row names the pointer to set, the icon, the texts and the
// Media call its button makes. The buttons are children of the bar, which deletes them, and the
// bar keeps no playback state of its own; a click goes straight to Media::instance().
MediaBar::MediaBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("mediaBar"));
    struct Entry
    {
        QPushButton **button;
        const char *name;
        QStyle::StandardPixmap icon;
        QString hint;
        QString accessibleName; // what a screen reader says for the picture on the button
        void (Media::*action)();
    };
    const Entry entries[] = {
        {&playButton, "playButton", QStyle::SP_MediaPlay, QStringLiteral("Abspielen"), QStringLiteral("abspielen"), &Media::resume},
        {&pauseButton, "pauseButton", QStyle::SP_MediaPause, QStringLiteral("Pause"), QStringLiteral("Pause"), &Media::pause},
        {&stopButton, "stopButton", QStyle::SP_MediaStop, QStringLiteral("Stopp"), QStringLiteral("anhalten"), &Media::stop},
        {&previousButton, "previousButton", QStyle::SP_MediaSkipBackward, QStringLiteral("Zurück zum Anfang"), QStringLiteral("zurück an den Anfang"), &Media::rewind},
    };
    int x = 0;
    for (const Entry &entry : entries) {
        auto *button = new QPushButton(this);
        button->setObjectName(QString::fromLatin1(entry.name));
        button->setIcon(style()->standardIcon(entry.icon));
        button->setToolTip(entry.hint);
        button->setAccessibleName(entry.accessibleName);
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(x, 0, ButtonWidth, ButtonHeight);
        x += ButtonWidth;
        // Only the member pointer is copied into the lambda, since the table is gone when the
        // constructor returns and clicks come later.
        connect(button, &QPushButton::clicked, this, [action = entry.action] { (Media::instance().*action)(); });
        *entry.button = button;
    }
    // After the loop x is the right edge of the last button: 4 * 29 = 116 pixels.
    resize(x, ButtonHeight);
    setAccessibleName(QStringLiteral("Wiedergabe"));
}
