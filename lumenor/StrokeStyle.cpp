#include "lumenor/StrokeStyle.h"

#include <algorithm>

namespace lumenor {

// The rasteriser has one cap for the ends of a line and of its dashes. A
// round dash cap reaches half a width beyond each dash; with flat caps the
// same ink comes from dashes one width longer and gaps one width shorter,
// the pattern started half a width in. The round ends themselves are drawn
// square.
StrokeParams StrokeStyle::ParamsFor(const ID2D1StrokeStyle* style, float width)
{
    StrokeParams params;
    params.width = width;
    if (!style)
        return params;
    const d2d::StrokeStyleProperties p = style->GetProperties();
    params.join = p.lineJoin;
    params.miterLimit = p.miterLimit;
    params.cap = p.startCap;
    if (p.dashStyle != d2d::DashStyle::Custom)
        return params;
    const std::vector<float> dashes = style->GetDashes();
    if (dashes.size() < 2)
        return params;
    const bool roundDashes = p.dashCap != d2d::CapStyle::Flat;
    const double grow = roundDashes ? width : 0;
    for (std::size_t i = 0; i + 1 < dashes.size(); i += 2) {
        params.dashes.push_back(dashes[i] * width + grow);
        params.dashes.push_back(std::max(dashes[i + 1] * width - grow, 0.0));
    }
    params.dashStart = p.dashOffset * width + grow / 2;
    return params;
}

}
