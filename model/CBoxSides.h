#pragma once
#include "model/CUnitValue.h"

// Four lengths for margins, padding and position offsets.
struct CBoxSides {
    CUnitValue left;
    CUnitValue top;
    CUnitValue right;
    CUnitValue bottom;
};
