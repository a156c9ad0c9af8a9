#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "canvas/animation/RunTrack.h"

// The stretch of a preview from one keyframe to the next, in milliseconds.
struct RunSegment {
    float endTime = 0.0f;
    float startTime = 0.0f;
    std::vector<RunTrack> tracks;
    std::map<std::int32_t, float> endValues;  // by property kind
};
