/*
 * Holds the dash styles as owned references. ForDashCode returns null for each code until Create
 * has run; ReleaseAll nulls every slot, so running it again from the destructor releases nothing
 * twice.
 */
#include "canvas/draw/CD2DStrokeStyleSet.h"

#include "lumenor/ID2D1Factory.h"

#include <vector>

CD2DStrokeStyleSet::~CD2DStrokeStyleSet()
{
    ReleaseAll();
}

bool CD2DStrokeStyleSet::Create(ID2D1Factory* factory)
{
    // Checked before ReleaseAll, so a null factory leaves the existing styles in place.
    if (!factory)
        return false;
    ReleaseAll();
    static const std::vector<float> patterns[4] = {{6, 2}, {2, 2}, {5, 2, 2, 2}, {10, 3, 2, 3, 7, 4}};
    d2d::StrokeStyleProperties properties;
    properties.startCap = d2d::CapStyle::Flat;
    properties.endCap = d2d::CapStyle::Flat;
    properties.dashCap = d2d::CapStyle::Round;
    properties.lineJoin = d2d::LineJoin::Miter;
    properties.miterLimit = 10;
    properties.dashStyle = d2d::DashStyle::Custom;
    properties.dashOffset = 0;
    bool all = true;
    // The creation call stands left of "&& all", so one failure does not keep the remaining styles
    // from being tried.
    for (std::size_t i = 0; i < styles_.size(); ++i)
        all = factory->CreateStrokeStyle(properties, patterns[i].data(), unsigned(patterns[i].size()), &styles_[i]) && all;
    return all;
}

void CD2DStrokeStyleSet::ReleaseAll()
{
    for (ID2D1StrokeStyle*& style : styles_) {
        if (style)
            style->Release();
        style = nullptr;
    }
}

ID2D1StrokeStyle* CD2DStrokeStyleSet::ForDashCode(int dash) const
{
    switch (dash) {
    case 1:
        return styles_[kDash];
    case 2:
        return styles_[kDot];
    case 3:
        return styles_[kDashDot];
    default:
        return nullptr;
    }
}
