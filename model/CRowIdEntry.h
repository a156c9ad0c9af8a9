#pragma once
#include <climits>
#include <cstdint>
#include <map>
#include <string>

#include "model/CIntRect.h"

// One layout row: the flowed elements that sit side by side share its
// ROWID.
struct CRowIdEntry {
    std::int32_t dirty = 0;
    std::wstring rowId;
    std::int32_t lineHeight = 0;
    CIntRect rect;  // union of the members' bounds
    std::int32_t autoHeight = 0;
    std::map<std::wstring, CIntRect> members;  // element id -> bounds
    std::int32_t freeRight = INT_MAX;
    std::int32_t lastMemberMinWidth = 0;
    std::int32_t multiMember = 0;
    std::wstring lastElement;
};
