#pragma once
// Rectangles where the all-zero rectangle stands for no rectangle at all.
#include "model/CIntRect.h"

#include <algorithm>

// True for null or all four coordinates 0.
bool IsRectZero(const CIntRect* rect);
// The smallest rectangle holding both; a zero rectangle counts for nothing.
CIntRect UnionRects(const CIntRect& a, const CIntRect& b);
// Grows `bounds` to hold `rect`, whatever either holds: an extent being
// gathered starts inverted and takes every rectangle as it is.
// Inline: layout passes call it once per child.
inline void ExtendRect(CIntRect& bounds, const CIntRect& rect)
{
    bounds.left = std::min(bounds.left, rect.left);
    bounds.top = std::min(bounds.top, rect.top);
    bounds.right = std::max(bounds.right, rect.right);
    bounds.bottom = std::max(bounds.bottom, rect.bottom);
}
// UnionRects with a layout queue's dirty rectangle, which opens inverted
// (left and top at the largest int) and stays so when no event touched
// anything: such a rectangle adds nothing.
CIntRect UnionDirtyRect(const CIntRect& rect, const CIntRect& dirty);
// The rectangle moved by a fractional step, each side truncated back to
// whole units.
CIntRect ShiftRect(const CIntRect& rect, float dx, float dy);
