#pragma once
// Sizes that come from page data are checked before images are made: a
// float becomes an int only within the int range, and no image holds more
// pixels than a bitmap may.
#include "platform/gfx/Bitmap.h"

#include <climits>
#include <cmath>

// The value truncated toward zero, saturated at the int range; NaN gives 0.
inline int SaturateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    return int(value);
}

// True when an image of the truncated size has at least one pixel and no
// more than a bitmap may hold.
inline bool FitsPixelLimit(double width, double height)
{
    if (!(width >= 1 && height >= 1) || !std::isfinite(width) || !std::isfinite(height))
        return false;
    return std::floor(width) * std::floor(height) <= double(gfx::Bitmap::kMaxPixels);
}
