// Scaling of window contents to the screen.
#pragma once

struct MainWindowScaling
{
    int percent = 100;
    bool maximise = false;
};

// The teacher main window's scaling from the screen width in pixels and its dots per inch.
MainWindowScaling mainWindowScaling(int screenWidth, double dotsPerInch);

// The factor for windows scaled by screen height : 1080.
double heightScaleFactor(int screenHeight);

// Rounds to the nearest integer, halves to even.
long long roundHalfEven(long double value);
