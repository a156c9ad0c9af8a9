#pragma once
// Writes a single-frame GIF89a through giflib. Images with at most 255
// colours keep them exactly; others are mapped to a 6x6x6 colour cube.
// Pixels with alpha below 128 become the transparent colour.
#include "platform/gfx/Bitmap.h"

#include <cstdint>
#include <vector>

namespace gfx {

class GifWriter {
public:
    static std::vector<uint8_t> Encode(const Bitmap& bitmap);
};

}
