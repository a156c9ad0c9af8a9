#include "platform/gfx/PixelOps.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gfx::pixels {
namespace {

inline uint32_t MulDiv255(uint32_t c, uint32_t a)
{
    uint32_t t = c * a + 128;
    return (t + (t >> 8)) >> 8;
}

inline uint32_t PremultipliedPixel(uint32_t p)
{
    uint32_t a = p >> 24;
    return (a << 24) | (MulDiv255((p >> 16) & 0xFF, a) << 16) | (MulDiv255((p >> 8) & 0xFF, a) << 8)
        | MulDiv255(p & 0xFF, a);
}

#if defined(__SSE2__)
// Two pixels widened to 16-bit channels, times their alpha (alpha itself
// times 255), divided by 255 with the scalar rounding: every product and
// sum stays below 65536.
inline __m128i PremultiplyWide(__m128i wide)
{
    const __m128i alphaLanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(wide, 0xFF), 0xFF);
    alpha = _mm_or_si128(_mm_andnot_si128(_mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0), alpha), alphaLanes);
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(wide, alpha), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Four pixels premultiplied, as PremultipliedPixel does each.
inline __m128i PremultiplyFour(__m128i pixels)
{
    const __m128i zero = _mm_setzero_si128();
    return _mm_packus_epi16(PremultiplyWide(_mm_unpacklo_epi8(pixels, zero)),
                            PremultiplyWide(_mm_unpackhi_epi8(pixels, zero)));
}
#endif

}

void Premultiply(uint32_t* row, size_t count)
{
    CopyPremultiplied(row, row, count);
}

void CopyPremultiplied(const uint32_t* src, uint32_t* dst, size_t count)
{
    size_t i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= count; i += 4) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), PremultiplyFour(four));
    }
#endif
    for (; i < count; ++i)
        dst[i] = PremultipliedPixel(src[i]);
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
    size_t i = 0;
#if defined(__SSE2__)
    // Most pixels of a tile are not drawn on: four at a time come back whole.
    for (; i + 4 <= count; i += 4) {
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(straightBefore + i));
        const __m128i now = _mm_loadu_si128(reinterpret_cast<const __m128i*>(drawn + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(PremultiplyFour(before), now)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(drawn + i), before);
            continue;
        }
        for (size_t k = i; k < i + 4; ++k) {
            if (drawn[k] == PremultipliedPixel(straightBefore[k]))
                drawn[k] = straightBefore[k];
            else
                Unpremultiply(drawn + k, 1);
        }
    }
#endif
    for (; i < count; ++i) {
        if (drawn[i] == PremultipliedPixel(straightBefore[i]))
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

// Wider vectors where the processor has them: a drawing session checks
// every drawn pixel with this at its end.
__attribute__((target_clones("avx2", "default")))
bool AllSettled(const uint32_t* row, size_t count)
{
    // A word is 0 or has top byte 255 exactly when one less is at least
    // 0xFEFFFFFF (0 wraps to the largest). No branch, so the loop vectorises.
    uint32_t unsettled = 0;
    for (size_t i = 0; i < count; ++i)
        unsettled |= uint32_t(row[i] - 1u < 0xFEFFFFFFu);
    return unsettled == 0;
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
