#pragma once
// Pixel loops shared by bitmaps, blits and codecs. Pixels are 32-bit words
// 0xAARRGGBB; "premultiplied" is Cairo's ARGB32 layout.
#include <cstddef>
#include <cstdint>

namespace gfx::pixels {

void Premultiply(uint32_t* row, size_t count);
void Unpremultiply(uint32_t* row, size_t count);
void ForceOpaque(uint32_t* row, size_t count);
// Copies src to dst premultiplied.
void CopyPremultiplied(const uint32_t* src, uint32_t* dst, size_t count);
// Back to straight alpha after drawing: pixels whose premultiplied value did
// not change take their exact straight value from before; the others are
// unpremultiplied.
void RestoreStraight(uint32_t* drawn, const uint32_t* straightBefore, size_t count);
bool AllOpaque(const uint32_t* row, size_t count);
// Every pixel opaque or 0 (transparent black): such pixels are the same
// premultiplied and straight.
bool AllSettled(const uint32_t* row, size_t count);
// Copies the source pixels whose RGB differs from the key (alpha ignored).
void CopyUnlessKey(const uint32_t* src, uint32_t* dst, size_t count, uint32_t keyRgb);
// Nearest-pixel resampling of one row: dst[i] = src[(i * srcWidth) / dstWidth].
void StretchRowNearest(const uint32_t* src, int srcWidth, uint32_t* dst, int dstWidth);

}
