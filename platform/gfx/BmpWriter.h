#pragma once
// Writes Windows bitmaps, bottom-up: Rgb24 as 24-bit uncompressed with an
// info header; Argb32 as 32-bit bit fields with a version 4 header that
// names the alpha mask, so alpha survives.
#include "platform/gfx/Bitmap.h"

#include <cstdint>
#include <vector>

namespace gfx {

class BmpWriter {
public:
    static std::vector<uint8_t> Encode(const Bitmap& bitmap);
};

}
