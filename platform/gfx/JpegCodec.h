#pragma once
// JPEG through libjpeg-turbo. Decoded images are Rgb24 (grey, YCbCr, RGB and
// Adobe CMYK/YCCK sources); encoding uses quality 75, GDI+'s default.
#include "platform/gfx/Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gfx {

class JpegCodec {
public:
    static constexpr int kQuality = 75;

    static bool IsJpeg(const uint8_t* data, size_t size);
    // An image of more than maxPixels pixels (see PictureLimits), or more
    // than its data can hold, is refused before its bitmap is allocated.
    static Bitmap Decode(const uint8_t* data, size_t size, int64_t maxPixels = Bitmap::kMaxPixels);
    static std::vector<uint8_t> Encode(const Bitmap& bitmap);
};

}
