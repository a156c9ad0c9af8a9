#pragma once
#include <cstdint>

#include "model/CUnitValue.h"

// Border radius, corners in CSS order. With allCorners set one
// `border-radius` declaration is written from the top-left corner.
struct CRadiusStyle {
    std::int32_t allCorners = 0;
    CUnitValue topLeft;
    CUnitValue topRight;
    CUnitValue bottomRight;
    CUnitValue bottomLeft;
};
