// Scaling a window's design geometry and fonts once at creation.
#pragma once

class QWidget;

// Scales the geometry and the font of every child widget of window, and the window's own
// size, by factor. Fonts given in pixels stay in pixels.
void scaleWindow(QWidget *window, double factor);
