#pragma once
// Two floats, x then y: offsets, scale factors, skew angles, outline points.
struct CFloatPair {
    float x = 0.0f;
    float y = 0.0f;
};
