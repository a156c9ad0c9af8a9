#pragma once
#include <climits>
#include <cstdint>
#include <map>
#include <string>

#include "model/CIntRect.h"

// One layout row: the elements of a flow that sit side by side share its
// ROWID. Members are keyed by element id with their bounds in the parent.
struct CRowIdEntry {
    std::int32_t dirty = 0;
    std::wstring rowId;
    std::int32_t lineHeight = 0;
    CIntRect rect;
    std::int32_t autoHeight = 0;
    std::map<std::wstring, CIntRect> members;
    std::int32_t freeRight = INT_MAX;
    std::int32_t lastMemberMinWidth = 0;
    std::int32_t multiMember = 0;
    std::wstring lastElement;

    // Recomputes the row rectangle from the members when they changed.
    void RefreshRect();
};
