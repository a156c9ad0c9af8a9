// The mouse machine of the canvas: press, move and release decide between
// guide drag, hand pan, creation drag, rubber band, move and resize.
#include "canvas/CWorkView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cwchar>

#include "canvas/CCanvasServices.h"
#include "canvas/CPageDraw.h"
#include "canvas/CPageSelectNode.h"
#include "canvas/CPageView.h"
#include "canvas/ToolChoice.h"
#include "canvas/draw/BaseDraw.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/ElemeKind.h"
#include "model/NotifyIds.h"
#include "model/helpers/RectHelpers.h"
#include "model/helpers/TemplateFields.h"
#include "platform/os/WindowApi.h"

namespace {

const wchar_t kOutsideContainer[] = L"不能在母版页的容器外创建元素！";
const wchar_t kOtherLayer[] = L"只能选中同一个层的元素！";

// Extra window pixels repainted around a creation drag.
constexpr int kCreateDragMargin = 6;

// Cursor kind of each resize handle, 0 to 7 clockwise from the top-left.
constexpr int kHandleCursors[8] = {kCursorSizeNWSE, kCursorSizeNS, kCursorSizeNESW, kCursorSizeWE,
                                   kCursorSizeNWSE, kCursorSizeNS, kCursorSizeNESW, kCursorSizeWE};

}

namespace {

// Right and bottom are exclusive, so two boxes that share an edge never both claim the same pixel:
// a box from 10 to 20 holds 10 and 19 but not 20.
bool Contains(const CIntRect& rect, os::POINT q)
{
    return q.x >= rect.left && q.x < rect.right && q.y >= rect.top && q.y < rect.bottom;
}

bool Contains(const CHandleRect& rect, os::POINT p)
{
    const float x = float(p.x);
    const float y = float(p.y);
    return x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
}

std::wstring Format(const wchar_t* pattern, int a, int b, int c, int d)
{
    wchar_t buffer[128];
    std::swprintf(buffer, 128, pattern, a, b, c, d);
    return buffer;
}

// Walks the tree depth first and looks below a container as well, so nested containers land in the
// list right after the one that holds them.
void CollectContainers(const CElementList& list, std::vector<const CElemeBaseAttrModel*>& out)
{
    for (const CElemeBaseAttrModel* element : list) {
        if (IsContainer(*element))
            out.push_back(element);
        CollectContainers(element->children, out);
    }
}

}

// Turns a window point into page units: add the scroll, take off the page's left or top edge, then
// divide by the zoom. With p.x 130, scroll 50, page edge 20 and zoom 2, the result is 80. The cast
// cuts towards zero, so one pixel left of the page at zoom 2 still gives 0.
os::POINT CWorkView::ToPagePoint(os::POINT p) const
{
    const float zoom = GetZoomFactor();
    return {int(float(p.x + scrollX_ - pageRect_.left) / zoom), int(float(p.y + scrollY_ - pageRect_.top) / zoom)};
}

void CWorkView::InvalidateWindowRect(const CIntRect& rect)
{
    if (!m_hWnd || rect.left >= rect.right || rect.top >= rect.bottom)
        return;
    const os::RECT window{rect.left, rect.top, rect.right, rect.bottom};
    InvalidateRect(&window, true);
}

// The cursor kind is the canvas's mode: a refresh keeps it.
void CWorkView::UpdateCursor(int, int)
{
    SetCursorKind(GetCursorKind(), true);
}

// ---- Button down ----

void CWorkView::OnLButtonDown(os::MouseFlags flags, os::POINT p)
{
    CPageView* view = GetPageView();
    if (!view)
        return CUControls::OnLButtonDown(flags, p);
    SetFocus();
    // Placing a held component is complete with the press. It returns before buttonDown_ is set,
    // so the moves that follow are not taken for a drag.
    if (heldComponent_)
        return PlaceHeldComponent(p);
    buttonDown_ = 1;
    // The drag threshold counts from the press, whatever the press starts.
    lastPoint_ = {p.x + scrollX_, p.y + scrollY_};
    const int cursor = GetCursorKind();
    // A split cursor means the press belongs to a guide. The selection is left alone, and
    // OnMouseMove later hands the moves to the guides; the capture keeps those moves coming when
    // the pointer leaves the window.
    if (cursor == kCursorSplitHorizontal || cursor == kCursorSplitVertical) {
        painter_.BeginSnapshot(nullptr);
        SetCapture();
        return;
    }
    if (cursor == kCursorGrab) {
        SetCapture();
        return;
    }
    // pressPoint_ is in plain window pixels while lastPoint_ includes the scroll. Mixing the two
    // shifts everything by the scroll position.
    pressPoint_ = p;
    const os::POINT q = ToPagePoint(p);
    CPageSelection& selection = view->GetSelection();
    const os::POINT origin = GetScrollInPageUnits();
    selection.SetScrollOrigin(origin.x, origin.y);
    shiftDown_ = os::GetKeyState(os::VK_SHIFT) < 0 ? 1 : 0;
    // The text editor gets the press before any selection work. When it takes it, buttonDown_ goes
    // back to 0 so that the canvas does not start a drag of its own.
    if (textEditor_.OnLButtonDown(p, shiftDown_ != 0)) {
        buttonDown_ = 0;
        return;
    }
    SelectAtPoint(q, p);
    // StartRubberBand runs only further down, so a pending object found here was waiting before
    // this press. That is why the container rule does not stop a rubber band.
    if (pending_ && !IsInsideMasterContainer(q)) {
        CanvasServices().ShowAlert(kOutsideContainer, os::kPromptOk);
        DeletePending();
        buttonDown_ = 0;
        resizing_ = 0;
        SetCursorKind(kCursorArrow, false);
        SetCapture();
        return;
    }
    if (!selection.HasSelection()) {
        if (!pending_)
            StartRubberBand();
        painter_.BeginSnapshot(nullptr);
    }
    // Fixes the object's press corner once, before the drag is active. DragCreate measures from
    // this saved anchor on each move, so it must be stored before the first move arrives.
    if (pending_ && pendingActive_ == 0) {
        pending_->SetScroll(scrollX_, scrollY_);
        pending_->x = float(q.x);
        pending_->y = float(q.y);
        pending_->SaveAnchor();
    }
    SetCapture();
}

// The band takes the same pending_ slot as an object being created, so both share the drag and
// release code. DragCreate and OnLButtonUp tell them apart by creationMark, which is 0 for the
// band.
void CWorkView::StartRubberBand()
{
    auto band = std::make_unique<CPageSelectNode>(look_);
    band->SetDraw(GetDraw());
    band->SetOrigin(&pageRect_);
    band->SetScroll(scrollX_, scrollY_);
    band->SetZoomPercent(GetPageData()->zoom);
    pending_ = std::move(band);
    pendingActive_ = 0;
}

bool CWorkView::IsInsideMasterContainer(os::POINT q) const
{
    auto* self = const_cast<CWorkView*>(this);
    const CElementList* master = self->GetMasterElements();
    // Without a master list there are no containers to respect, and the whole page is open for
    // creation.
    if (!master)
        return true;
    std::vector<const CElemeBaseAttrModel*> holders;
    CollectContainers(*master, holders);
    return std::all_of(holders.begin(), holders.end(),
                       [&](const CElemeBaseAttrModel* holder) { return Contains(holder->GetRect(), q); });
}

// Settles what the press does to the selection: keep it, replace it or clear it. q is the point in
// page units and p the same point in window pixels; the hit test needs both.
void CWorkView::SelectAtPoint(os::POINT q, os::POINT p)
{
    CPageSelection& selection = GetPageView()->GetSelection();
    if (os::GetKeyState(os::VK_CONTROL) < 0 && selection.HasSelection())
        return;
    // With an object waiting to be created the press selects nothing. The old bounds are repainted
    // before Clear, because afterwards they can no longer be asked for.
    if (pending_) {
        if (selection.HasSelection()) {
            InvalidatePageRect(selection.GetBounds());
            selection.Clear(false);
        }
        return;
    }
    selection.BeginDragBounds();
    if (selection.HasSelection()) {
        painter_.DropSnapshot();
        // HoverHandles set this flag when the pointer came over a handle. The press must then keep
        // the selection, since the hit test below could miss the element or pick another and the
        // resize would lose its target.
        if (resizing_ != 0)
            return;
        // Pressing on something already selected keeps the whole group, so it can be dragged
        // together. Pressing elsewhere without Shift empties the selection first, and the hit test
        // then starts a new one.
        if (shiftDown_ == 0 && !selection.HitSelected(q.x, q.y))
            selection.Clear(false);
    }
    CElementList* elements = GetElements();
    // A miss clears the selection only without Shift, so a Shift press on empty ground loses
    // nothing. The area to repaint comes from the start bounds, as the selection itself is gone by
    // then.
    if (elements && !elements->empty() && !HitTestElements(*elements, q, p) && shiftDown_ == 0) {
        selection.Clear(false);
        InvalidatePageRect(selection.GetStartBounds());
    }
    if (selection.HasSelection()) {
        painter_.DropSnapshot();
        selection.SaveBounds();
        InvalidatePageRect(UnionRects(selection.GetStartBounds(), selection.GetBounds()));
    }
}

bool CWorkView::HitTestElements(CElementList& list, os::POINT q, os::POINT p)
{
    // Runs from the end of the list, so where elements overlap the later one wins. The search
    // stops at the first element it adds.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        CElemeBaseAttrModel* element = *it;
        // The local rectangle holds what the children draw outside the box.
        if (!element->IsSelectable() || !element->GetDrawObject() ||
            !Contains(UnionRects(element->GetRect(), element->GetLocalRect(true)), q))
            continue;
        // Children are tried before their parent unless prioritySelect is set; if none is hit, the
        // parent itself is tested. The masterCopy test comes later, so a copy that cannot be
        // selected still lets its children be hit.
        if (!element->children.empty() && element->prioritySelect == 0 && HitTestElements(element->children, q, p))
            return true;
        // A rotated element is hit through its outline on the window. A data
        // preview's copies are not the user's to select.
        if (element->masterCopy != 0 || element->IsPreviewCopy() || !element->HitTest(element->GetRect(), q.x, q.y, p.x, p.y))
            continue;
        GetPageView()->GetSelection().Add(element, shiftDown_ != 0);
        return true;
    }
    return false;
}

// ---- Move ----

void CWorkView::OnMouseMove(os::MouseFlags flags, os::POINT p)
{
    if (textEditor_.OnMouseMove(p))
        return;
    CUControls::OnMouseMove(flags, p);
    CPageView* view = GetPageView();
    if (!view)
        return;
    const os::POINT c{p.x + scrollX_, p.y + scrollY_};
    // Small jitters during a click end here, so they neither move nor resize anything.
    if (!PassedDragThreshold(c))
        return;
    if (cursorRefresh_ != 0) {
        SetCursorKind(GetCursorKind(), true);
        cursorRefresh_ = 0;
    }
    CIntRect band;
    if (view->GetGuides().OnMouseMove(p.x, p.y, scrollX_, scrollY_, GetCursorKind(), buttonDown_ != 0, band)) {
        InvalidateWindowRect(band);
        return;
    }
    // DragSelection and ResizeSelection leave the last handled position in lastPoint_, so a
    // repeated move message at the same spot does no work.
    if (c.x == lastPoint_.x && c.y == lastPoint_.y)
        return;
    HoverHandles(c, p);
    statusText_.clear();
    if (buttonDown_ != 0) {
        if (GetCursorKind() == kCursorGrab) {
            PanWithHand(c);
            return;
        }
        // Both are called, but resizing_ lets at most one of them act: the drag wants it 0, the
        // resize wants it set. HoverHandles chose the value while the button was still up.
        DragSelection(c);
        ResizeSelection(c);
        if (pending_) {
            DragCreate(c);
            return;
        }
        if (view->GetSelection().HasSelection()) {
            SendSelectionStatus(c);
            return;
        }
    }
    SendStatus(c);
}

void CWorkView::SendSelectionStatus(os::POINT c)
{
    const CIntRect bounds = GetPageView()->GetSelection().GetRawBounds();
    statusText_ = Format(L"顶坐标为：%d，%d。宽高：%d，%d 。", bounds.left, bounds.top, bounds.right - bounds.left,
                         bounds.bottom - bounds.top);
    SendStatus(c);
}

// Appends the pointer position to whatever statusText_ already holds, so selection details come
// first. OnMouseMove empties the text on each handled move, otherwise it would grow without end.
void CWorkView::SendStatus(os::POINT c)
{
    const float zoom = GetZoomFactor();
    wchar_t buffer[96];
    std::swprintf(buffer, 96, L"X轴坐标：%d，Y轴坐标：%d", int(float(c.x - pageRect_.left) / zoom),
                  int(float(c.y - pageRect_.top) / zoom));
    statusText_ += buffer;
    CanvasServices().Notify<kNotifyToolBarValue>(&statusText_);
}

// With the button up, or once a drag has begun, each move passes. Before that the pointer must go
// more than kDragThreshold in x or y. lastPoint_ is not touched, so the first drag step includes
// the distance spent reaching the threshold.
bool CWorkView::PassedDragThreshold(os::POINT c)
{
    if (buttonDown_ == 0 || dragStarted_ != 0)
        return true;
    if (std::abs(c.x - lastPoint_.x) <= kDragThreshold && std::abs(c.y - lastPoint_.y) <= kDragThreshold)
        return false;
    dragStarted_ = 1;
    return true;
}

// Works only with the button up and exactly one element selected. It leaves resizing_ and handle_
// ready for the next press, so the resize decision is made before the button goes down.
void CWorkView::HoverHandles(os::POINT, os::POINT p)
{
    CPageSelection& selection = GetPageView()->GetSelection();
    const int cursor = GetCursorKind();
    if (buttonDown_ != 0 || selection.GetCount() != 1 || cursor == kCursorCross || cursor == kCursorSplitHorizontal ||
        cursor == kCursorSplitVertical)
        return;
    CElemeBaseAttrModel* element = selection.GetFirst();
    const CPageDraw* draw = CPageDraw::Of(element->GetDrawObject());
    if (!draw || draw->editing != 0 || (!element->children.empty() && selection.IsMoving()))
        return;
    resizing_ = 0;
    // Entry 8 is tested ahead of the eight handles: a pointer outside it resets the cursor without
    // trying them. resizing_ was cleared just before, so leaving a handle also leaves resize mode.
    if (!Contains(element->handleRects[8], p)) {
        ResetCursor();
        return;
    }
    // The first match wins, so if handle boxes overlap, the lower number is taken.
    for (int handle = 0; handle < 8; ++handle) {
        if (Contains(element->handleRects[std::size_t(handle)], p)) {
            resizing_ = 1;
            handle_ = handle;
            SetCursorKind(kHandleCursors[handle], false);
            return;
        }
    }
    ResetCursor();
}

void CWorkView::ResetCursor()
{
    const int cursor = GetCursorKind();
    // The cross is kept because the cursor kind is also the mode: turning it into an arrow would
    // drop the creation tool.
    if (cursor != kCursorArrow && cursor != kCursorCross)
        SetCursorKind(kCursorArrow, false);
}

void CWorkView::PanWithHand(os::POINT c)
{
    // Panning stops at the ends of the scroll range, as the bars do.
    const int maxX = std::max(0, extentWidth_ - clientWidth_);
    // The lower limit of 0 covers a page smaller than the window; std::clamp needs a range whose
    // upper end is not below its lower end.
    const int maxY = std::max(0, extentHeight_ - clientHeight_);
    // lastPoint_ stays at the press and needs no update, because c contains the scroll. Press at
    // content x 300 with scroll 100, then move 20 pixels left: c.x is 280, the new scroll is 120,
    // and the pointer is over content x 300 again.
    const int x = std::clamp(scrollX_ + lastPoint_.x - c.x, 0, maxX);
    const int y = std::clamp(scrollY_ + lastPoint_.y - c.y, 0, maxY);
    scrollBars_.SetPositions(x, y);
    if (x != scrollX_)
        OnScrollPosition(false, x);
    if (y != scrollY_)
        OnScrollPosition(true, y);
}

// Window pixels to page units: exact at 100 %.
static float PageDelta(int pixels, float zoom)
{
    return zoom == 1.0f ? float(pixels) : float(pixels) / zoom;
}

void CWorkView::DragSelection(os::POINT c)
{
    CPageSelection& selection = GetPageView()->GetSelection();
    if (!selection.HasSelection() || resizing_ != 0)
        return;
    SetCursorKind(kCursorSizeAll, false);
    const float zoom = GetZoomFactor();
    // Each step moves by the distance since the last one, so lastPoint_ must advance afterwards.
    // At zoom 1.5, 30 window pixels move the selection by 20 page units.
    selection.MoveBy(PageDelta(c.x - lastPoint_.x, zoom), PageDelta(c.y - lastPoint_.y, zoom));
    InvalidateSelection(std::abs(c.x - lastPoint_.x), std::abs(c.y - lastPoint_.y));
    lastPoint_ = c;
}

void CWorkView::ResizeSelection(os::POINT c)
{
    CPageSelection& selection = GetPageView()->GetSelection();
    if (selection.GetCount() != 1 || resizing_ == 0)
        return;
    CElemeBaseAttrModel* element = selection.GetLast();
    if (element->masterCopy != 0) {
        resizing_ = 0;
        return;
    }
    const float zoom = GetZoomFactor();
    float dx = PageDelta(c.x - lastPoint_.x, zoom);
    float dy = PageDelta(c.y - lastPoint_.y, zoom);
    // A template changes only along the axes where it keeps its own size. The other axis gets a
    // zero delta, so a corner handle then works in one direction only.
    if (element->kind == ElemeKind::Template) {
        if (!KeepsOwnWidth(*element))
            dx = 0.0f;
        if (!KeepsOwnHeight(*element))
            dy = 0.0f;
    }
    selection.ResizeBy(handle_, dx, dy, shiftDown_ != 0);
    InvalidateSelection(std::abs(c.x - lastPoint_.x), std::abs(c.y - lastPoint_.y));
    lastPoint_ = c;
}

// Here lastPoint_ stays at the press, so the size is the full distance from it and not a step.
// From 100 to 250 at zoom 1.5 gives a width of 100.
void CWorkView::DragCreate(os::POINT c)
{
    const float zoom = GetZoomFactor();
    int w = int(float(c.x - lastPoint_.x) / zoom);
    int h = int(float(c.y - lastPoint_.y) / zoom);
    if (shiftDown_ != 0)
        w = h = std::min(w, h);
    if (pending_->creationMark == 0) {
        // The band keeps its press corner and a signed size.
        pending_->x = float(pending_->anchorX);
        pending_->y = float(pending_->anchorY);
        pending_->width = float(w);
        pending_->height = float(h);
    } else {
        pending_->ResizeFromAnchor(w, h);
    }
    pending_->Show();
    pendingShown_ = 1;
    // The first call only marks the drag as real; the size text starts with the second.
    // OnLButtonUp creates or selects only when this flag is set, so a plain click makes nothing.
    if (pendingActive_ == 0) {
        pendingActive_ = 1;
    } else {
        statusText_ = Format(L"顶坐标为：%d，%d ；宽高：%d，%d ", pending_->GetLeft(), pending_->GetTop(),
                             int(std::fabs(pending_->width)), int(std::fabs(pending_->height)));
    }
    const os::POINT start{lastPoint_.x - scrollX_, lastPoint_.y - scrollY_};
    const os::POINT now{c.x - scrollX_, c.y - scrollY_};
    // The area spans the press, the previous pointer position and the present one, so a shrinking
    // outline is wiped as well. Start 100, previous 300 and now 200 give 94 to 306 with the
    // margin.
    const CIntRect area{std::min({start.x, pressPoint_.x, now.x}) - kCreateDragMargin,
                        std::min({start.y, pressPoint_.y, now.y}) - kCreateDragMargin,
                        std::max({start.x, pressPoint_.x, now.x}) + kCreateDragMargin,
                        std::max({start.y, pressPoint_.y, now.y}) + kCreateDragMargin};
    InvalidateWindowRect(area);
    CanvasServices().Notify<kNotifyToolBarValue>(&statusText_);
    // From here on pressPoint_ means the previous pointer position, ready for the next repaint
    // area.
    pressPoint_ = now;
}

// ---- Button up ----

void CWorkView::OnLButtonUp(os::MouseFlags flags, os::POINT p)
{
    if (textEditor_.OnLButtonUp())
        return;
    CPageView* view = GetPageView();
    if (!view)
        return CUControls::OnLButtonUp(flags, p);
    os::ReleaseCapture();
    bool notify = true;
    dragStarted_ = 0;
    if (!pending_) {
        if (view->GetSelection().HasSelection())
            EndSelectionDrag();
        else
            NotifySelectionChanged(1);
    } else {
        if (pendingActive_ != 0) {
            if (pending_->creationMark == 0) {
                EndPendingObject();
            } else {
                CreateElementFromTool();
                notify = false;
            }
        }
        // Must come after the branch above, which still reads the pending object.
        DeletePending();
        if (!view->GetSelection().HasSelection())
            NotifySelectionChanged(1);
    }
    // The gesture is over: a snapshot mode begun before any frame took its
    // snapshot must not live on and freeze the page at the next frame.
    painter_.EndSnapshotMode();
    view->GetGuides().OnLButtonUp(p.x, p.y);
    buttonDown_ = 0;
    pendingShown_ = 0;
    resizing_ = 0;
    const int cursor = GetCursorKind();
    // Move, resize, split and cross cursors fall back to the arrow, so a creation tool lasts for
    // one gesture. The hand stays until something else changes it.
    if (cursor != kCursorArrow && cursor != kCursorGrab)
        SetCursorKind(kCursorArrow, false);
    if (notify)
        CanvasServices().Notify<kNotifyElementsInserted>(nullptr);
    DefaultHandling();
}

// The rubber band selects the top-level elements it takes in.
void CWorkView::EndPendingObject()
{
    CPageSelection& selection = GetPageView()->GetSelection();
    // The cast holds only because OnLButtonUp calls this for creationMark 0, the mark of the band.
    // The rectangle is normalised since the band may have been drawn up or to the left with a
    // negative size.
    const CIntRect rect = static_cast<CPageSelectNode&>(*pending_).GetNormalizedRect();
    if (CElementList* elements = GetElements())
        selection.SelectInRect(*elements, rect);
    selection.RecomputeBounds();
    InvalidatePageRect(UnionRects(selection.ToViewRect(rect), selection.GetBounds()));
}

// The flags are reset with the object: a leftover pendingActive_ would keep the next press from
// setting its anchor.
void CWorkView::DeletePending()
{
    pending_.reset();
    pendingActive_ = 0;
    pendingShown_ = 0;
}

void CWorkView::EndSelectionDrag()
{
    CPageView* view = GetPageView();
    CPageSelection& selection = view->GetSelection();
    painter_.DropSnapshot();
    // Read before EndDrag closes the drag, because the click case below depends on whether
    // anything was moving.
    const bool moving = selection.IsMoving();
    CIntRect out;
    if (selection.EndDrag(out, true)) {
        view->SetModifiedRect(out, true);
    } else if (!moving && selection.GetPendingElement()) {
        // A click without movement on one element of several keeps it alone.
        CElemeBaseAttrModel* element = selection.GetPendingElement();
        const CIntRect old = selection.GetBounds();
        selection.Clear(false);
        selection.Add(element, true);
        InvalidatePageRect(UnionRects(old, selection.GetBounds()));
    }
    // The refusal is reported only now, at release, so the alert does not interrupt the press that
    // caused it.
    if (selection.TakeLayerRefusal(true)) {
        CanvasServices().ShowAlert(kOtherLayer, os::kPromptOk);
        shiftDown_ = 0;
    }
    NotifySelectionChanged(2);
}

// ---- Right button ----

void CWorkView::OnRButtonUp(os::MouseFlags flags, os::POINT p)
{
    CPageView* view = GetPageView();
    if (!view)
        return CUControls::OnRButtonUp(flags, p);
    const os::POINT q = ToPagePoint(p);
    CPageSelection& selection = view->GetSelection();
    const os::POINT origin = GetScrollInPageUnits();
    selection.SetScrollOrigin(origin.x, origin.y);
    SelectAtPoint(q, p);
    if (selection.HasSelection()) {
        InvalidatePageRect(selection.GetBounds());
        CanvasServices().Notify<kNotifyElementsInserted>(nullptr);
        NotifySelectionChanged(2);
    } else {
        NotifySelectionChanged(1);
    }
    // Shown last, when the selection and its listeners are up to date. It also opens when nothing
    // was hit, with whatever the selection list then holds.
    CanvasServices().ShowElementMenu(this, p, selection.GetList());
}
