#pragma once
// One colour with its channels already scaled by its alpha, in the bytes'
// order of a BGRA pixel.
#include <cstdint>

namespace lumenor {

struct PremultipliedBgra {
    std::uint8_t b = 0;
    std::uint8_t g = 0;
    std::uint8_t r = 0;
    std::uint8_t a = 0;
};

}
