#pragma once

// One recorded point of a Direct2D-form border outline: a line to (x, y),
// or a clockwise small circular arc of the radius to (x, y).
struct CD2DBorderPoint {
    float x = 0;
    float y = 0;
    bool isLine = true;
    float radius = 0;
};
