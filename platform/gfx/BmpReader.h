#pragma once
// Reads Windows bitmaps: core (OS/2 1.x) and info headers up to version 5;
// 1, 4, 8, 16, 24 and 32 bits per pixel; uncompressed, RLE4, RLE8 and bit
// fields; bottom-up and top-down rows. 32-bit images keep alpha only when a
// bit-field alpha mask says so (plain 32-bit images are Rgb24, as GDI+ reads
// them). Every count and offset is checked against the data: damaged input
// gives an empty bitmap.
#include "platform/gfx/Bitmap.h"

#include <cstddef>
#include <cstdint>

namespace gfx {

class BmpReader {
public:
    static bool IsBmp(const uint8_t* data, size_t size);
    // A whole file: file header, info header, palette, pixels. An image of
    // more than maxPixels pixels (see PictureLimits), or more than its data
    // holds, is refused before its bitmap is allocated.
    static Bitmap Decode(const uint8_t* data, size_t size, int64_t maxPixels = Bitmap::kMaxPixels);
    // A device-independent bitmap without the file header (the clipboard's
    // form): the pixels follow the palette (or the masks).
    static Bitmap DecodeDib(const uint8_t* data, size_t size);

private:
    static Bitmap DecodeInfo(const uint8_t* dib, size_t dibSize, size_t pixelOffset, int64_t maxPixels);
};

}
