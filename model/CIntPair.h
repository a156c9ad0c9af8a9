#pragma once
#include <cstdint>

// Two consecutive 32-bit words: the float-saved state and the sizing pairs
// of an element (value and mode).
struct CIntPair {
    std::int32_t first = 0;
    std::int32_t second = 0;
};
