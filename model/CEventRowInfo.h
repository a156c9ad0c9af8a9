#pragma once
#include <cstdint>
#include <string>

// One row of siblings while a shrink-to-fit parent is fitted to them.
struct CEventRowInfo {
    std::int32_t width = 0;  // right - left - gap, set when the row is closed
    std::wstring rowId;
    float left = 0.0f;
    float right = 0.0f;
    float gap = 0.0f;
    std::int32_t open = 1;  // cleared for a float-right element's own row
};
