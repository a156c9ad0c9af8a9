#pragma once
#include "canvas/draw/CBorderSegment.h"

#include <vector>

// A recorded border outline, stored relative to the outliner's offsets so
// that it can be replayed at another position.
struct CBorderOutline {
    std::vector<CBorderSegment> segments;
};
