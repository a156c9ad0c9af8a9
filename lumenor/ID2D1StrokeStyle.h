#pragma once
#include "lumenor/D2DTypes.h"
#include "lumenor/LumenorUnknown.h"

#include <vector>

// Caps, join, miter limit and dash pattern of a stroke; dashes and gaps are
// in stroke widths.
class ID2D1StrokeStyle : public LumenorUnknown {
public:
    virtual d2d::StrokeStyleProperties GetProperties() const = 0;
    virtual std::vector<float> GetDashes() const = 0;
};
