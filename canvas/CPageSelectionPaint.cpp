/*
 * Picks, measures and paints the selection from the elements' rectangles. SelectInRect feeds Add,
 * and HitSelected sets the pending element that Add later replaces. GetExtendedBounds supplies the
 * part of the repaint rectangle that lies beyond the plain boxes, so anything the overlays draw
 * outside a box must be counted there. Rectangles stay in page units until painting, where
 * PaintDragRect applies the page origin, zoom and scroll to bounds_.
 */
#include "canvas/CPageSelection.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>

#include "canvas/CPageDraw.h"
#include "canvas/ElementDataImages.h"
#include "canvas/draw/BaseDraw.h"
#include "canvas/draw/CDrawBrush.h"
#include "canvas/draw/CDrawPen.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CElemeOutline.h"
#include "model/CElementRotation.h"
#include "model/CShadowStyle.h"
#include "model/CStyleTable.h"
#include "model/CTransformStyle.h"
#include "model/helpers/CssHelpers.h"
#include "model/helpers/RectHelpers.h"
#include "store/CConfigColors.h"

namespace {

// Widens the rectangle by the positive sides (left and top outwards).
void GrowByPositiveSides(CIntRect& rect, const CBoxSides& sides)
{
    // Negative sides count as zero, so the rectangle never shrinks: a left side of 10 moves the
    // edge 10 outwards, while -10 leaves it alone.
    rect.left -= std::max(0, int(sides.left.pixel));
    rect.top -= std::max(0, int(sides.top.pixel));
    rect.right += std::max(0, int(sides.right.pixel));
    rect.bottom += std::max(0, int(sides.bottom.pixel));
}

// The bounding box of the element's box with its handle margin as its
// transform shows it; empty without a transform.
CIntRect TransformedHandleArea(const CElemeBaseAttrModel& element, int margin)
{
    const CStyleTable* style = element.GetStyleTable();
    if (!style || !style->transform)
        return {};
    const CIntRect box = element.GetRect();
    const float m = float(margin);
    const float width = float(box.right - box.left);
    const float height = float(box.bottom - box.top);
    const CTransformStyle& transform = *style->transform;
    CElementRotation rotation;
    rotation.SetTransform(&transform);
    // The transform origin is resolved against the bare box and then shifted by the margin, so the
    // pivot stays on the same point of the element. With width 100, margin 5 and an origin that
    // resolves to 50, the pivot is 55 in a box 110 wide.
    rotation.SetBox(0.0f, 0.0f, width + 2 * m, height + 2 * m, ResolvePositionOffset(transform.origin.x, width) + m,
                    ResolvePositionOffset(transform.origin.y, height) + m);
    const std::unique_ptr<CElemeOutline> outline = rotation.BuildOutline();
    if (!outline)
        return {};
    const float l = float(box.left) - m;
    const float t = float(box.top) - m;
    const float r = float(box.right) + m;
    const float b = float(box.bottom) + m;
    // The corners run clockwise from the top left and must match the order of the outline's
    // displacements, which are added by index.
    const CFloatPair corners[4] = {{l, t}, {r, t}, {r, b}, {l, b}};
    // Starting from the opposite extremes lets the first corner set all four limits.
    float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
    for (int i = 0; i < 4; ++i) {
        const float x = corners[i].x + outline->displacement[i].x;
        const float y = corners[i].y + outline->displacement[i].y;
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    // Rounded outwards so that partly covered units are included: 10.2 to 20.4 becomes 10 to 21.
    return {int(std::floor(minX)), int(std::floor(minY)), int(std::ceil(maxX)), int(std::ceil(maxY))};
}

}

bool CPageSelection::IsSingleEmptyContainer() const
{
    return GetCount() == 1 && elements_.front()->CanHoldChildren(true) && elements_.front()->children.empty();
}

void CPageSelection::SelectInRect(const CElementList& list, const CIntRect& rect)
{
    for (CElemeBaseAttrModel* element : list) {
        const CIntRect box = element->GetRect();
        // Both corners of the box must lie inside, so a box whose right edge is 100 needs a
        // rectangle with its right edge at 101 or more.
        const bool inside = box.left >= rect.left && box.top >= rect.top && box.left < rect.right &&
                            box.top < rect.bottom && box.right >= rect.left && box.bottom >= rect.top &&
                            box.right < rect.right && box.bottom < rect.bottom;
        // An element that is taken is not searched further, so its children are not added along
        // with it. The first one added to an empty selection fixes the parent for the rest, and
        // one that was already selected is toggled off by Add.
        if (element->preview == 0 && element->masterCopy == 0 && inside)
            Add(element, true);
        else if (!element->children.empty())
            SelectInRect(element->children, rect);
    }
    layerRefused_ = 0;
}

bool CPageSelection::HitSelected(int x, int y)
{
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        const CIntRect box = (*it)->GetRect();
        if (x >= box.left && x < box.right && y >= box.top && y < box.bottom) {
            pending_ = *it;
            return true;
        }
    }
    // After a miss the earlier pending element is left as it was.
    return false;
}

CIntRect CPageSelection::GetExtendedBounds() const
{
    if (!moveStyle_ || (moveStyle_->marginShown == 0 && moveStyle_->positionShown == 0))
        return {};
    CIntRect all;
    for (const CElemeBaseAttrModel* element : elements_) {
        CIntRect rect = element->GetRect();
        if (moveStyle_->marginShown != 0)
            GrowByPositiveSides(rect, element->margins);
        if (moveStyle_->positionShown != 0 && element->position)
            GrowByPositiveSides(rect, *element->position);
        const CStyleTable* style = element->GetStyleTable();
        if (style && style->shadow) {
            const CShadowStyle& shadow = *style->shadow;
            // A shadow reaches blur plus spread beyond the box and is then shifted by its offset.
            // A reach of 10 with a horizontal offset of 4 moves left by -10 + 4 = -6 and right by
            // 10 + 4 = 14.
            const float reach = shadow.blur.pixel + shadow.spread.pixel;
            rect.left = int(float(rect.left) - reach + shadow.offsetX.pixel);
            rect.top = int(float(rect.top) - reach + shadow.offsetY.pixel);
            rect.right = int(float(rect.right) + reach + shadow.offsetX.pixel);
            rect.bottom = int(float(rect.bottom) + reach + shadow.offsetY.pixel);
        }
        all = UnionRects(all, rect);
        if (element->GetDrawObject())
            all = UnionRects(all, TransformedHandleArea(*element, HandleMargin()));
    }
    return all;
}

void CPageSelection::Paint(int scrollX, int scrollY)
{
    for (CElemeBaseAttrModel* element : elements_) {
        CPageDraw* draw = CPageDraw::Of(element->GetDrawObject());
        if (!draw)
            continue;
        draw->SetScroll(scrollX, scrollY);
        draw->PaintHandles(element->handleRects, nullptr);
    }
    if (moving_ != 0 && HasSelection() && singleBox_ == 0)
        PaintDragRect();
}

void CPageSelection::PaintDragRect()
{
    if (!draw_ || !moveStyle_ || !IsFirstMovable())
        return;
    const CConfigColors::Argb& fill = moveStyle_->moveFillColor;
    const CConfigColors::Argb& line = moveStyle_->moveBorderColor;
    CDrawBrush brush(fill.a, fill.r, fill.g, fill.b);
    CDrawPen pen(line.a, line.r, line.g, line.b, 1.0f, moveStyle_->moveBorderStyle);
    const float originX = origin_ ? float(origin_->left) : 0.0f;
    const float originY = origin_ ? float(origin_->top) : 0.0f;
    // Page units become canvas pixels here: with origin 20, left 100, scroll 30 and zoom 2, x is
    // 20 + 200 - 60 = 160.
    const float x = originX + float(bounds_.left) * zoom_ - float(scrollX_) * zoom_;
    const float y = originY + float(bounds_.top) * zoom_ - float(scrollY_) * zoom_;
    const float width = float(bounds_.right - bounds_.left) * zoom_;
    const float height = float(bounds_.bottom - bounds_.top) * zoom_;
    draw_->PrepareBrush(&brush);
    draw_->PreparePen(&pen);
    draw_->DrawRect(&pen, x, y, width, height);
    // The fill starts one pixel further in, so it does not tint the top and left lines of the
    // outline.
    draw_->FillRect(&brush, x + 1.0f, y + 1.0f, width - 1.0f, height - 1.0f);
}

void CPageSelection::RefreshFocusImages()
{
    CElemeBaseAttrModel* first = GetFirst();
    if (!first)
        return;
    CPageView* view = GetPageView();
    RefreshElementImage(first, view, true);
    RefreshElementStyleImages(first, view);
}
