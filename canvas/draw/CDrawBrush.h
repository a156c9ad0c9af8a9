#pragma once
// A solid brush record. Each back-end makes its own native brush once
// (BaseDraw::PrepareBrush) and keeps it here; changing the colour later does
// not rebuild it.
#include "canvas/draw/CDrawColor.h"
#include "platform/gfx/Brush.h"

#include <memory>

class CDrawBrush {
public:
    CDrawBrush() = default;
    CDrawBrush(int alpha, int red, int green, int blue) : color(red, green, blue, alpha) {}

    void SetColor(const CDrawColor& c) { color = c; }
    void SetColor(int red, int green, int blue, int alpha) { color = CDrawColor(red, green, blue, alpha); }

    std::unique_ptr<gfx::Brush> gdiBrush;
    // The Direct2D back-end's brush; released with the record.
    std::shared_ptr<void> d2dBrush;
    CDrawColor color;
};
