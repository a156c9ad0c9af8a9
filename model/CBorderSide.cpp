/*
 * Decides whether a border side is drawn and whether two sides count as equal.
 */
#include "model/CBorderSide.h"

bool CBorderSide::IsNone() const
{
    return style < 0 || width.IsUnset() || !color.IsSet();
}

bool CBorderSide::Equals(const CBorderSide& other) const
{
    if (IsNone() && other.IsNone())
        return true;
    return style == other.style && color.Equals(other.color) && width.Equals(other.width);
}
