#pragma once
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "model/CIntRect.h"

class CElemeBaseAttrModel;

// The state of one flow of an element's children after its width changed.
struct CElemeRowContext {
    static constexpr std::int32_t kUnsetLimit = -2147483647;

    std::int32_t rowWidthDelta = 0;
    std::wstring rowId;
    std::vector<CElemeBaseAttrModel*> pendingFloatRight;
    std::wstring pendingRowId;
    CIntRect bounds{INT_MAX, INT_MAX, 0, 0};
    std::int32_t rowWrapLimit = 0;
    bool rowWrapLimitSet = false;
    std::int32_t horizontalChange = 0;
    std::int32_t floatRightLimit = kUnsetLimit;
};
