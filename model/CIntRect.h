#pragma once
#include <cstdint>

// A rectangle in whole page units or window pixels; right and bottom are
// exclusive edges, so the width is right - left.
struct CIntRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    std::int32_t Width() const { return right - left; }
    std::int32_t Height() const { return bottom - top; }
};
