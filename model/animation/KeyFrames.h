#pragma once
#include <string>
#include <vector>

#include "model/CIntRect.h"
#include "model/animation/KeyFrameProperty.h"

// One keyframe of an animation.
struct KeyFrames {
    std::wstring id;
    float position = 0.0f;  // fraction of the duration, 0 to 1
    std::wstring text;      // the CSS selector, "25%"
    CIntRect marker;        // bounds on the time panel; not stored
    std::vector<KeyFrameProperty> properties;
};
