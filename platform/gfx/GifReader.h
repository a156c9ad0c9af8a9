#pragma once
// Reads the first frame of a GIF through giflib, placed on the logical
// screen: Argb32 when the frame has a transparent colour or does not cover
// the screen (uncovered pixels are transparent), else Rgb24.
#include "platform/gfx/Bitmap.h"

#include <cstddef>
#include <cstdint>

namespace gfx {

class GifReader {
public:
    static bool IsGif(const uint8_t* data, size_t size);
    // An image of more than maxPixels pixels (see PictureLimits), or more
    // than its data can paint, is refused before its bitmap is allocated.
    static Bitmap Decode(const uint8_t* data, size_t size, int64_t maxPixels = Bitmap::kMaxPixels);
};

}
