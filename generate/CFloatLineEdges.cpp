#include "generate/CFloatLineEdges.h"

#include "generate/ElementOutputFields.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/helpers/CssHelpers.h"

#include <algorithm>
#include <cmath>

namespace {

bool IsWrittenFloat(const CElemeBaseAttrModel& e)
{
    return !e.IsPositioned() && !e.centred && e.IsFloating() && !IsTablePart(e);
}

// As the style writer chooses the side.
bool IsWrittenFloatRight(const CElemeBaseAttrModel& e)
{
    return IsWrittenFloat(e) && (e.arrangement == Arrangement::FloatRight || HasFloatWord(e)) && !HasFloatLeftWord(e);
}

bool IsWrittenFloatLeft(const CElemeBaseAttrModel& e)
{
    return IsWrittenFloat(e) && !IsWrittenFloatRight(e);
}

// A box drawn over its parent's right edge is written floating right; the
// canvas gave its right margin from that edge alone.
bool IsOverflowFloatRight(const CElemeBaseAttrModel& e)
{
    return IsWrittenFloatRight(e) && e.arrangement != Arrangement::FloatRight;
}

bool IsPixelOrUnset(const CUnitValue& length)
{
    return length.IsUnset() || length.unit == UnitCode::Px || length.unit == UnitCode::Number;
}

float MarginBoxHeight(const CElemeBaseAttrModel& e, const CBoxSides& margins)
{
    return margins.top.pixel + static_cast<float>(e.GetHeight()) + margins.bottom.pixel;
}

}

void CFloatLineEdges::Restart(int contentLeft)
{
    browserEdge_ = static_cast<float>(contentLeft);
    rightFloatOnLine_ = false;
}

CBoxSides CFloatLineEdges::WrittenMargins(const CElemeBaseAttrModel& e) const
{
    CBoxSides margins = e.margins;
    // The canvas shows the box where its rectangle is; the left margin it
    // stored may be from an order of the list that a move or an undo has
    // since changed. A browser puts a left float at its edge plus the margin.
    if (IsWrittenFloatLeft(e) && IsPixelOrUnset(margins.left)) {
        const float written = static_cast<float>(e.GetLeft()) - browserEdge_;
        if (margins.left.IsUnset() ? written != 0.0f : written != margins.left.pixel)
            SetPixelLength(margins.left, static_cast<int>(std::round(written)));
    }
    // Beside a right float a float's margin box ends where that float's
    // begins: a browser puts one that reaches further on a lower line. (A
    // row of boxes floating right is written in reverse and placed by the
    // canvas as a browser does.)
    if (!rightFloatOnLine_ || !IsWrittenFloat(e) || e.arrangement == Arrangement::FloatRight
        || !IsPixelOrUnset(margins.right))
        return margins;
    const float room = rightFloatsEdge_ - static_cast<float>(e.GetRight());
    if (IsOverflowFloatRight(e) || margins.right.pixel > room)
        SetPixelLength(margins.right, static_cast<int>(std::round(room)));
    return margins;
}

void CFloatLineEdges::Add(const CElemeBaseAttrModel& e, const CBoxSides& written)
{
    const bool hasHeight = MarginBoxHeight(e, written) > 0.0f;
    if (IsWrittenFloatRight(e) && hasHeight) {
        const float outerLeft = static_cast<float>(e.GetLeft()) - written.left.pixel;
        rightFloatsEdge_ = rightFloatOnLine_ ? std::min(rightFloatsEdge_, outerLeft) : outerLeft;
        rightFloatOnLine_ = true;
    }
    const float right = static_cast<float>(e.GetRight());
    // A browser places the next left float past every one before it, one
    // that starts inside the parent's border or padding as well.
    if (IsWrittenFloatLeft(e) && hasHeight)
        browserEdge_ = std::max(browserEdge_, right + written.right.pixel);
}
