#pragma once
// An edit box's border: a whole rectangle (drawn with the left entry) or
// any of the four sides.
#include "uikit/controls/CUIEditBorderLine.h"

#include <optional>

struct CUIEditBorder {
    bool wholeRectangle = false;
    std::optional<CUIEditBorderLine> left;
    std::optional<CUIEditBorderLine> top;
    std::optional<CUIEditBorderLine> right;
    std::optional<CUIEditBorderLine> bottom;
};
