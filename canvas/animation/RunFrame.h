#pragma once
#include <cstdint>
#include <utility>
#include <vector>

// What one preview frame shows: the eased progress (0..1 and beyond) and the
// value of each moving property by kind. The worker computes it; the
// user-interface thread applies it to the element.
struct RunFrame {
    float progress = 0.0f;
    std::vector<std::pair<std::int32_t, float>> values;
};
