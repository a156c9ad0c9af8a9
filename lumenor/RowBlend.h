#pragma once
// Rows blended into premultiplied BGRA pixels byte for byte as AGG's spans
// blend them: a source s with alpha sa turns each channel p into
// p + s - p * sa, every product x * y / 255 rounded to nearest the same
// way, and the byte kept as the blend keeps it.
//
// BlendCovers: one colour under a row of covers, s being the colour scaled
// by the cover. A cover of zero leaves the pixel and a full cover of an
// opaque colour gives the colour, so mixed rows need no branches.
// BlendPixels: a row of image pixels, each first scaled by an opacity out
// of 256 (rounded down, as the image spans fade); a source pixel of no
// alpha leaves its pixel, whatever its colour bytes.
//
// SSE2 blends four pixels at a time in 16-bit lanes, where no sum
// overflows; the plain loops are the same arithmetic for other machines
// and for a row's tail.
#include "lumenor/PremultipliedBgra.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lumenor {

// The opacity scale that leaves image pixels as they are.
constexpr unsigned kFullOpacityScale = 256;

// x * y / 255 rounded to nearest, exact at 0 and 255.
inline std::uint8_t MultiplyRounded(unsigned x, unsigned y)
{
    const unsigned t = x * y + 128;
    return std::uint8_t(((t >> 8) + t) >> 8);
}

// One pixel under a premultiplied source; the sum is cut to a byte as the
// blend's own is.
inline void BlendPixelPlain(std::uint8_t* bgra, const std::uint8_t source[4])
{
    const std::uint8_t alpha = source[3];
    for (int channel = 0; channel < 4; ++channel)
        bgra[channel] = std::uint8_t(bgra[channel] + source[channel] - MultiplyRounded(bgra[channel], alpha));
}

inline void BlendCoversPlain(std::uint8_t* bgra, const std::uint8_t* covers, int count, PremultipliedBgra colour)
{
    for (int i = 0; i < count; ++i, bgra += 4) {
        const unsigned cover = covers[i];
        const std::uint8_t source[4] = {MultiplyRounded(colour.b, cover), MultiplyRounded(colour.g, cover),
                                        MultiplyRounded(colour.r, cover), MultiplyRounded(colour.a, cover)};
        BlendPixelPlain(bgra, source);
    }
}

inline void BlendPixelsPlain(std::uint8_t* bgra, const std::uint8_t* from, int count, unsigned opacityScale)
{
    for (int i = 0; i < count; ++i, bgra += 4, from += 4) {
        std::uint8_t source[4];
        for (int channel = 0; channel < 4; ++channel)
            source[channel] = std::uint8_t((from[channel] * opacityScale) >> 8);
        if (source[3] != 0)
            BlendPixelPlain(bgra, source);
    }
}

#if defined(__SSE2__)

namespace row_blend_sse2 {

// MultiplyRounded in each 16-bit lane of bytes widened to 16 bits: the
// largest sum, 255 * 255 + 128 plus its high byte, stays below 65536.
inline __m128i Multiply(__m128i x, __m128i y)
{
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, y), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Each pixel's alpha lane copied over its four lanes.
inline __m128i SpreadAlpha(__m128i twoPixels)
{
    constexpr int kAlphaLane = _MM_SHUFFLE(3, 3, 3, 3);
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(twoPixels, kAlphaLane), kAlphaLane);
}

// Two pixels widened to 16-bit lanes under two sources so widened.
inline __m128i BlendTwo(__m128i pixels, __m128i source)
{
    const __m128i sum = _mm_sub_epi16(_mm_add_epi16(pixels, source), Multiply(pixels, SpreadAlpha(source)));
    return _mm_and_si128(sum, _mm_set1_epi16(0xFF));
}

inline __m128i Load(const std::uint8_t* bytes)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}

inline void Store(std::uint8_t* bytes, __m128i low, __m128i high)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes), _mm_packus_epi16(low, high));
}

}

inline void BlendCovers(std::uint8_t* bgra, const std::uint8_t* covers, int count, PremultipliedBgra colour)
{
    using namespace row_blend_sse2;
    const __m128i zero = _mm_setzero_si128();
    const __m128i lanes = _mm_setr_epi16(colour.b, colour.g, colour.r, colour.a, colour.b, colour.g, colour.r, colour.a);
    int i = 0;
    for (; i + 4 <= count; i += 4, bgra += 16) {
        std::int32_t four;
        std::memcpy(&four, covers + i, sizeof four);
        // Each cover repeated over its pixel's four bytes.
        __m128i spread = _mm_cvtsi32_si128(four);
        spread = _mm_unpacklo_epi8(spread, spread);
        spread = _mm_unpacklo_epi16(spread, spread);
        const __m128i pixels = Load(bgra);
        const __m128i low = BlendTwo(_mm_unpacklo_epi8(pixels, zero), Multiply(lanes, _mm_unpacklo_epi8(spread, zero)));
        const __m128i high = BlendTwo(_mm_unpackhi_epi8(pixels, zero), Multiply(lanes, _mm_unpackhi_epi8(spread, zero)));
        Store(bgra, low, high);
    }
    BlendCoversPlain(bgra, covers + i, count - i, colour);
}

inline void BlendPixels(std::uint8_t* bgra, const std::uint8_t* from, int count, unsigned opacityScale)
{
    using namespace row_blend_sse2;
    const __m128i zero = _mm_setzero_si128();
    const __m128i scale = _mm_set1_epi16(short(opacityScale));
    // Scaled and with the colour bytes of alpha-free pixels cleared, so
    // those leave their pixels.
    const auto sourceOf = [&](__m128i widened) {
        const __m128i scaled = _mm_srli_epi16(_mm_mullo_epi16(widened, scale), 8);
        return _mm_andnot_si128(_mm_cmpeq_epi16(SpreadAlpha(scaled), zero), scaled);
    };
    int i = 0;
    for (; i + 4 <= count; i += 4, bgra += 16, from += 16) {
        const __m128i source = Load(from);
        const __m128i pixels = Load(bgra);
        const __m128i low = BlendTwo(_mm_unpacklo_epi8(pixels, zero), sourceOf(_mm_unpacklo_epi8(source, zero)));
        const __m128i high = BlendTwo(_mm_unpackhi_epi8(pixels, zero), sourceOf(_mm_unpackhi_epi8(source, zero)));
        Store(bgra, low, high);
    }
    BlendPixelsPlain(bgra, from, count - i, opacityScale);
}

#else

inline void BlendCovers(std::uint8_t* bgra, const std::uint8_t* covers, int count, PremultipliedBgra colour)
{
    BlendCoversPlain(bgra, covers, count, colour);
}

inline void BlendPixels(std::uint8_t* bgra, const std::uint8_t* from, int count, unsigned opacityScale)
{
    BlendPixelsPlain(bgra, from, count, opacityScale);
}

#endif

}
