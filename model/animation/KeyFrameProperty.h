#pragma once
#include <cstdint>
#include <string>

#include "model/CUnitValue.h"

// One property value of a keyframe.
struct KeyFrameProperty {
    std::wstring spareText;
    std::int32_t kind = 0;
    std::wstring name;
    CUnitValue value;
    std::wstring valueText;  // the CSS value written to the keyframe
};
