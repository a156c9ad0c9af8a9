/*
 * Recomputes the pixel geometry of elements after their container, padding, margins or borders
 * changed. ReflowChildren walks a container's children with a CElemeRowContext, which carries the
 * wrap limits, the right floats held back and the bounds that become the container's local
 * rectangle. Padding and border changes pass through KeepOuterEdges and GrowBox, then end in a
 * relayout or an entry in the view's queue. The pixel value in a percent length is the result of
 * the last pass; moves are made by the difference to it, so value and position must change
 * together.
 */
#include "model/CElemeLayoutCalc.h"

#include <algorithm>
#include <cstdlib>

#include "model/CElemeBaseAttrModel.h"
#include "model/CElemeRowContext.h"
#include "model/CElementDraw.h"
#include "model/CPageData.h"
#include "model/CPageDocument.h"
#include "model/CPageSide.h"
#include "model/CRowTable.h"
#include "model/CTEventQueue.h"
#include "model/helpers/CssHelpers.h"
#include "model/helpers/LayoutHelpers.h"
#include "model/helpers/RectHelpers.h"

namespace {

// The result is cut towards zero: 50 percent of 333 gives 166.
int PercentOf(int base, const CUnitValue& length)
{
    return static_cast<int>(static_cast<float>(base) * length.value / 100.0f);
}

// The rectangle is in page coordinates, as FitToChildren and ReflowChildren both convert it back
// to the element's own.
void UnionLocalRect(CElemeRowContext& context, const CElemeBaseAttrModel& child)
{
    const CIntRect local = child.GetLocalRect(true);
    ExtendRect(context.bounds, local);
}

// The size was derived from the parent, so the change asks for the element's children to be
// reflowed but not for the parent to grow.
std::unique_ptr<CTChangeInfo> PercentChange()
{
    auto info = std::make_unique<CTChangeInfo>();
    info->code = ChangeCode::PercentResolved;
    info->reflowChildren = true;
    info->mayGrowParent = false;
    return info;
}

int SideWidth(const CBorderSide& side)
{
    // An unset border takes no room, whatever its pixel field still holds.
    return side.width.unit == UnitCode::Unset ? 0 : static_cast<int>(side.width.pixel);
}

// Sets a margin's pixel value from its percent; returns the change.
int ResolveMargin(CUnitValue& margin, int container)
{
    // The old pixel value is read before it is replaced, so the caller can shift the box by the
    // difference alone. A margin at 20 that resolves to 10 percent of 300 becomes 30 and returns
    // 10.
    const int old = static_cast<int>(margin.pixel);
    const int resolved = CElemeLayoutCalc::ResolveMarginPercent(margin, container);
    margin.pixel = static_cast<float>(resolved);
    return resolved - old;
}

}

int CElemeLayoutCalc::ResolveMarginPercent(const CUnitValue& margin, int container)
{
    // The product is formed in long long so that a large container cannot overflow it. Just the
    // whole part of the percentage is used.
    return static_cast<int>(static_cast<long long>(container) * margin.intPart / 100);
}

int CElemeLayoutCalc::ContainerWidth(const CElemeBaseAttrModel& element)
{
    return element.parent ? element.parent->GetContentWidth() : PageWidth();
}

// ---- Children flow ----

void CElemeLayoutCalc::ReflowChildren(CElemeBaseAttrModel& element, CElemeRowContext& context)
{
    if (element.children.empty())
        return;
    CElemeBaseAttrModel* previous = nullptr;
    for (CElemeBaseAttrModel* child : element.children) {
        // The draw object is put at its place under the parent first, because ReflowChild measures
        // and shifts from there.
        if (CElementDraw* draw = child->GetDrawObject()) {
            draw->x = static_cast<float>(element.GetLeft()) + child->offsetInParent.x;
            draw->y = static_cast<float>(element.GetTop()) + child->offsetInParent.y;
        }
        ReflowChild(context, *child, previous);
        previous = child;
    }
    // ReflowChild flushes right floats when a child of another row arrives; those of the last row
    // are still waiting here.
    FlushFloatRightRow(context, element.GetContentWidth());
    // Left beyond right means no child has extended the bounds.
    if (context.bounds.left > context.bounds.right) {
        element.ResetLocalRect();
        return;
    }
    element.SetLocalRectFromPage(context.bounds.left, context.bounds.top, context.bounds.right, context.bounds.bottom);
}

void CElemeLayoutCalc::ReflowChild(CElemeRowContext& context, CElemeBaseAttrModel& child, CElemeBaseAttrModel* previous)
{
    // Positioned children are resolved on each pass. Flow children are neither placed nor added to
    // the bounds while horizontalChange is 0.
    if (child.IsPositioned()) {
        ResolvePositionedPercent(context, child);
        return;
    }
    if (context.horizontalChange == 0)
        return;
    const int available = child.parent->GetContentWidth();
    // The waiting floats belong to the row before, so they are placed before this child starts a
    // new one.
    if (!context.pendingFloatRight.empty() && !SameRowId(context.pendingRowId, child.rowId))
        FlushFloatRightRow(context, available);
    // Right floats are placed from the right edge inwards, last one first, so they wait until the
    // row is complete.
    if (child.arrangement == Arrangement::FloatRight) {
        context.pendingFloatRight.push_back(&child);
        context.pendingRowId = child.rowId;
        return;
    }
    // The wrap limit holds for one row. Clearing previous makes PlaceInRow start at the parent's
    // content edge.
    if (previous && !SameRowId(previous->rowId, child.rowId)) {
        context.rowWrapLimit = child.parent->GetContentLeft();
        context.rowWrapLimitSet = false;
        previous = nullptr;
    }
    // Size comes first, because PlaceInRow checks the right edge for overflow. Centring comes
    // last, because it replaces the left margin and position set there.
    ApplyWidthSizing(context, child, available, false);
    PlaceInRow(context, child, available, previous);
    if (child.centred)
        CentreChild(child, available);
    UnionLocalRect(context, child);
}

void CElemeLayoutCalc::ApplyWidthSizing(CElemeRowContext& context, CElemeBaseAttrModel& child, int available, bool fromLeft)
{
    if (child.width.unit == UnitCode::Px)
        return;
    // In a container with 400 available, a child at 50 percent whose content is 180 wide gets d =
    // 20. A stretching child is instead extended from its own left edge to the parent's content
    // edge.
    int d = 0;
    if (child.width.unit == UnitCode::Percent)
        d = PercentOf(available, child.width) - child.GetContentWidth();
    else if (child.GetWidthSizing() == WidthSizing::Stretch)
        d = (child.parent->GetContentRight() - child.GetLeft()) - child.GetWidth();
    // A child that needs no change also ends the running sum of its row.
    if (d == 0) {
        context.rowId.clear();
        context.rowWidthDelta = 0;
        return;
    }
    // Right floats pass fromLeft as true, so they keep the right edge that PlaceFloatRight has
    // just set.
    child.Resize(d, 0, PercentChange(), fromLeft);
    if (SameRowId(context.rowId, child.rowId)) {
        context.rowWidthDelta += d;
    } else {
        context.rowId = child.rowId;
        context.rowWidthDelta = d;
    }
}

void CElemeLayoutCalc::PlaceInRow(
    CElemeRowContext& context, CElemeBaseAttrModel& child, int available, const CElemeBaseAttrModel* previous)
{
    const CElemeBaseAttrModel& parent = *child.parent;
    // A child already left of the content edge is left where it is. Otherwise it follows its row
    // neighbour: with that one's right at 200 and margin 10, a left margin of 5 puts the child at
    // 215.
    if (child.GetLeft() >= parent.GetContentLeft()) {
        int x0 = parent.GetContentLeft();
        if (previous && SameRowId(previous->rowId, child.rowId))
            x0 = previous->GetRight() + NonNegativeWhole(previous->GetMarginRight(false));
        child.ShiftX(x0 + static_cast<int>(child.margins.left.pixel) - child.GetLeft());
    }
    // The placement above used the old pixel value, so just the difference is added here.
    // Resolving the margin earlier would count that difference twice.
    if (child.margins.left.unit == UnitCode::Percent)
        child.ShiftX(ResolveMargin(child.margins.left, available));
    // rightOverflow says that the right margin was written by an earlier pass. It must be cleared
    // before the end is measured, or the old correction would hide a new overflow.
    if (child.rightOverflow != 0) {
        child.rightOverflow = 0;
        child.margins.right.Clear();
    }
    const int end = child.GetRight() + NonNegativeWhole(child.GetMarginRight(false));
    const int contentRight = parent.GetContentRight();
    if (contentRight >= end) {
        if (child.margins.right.unit == UnitCode::Percent)
            ResolveMargin(child.margins.right, available);
        return;
    }
    child.rightOverflow = 1;
    // The negative margin takes back what sticks out: an end at 530 with the content edge at 500
    // gives -30.
    int shift = contentRight - end;
    // The child starts wholly beyond the content edge. With an edge of 500, a child at 520 that is
    // 100 wide gets 500 - 620 = -120, or 300 - 620 = -320 once a wrap limit of 300 is set.
    if (contentRight < child.GetLeft()) {
        shift = context.rowWrapLimitSet ? context.rowWrapLimit - (child.GetLeft() + child.GetWidth())
                                        : contentRight - child.GetRight();
    }
    ResetUnitValue(&child.margins.right, child.margins.right.unit);
    SetUnitValueFromPixels(child.margins.right, shift, available);
    // The first overflowing child of the row sets the limit, and later ones measure against it.
    if (!context.rowWrapLimitSet) {
        context.rowWrapLimit = child.GetLeft() - NonNegativeWhole(child.GetMarginLeft());
        context.rowWrapLimitSet = true;
    }
}

void CElemeLayoutCalc::CentreChild(CElemeBaseAttrModel& child, int available)
{
    const int d = available - child.GetContentWidth();
    // A child wider than the container gets no margin and starts at the content edge. With 500
    // available and 200 of content the margin is 150.
    const int half = d < 0 ? 0 : d / 2;
    CUnitValue& margin = child.margins.left;
    margin.pixel = static_cast<float>(half);
    margin.value = static_cast<float>(half);
    margin.intPart = half;
    margin.fracPart = 0.0f;
    // The margin's unit is left as it is; the shift moves the child from where it stands to the
    // new offset.
    child.ShiftX(half - child.GetLeftInContainer());
}

void CElemeLayoutCalc::FlushFloatRightRow(CElemeRowContext& context, int available)
{
    const CElemeBaseAttrModel* right = nullptr;
    // Going backwards, each float finds its right neighbour already placed and sized. The size is
    // applied after the placement and grows leftwards, so the next float must see the final left
    // edge.
    for (auto it = context.pendingFloatRight.rbegin(); it != context.pendingFloatRight.rend(); ++it) {
        CElemeBaseAttrModel& child = **it;
        PlaceFloatRight(context, child, right, available);
        ApplyWidthSizing(context, child, available, true);
        UnionLocalRect(context, child);
        right = &child;
    }
    // The limit belongs to this row and must not reach the next one.
    context.floatRightLimit = CElemeRowContext::kUnsetLimit;
    context.pendingFloatRight.clear();
    context.pendingRowId.clear();
}

void CElemeLayoutCalc::PlaceFloatRight(
    CElemeRowContext& context, CElemeBaseAttrModel& child, const CElemeBaseAttrModel* right, int available)
{
    const CElemeBaseAttrModel& parent = *child.parent;
    const int contentRight = parent.GetContentRight();
    const int m = static_cast<int>(child.margins.right.pixel);
    // A negative right margin lets the float stick out past the content edge: edge 500 and margin
    // -20 put its right side at 520. The neighbour is not considered in this case.
    if (m < 0) {
        child.ShiftX(contentRight - m - child.GetRight());
    } else {
        // A neighbour that itself starts beyond the content edge gives no usable limit. Otherwise,
        // with x0 at 400 and a margin of 10, the float's right side lands at 390.
        int x0 = contentRight;
        if (right && right->GetLeft() <= contentRight)
            x0 = right->GetLeft() - NonNegativeWhole(right->GetMarginLeft());
        child.ShiftX(x0 - m - child.GetRight());
    }
    // A larger right margin pushes the float to the left, hence the minus sign.
    if (child.margins.right.unit == UnitCode::Percent)
        child.ShiftX(-ResolveMargin(child.margins.right, available));
    const int contentLeft = parent.GetContentLeft();
    if (contentLeft < child.GetLeft())
        child.margins.left.Clear();
    // The flag is recomputed on each pass and stays 0 while the float fits.
    child.leftOverflow = 0;
    if (child.GetLeft() >= contentLeft)
        return;
    child.leftOverflow = 1;
    const bool limitSet = context.floatRightLimit != CElemeRowContext::kUnsetLimit;
    // For the first float that overflows this is the distance past the content edge, such as -30
    // for a float at -30 with the edge at 0. Later ones in the row measure from the limit that the
    // first one leaves below.
    const int f = child.GetLeft() - (limitSet ? context.floatRightLimit : contentLeft);
    child.margins.left.unit = UnitCode::Px;
    SetUnitValueFromPixels(child.margins.left, f, available);
    if (!limitSet)
        context.floatRightLimit = child.GetRight() + NonNegativeWhole(child.GetMarginRight(false));
}

void CElemeLayoutCalc::ResolvePositionedPercent(CElemeRowContext& context, CElemeBaseAttrModel& child)
{
    const CElemeBaseAttrModel* parent = child.parent;
    CPageSide* view = GetView();
    // Percentages of a positioned child refer to the parent's box inside the borders, padding
    // included, or to the page when there is no parent.
    const int w = parent ? parent->GetWidth() - parent->GetBorderLeftRight() : PageWidth();
    const int h = parent ? parent->GetHeight() - parent->GetBorderTopBottom()
                         : (view ? view->GetPageData().height : 0);
    int dw = 0;
    int dh = 0;
    if (CBoxSides* position = child.position.get()) {
        bool rightDone = false;
        bool bottomDone = false;
        if (position->left.unit == UnitCode::Percent) {
            const int resolved = PercentOf(w, position->left);
            // The child moves by the change of the resolved value, so an offset going from 50 to
            // 60 shifts it by 10.
            child.ShiftX(resolved - static_cast<int>(position->left.pixel));
            position->left.pixel = static_cast<float>(resolved);
            // With both sides anchored, the move changes the gap on the right and the width has to
            // absorb it. A right distance of 80 against an offset of 50 and a margin of 10 widens
            // the child by 20.
            if (child.IsWidthAutoAnchored()) {
                dw = child.GetRightInContainer() - static_cast<int>(position->right.pixel)
                    - static_cast<int>(child.GetMarginRight(false));
                rightDone = true;
            }
        }
        if (position->top.unit == UnitCode::Percent) {
            const int resolved = PercentOf(h, position->top);
            child.ShiftY(resolved - static_cast<int>(position->top.pixel));
            position->top.pixel = static_cast<float>(resolved);
            if (child.IsHeightAuto() && !IsOpenOffset(position->bottom)) {
                dh = child.GetBottomInContainer() - static_cast<int>(position->bottom.pixel)
                    - static_cast<int>(child.GetMarginBottom());
                bottomDone = true;
            }
        }
        // Skipped when the left side has already turned the gap into a width change; doing it
        // again would replace that result.
        if (!rightDone) {
            int q = 0;
            if (position->right.unit == UnitCode::Percent) {
                const int resolved = PercentOf(w, position->right);
                q = resolved - static_cast<int>(position->right.pixel);
                position->right.pixel = static_cast<float>(resolved);
            }
            const int gap = child.GetRightInContainer() - static_cast<int>(position->right.pixel);
            if (child.IsWidthAutoAnchored())
                dw = gap - static_cast<int>(child.GetMarginRight(false));
            else if (position->left.unit == UnitCode::None)
                child.ShiftX(gap - q);
        }
        // Same rule as for the right side: a height change worked out from the top stands.
        if (!bottomDone) {
            int q = 0;
            if (position->bottom.unit == UnitCode::Percent) {
                const int resolved = PercentOf(h, position->bottom);
                q = resolved - static_cast<int>(position->bottom.pixel);
                position->bottom.pixel = static_cast<float>(resolved);
            }
            const int gap = child.GetBottomInContainer() - static_cast<int>(position->bottom.pixel);
            if (child.IsHeightAutoAnchored())
                dh = gap - static_cast<int>(child.GetMarginBottom());
            else if (position->top.unit == UnitCode::None)
                child.ShiftY(gap - q);
        }
    }
    // A percent width overrides the change derived from the anchors. At 40 percent of 500 with an
    // old pixel value of 150, dw becomes 50.
    if (child.width.unit == UnitCode::Percent) {
        const int resolved = PercentOf(w, child.width);
        dw = resolved - static_cast<int>(child.width.pixel);
        child.width.pixel = static_cast<float>(resolved);
    }
    // Both directions go into one resize, so a single change is posted. The bounds are extended
    // afterwards to take in the final box.
    ResizeResolved(child, dw, dh);
    UnionLocalRect(context, child);
}

void CElemeLayoutCalc::ResizeResolved(CElemeBaseAttrModel& child, int dw, int dh)
{
    if (dw != 0 || dh != 0)
        child.Resize(dw, dh, PercentChange(), false);
}

// ---- Padding, margins, borders ----

bool CElemeLayoutCalc::KeepOuterEdges(CElemeBaseAttrModel& element, int& dw, int& dh)
{
    // True tells the caller that the element is held by its own offsets or floats right, so it is
    // laid out again itself instead of having a change queued. A size fixed by two anchored sides
    // cannot grow, so dw or dh is set to 0 for the caller, which therefore must call this before
    // GrowBox.
    if (element.IsPositioned()) {
        const CBoxSides* position = element.position.get();
        if (element.IsWidthAutoAnchored())
            dw = 0;
        else if (!position || IsOpenOffset(position->left))
            element.ShiftX(-dw);
        if (element.IsHeightAutoAnchored())
            dh = 0;
        if (!position || IsOpenOffset(position->top))
            element.ShiftY(-dh);
        return true;
    }
    if (element.arrangement == Arrangement::FloatRight) {
        element.ShiftX(-dw);
        return true;
    }
    return false;
}

void CElemeLayoutCalc::GrowBox(CElemeBaseAttrModel& element, int dw, int dh)
{
    // The size is kept in the draw object when there is one and in outerRect otherwise. The local
    // rectangle grows in both cases.
    if (CElementDraw* draw = element.GetDrawObject()) {
        draw->GrowWidth(static_cast<float>(dw));
        draw->GrowHeight(static_cast<float>(dh));
    } else {
        element.outerRect.right += dw;
        element.outerRect.bottom += dh;
    }
    element.localRect.right += dw;
    element.localRect.bottom += dh;
}

void CElemeLayoutCalc::ApplyPadding(CElemeBaseAttrModel& element, const CBoxSides* newPadding)
{
    if (!newPadding)
        return;
    // The old values must be read before SetPadding replaces them.
    const float oldLeft = element.GetPaddingLeft();
    const float oldTop = element.GetPaddingTop();
    const float oldRight = element.GetPaddingRight();
    const float oldBottom = element.GetPaddingBottom();
    element.SetPadding(std::make_unique<CBoxSides>(*newPadding));
    // Going from 5 and 5 to 10 and 15 widens the box by 15, while the children below move by just
    // the 5 added on the left.
    int dw = static_cast<int>((newPadding->left.pixel + newPadding->right.pixel) - (oldLeft + oldRight));
    int dh = static_cast<int>((newPadding->top.pixel + newPadding->bottom.pixel) - (oldTop + oldBottom));
    const bool placedOwnWay = KeepOuterEdges(element, dw, dh);
    if (element.GetWidthSizing() != WidthSizing::Stretch)
        GrowBox(element, dw, dh);
    if (placedOwnWay)
        RelayoutElement(element);
    else
        QueuePaddingBorderChange(element, dw, dh);
    const int moveX = static_cast<int>(newPadding->left.pixel - oldLeft);
    const int moveY = static_cast<int>(newPadding->top.pixel - oldTop);
    if (moveX == 0 && moveY == 0)
        return;
    for (CElemeBaseAttrModel* child : element.children)
        child->MoveBy(moveX, moveY);
}

MarginResult CElemeLayoutCalc::ApplyMargins(CElemeBaseAttrModel& element, const CBoxSides& newMargins)
{
    // Checked before anything is stored: a container-sized element's margins
    // would need its parent's box placed again.
    if (element.IsWidthMaxOrMin() && element.parent)
        return MarginResult::RefusedSizedToContainer;
    // Compared before the new values are stored, since afterwards both sides would be equal. Just
    // right and bottom count here, and without a difference no relayout follows.
    const bool changed = element.margins.right.pixel != newMargins.right.pixel
        || element.margins.bottom.pixel != newMargins.bottom.pixel;
    // The container's width is the base for the bottom margin too, as CSS has it for percent
    // margins.
    const int container = ContainerWidth(element);
    element.margins.bottom = newMargins.bottom;
    if (element.margins.bottom.unit == UnitCode::Percent)
        ResolveMargin(element.margins.bottom, container);
    // In the flow the right margin is stored, for other arrangements the left one; the opposite
    // horizontal margin keeps its old value.
    CUnitValue& side = element.arrangement == Arrangement::Flow ? element.margins.right : element.margins.left;
    side = element.arrangement == Arrangement::Flow ? newMargins.right : newMargins.left;
    if (side.unit == UnitCode::Percent)
        ResolveMargin(side, container);
    if (changed) {
        element.prioritySelect = 0;
        element.Relayout();
    }
    return MarginResult::Applied;
}

// The style table must already hold the new border, with the old one passed in; a missing border
// counts as 0. Left and right both going from 1 to 3 give dw 4, and the contents move by dl 2.
void CElemeLayoutCalc::ApplyBoxDelta(const CBorderStyle* oldBorder, CElemeBaseAttrModel& element)
{
    const CStyleTable* style = element.GetStyleTable();
    const CBorderStyle* current = style ? &style->border : nullptr;
    auto width = [](const CBorderStyle* border, const CBorderSide CBorderStyle::*side) {
        return border ? SideWidth(border->*side) : 0;
    };
    const int dl = width(current, &CBorderStyle::left) - width(oldBorder, &CBorderStyle::left);
    const int dt = width(current, &CBorderStyle::top) - width(oldBorder, &CBorderStyle::top);
    const int dr = width(current, &CBorderStyle::right) - width(oldBorder, &CBorderStyle::right);
    const int db = width(current, &CBorderStyle::bottom) - width(oldBorder, &CBorderStyle::bottom);
    // A stretching box in the flow keeps its outer width, so a border change leaves its geometry
    // alone.
    if ((dl == 0 && dt == 0 && dr == 0 && db == 0)
        || (!element.IsPositioned() && element.GetWidthSizing() == WidthSizing::Stretch))
        return;
    int dw = dl + dr;
    int dh = dt + db;
    const bool placedOwnWay = KeepOuterEdges(element, dw, dh);
    GrowBox(element, dw, dh);
    if (dl != 0 || dt != 0)
        ShiftDescendants(element, dl, dt);
    if (placedOwnWay)
        RelayoutElement(element);
    else
        QueuePaddingBorderChange(element, dw, dh);
}

void CElemeLayoutCalc::ShiftDescendants(CElemeBaseAttrModel& element, int dx, int dy)
{
    for (CElemeBaseAttrModel* child : element.children) {
        child->outerRect.left += dx;
        child->outerRect.top += dy;
        child->offsetInParent.x += static_cast<float>(dx);
        child->offsetInParent.y += static_cast<float>(dy);
        if (CElementDraw* draw = child->GetDrawObject()) {
            draw->x += static_cast<float>(dx);
            draw->y += static_cast<float>(dy);
            draw->offsetX += static_cast<float>(dx);
            draw->offsetY += static_cast<float>(dy);
        }
        ShiftDescendants(*child, dx, dy);
    }
}

// ---- Queueing ----

void CElemeLayoutCalc::QueueRelayout(CElemeBaseAttrModel* element, bool checkFloat, int value)
{
    CPageSide* view = GetView();
    if (!element || !view)
        return;
    auto info = std::make_unique<CTChangeInfo>();
    info->code = ChangeCode::Relayout;
    // The flag is set just when the caller asks for the check and the element really floats right.
    info->floatRight = checkFloat && element->arrangement == Arrangement::FloatRight;
    info->reflowInRow = value;
    info->reflowChildren = false;
    view->GetQueue().PostWidthChange(element, std::move(info));
}

void CElemeLayoutCalc::QueueFirstChildRelayout(CElemeBaseAttrModel& element)
{
    // The children matter to this element's size just when its height is auto or its width is
    // container or content sized.
    if (!element.children.empty() && (element.IsHeightAuto() || element.IsWidthMaxOrMin()))
        QueueRelayout(element.children.front(), false, 0);
}

void CElemeLayoutCalc::QueuePaddingBorderChange(CElemeBaseAttrModel& element, int dx, int dy)
{
    CPageSide* view = GetView();
    if (!view)
        return;
    // Callers have already grown the box by dx and dy; this marks its row and tells the queue by
    // how much.
    view->GetDocument().GetRows().MarkChanged(element);
    view->GetQueue().PostPaddingBorderChange(&element, dx, dy);
}

// ---- Local rectangle ----

void CElemeLayoutCalc::FitToChildren(CElemeBaseAttrModel& element)
{
    if (element.children.empty()) {
        element.ResetLocalRect();
        return;
    }
    // The inverted start makes the first child set all four edges. The empty case has returned
    // above, so these extremes never reach the subtractions.
    CIntRect bounds{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const CElemeBaseAttrModel* child : element.children) {
        const CIntRect local = child->GetLocalRect(true);
        ExtendRect(bounds, local);
    }
    const int left = element.GetLeft();
    const int top = element.GetTop();
    // Left and top are at most 0: a child starting 30 inside the box gives 0, one sticking out by
    // 10 gives -10.
    element.SetLocalRect(std::min(bounds.left - left, 0), std::min(bounds.top - top, 0), bounds.right - left,
        bounds.bottom - top);
}

void CElemeLayoutCalc::SizeFromDrawObject(CElemeBaseAttrModel& element)
{
    // A leaf takes the drawn size, cut to whole pixels; without a draw object its local rectangle
    // stays as it was.
    if (!element.children.empty()) {
        ComputeLocalExtent(element);
        return;
    }
    if (const CElementDraw* draw = element.GetDrawObject()) {
        element.localRect.right = static_cast<int>(draw->width);
        element.localRect.bottom = static_cast<int>(draw->height);
    }
}

void CElemeLayoutCalc::ComputeLocalExtent(CElemeBaseAttrModel& element)
{
    // Starting from the element's own edges keeps the extent from falling below its box. With the
    // box from 100 to 300 and a child reaching 340, the local right becomes 240. Left and top are
    // not changed.
    int right = element.GetRight();
    int bottom = element.GetBottom();
    for (const CElemeBaseAttrModel* child : element.children) {
        right = std::max(right, child->GetRight());
        bottom = std::max(bottom, child->GetBottom());
    }
    element.localRect.right = right - element.GetLeft();
    element.localRect.bottom = bottom - element.GetTop();
}

void CElemeLayoutCalc::GetCentredRect(CElemeBaseAttrModel& element, CIntRect& rect)
{
    const CElemeBaseAttrModel* parent = element.parent;
    if (!element.centred || !parent)
        return;
    // The rectangle takes in the place before the move, so it must be read before the shift below.
    // The method moves the element as well as extending rect.
    const CIntRect own = element.GetRect();
    ExtendRect(rect, own);
    const int room = parent->GetWidth() - static_cast<int>(parent->GetPaddingLeftRight());
    // For a parent at 50 with 480 of room and an element 200 wide, the new left is 50 + 140 = 190.
    const float left = static_cast<float>(parent->GetLeft() + (room - element.GetWidth()) / 2);
    const float dx = left - static_cast<float>(element.GetLeft());
    element.offsetInParent.x += dx;
    if (CElementDraw* draw = element.GetDrawObject()) {
        draw->x += dx;
        draw->offsetX += dx;
    }
}
