#pragma once
// Points of a polygon; each back-end fills only its own array
// (BaseDraw::AllocPoints, BaseDraw::SetPoint).
#include "platform/gfx/Geometry.h"

#include <vector>

struct CDrawPoints {
    struct D2DPoint {
        float x = 0;
        float y = 0;
    };

    std::vector<gfx::PointF> gdiPoints;
    std::vector<D2DPoint> d2dPoints;
    int count = 0;
};
