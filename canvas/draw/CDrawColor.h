#pragma once
#include <cstdint>

// A drawing colour: alpha, red, green, blue, each 0 to 255.
struct CDrawColor {
    std::int32_t alpha = 255;
    std::int32_t red = 0;
    std::int32_t green = 0;
    std::int32_t blue = 0;

    CDrawColor() = default;
    CDrawColor(std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t a) : alpha(a), red(r), green(g), blue(b) {}
};
