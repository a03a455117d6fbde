// Scaling a window's design geometry and fonts once at creation.
#pragma once

class QWidget;

// Scales the geometry and the font of every child widget of window, and the window's own
// size, by factor. Fonts given in pixels stay in pixels.
void scaleWindow(QWidget *window, double factor);

// Lowers the font of every push button of window whose caption would not fit its width,
// so no German caption is cut off whatever font the desktop offers.
void shrinkButtonFontsToFit(QWidget *window);
