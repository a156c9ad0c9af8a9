#include "platform/gfx/PixelOps.h"

namespace gfx::pixels {
namespace {

inline uint32_t MulDiv255(uint32_t c, uint32_t a)
{
    uint32_t t = c * a + 128;
    return (t + (t >> 8)) >> 8;
}

}

void Premultiply(uint32_t* row, size_t count)
{
    CopyPremultiplied(row, row, count);
}

void CopyPremultiplied(const uint32_t* src, uint32_t* dst, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        uint32_t p = src[i];
        uint32_t a = p >> 24;
        uint32_t r = MulDiv255((p >> 16) & 0xFF, a);
        uint32_t g = MulDiv255((p >> 8) & 0xFF, a);
        uint32_t b = MulDiv255(p & 0xFF, a);
        dst[i] = (a << 24) | (r << 16) | (g << 8) | b;
    }
}

void Unpremultiply(uint32_t* row, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        uint32_t p = row[i];
        uint32_t a = p >> 24;
        if (a == 255)
            continue;
        if (a == 0) {
            row[i] = 0;
            continue;
        }
        uint32_t r = (((p >> 16) & 0xFF) * 255 + a / 2) / a;
        uint32_t g = (((p >> 8) & 0xFF) * 255 + a / 2) / a;
        uint32_t b = ((p & 0xFF) * 255 + a / 2) / a;
        r = r > 255 ? 255 : r;
        g = g > 255 ? 255 : g;
        b = b > 255 ? 255 : b;
        row[i] = (a << 24) | (r << 16) | (g << 8) | b;
    }
}

void RestoreStraight(uint32_t* drawn, const uint32_t* straightBefore, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        uint32_t before;
        CopyPremultiplied(straightBefore + i, &before, 1);
        if (drawn[i] == before)
            drawn[i] = straightBefore[i];
        else
            Unpremultiply(drawn + i, 1);
    }
}

void ForceOpaque(uint32_t* row, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        row[i] |= 0xFF000000u;
}

bool AllOpaque(const uint32_t* row, size_t count)
{
    uint32_t all = 0xFF000000u;
    for (size_t i = 0; i < count; ++i)
        all &= row[i];
    return (all & 0xFF000000u) == 0xFF000000u;
}

void CopyUnlessKey(const uint32_t* src, uint32_t* dst, size_t count, uint32_t keyRgb)
{
    keyRgb &= 0x00FFFFFFu;
    for (size_t i = 0; i < count; ++i) {
        if ((src[i] & 0x00FFFFFFu) != keyRgb)
            dst[i] = src[i];
    }
}

void StretchRowNearest(const uint32_t* src, int srcWidth, uint32_t* dst, int dstWidth)
{
    for (int i = 0; i < dstWidth; ++i)
        dst[i] = src[(int64_t(i) * srcWidth) / dstWidth];
}

}
