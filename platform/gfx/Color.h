#pragma once
// Colours. `Color` is GDI+'s 32-bit ARGB (alpha in the top byte), which is
// also the in-memory word of a Cairo image pixel. `ColorRef` is GDI's
// COLORREF with red in the low byte and no alpha.
#include <cstdint>

namespace gfx {

using ColorRef = uint32_t;

constexpr ColorRef MakeColorRef(uint8_t r, uint8_t g, uint8_t b)
{
    return ColorRef(r) | (ColorRef(g) << 8) | (ColorRef(b) << 16);
}

struct Color {
    uint32_t argb = 0xFF000000;

    constexpr Color() = default;
    constexpr explicit Color(uint32_t value) : argb(value) {}
    constexpr Color(uint8_t a, uint8_t r, uint8_t g, uint8_t b)
        : argb((uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b)
    {
    }
    static constexpr Color FromRgb(uint8_t r, uint8_t g, uint8_t b) { return Color(255, r, g, b); }
    static constexpr Color FromColorRef(ColorRef ref, uint8_t alpha = 255)
    {
        return Color(alpha, ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF);
    }

    constexpr uint8_t A() const { return argb >> 24; }
    constexpr uint8_t R() const { return (argb >> 16) & 0xFF; }
    constexpr uint8_t G() const { return (argb >> 8) & 0xFF; }
    constexpr uint8_t B() const { return argb & 0xFF; }
    constexpr ColorRef ToColorRef() const { return MakeColorRef(R(), G(), B()); }
    constexpr bool operator==(const Color&) const = default;
};

}
