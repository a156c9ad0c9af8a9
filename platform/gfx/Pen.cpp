/*
 * Holds a stroke's colour, width and dashes and writes them to a Cairo context in ApplyTo, which
 * scales by the caller's width, not width_.
 */
#include "platform/gfx/Pen.h"

#include <algorithm>

namespace gfx {

Pen::Pen(Color color, float width) : color_(color), width_(width) {}

void Pen::SetDashStyle(DashStyle style)
{
    style_ = style;
}

void Pen::SetDashPattern(const std::vector<float>& pattern)
{
    custom_ = pattern;
    style_ = DashStyle::Custom;
}

std::vector<float> Pen::DashPattern() const
{
    switch (style_) {
    case DashStyle::Dash:
        return {3, 1};
    case DashStyle::Dot:
        return {1, 1};
    case DashStyle::DashDot:
        return {3, 1, 1, 1};
    case DashStyle::DashDotDot:
        return {3, 1, 1, 1, 1, 1};
    case DashStyle::Custom:
        return custom_;
    case DashStyle::Solid:
        break;
    }
    return {};
}

void Pen::ApplyTo(cairo_t* cr, double strokeWidth) const
{
    cairo_set_source_rgba(cr, color_.R() / 255.0, color_.G() / 255.0, color_.B() / 255.0, color_.A() / 255.0);
    cairo_set_line_width(cr, strokeWidth);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_set_miter_limit(cr, 10.0);
    std::vector<double> dashes;
    // Dash at a stroke width of 2 gives 6 on, 2 off. Negative lengths become 0, since Cairo puts
    // the context in an error state for them.
    for (float unit : DashPattern())
        dashes.push_back(std::max(double(unit), 0.0) * strokeWidth);
    // Cairo also rejects dashes that are all 0, so such a pattern is drawn solid.
    bool allZero = std::all_of(dashes.begin(), dashes.end(), [](double d) { return d == 0; });
    if (allZero)
        dashes.clear();
    // A count of 0 turns off dashes an earlier pen left.
    cairo_set_dash(cr, dashes.data(), int(dashes.size()), 0);
}

}
