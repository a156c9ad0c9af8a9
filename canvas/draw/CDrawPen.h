#pragma once
// A pen record: colour, width and dash code (0 solid, 1 dash, 2 dot,
// 3 dash-dot, 4 dash-dot-dot). Each back-end makes its own native pen once
// (BaseDraw::PreparePen) and keeps it here.
#include "canvas/draw/CDrawColor.h"
#include "platform/gfx/Pen.h"

#include <memory>

class CDrawPen {
public:
    CDrawPen() = default;
    CDrawPen(int alpha, int red, int green, int blue, float width, int dash)
        : color(red, green, blue, alpha), width(width), dash(dash)
    {
    }

    // A width below 1 keeps the stored width and fades the colour instead:
    // alpha becomes alpha x width.
    void Set(const CDrawColor& c, float w, int dashCode);
    // Half away from zero.
    int GetRoundedWidth() const;

    std::unique_ptr<gfx::Pen> gdiPen;
    std::shared_ptr<void> d2dBrush;
    CDrawColor color;
    float width = 1.0f;
    int dash = 0;
};
