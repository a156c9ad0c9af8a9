#pragma once
#include <cstdint>

#include "model/CColorRGBA.h"
#include "model/CUnitValue.h"

// A box shadow; the canvas renders it as an image.
struct CShadowStyle {
    std::int32_t kind = 1;
    CUnitValue offsetX;
    CUnitValue offsetY;
    CUnitValue blur;
    CUnitValue spread;
    CColorRGBA color;
};
