#pragma once
#include "canvas/draw/CBorderSegment.h"
#include "canvas/draw/CD2DBorderPoint.h"

#include <vector>

// A recorded border outline, stored relative to the outliner's offsets so
// that it can be replayed at another position: segments in the GDI+ form,
// points in the Direct2D form (each back-end fills only its own).
struct CBorderOutline {
    std::vector<CBorderSegment> segments;
    std::vector<CD2DBorderPoint> points;
};
