#pragma once
#include <cstdint>

// One property of a preview segment: its kind and the values it moves
// between.
struct RunTrack {
    std::int32_t kind = 0;
    float endValue = 0.0f;
    float startValue = 0.0f;
};
