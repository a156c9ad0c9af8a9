#pragma once
// PNG through libpng. Decoding ignores embedded colour profiles; images
// with an alpha channel or transparency come out Argb32, others Rgb24.
// Encoding writes 8-bit RGBA for Argb32 and 8-bit RGB for Rgb24.
#include "platform/gfx/Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gfx {

class PngCodec {
public:
    static bool IsPng(const uint8_t* data, size_t size);
    // An empty bitmap when the data is not a readable PNG.
    // An image of more than maxPixels pixels (see PictureLimits), or more
    // than its data can hold, is refused before its bitmap is allocated.
    static Bitmap Decode(const uint8_t* data, size_t size, int64_t maxPixels = Bitmap::kMaxPixels);
    static std::vector<uint8_t> Encode(const Bitmap& bitmap);
};

}
