#pragma once
// Two-colour linear gradient between two points; beyond them the pattern
// repeats, as GDI+'s default tile wrap does.
#include "platform/gfx/Brush.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"

namespace gfx {

class LinearGradientBrush : public Brush {
public:
    LinearGradientBrush(PointF from, PointF to, Color fromColor, Color toColor);
    // Horizontal gradient across the rectangle, left edge to right edge.
    static LinearGradientBrush Horizontal(const RectF& rect, Color left, Color right);
    void ApplyTo(cairo_t* cr, double pixelShift) const override;

private:
    PointF from_;
    PointF to_;
    Color fromColor_;
    Color toColor_;
};

}
