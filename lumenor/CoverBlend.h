#pragma once
// A row of covers blended with one premultiplied colour into premultiplied
// BGRA pixels, byte for byte as the rasteriser's solid spans blend them:
// the colour scaled by the cover is s, its alpha sa, and each channel p
// becomes p + s - p * sa, every product x * y / 255 rounded to nearest the
// same way. A cover of zero leaves the pixel and a full cover of an opaque
// colour gives the colour, so mixed rows need no branches. SSE2 blends four
// pixels at a time in 16-bit lanes, where no sum overflows; the plain loop
// is the same arithmetic for other machines and for the row's tail.
#include "lumenor/PremultipliedBgra.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lumenor {

// x * y / 255 rounded to nearest, exact at 0 and 255.
inline std::uint8_t MultiplyRounded(unsigned x, unsigned y)
{
    const unsigned t = x * y + 128;
    return std::uint8_t(((t >> 8) + t) >> 8);
}

inline void BlendCoversPlain(std::uint8_t* bgra, const std::uint8_t* covers, int count, PremultipliedBgra colour)
{
    for (int i = 0; i < count; ++i, bgra += 4) {
        const unsigned cover = covers[i];
        const std::uint8_t alpha = MultiplyRounded(colour.a, cover);
        const std::uint8_t source[4] = {MultiplyRounded(colour.b, cover), MultiplyRounded(colour.g, cover),
                                        MultiplyRounded(colour.r, cover), alpha};
        // Kept to a byte as the blend's own result is.
        for (int channel = 0; channel < 4; ++channel)
            bgra[channel] = std::uint8_t(bgra[channel] + source[channel] - MultiplyRounded(bgra[channel], alpha));
    }
}

#if defined(__SSE2__)

namespace cover_blend_sse2 {

// MultiplyRounded in each 16-bit lane of bytes widened to 16 bits: the
// largest sum, 255 * 255 + 128 plus its high byte, stays below 65536.
inline __m128i Multiply(__m128i x, __m128i y)
{
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, y), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Two pixels widened to 16-bit lanes, each lane's cover beside it.
inline __m128i BlendTwo(__m128i pixels, __m128i covers, __m128i colour)
{
    const __m128i source = Multiply(colour, covers);
    constexpr int kAlphaLane = _MM_SHUFFLE(3, 3, 3, 3);
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(source, kAlphaLane), kAlphaLane);
    const __m128i sum = _mm_sub_epi16(_mm_add_epi16(pixels, source), Multiply(pixels, alpha));
    return _mm_and_si128(sum, _mm_set1_epi16(0xFF));
}

}

inline void BlendCovers(std::uint8_t* bgra, const std::uint8_t* covers, int count, PremultipliedBgra colour)
{
    using cover_blend_sse2::BlendTwo;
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
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bgra));
        const __m128i low = BlendTwo(_mm_unpacklo_epi8(pixels, zero), _mm_unpacklo_epi8(spread, zero), lanes);
        const __m128i high = BlendTwo(_mm_unpackhi_epi8(pixels, zero), _mm_unpackhi_epi8(spread, zero), lanes);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bgra), _mm_packus_epi16(low, high));
    }
    BlendCoversPlain(bgra, covers + i, count - i, colour);
}

#else

inline void BlendCovers(std::uint8_t* bgra, const std::uint8_t* covers, int count, PremultipliedBgra colour)
{
    BlendCoversPlain(bgra, covers, count, colour);
}

#endif

}
