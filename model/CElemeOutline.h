#pragma once
#include <array>
#include <cstdint>

#include "model/CFloatPair.h"
#include "model/CIntRect.h"

// Where the four corners of a transformed element end up. Corner order:
// top-left, top-right, bottom-right, bottom-left. Displacements are in page
// units, corners and bounds in window pixels.
struct CElemeOutline {
    std::int32_t version = 0;
    std::array<CFloatPair, 4> displacement{};
    std::array<CFloatPair, 4> corner{};
    CIntRect bounds;
};
