#pragma once
#include <cstdint>

// The client size of the canvas window in pixels.
struct CViewSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};
