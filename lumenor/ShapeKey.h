#pragma once
// What a path shape's coverage is rendered from: how it is filled or
// stroked and its vertices in device pixels relative to a whole-pixel
// anchor.
#include "lumenor/CoverageCache.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace lumenor {

struct ShapeKey {
    // Never negative zero (the makers add 0.0), so equal keys have equal
    // bits.
    std::vector<double> numbers;

    // Bits compared in bulk: an outline's key holds hundreds of numbers,
    // and comparing them one double at a time was most of a look-up.
    bool operator==(const ShapeKey& other) const
    {
        return numbers.size() == other.numbers.size()
            && (numbers.empty()
                || std::memcmp(numbers.data(), other.numbers.data(), numbers.size() * sizeof(double)) == 0);
    }

    // Shapes that differ differ early (paint, size, the first vertices),
    // so the hash reads only the leading numbers and equality the rest.
    static constexpr std::size_t kHashedNumbers = 32;

    struct Hash {
        std::size_t operator()(const ShapeKey& key) const
        {
            const std::size_t count = std::min(key.numbers.size(), kHashedNumbers);
            std::size_t hash = key.numbers.size();
            for (std::size_t i = 0; i < count; ++i) {
                std::uint64_t bits;
                std::memcpy(&bits, &key.numbers[i], sizeof bits);
                hash ^= std::hash<std::uint64_t>()(bits) + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
            }
            return hash;
        }
    };
};

using ShapeCoverageCache = CoverageCache<ShapeKey, ShapeKey::Hash>;

}
