#pragma once
#include <cstdint>

#include "model/CIntRect.h"

// One guide line as a page file keeps it: its band in whole page units
// (truncated toward zero) and its orientation (1 horizontal, 2 vertical).
struct CStoredGuide {
    CIntRect band;
    std::int32_t orientation = 1;
};
