#pragma once
// The answer of a menu item's target to the state query: the target writes
// enabled (nonzero = enabled) and may write the check mark.
#include <cstdint>

struct CUIMenuItemState {
    std::int32_t enabled = 0;
    std::int32_t checkMark = 0;
    std::int32_t third = 0;
};
