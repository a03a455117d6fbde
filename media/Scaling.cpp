// Scaling of window contents to the screen.
#include "media/Scaling.h"

#include <cmath>

// Derives window scale figures from screen measurements; mainWindowScaling passes its percentage
// through roundHalfEven, which picture fitting uses too.
long long roundHalfEven(long double value)
{
    const long double floorValue = std::floor(value);
    const long double fraction = value - floorValue;
    auto result = static_cast<long long>(floorValue);
    // 2.5 stays at 2 and 3.5 becomes 4. The test is != 0 because a negative odd floor leaves -1:
    // -2.5 has the floor -3 and becomes -2.
    if (fraction > 0.5L || (fraction == 0.5L && (result % 2 != 0)))
        ++result;
    return result;
}

MainWindowScaling mainWindowScaling(int screenWidth, double dotsPerInch)
{
    constexpr long double DesignWidth = 1366.0L;
    const long double w = screenWidth;
    const long double d = static_cast<long double>(dotsPerInch) - 96.0L;
    MainWindowScaling scaling;
    long double p = 100.0L;
    // A narrow screen above 96 dpi keeps 100 percent and asks for maximising instead.
    if (screenWidth < 1366) {
        if (d <= 0)
            p = 100.0L * w / DesignWidth;
        else
            scaling.maximise = true;
    } else if (screenWidth == 1366) {
        p = 100.0L - d;
    } else if (d <= 0) {
        // 1920 pixels at 96 dpi give 128.85, so 129 percent.
        p = 100.0L - 100.0L * (DesignWidth / w - 1.0L);
    } else {
        p = 100.0L - 200.0L * (DesignWidth / w - 1.0L);
    }
    scaling.percent = static_cast<int>(roundHalfEven(p));
    return scaling;
}

double heightScaleFactor(int screenHeight)
{
    return screenHeight > 0 ? screenHeight / 1080.0 : 1.0;
}
