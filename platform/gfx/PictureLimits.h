#pragma once
// What a decoder checks a picture's declared size against before it
// allocates a pixel: the caller's pixel limit, the bitmap's own, and the
// longest side that can be drawn.
#include "platform/gfx/Bitmap.h"

#include <algorithm>
#include <cstdint>

namespace gfx {

class PictureLimits {
public:
    // Every picture is drawn through a Cairo image surface, and Cairo makes
    // none with a longer side: a longer picture could never be shown.
    static constexpr int64_t kMaxSide = 32767;

    static bool Allows(int64_t width, int64_t height, int64_t maxPixels)
    {
        return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide
            && width * height <= std::min(maxPixels, Bitmap::kMaxPixels);
    }
};

}
