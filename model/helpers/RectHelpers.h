#pragma once
// Rectangles where the all-zero rectangle stands for no rectangle at all.
#include "model/CIntRect.h"

// True for null or all four coordinates 0.
bool IsRectZero(const CIntRect* rect);
// The smallest rectangle holding both; a zero rectangle counts for nothing.
CIntRect UnionRects(const CIntRect& a, const CIntRect& b);
// UnionRects with a layout queue's dirty rectangle, which opens inverted
// (left and top at the largest int) and stays so when no event touched
// anything: such a rectangle adds nothing.
CIntRect UnionDirtyRect(const CIntRect& rect, const CIntRect& dirty);
// The rectangle moved by a fractional step, each side truncated back to
// whole units.
CIntRect ShiftRect(const CIntRect& rect, float dx, float dy);
