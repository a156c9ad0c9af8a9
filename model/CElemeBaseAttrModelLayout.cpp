// Moving, sizing and re-placing an element.
#include "model/CElemeBaseAttrModel.h"

#include "model/CElementDraw.h"
#include "model/CPageData.h"
#include "model/CPageSide.h"
#include "model/helpers/Catalogues.h"
#include "model/helpers/CssHelpers.h"
#include "model/helpers/LayoutHelpers.h"
#include "model/helpers/RectHelpers.h"
#include "model/helpers/StyleCopy.h"

#include <algorithm>
#include <vector>

namespace {

// Draw positions are page positions, so a move carries the descendants'
// draw objects along. The drawing caches of moved styles no longer fit while
// the view asks for it.
void MoveDescendants(CElemeBaseAttrModel& element, int dx, int dy, bool freeCaches)
{
    for (CElemeBaseAttrModel* child : element.children) {
        if (freeCaches)
            FreeBorderCache(child->GetStyleTable(false));
        // Just x and y change for descendants. Their offsetInParent is relative to the parent,
        // which moved by the same amount, so it still holds.
        if (CElementDraw* draw = child->GetDrawObject()) {
            draw->x += static_cast<float>(dx);
            draw->y += static_cast<float>(dy);
        }
        MoveDescendants(*child, dx, dy, freeCaches);
    }
}

// The amount a side of the position block takes, stored by the side's unit:
// pixels, none and unset hold the amount itself (unset becomes pixels),
// percent keeps percent of `base`, other units stay as they are.
void StorePositionSide(CUnitValue& side, int amount, int base)
{
    switch (side.unit) {
    case UnitCode::Unset:
    case UnitCode::Px:
    case UnitCode::None:
        side.intPart = amount;
        side.value = static_cast<float>(amount);
        side.pixel = static_cast<float>(amount);
        // None is deliberately not turned into pixels: SyncPositionBlock tests for it after this
        // call to decide whether the opposite side must be stored.
        if (side.unit == UnitCode::Unset)
            side.unit = UnitCode::Px;
        break;
    case UnitCode::Percent:
        SetUnitValueFromPixels(side, amount, base);
        break;
    default:
        break;
    }
}

// The content box the element's lengths in percent refer to.
int ContainerContentWidth(const CElemeBaseAttrModel& element)
{
    const CElemeBaseAttrModel* parent = element.parent;
    if (!parent)
        return element.page ? element.page->width : 0;
    // A positioned element measures against the parent's box inside the borders, a flow element
    // against the box inside the padding too. A parent 500 wide with 10 of borders and 40 of
    // padding gives 490 for the first and 450 for the second.
    int base = parent->GetWidth() - parent->GetBorderLeftRight();
    if (!element.IsPositioned())
        base -= static_cast<int>(parent->GetPaddingLeftRight());
    return base;
}

int ContainerContentHeight(const CElemeBaseAttrModel& element)
{
    const CElemeBaseAttrModel* parent = element.parent;
    if (!parent)
        return element.page ? element.page->height : 0;
    int base = parent->GetHeight() - parent->GetBorderTopBottom();
    if (!element.IsPositioned())
        base -= static_cast<int>(parent->GetPaddingTopBottom());
    return base;
}

// Unlike StorePositionSide, which leaves units other than pixels and percent alone, everything but
// percent goes through SetPixelLength here.
void StoreContentLength(CUnitValue& length, int pixels, int base)
{
    if (length.unit == UnitCode::Percent)
        SetUnitValueFromPixels(length, pixels, base);
    else
        SetPixelLength(length, pixels);
}

}

void CElemeBaseAttrModel::MoveBy(int dx, int dy)
{
    // Both the layout values and the draw object hold the position, so they must move by the same
    // amount or drawing and layout drift apart.
    offsetInParent.x += static_cast<float>(dx);
    offsetInParent.y += static_cast<float>(dy);
    outerRect = {outerRect.left + dx, outerRect.top + dy, outerRect.right + dx, outerRect.bottom + dy};
    if (drawObject) {
        drawObject->x += static_cast<float>(dx);
        drawObject->y += static_cast<float>(dy);
        drawObject->offsetX += static_cast<float>(dx);
        drawObject->offsetY += static_cast<float>(dy);
    }
    const CPageSide* view = GetPageView();
    const bool freeCaches = view && view->cacheMark != 0;
    // The element's own cache is freed here because MoveDescendants starts with the children.
    if (freeCaches)
        FreeBorderCache(GetStyleTable(false));
    MoveDescendants(*this, dx, dy, freeCaches);
}

void CElemeBaseAttrModel::Resize(int dx, int dy, bool fromLeftTop)
{
    // Growing from the left top keeps the right and bottom edges in place: a box from 100 to 200
    // with dx 20 becomes 80 to 200, otherwise 100 to 220.
    if (fromLeftTop) {
        outerRect.left -= dx;
        outerRect.top -= dy;
    } else {
        outerRect.right += dx;
        outerRect.bottom += dy;
    }
    // The local rectangle is measured from the element's own corner, so growth lands on its right
    // and bottom whichever edge was moved.
    localRect.right += dx;
    localRect.bottom += dy;
    // The stored length follows the box just where the size comes from the content: an auto height
    // or a shrinking width. Other lengths keep what they hold, so the caller has to store them,
    // for example with StoreContentSize.
    if (IsHeightAuto()) {
        height.pixel += static_cast<float>(dy);
        height.intPart += dy;
    }
    if (GetWidthSizing() == WidthSizing::Shrink) {
        width.pixel += static_cast<float>(dx);
        width.intPart += dx;
    }
    if (!drawObject)
        return;
    drawObject->GrowWidth(static_cast<float>(dx));
    drawObject->GrowHeight(static_cast<float>(dy));
    // The draw object has grown to the right and down by now; moving it back by the same amount
    // puts the growth on the left and top, as in outerRect.
    if (fromLeftTop) {
        drawObject->x -= static_cast<float>(dx);
        drawObject->y -= static_cast<float>(dy);
        drawObject->offsetX -= static_cast<float>(dx);
        drawObject->offsetY -= static_cast<float>(dy);
    }
    // The text was laid out for the old size.
    drawObject->InvalidateTextLayout();
}

void CElemeBaseAttrModel::ShiftDrawn(float dx, float dy)
{
    if (drawObject) {
        drawObject->x += dx;
        drawObject->y += dy;
        drawObject->offsetX += dx;
        drawObject->offsetY += dy;
    }
    outerRect = ShiftRect(outerRect, dx, dy);
}

void CElemeBaseAttrModel::PlaceAfterDrag(float dx, float dy)
{
    if (drawObject) {
        drawObject->offsetX += dx;
        drawObject->offsetY += dy;
        // x and y are set from GetLeft and GetTop plus the drag distance, while ShiftDrawn adds to
        // what they held. Both are read before outerRect is shifted below.
        drawObject->x = static_cast<float>(GetLeft()) + dx;
        drawObject->y = static_cast<float>(GetTop()) + dy;
    }
    outerRect = ShiftRect(outerRect, dx, dy);
}

// Each argument is how far one edge moves, not a size. With left -5 and right 10 the box starts 5
// further left and becomes 15 wider. outerRect is not touched, and without a draw object nothing
// happens.
void CElemeBaseAttrModel::MoveDrawnEdges(float left, float top, float right, float bottom)
{
    if (!drawObject)
        return;
    drawObject->x += left;
    drawObject->offsetX += left;
    drawObject->GrowWidth(right - left);
    drawObject->y += top;
    drawObject->offsetY += top;
    drawObject->GrowHeight(bottom - top);
}

void CElemeBaseAttrModel::StoreContentSize(bool widthChanged, bool heightChanged)
{
    if (widthChanged) {
        // Padding is taken off before storing. A width of 300 with 20 of padding gives 280, and a
        // percent width in a container of 560 then becomes 50 percent.
        const int content = static_cast<int>(static_cast<float>(GetWidth()) - GetPaddingLeftRight());
        StoreContentLength(width, content, ContainerContentWidth(*this));
    }
    if (heightChanged) {
        const int content = static_cast<int>(static_cast<float>(GetHeight()) - GetPaddingTopBottom());
        StoreContentLength(height, content, ContainerContentHeight(*this));
    }
}

std::wstring CElemeBaseAttrModel::GetTagName() const
{
    if (!customTag.empty())
        return customTag;
    // A template answers with the tag of the kind it stands for, unless a custom tag was set.
    return ElementKindTag(kind == ElemeKind::Template ? instanceKind : kind);
}

void CElemeBaseAttrModel::SyncPositionBlock(bool fixWidth, bool create)
{
    if (!IsPositioned())
        return;
    // layoutByte is reset even when create is false; that flag decides whether the offsets are
    // written at all, also into a block that already exists.
    layoutByte = 0;
    if (!create)
        return;
    if (!position)
        position = std::make_unique<CBoxSides>();

    // The parent's padding stays in the base, because positioned offsets count from the inner edge
    // of the border.
    const int baseWidth = parent ? parent->GetWidth() - parent->GetBorderLeftRight() : (page ? page->width : 0);
    const int baseHeight =
        parent ? parent->GetHeight() - parent->GetBorderTopBottom() : (page ? page->height : 0);
    StorePositionSide(position->left, static_cast<int>(GetLeftInContainer() - GetMarginLeft()), baseWidth);
    // The right offset matters just when left has no value of its own. StorePositionSide keeps
    // None and turns an unset side into pixels, so an unset left becomes the anchor and right is
    // skipped. Top and bottom below work the same way.
    if (position->left.unit == UnitCode::None) {
        StorePositionSide(position->right, static_cast<int>(GetRightInContainer() - GetMarginRight(false)),
            baseWidth);
    }
    StorePositionSide(position->top, static_cast<int>(GetTopInContainer() - GetMarginTop()), baseHeight);
    if (position->top.unit == UnitCode::None) {
        StorePositionSide(position->bottom, static_cast<int>(GetBottomInContainer() - GetMarginBottom()),
            baseHeight);
    }
    // A width stretched between two anchored sides would follow the container; the pixel unit pins
    // it.
    if (fixWidth && IsWidthAutoAnchored())
        width.unit = UnitCode::Px;
}

void CElemeBaseAttrModel::TakeDrawnGeometry(CElementList& siblings)
{
    // Size first, since the position block below is written for a positioned element and then ends
    // the work.
    StorePositionSide(width, GetWidth(), 0);
    StorePositionSide(height, GetHeight(), 0);
    if (IsPositioned()) {
        SyncPositionBlock(true, true);
        return;
    }
    // Where the flow would put the box without margins: beside the boxes
    // before it in its row, below the rows before that.
    int flowLeft = 0;
    int flowTop = 0;
    std::vector<CElemeBaseAttrModel*> rowBefore;
    // The flow places a box after those before it in the list, so the scan stops at this element.
    // Positioned and undisplayed boxes take no room in the flow.
    for (CElemeBaseAttrModel* other : siblings) {
        if (other == this)
            break;
        if (other->IsPositioned() || !other->IsDisplayed())
            continue;
        // An element without a row id has no row mates, and each counted box before it pushes it
        // down. In a row, a box at left 10 that is 100 wide with a right margin of 5 gives
        // flowLeft 115.
        if (!rowId.empty() && SameRowId(other->rowId, rowId)) {
            rowBefore.push_back(other);
            flowLeft = std::max(flowLeft, other->GetLeftInContainer() + other->GetWidth()
                                              + static_cast<int>(other->GetMarginRight(false)));
        } else
            flowTop = std::max(flowTop, other->GetTopInContainer() + other->GetHeight()
                                            + static_cast<int>(other->GetMarginBottom()));
    }
    // Boxes side by side in one row stay side by side in a browser only
    // as floats.
    if (!rowBefore.empty()) {
        floatLeft = true;
        for (CElemeBaseAttrModel* other : rowBefore)
            other->floatLeft = true;
    }
    // The margin makes up the distance from the flow's place to the drawn one: drawn at 130 with
    // flowLeft 115 gives 15. It turns negative when the box was drawn further left or higher than
    // the flow would put it.
    StorePositionSide(margins.left, GetLeftInContainer() - flowLeft, 0);
    StorePositionSide(margins.top, GetTopInContainer() - flowTop, 0);
}

int CElemeBaseAttrModel::GetFreeExtentInContainer() const
{
    const float contentLeft = static_cast<float>(GetContentLeft());
    const bool floatRight = arrangement == Arrangement::FloatRight;
    // Just the Min unit needs the walk outwards; with another unit the box's own content width is
    // the answer, or 0 for a right float.
    if (width.unit != UnitCode::Min)
        return floatRight ? 0 : GetContentRight() - GetContentLeft();

    // Walk out through the shrink-to-fit ancestors to the first one with a
    // width of its own; their insets on the growing side take room.
    float insets = 0.0f;
    const CElemeBaseAttrModel* ancestor = parent;
    // A shrinking ancestor can grow with its content and so sets no limit. For a box in the flow
    // at content left 100, inside one shrinking parent with 10 of right padding on a page 1000
    // wide, the result is 1000 - 10 - 100 = 890.
    while (ancestor && ancestor->GetWidthSizing() == WidthSizing::Shrink) {
        insets += floatRight ? ancestor->GetPaddingLeft() + static_cast<float>(ancestor->GetBorderLeftWidth())
                             : ancestor->GetPaddingRight() + static_cast<float>(ancestor->GetBorderRightWidth());
        ancestor = ancestor->parent;
    }
    float edge = static_cast<float>(page ? page->width : 0);
    if (ancestor)
        edge = static_cast<float>(floatRight ? ancestor->GetContentLeft() : ancestor->GetContentRight());
    return static_cast<int>(edge - insets - contentLeft);
}
