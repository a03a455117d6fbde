// The larger text a pupil can choose for the question and answers: steps from 100 to 200 percent.
#pragma once

namespace Examinee {

namespace TextSize {

constexpr int Normal = 100;
constexpr int Largest = 200;
constexpr int Step = 25;

// The size one step larger (up) or smaller (down) than percent, within Normal … Largest.
constexpr int stepped(int percent, bool up)
{
    const int next = up ? percent + Step : percent - Step;
    return next < Normal ? Normal : next > Largest ? Largest : next;
}

// A font's pixel size at percent of its normal size, never below 1.
constexpr int scaledPixels(int normalPixels, int percent)
{
    const int pixels = (normalPixels * percent + 50) / 100;
    return pixels < 1 ? 1 : pixels;
}

} // namespace TextSize

} // namespace Examinee
