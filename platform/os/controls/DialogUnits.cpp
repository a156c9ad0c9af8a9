/*
 * Measures a font once to get its base units, then converts dialog units to pixels by scaling and
 * rounding to the nearest whole pixel.
 */
#include "platform/os/controls/DialogUnits.h"

#include "platform/gfx/TextLayout.h"
#include "platform/os/controls/ControlLook.h"

#include <cmath>

namespace os {
namespace {

// The average width is taken over the 52 Latin letters, rounded, as the
// dialog manager does.
int AverageCharWidth(const gfx::Font& font)
{
    gfx::TextLayout layout(L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", font, 0.0f);
    int width = int(std::lround(layout.WidestLine()));
    // Halves with rounding in whole numbers: a width of 312 gives 312 / 26 = 12, then 13 / 2 = 6
    // pixels per letter.
    return (width / 26 + 1) / 2;
}

int MulDivRounded(int value, int numerator, int denominator)
{
    return int(std::lround(double(value) * numerator / denominator));
}

}

DialogUnits::DialogUnits()
    : DialogUnits(ControlLook::DialogFont())
{
}

DialogUnits::DialogUnits(const gfx::Font& font)
    : baseX_(AverageCharWidth(font))
    , baseY_(int(std::lround(font.GetHeight())))
{
}

int DialogUnits::ToPixelsX(int units) const
{
    return MulDivRounded(units, baseX_, 4);
}

int DialogUnits::ToPixelsY(int units) const
{
    return MulDivRounded(units, baseY_, 8);
}

RECT DialogUnits::ToPixels(int x, int y, int width, int height) const
{
    // Converts the far edges rather than the size, so neighbouring rectangles still meet after
    // rounding.
    return {ToPixelsX(x), ToPixelsY(y), ToPixelsX(x + width), ToPixelsY(y + height)};
}

}
