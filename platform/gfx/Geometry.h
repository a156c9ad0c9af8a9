#pragma once
// Plain value records for positions and areas, in the float shapes GDI+
// callers expect: rectangles as position and size.

namespace gfx {

struct PointF {
    float x = 0;
    float y = 0;
};

struct SizeF {
    float width = 0;
    float height = 0;
};

struct RectF {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    float Right() const { return x + width; }
    float Bottom() const { return y + height; }
    bool IsEmpty() const { return width <= 0 || height <= 0; }
};

}
