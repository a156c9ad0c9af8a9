/*
 * Keeps the set of selected elements and carries a drag from its first step to its end. MoveBy and
 * ResizeBy gather the distance in dragX_ and dragY_; EndDrag records the undo action, hands over
 * to EndMove or EndResize and sees the drag state cleared. The list and the hash set hold the same
 * elements and must change together, while bounds_ follows both membership and drag steps. Layout
 * after a drag runs through the page view's queue, whose dirty rectangle widens the area to
 * repaint.
 */
#include "canvas/CPageSelection.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "canvas/CCanvasServices.h"
#include "canvas/CPageDraw.h"
#include "canvas/CPageView.h"
#include "canvas/draw/BaseDraw.h"
#include "model/CActionHistory.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CElemeLayoutCalc.h"
#include "model/CRowTable.h"
#include "model/CTEventQueue.h"
#include "model/NotifyIds.h"
#include "model/helpers/ElementList.h"
#include "model/helpers/RectHelpers.h"
#include "model/helpers/StyleCopy.h"

namespace {

constexpr int kHandleMarginAtFullZoom = 5;
constexpr int kViewMargin = 2;

// Goes down the whole tree, because moving a container carries its descendants along and their
// cached borders have to go too.
void FreeCachesOfTree(CElemeBaseAttrModel* element)
{
    FreeBorderCache(element->GetStyleTable(false));
    for (CElemeBaseAttrModel* child : element->children)
        FreeCachesOfTree(child);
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
    // The result can still be null, so callers test it before use.
    return pageView_ ? pageView_ : CanvasServices().GetCurrentView();
}

// ---- Membership ----

int CPageSelection::Add(CElemeBaseAttrModel* element, bool checkLayer)
{
    // Borrowed copies (master clones, template content) are never selected.
    if (!element || !element->GetDrawObject() || element->masterCopy != 0)
        return 1;
    // A pending element with another id leaves the set first, so the new element replaces it
    // instead of joining it.
    if (pending_ && pending_->GetId() != element->GetId()) {
        elements_.remove(pending_);
        members_.erase(pending_);
        pending_ = nullptr;
        RecomputeBounds();
    }
    // With the layer check on, a new element must have the same parent as the first selected one.
    // A refused element is not added, and the flag stays set for TakeLayerRefusal to report.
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
        // Under the layer check, adding a member again takes it out, so repeated calls toggle it.
        // Without the check a repeat leaves it selected.
        Remove(element);
    }
    // Set only while the one selected element is a childless box. MoveBy shifts such a box live;
    // in other selections only the bounds follow until the drag ends, so this must be worked out
    // again after each change of membership.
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
    // One member cannot be subtracted from a union, so the bounds are built anew from those that
    // remain.
    RecomputeBounds();
    singleBox_ = GetCount() == 1 && elements_.front()->IsChildlessBox() ? 1 : 0;
}

bool CPageSelection::Find(const CElemeBaseAttrModel* element) const
{
    return members_.count(element) != 0;
}

void CPageSelection::Clear(bool destroy)
{
    // With destroy, the list holds pointers to deleted elements until both containers are emptied
    // below, so nothing in between may read them.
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
    // The margin grows as the page shrinks, so the handles stay covered at a small zoom: 0.5 gives
    // 5 / 0.5 + 2 = 12 page units, and 2.0 gives 2.5 + 2 = 4.5, cut to 4. The zoom must not be
    // zero.
    return zoom_ == 1.0f ? kHandleMarginAtFullZoom : static_cast<int>(kHandleMarginAtFullZoom / zoom_ + 2.0f);
}

CIntRect CPageSelection::GetHandleBounds(const CIntRect& rect) const
{
    const CPageView* view = GetPageView();
    if (elements_.empty() || !view)
        return {};
    // A bound back-end decides whether part of the window can be redrawn; only without one is the
    // view asked.
    if (draw_ ? !draw_->SupportsPartialRedraw() : !view->SupportsPartialRedraw())
        return {};
    const int margin = HandleMargin();
    // The handle margin is applied before the overlay extent is merged in, and the view margin
    // comes last. With left 100, scroll 30, zoom 1 and no overlay, left becomes 100 - 5 - (30 + 2)
    // = 63.
    const CIntRect handles = UnionRects({rect.left - margin, rect.top - margin, rect.right + margin, rect.bottom + margin},
                                        GetExtendedBounds());
    return {handles.left - (scrollX_ + kViewMargin), handles.top - (scrollY_ + kViewMargin),
        handles.right - scrollX_ + kViewMargin, handles.bottom - scrollY_ + kViewMargin};
}

void CPageSelection::BeginDragBounds()
{
    // Only the pending mark is dropped. The element stays selected, and a later Add no longer
    // throws it out.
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

void CPageSelection::StartDrag(const CDragOptions& options)
{
    // Must run before moving_ or resizing_ is set, otherwise the first step would already look
    // like a later one and its options would be lost.
    if (moving_ == 0 && resizing_ == 0)
        options_ = options;
}

void CPageSelection::MoveBy(float dx, float dy, const CDragOptions& options)
{
    StartDrag(options);
    moving_ = 1;
    // A centred element has no horizontal place of its own to change. The first element decides
    // this for the whole selection.
    if (HasSelection() && elements_.front()->centred)
        dx = 0.0f;
    dragX_ += dx;
    dragY_ += dy;
    lastStepX_ = dx;
    lastStepY_ = dy;
    bounds_ = ShiftRect(bounds_, dx, dy);
    // Beyond a single childless box, nothing moves on the page yet; EndMove applies the summed
    // distance to the elements later.
    if (singleBox_ == 0 || !IsFirstMovable())
        return;
    CElemeBaseAttrModel* element = elements_.front();
    element->ShiftDrawn(dx, dy);
    FreeBorderCache(element->GetStyleTable(false));
}

void CPageSelection::ResizeBy(int handle, float dx, float dy, bool keepSquare, const CDragOptions& options)
{
    if (GetCount() != 1)
        return;
    StartDrag(options);
    CElemeBaseAttrModel* element = elements_.front();
    const CPageDraw* draw = CPageDraw::Of(element->GetDrawObject());
    // Width without padding is the most the box can shrink by, cut to a whole number so that the
    // limits below are whole too.
    const float contentWidth = std::trunc(static_cast<float>(element->GetWidth()) - element->GetPaddingLeftRight());
    const float contentHeight =
        std::trunc(static_cast<float>(element->GetHeight()) - element->GetPaddingTopBottom());

    // A box that is not yet square first becomes so by cutting its longer side, whatever the
    // pointer did: 120 wide and 80 high gives dx = 80 - 120 = -40 and dy = 0.
    if (keepSquare && handle == kHandleBottomRight) {
        if (draw->height > draw->width) {
            dx = 0.0f;
            dy = draw->width - draw->height;
        } else if (draw->width > draw->height) {
            dy = 0.0f;
            dx = draw->height - draw->width;
        } else {
            // A square box takes one common step for both sides: the smaller distance with the
            // sign of dx, or the one that is not zero. So dx = -6 and dy = 4 give -4 for both.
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
    // Moving the left or top edge inwards is a positive distance, so the limit has the opposite
    // sign here.
    if (leftEdge && dx > contentWidth)
        dx = contentWidth;
    if (bottomEdge && dy < -contentHeight)
        dy = -contentHeight;
    if (topEdge && dy > contentHeight)
        dy = contentHeight;
    resizing_ = 1;
    handle_ = handle;

    // The axis that the handle does not move is zeroed before the sums are taken, so dragX_ and
    // dragY_ hold only the change passed on to the box.
    if (!leftEdge && !rightEdge)
        dx = 0.0f;
    if (!topEdge && !bottomEdge)
        dy = 0.0f;
    element->MoveDrawnEdges(leftEdge ? dx : 0.0f, topEdge ? dy : 0.0f, rightEdge ? dx : 0.0f,
                            bottomEdge ? dy : 0.0f);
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
    // The undo action is recorded while the distance and the options still hold, before EndMove or
    // EndResize writes the result. Fractions are cut, so a distance of 3.7 is recorded as 3.
    if (record && history_) {
        if (options_.applyToStyle)
            SaveSnapshots();
        const int dx = static_cast<int>(dragX_);
        const int dy = static_cast<int>(dragY_);
        if (resizing_ != 0)
            history_->AddChangeSize(elements_, handle_, dx, dy, options_.resizeActionOption);
        else
            history_->AddMove(elements_, dx, dy, options_.applyToStyle ? 1 : 0);
    }
    // EndResize calls ResetDrag itself, so this early return leaves no drag open.
    if (resizing_ != 0) {
        EndResize(out);
        return true;
    }
    // When the first element cannot be moved, EndMove returns false and leaves out untouched, but
    // the drag is still reset.
    const bool moved = EndMove(out);
    ResetDrag();
    return moved;
}

bool CPageSelection::EndMove(CIntRect& out)
{
    if (!IsFirstMovable())
        return false;
    CPageView* view = GetPageView();
    const bool layout = options_.layoutAfterDrag && view;
    // MoveBy has already shifted the single box, so only what depends on its place is updated. The
    // posted change waits until AddDirtyRect runs the queue, by which time the element has its new
    // place in the list.
    if (singleBox_ != 0) {
        CElemeBaseAttrModel* element = elements_.front();
        if (layout)
            view->GetQueue().PostPositionChange(element, MoveChange());
        RelayoutMoved();
        element->FixMaxWidth(options_.applyToStyle);
        element->SyncPositionBlock(options_.applyToStyle, options_.updatePositionStyle);
        if (layout)
            AddDirtyRect();
        out = GetBounds();
        element->RefreshTransformCache();
        return true;
    }
    // These elements have stood still during the drag, so they must be placed before the queue
    // lays the page out.
    ApplyMoveToAll();
    if (layout) {
        view->GetQueue().PostPositionChange(elements_.front(), MoveChange());
        AddDirtyRect();
    }
    // Merging the rectangle saved before the drag makes the old place repaint along with the new
    // one.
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
    if (!options_.layoutAfterDrag || !view || !HasSelection())
        return;
    CElemeBaseAttrModel* first = elements_.front();
    // A lone positioned element is outside the flow, so its place in the list does not depend on
    // where it is drawn.
    if (GetCount() == 1 && first->IsPositioned())
        return;
    // One list serves all moved elements, which assumes that they share the first one's parent.
    CElementList& list = view->GetHoldingList(first);
    // The panes take the moved elements out and put them back where they
    // now sit; they are told of the moved elements, not the whole list.
    std::vector<CElemeBaseAttrModel*> moved;
    std::copy_if(elements_.begin(), elements_.end(), std::back_inserter(moved),
        [](const CElemeBaseAttrModel* element) { return !element->IsPositioned(); });
    CanvasServices().Notify<kNotifyElementsRemoved>(&moved);
    for (CElemeBaseAttrModel* element : moved) {
        // The element leaves its row and the list before it is inserted, so the search for its new
        // place does not meet its old entry.
        view->GetDocument().GetRows().RemoveRowMember(*element);
        if (auto at = list.Find(element); at != list.end())
            list.erase(at);
        element->InsertIntoList(&list);
    }
    CanvasServices().Notify<kNotifyElementMoved>(&moved);
}

void CPageSelection::ApplyMoveToAll()
{
    const CPageView* view = GetPageView();
    for (CElemeBaseAttrModel* element : elements_) {
        // The snapshot has to come first, because PlaceAfterDrag changes the geometry it keeps.
        element->SaveGeometrySnapshot();
        if (view && view->cacheMark != 0)
            FreeCachesOfTree(element);
        element->PlaceAfterDrag(dragX_, dragY_);
        element->FixMaxWidth(options_.applyToStyle);
        element->SyncPositionBlock(options_.applyToStyle, options_.updatePositionStyle);
        element->RefreshTransformCache();
    }
}

// The order matters here. The edges, position block, list place and style are settled first, then
// the size change is posted, and the queue runs in AddDirtyRect. ResetDrag may follow only when
// the distance and options have had their last use.
void CPageSelection::EndResize(CIntRect& out)
{
    CElemeBaseAttrModel* element = elements_.front();
    CElemeLayoutCalc calc(GetPageView());
    calc.GetCentredRect(*element, beforeDragBounds_);
    bounds_ = element->GetLocalRect(true);
    out = UnionRects(beforeDragBounds_, GetBounds());
    // Both edges move back by the width change: the right edge stays.
    if (options_.resizeActionOption != 1 && dragX_ != 0.0f)
        elements_.back()->MoveDrawnEdges(-dragX_, 0.0f, -dragX_, 0.0f);
    // After the right-edge correction, so the position block holds the left
    // the element ends at.
    element->SyncPositionBlock(options_.applyToStyle, options_.updatePositionStyle);
    RelayoutMoved();
    ApplySizeToStyle(element);
    if (CPageView* view = GetPageView())
        view->GetQueue().PostSizeChange(element, static_cast<int>(dragX_), static_cast<int>(dragY_), SizeChange());
    calc.SizeFromDrawObject(*element);
    const CIntRect outer = element->outerRect;
    element->SetRect(outer.left, outer.top, outer.right + static_cast<int>(dragX_),
                     outer.bottom + static_cast<int>(dragY_));
    bounds_ = element->GetLocalRect(true);
    AddDirtyRect();
    out = UnionRects(out, GetBounds());
    ResetDrag();
    // The text was laid out for the old size, so that layout is discarded.
    element->GetDrawObject()->InvalidateTextLayout();
    element->RefreshTransformCache();
    RefreshFocusImages();
}

std::unique_ptr<CTChangeInfo> CPageSelection::SizeChange()
{
    auto info = std::make_unique<CTChangeInfo>();
    info->code = ChangeCode::ResizeDrag;
    info->reflowInRow = 1;
    // Unlike a move, a resize changes the room the children have, so they are laid out again.
    info->reflowChildren = true;
    return info;
}

void CPageSelection::ApplySizeToStyle(CElemeBaseAttrModel* element) const
{
    // The flags name the axes that changed, so dragging only the bottom edge asks for the height
    // alone to be stored.
    if (options_.applyToStyle)
        element->StoreContentSize(dragX_ != 0.0f, dragY_ != 0.0f);
}

void CPageSelection::ResetDrag()
{
    moving_ = 0;
    resizing_ = 0;
    dragX_ = 0.0f;
    dragY_ = 0.0f;
    pending_ = nullptr;
    // Back to the defaults, so nothing from this drag carries over into the next.
    options_ = {};
}
