#pragma once
// What a glyph's coverage is rendered from: the face and glyph, the linear
// part of the glyph-to-device matrix (size, slant, zoom, rotation) and the
// fraction of a pixel its origin falls at.
#include "lumenor/CoverageCache.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>

namespace lumenor {

class FontFace;

struct GlyphKey {
    const FontFace* face = nullptr;
    unsigned glyph = 0;
    // sx, shy, shx, sy, fraction x, fraction y; never negative zero, so
    // equal keys have equal bits.
    double numbers[6] = {};

    bool operator==(const GlyphKey& other) const
    {
        return face == other.face && glyph == other.glyph && std::memcmp(numbers, other.numbers, sizeof numbers) == 0;
    }
    bool IsFinite() const
    {
        for (double value : numbers)
            if (!std::isfinite(value))
                return false;
        return true;
    }

    struct Hash {
        std::size_t operator()(const GlyphKey& key) const
        {
            std::size_t hash = std::hash<const void*>()(key.face) ^ (std::size_t(key.glyph) * 0x9e3779b97f4a7c15ull);
            for (double value : key.numbers) {
                std::uint64_t bits;
                std::memcpy(&bits, &value, sizeof bits);
                hash ^= std::hash<std::uint64_t>()(bits) + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
            }
            return hash;
        }
    };
};

using GlyphCoverageCache = CoverageCache<GlyphKey, GlyphKey::Hash>;

}
