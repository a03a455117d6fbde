// A short film the tests make themselves: Motion-JPEG frames in an AVI file.
#pragma once

#include <QSize>
#include <QString>

// Writes frames pictures of size, fps per second, each a coloured field with a moving bar; with a
// sound track of a square tone (16-bit mono at 8000 Hz) beside the pictures when withSound.
bool writeMotionJpegFilm(const QString &path, QSize size, int frames, int fps, bool withSound = false);

// Writes a wave file of milliseconds of a square tone, 16-bit mono at 8000 Hz.
bool writeToneWave(const QString &path, int milliseconds);
