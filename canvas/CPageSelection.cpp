#include "canvas/CPageSelection.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "canvas/CPageDraw.h"
#include "canvas/CPageView.h"
#include "canvas/draw/BaseDraw.h"
#include "model/CActionHistory.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/helpers/ElementList.h"
#include "model/CElemeLayoutCalc.h"
#include "model/CPageData.h"
#include "model/CRowTable.h"
#include "model/CTEventQueue.h"
#include "model/helpers/CssHelpers.h"
#include "model/helpers/RectHelpers.h"
#include "model/helpers/StyleCopy.h"
#include "shell/CTAVROSoftApp.h"

namespace {

constexpr int kHandleMarginAtFullZoom = 5;
constexpr int kViewMargin = 2;
// The layer pane drops the list's tree items, then rebuilds them.
constexpr int kNotifyLayerBefore = 6;
constexpr int kNotifyLayerAfter = 4;

CIntRect Shifted(const CIntRect& rect, float dx, float dy)
{
    const auto shift = [](std::int32_t value, float delta) {
        return static_cast<std::int32_t>(static_cast<float>(value) + delta);
    };
    return {shift(rect.left, dx), shift(rect.top, dy), shift(rect.right, dx), shift(rect.bottom, dy)};
}

void FreeCachesOfTree(CElemeBaseAttrModel* element)
{
    FreeBorderCache(element->GetStyleTable(false));
    for (CElemeBaseAttrModel* child : element->children)
        FreeCachesOfTree(child);
}

// The content box the element's lengths in percent refer to.
int ContainerContentWidth(const CElemeBaseAttrModel& element)
{
    const CElemeBaseAttrModel* parent = element.parent;
    if (!parent)
        return element.page ? element.page->width : 0;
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

void StoreContentLength(CUnitValue& length, int pixels, int base)
{
    if (length.unit == UnitCode::Percent) {
        SetUnitValueFromPixels(length, pixels, base);
        return;
    }
    length.pixel = static_cast<float>(pixels);
    length.value = static_cast<float>(pixels);
    length.intPart = pixels;
    length.fracPart = 0.0f;
    length.unit = UnitCode::Px;
}

}

void CPageSelection::SetScrollOrigin(int x, int y)
{
    scrollX_ = x;
    scrollY_ = y;
}

CIntRect CPageSelection::ToViewRect(const CIntRect& rect) const
{
    return {rect.left - scrollX_, rect.top - scrollY_, rect.right - scrollX_, rect.bottom - scrollY_};
}

CPageView* CPageSelection::GetPageView() const
{
    return pageView_ ? pageView_ : TheApp().GetCurrentView();
}

// ---- Membership ----

int CPageSelection::Add(CElemeBaseAttrModel* element, bool checkLayer)
{
    // Borrowed copies (master clones, template content) are never selected.
    if (!element || !element->GetDrawObject() || element->masterCopy != 0)
        return 1;
    if (pending_ && pending_->GetId() != element->GetId()) {
        elements_.remove(pending_);
        members_.erase(pending_);
        pending_ = nullptr;
        RecomputeBounds();
    }
    if (checkLayer && HasSelection() && element->GetParentId() != elements_.front()->GetParentId()) {
        layerRefused_ = 1;
        return 0;
    }
    if (!Find(element)) {
        ExtendBounds(element);
        element->GetDrawObject()->selected = 1;
        elements_.push_back(element);
        members_.insert(element);
    } else if (checkLayer) {
        Remove(element);
    }
    singleBox_ = GetCount() == 1 && elements_.front()->IsChildlessBox() ? 1 : 0;
    return 1;
}

void CPageSelection::Remove(CElemeBaseAttrModel* element)
{
    if (!Find(element))
        return;
    elements_.remove(element);
    members_.erase(element);
    if (element->GetDrawObject())
        element->GetDrawObject()->selected = 0;
    if (pending_ == element)
        pending_ = nullptr;
    RecomputeBounds();
    singleBox_ = GetCount() == 1 && elements_.front()->IsChildlessBox() ? 1 : 0;
}

bool CPageSelection::Find(const CElemeBaseAttrModel* element) const
{
    return members_.count(element) != 0;
}

void CPageSelection::Clear(bool destroy)
{
    for (CElemeBaseAttrModel* element : elements_) {
        if (destroy)
            DeleteElement(element);
        else if (element->GetDrawObject())
            element->GetDrawObject()->selected = 0;
    }
    elements_.clear();
    members_.clear();
    pending_ = nullptr;
    singleBox_ = 0;
    bounds_ = {};
    dragX_ = 0.0f;
    dragY_ = 0.0f;
}

bool CPageSelection::TakeLayerRefusal(bool clear)
{
    const bool refused = layerRefused_ != 0;
    if (clear)
        layerRefused_ = 0;
    return refused;
}

// ---- Geometry ----

void CPageSelection::ExtendBounds(const CElemeBaseAttrModel* element)
{
    bounds_ = UnionRects(bounds_, element->GetLocalRect(true));
}

void CPageSelection::RecomputeBounds()
{
    bounds_ = {};
    for (const CElemeBaseAttrModel* element : elements_)
        ExtendBounds(element);
    if (elements_.empty()) {
        dragX_ = 0.0f;
        dragY_ = 0.0f;
    }
}

CIntRect CPageSelection::GetBounds() const
{
    return GetHandleBounds(bounds_);
}

int CPageSelection::HandleMargin() const
{
    return zoom_ == 1.0f ? kHandleMarginAtFullZoom : static_cast<int>(kHandleMarginAtFullZoom / zoom_ + 2.0f);
}

CIntRect CPageSelection::GetHandleBounds(const CIntRect& rect) const
{
    const CPageView* view = GetPageView();
    if (elements_.empty() || !view)
        return {};
    if (draw_ ? !draw_->SupportsPartialRedraw() : !view->SupportsPartialRedraw())
        return {};
    const int margin = HandleMargin();
    const CIntRect handles = UnionRects({rect.left - margin, rect.top - margin, rect.right + margin, rect.bottom + margin},
                                        GetExtendedBounds());
    return {handles.left - (scrollX_ + kViewMargin), handles.top - (scrollY_ + kViewMargin),
        handles.right - scrollX_ + kViewMargin, handles.bottom - scrollY_ + kViewMargin};
}

void CPageSelection::BeginDragBounds()
{
    pending_ = nullptr;
    if (!HasSelection()) {
        startBounds_ = {};
        return;
    }
    RecomputeBounds();
    startBounds_ = GetBounds();
}

// ---- Drag ----

bool CPageSelection::IsFirstMovable() const
{
    return HasSelection() && elements_.front()->masterCopy == 0 && elements_.front()->movable != 0;
}

void CPageSelection::MoveBy(float dx, float dy)
{
    moving_ = 1;
    if (HasSelection() && elements_.front()->centred)
        dx = 0.0f;
    dragX_ += dx;
    dragY_ += dy;
    lastStepX_ = dx;
    lastStepY_ = dy;
    bounds_ = Shifted(bounds_, dx, dy);
    if (singleBox_ == 0 || !IsFirstMovable())
        return;
    CElemeBaseAttrModel* element = elements_.front();
    CPageDraw* draw = element->GetDrawObject();
    draw->x += dx;
    draw->y += dy;
    draw->offsetX += dx;
    draw->offsetY += dy;
    element->outerRect = Shifted(element->outerRect, dx, dy);
    FreeBorderCache(element->GetStyleTable(false));
}

void CPageSelection::ResizeBy(int handle, float dx, float dy, bool keepSquare, bool applyToStyle)
{
    if (GetCount() != 1)
        return;
    applyToStyle_ = applyToStyle ? 1 : 0;
    CElemeBaseAttrModel* element = elements_.front();
    CPageDraw* draw = element->GetDrawObject();
    const float contentWidth = std::trunc(static_cast<float>(element->GetWidth()) - element->GetPaddingLeftRight());
    const float contentHeight =
        std::trunc(static_cast<float>(element->GetHeight()) - element->GetPaddingTopBottom());

    if (keepSquare && handle == kHandleBottomRight) {
        if (draw->height > draw->width) {
            dx = 0.0f;
            dy = draw->width - draw->height;
        } else if (draw->width > draw->height) {
            dy = 0.0f;
            dx = draw->height - draw->width;
        } else {
            float d = dx == 0.0f ? dy : dx;
            if (dx != 0.0f && dy != 0.0f)
                d = std::copysign(std::min(std::fabs(dx), std::fabs(dy)), dx);
            dx = d;
            dy = d;
        }
    }
    const bool leftEdge = handle == kHandleTopLeft || handle == kHandleBottomLeft || handle == kHandleLeft;
    const bool rightEdge = handle == kHandleTopRight || handle == kHandleRight || handle == kHandleBottomRight;
    const bool topEdge = handle == kHandleTopLeft || handle == kHandleTop || handle == kHandleTopRight;
    const bool bottomEdge = handle == kHandleBottomLeft || handle == kHandleBottom || handle == kHandleBottomRight;
    // The content box never becomes negative, whichever edge moves.
    if (rightEdge && dx < -contentWidth)
        dx = -contentWidth;
    if (leftEdge && dx > contentWidth)
        dx = contentWidth;
    if (bottomEdge && dy < -contentHeight)
        dy = -contentHeight;
    if (topEdge && dy > contentHeight)
        dy = contentHeight;
    resizing_ = 1;
    handle_ = handle;

    if (!leftEdge && !rightEdge)
        dx = 0.0f;
    if (!topEdge && !bottomEdge)
        dy = 0.0f;
    if (leftEdge) {
        draw->x += dx;
        draw->offsetX += dx;
        draw->width -= dx;
    } else if (rightEdge) {
        draw->width += dx;
    }
    if (topEdge) {
        draw->y += dy;
        draw->offsetY += dy;
        draw->height -= dy;
    } else if (bottomEdge) {
        draw->height += dy;
    }
    dragX_ += dx;
    dragY_ += dy;
    bounds_ = element->GetRect();
}

void CPageSelection::SaveSnapshots()
{
    if (singleBox_ != 0) {
        elements_.front()->SaveGeometrySnapshot();
        return;
    }
    for (CElemeBaseAttrModel* element : elements_)
        element->SaveGeometrySnapshot();
}

bool CPageSelection::EndDrag(CIntRect& out, bool record)
{
    if (moving_ == 0 && resizing_ == 0)
        return false;
    if (record && history_) {
        if (applyToStyle_ != 0)
            SaveSnapshots();
        const int dx = static_cast<int>(dragX_);
        const int dy = static_cast<int>(dragY_);
        if (resizing_ != 0)
            history_->AddChangeSize(elements_, handle_, dx, dy, resizeActionOption_);
        else
            history_->AddMove(elements_, dx, dy, applyToStyle_);
    }
    if (resizing_ != 0) {
        EndResize(out);
        return true;
    }
    const bool moved = EndMove(out);
    ResetDrag();
    return moved;
}

bool CPageSelection::EndMove(CIntRect& out)
{
    if (!IsFirstMovable())
        return false;
    CPageView* view = GetPageView();
    const bool layout = layoutAfterDrag_ != 0 && view;
    if (singleBox_ != 0) {
        CElemeBaseAttrModel* element = elements_.front();
        if (layout)
            view->GetQueue().PostPositionChange(element, MoveChange());
        RelayoutMoved();
        element->FixMaxWidth(applyToStyle_ != 0);
        element->SyncPositionBlock(applyToStyle_ != 0, updatePositionStyle_ != 0);
        if (layout)
            AddDirtyRect();
        out = GetBounds();
        element->RefreshTransformCache();
        return true;
    }
    ApplyMoveToAll();
    if (layout) {
        view->GetQueue().PostPositionChange(elements_.front(), MoveChange());
        AddDirtyRect();
    }
    out = UnionRects(beforeDragBounds_, GetBounds());
    RelayoutMoved();
    return true;
}

std::unique_ptr<CTChangeInfo> CPageSelection::MoveChange() const
{
    auto info = std::make_unique<CTChangeInfo>();
    info->code = ChangeCode::MoveDrag;
    info->reflowInRow = 1;
    info->positionDelta = std::make_unique<CIntPair>(CIntPair{static_cast<int>(dragX_), static_cast<int>(dragY_)});
    return info;
}

void CPageSelection::AddDirtyRect()
{
    CPageView* view = GetPageView();
    if (!view || !view->GetQueue().Run())
        return;
    bounds_ = UnionDirtyRect(bounds_, view->GetQueue().GetDirtyRect());
}

// The list order follows where the elements are now drawn.
void CPageSelection::RelayoutMoved()
{
    CPageView* view = GetPageView();
    if (layoutAfterDrag_ == 0 || !view || !HasSelection())
        return;
    CElemeBaseAttrModel* first = elements_.front();
    if (GetCount() == 1 && first->IsPositioned())
        return;
    CElementList& list = view->GetHoldingList(first);
    TheApp().Notify(kNotifyLayerBefore, &list);
    for (CElemeBaseAttrModel* element : elements_) {
        if (element->IsPositioned())
            continue;
        view->GetDocument().GetRows().RemoveRowMember(*element);
        list.remove(element);
        element->InsertIntoList(&list);
    }
    TheApp().Notify(kNotifyLayerAfter, &list);
}

void CPageSelection::ApplyMoveToAll()
{
    const CPageView* view = GetPageView();
    for (CElemeBaseAttrModel* element : elements_) {
        element->SaveGeometrySnapshot();
        if (view && view->cacheMark != 0)
            FreeCachesOfTree(element);
        CPageDraw* draw = element->GetDrawObject();
        draw->offsetX += dragX_;
        draw->offsetY += dragY_;
        draw->x = static_cast<float>(element->GetLeft()) + dragX_;
        draw->y = static_cast<float>(element->GetTop()) + dragY_;
        element->outerRect = Shifted(element->outerRect, dragX_, dragY_);
        element->FixMaxWidth(applyToStyle_ != 0);
        element->SyncPositionBlock(applyToStyle_ != 0, updatePositionStyle_ != 0);
        element->RefreshTransformCache();
    }
}

void CPageSelection::EndResize(CIntRect& out)
{
    CElemeBaseAttrModel* element = elements_.front();
    CElemeLayoutCalc calc(GetPageView());
    calc.GetCentredRect(*element, beforeDragBounds_);
    bounds_ = element->GetLocalRect(true);
    out = UnionRects(beforeDragBounds_, GetBounds());
    if (resizeActionOption_ != 1 && dragX_ != 0.0f) {
        CPageDraw* lastDraw = elements_.back()->GetDrawObject();
        lastDraw->x -= dragX_;
        lastDraw->offsetX -= dragX_;
    }
    // After the right-edge correction, so the position block holds the left
    // the element ends at.
    element->SyncPositionBlock(applyToStyle_ != 0, updatePositionStyle_ != 0);
    RelayoutMoved();
    ApplySizeToStyle(element);
    if (CPageView* view = GetPageView())
        view->GetQueue().PostSizeChange(element, static_cast<int>(dragX_), static_cast<int>(dragY_), SizeChange());
    calc.SizeFromDrawObject(*element);
    element->outerRect.right += static_cast<int>(dragX_);
    element->outerRect.bottom += static_cast<int>(dragY_);
    bounds_ = element->GetLocalRect(true);
    AddDirtyRect();
    out = UnionRects(out, GetBounds());
    ResetDrag();
    element->GetDrawObject()->InvalidateTextLayout();
    element->RefreshTransformCache();
    RefreshFocusImages();
}

std::unique_ptr<CTChangeInfo> CPageSelection::SizeChange()
{
    auto info = std::make_unique<CTChangeInfo>();
    info->code = ChangeCode::ResizeDrag;
    info->reflowInRow = 1;
    info->reflowChildren = true;
    return info;
}

void CPageSelection::ApplySizeToStyle(CElemeBaseAttrModel* element) const
{
    if ((dragX_ == 0.0f && dragY_ == 0.0f) || applyToStyle_ == 0)
        return;
    if (dragX_ != 0.0f) {
        const int content = static_cast<int>(static_cast<float>(element->GetWidth()) - element->GetPaddingLeftRight());
        StoreContentLength(element->width, content, ContainerContentWidth(*element));
    }
    if (dragY_ != 0.0f) {
        const int content =
            static_cast<int>(static_cast<float>(element->GetHeight()) - element->GetPaddingTopBottom());
        StoreContentLength(element->height, content, ContainerContentHeight(*element));
    }
}

void CPageSelection::ResetDrag()
{
    moving_ = 0;
    resizing_ = 0;
    dragX_ = 0.0f;
    dragY_ = 0.0f;
    pending_ = nullptr;
    applyToStyle_ = 1;
    layoutAfterDrag_ = 1;
    updatePositionStyle_ = 1;
    resizeActionOption_ = 1;
}
