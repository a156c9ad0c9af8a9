#pragma once

// A selection handle's rectangle in window pixels, written by the draw
// object when it paints the handles and tested by the canvas.
struct CHandleRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};
