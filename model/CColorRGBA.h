#pragma once
#include <cstdint>
#include <string>

// An RGBA colour: four bytes, then a 32-bit unset flag. A default colour is
// unset (no colour); every colour built from components is set. A set colour
// with alpha 0 is transparent.
class CColorRGBA {
public:
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 0;
    std::int32_t unset = 1;

    // The low byte of each component is kept.
    static CColorRGBA FromRGBA(int red, int green, int blue, int alpha);
    // Red in bits 0-7, green 8-15, blue 16-23, alpha 24-31.
    static CColorRGBA FromPacked(std::uint64_t packed);
    // A COLORREF holds red in its low byte, then green, then blue.
    static CColorRGBA FromColorRef(std::uint32_t colorRef, int alpha);

    std::uint64_t ToPacked() const;
    bool IsSet() const { return unset == 0; }
    bool IsTransparent() const;
    bool Equals(const CColorRGBA& other) const;

    // Empty when unset, "transparent", or "#rrggbb" with "aa" appended when
    // alpha is not 255.
    std::wstring ToCssString() const;
};
