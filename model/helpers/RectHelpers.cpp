/*
 * Combines and shifts rectangles, with zero and inverted ones taken out before the arithmetic.
 */
#include "model/helpers/RectHelpers.h"

#include <algorithm>

bool IsRectZero(const CIntRect* rect)
{
    return !rect || (rect->left == 0 && rect->top == 0 && rect->right == 0 && rect->bottom == 0);
}

CIntRect UnionRects(const CIntRect& a, const CIntRect& b)
{
    if (IsRectZero(&b))
        return a;
    if (IsRectZero(&a))
        return b;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

CIntRect UnionDirtyRect(const CIntRect& rect, const CIntRect& dirty)
{
    // This must precede UnionRects: an inverted rectangle is not zero, so with a zero `rect` it
    // would be returned as the union.
    if (dirty.left > dirty.right || dirty.top > dirty.bottom)
        return rect;
    return UnionRects(rect, dirty);
}

CIntRect ShiftRect(const CIntRect& rect, float dx, float dy)
{
    const auto shift = [](std::int32_t value, float delta) {
        // Truncation goes toward zero: 10 moved by -0.5 becomes 9, and -3 moved by 0.5 becomes -2.
        return static_cast<std::int32_t>(static_cast<float>(value) + delta);
    };
    return {shift(rect.left, dx), shift(rect.top, dy), shift(rect.right, dx), shift(rect.bottom, dy)};
}
