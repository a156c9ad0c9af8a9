/*
 * Turns two points and two colours into a Cairo linear pattern, built afresh on each ApplyTo and
 * left as the context's source.
 */
#include "platform/gfx/LinearGradientBrush.h"

namespace gfx {
namespace {

void AddStop(cairo_pattern_t* pattern, double offset, Color c)
{
    cairo_pattern_add_color_stop_rgba(pattern, offset, c.R() / 255.0, c.G() / 255.0, c.B() / 255.0, c.A() / 255.0);
}

}

LinearGradientBrush::LinearGradientBrush(PointF from, PointF to, Color fromColor, Color toColor)
    : from_(from), to_(to), fromColor_(fromColor), toColor_(toColor)
{
}

LinearGradientBrush LinearGradientBrush::Horizontal(const RectF& rect, Color left, Color right)
{
    // Both ends share one y, so the colour changes with x alone.
    return LinearGradientBrush({rect.x, rect.y}, {rect.Right(), rect.y}, left, right);
}

// Pixel centres sample the gradient at the caller's integer coordinates, so
// no shift is needed.
void LinearGradientBrush::ApplyTo(cairo_t* cr, double) const
{
    cairo_pattern_t* pattern = cairo_pattern_create_linear(from_.x, from_.y, to_.x, to_.y);
    AddStop(pattern, 0.0, fromColor_);
    AddStop(pattern, 1.0, toColor_);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_set_source(cr, pattern);
    // The context took its own reference in cairo_set_source, so this drops only the local one.
    cairo_pattern_destroy(pattern);
}

}
