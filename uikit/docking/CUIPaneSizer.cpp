/*
 * Resizes a pane by its edges in three stages: OnMouseMove arms an edge when the pointer is in one
 * of zones_, BeginDrag starts from the armed edge and shows the bar, and EndDrag removes the bar
 * and settles the size. During the drag just the bar moves. Outside live mode the new size comes
 * from the pointer offset and is left to the pane to apply; in live mode the pane's parent window
 * is moved here as well. The zones follow the target's client size, so Refresh is needed after it
 * changes.
 */
#include "uikit/docking/CUIPaneSizer.h"

#include "platform/os/WindowApi.h"
#include "uikit/base/CUIBaseWnd.h"
#include "uikit/base/CUIToolkit.h"
#include "uikit/base/ToolkitMessages.h"

namespace {

constexpr os::COLORREF kLiveBarColour = os::RGB(57, 57, 57);

int CursorForEdge(int edge)
{
    switch (edge) {
    case CUIPaneSizer::kTop:
    case CUIPaneSizer::kBottom: return kCursorSizeNS;
    case CUIPaneSizer::kTopRight:
    case CUIPaneSizer::kBottomLeft: return kCursorSizeNESW;
    case CUIPaneSizer::kRight:
    case CUIPaneSizer::kLeft: return kCursorSizeWE;
    default: return kCursorSizeNWSE;
    }
}

}

CUIPaneSizer::CUIPaneSizer() = default;

CUIPaneSizer::~CUIPaneSizer()
{
    if (bar_)
        bar_->DestroyWindow();
}

void CUIPaneSizer::Attach(CUIBaseWnd* target, os::HWND hwnd, int edges, bool live)
{
    target_ = target;
    hwnd_ = hwnd;
    edges_ = edges;
    live_ = live ? 1 : 0;
    RecomputeZones();
}

void CUIPaneSizer::AttachFloating(os::HWND hwnd, bool recompute)
{
    live_ = 1;
    edges_ = kFloatingEdges;
    hwnd_ = hwnd;
    if (recompute)
        RecomputeZones();
}

void CUIPaneSizer::Refresh()
{
    if (hwnd_)
        RecomputeZones();
}

// The corners take 3 by 3 pixels and the edges the strips between them: for a 200 by 100 client
// area kRight is x 197 to 200, y 3 to 97. Without a target or edges the list stays empty, so
// nothing can be armed.
void CUIPaneSizer::RecomputeZones()
{
    zones_.clear();
    if (edges_ == 0 || !target_)
        return;
    const int w = target_->GetClientSize().cx;
    const int h = target_->GetClientSize().cy;
    const Zone all[] = {
        {kTopLeft, {0, 0, kZone, kZone}},          {kTop, {kZone, 0, w - kZone, kZone}},
        {kTopRight, {w - kZone, 0, w, kZone}},     {kRight, {w - kZone, kZone, w, h - kZone}},
        {kBottomRight, {w - kZone, h - kZone, w, h}}, {kBottom, {kZone, h - kZone, w - kZone, h}},
        {kBottomLeft, {0, h - kZone, kZone, h}},   {kLeft, {0, kZone, kZone, h - kZone}},
    };
    for (const Zone& zone : all)
        if (Has(zone.edge))
            zones_.push_back(zone);
}

void CUIPaneSizer::OnMouseMove(os::POINT point)
{
    if (!hwnd_)
        return;
    // No hit test during a drag: the edge it began on stays in force wherever the pointer goes.
    if (dragging_) {
        if (live_)
            DragLive(point);
        else
            DragFeedback(point);
        return;
    }
    for (const Zone& zone : zones_) {
        if (zone.rect.Contains(point)) {
            armed_ = 1;
            edge_ = zone.edge;
            target_->SetCursorKind(CursorForEdge(zone.edge), false);
            return;
        }
    }
    if (armed_)
        target_->SetCursorKind(kCursorArrow, false);
    armed_ = 0;
}

bool CUIPaneSizer::BeginDrag(os::POINT point, bool capture)
{
    if (!hwnd_ || !armed_)
        return false;
    dragging_ = 1;
    start_ = point;
    // Remembered so that EndDrag releases the capture just when this drag took it.
    capture_ = capture ? 1 : 0;
    bar_ = std::make_unique<CUIMoveSplit>(UIToolkit().mainWindow);
    if (live_)
        bar_->SetColor(kLiveBarColour);
    bar_->Create();
    bar_->ShowWindow(os::SW_SHOWNOACTIVATE);
    if (capture)
        os::SetCapture(hwnd_);
    if (live_) {
        os::GetWindowRect(os::GetParent(hwnd_), &startRect_);
        // liveRect_ starts as the present rectangle, so a press and release without a move keeps
        // the size.
        liveRect_ = startRect_;
        bar_->MoveWindow(startRect_, true);
    }
    return true;
}

void CUIPaneSizer::DragFeedback(os::POINT point)
{
    const int dx = point.x - start_.x;
    const int dy = point.y - start_.y;
    offset_ = {dx, dy};
    const int w = target_->GetClientSize().cx;
    const int h = target_->GetClientSize().cy;
    os::RECT bar;
    if (Has(kRight))
        bar = {w + dx - kZone, 0, w + dx, h};
    else if (Has(kLeft))
        bar = {dx, 0, dx + kZone, h};
    else if (Has(kTop))
        bar = {0, dy, w, dy + kZone};
    else
        return;
    os::POINT topLeft{bar.left, bar.top};
    // The bar is a popup placed in screen coordinates, while the rectangle above is in the pane's
    // client coordinates.
    os::ClientToScreen(hwnd_, &topLeft);
    bar_->MoveWindow({topLeft.x, topLeft.y, topLeft.x + bar.Width(), topLeft.y + bar.Height()}, true);
}

void CUIPaneSizer::DragLive(os::POINT point)
{
    const int dx = point.x - start_.x;
    const int dy = point.y - start_.y;
    offset_ = {dx, dy};
    // Each move starts again from startRect_, since dx and dy count from the press and not from
    // the last move.
    liveRect_ = startRect_;
    if (edge_ == kRight || edge_ == kBottomRight)
        liveRect_.right += dx;
    if (edge_ == kBottom || edge_ == kBottomRight)
        liveRect_.bottom += dy;
    bar_->MoveWindow(liveRect_, true);
}

void CUIPaneSizer::EndDrag()
{
    armed_ = 0;
    if (!dragging_)
        return;
    if (capture_)
        os::ReleaseCapture();
    bar_->DestroyWindow();
    bar_.reset();
    // Cleared before the window moves and the message goes out, so handlers they reach see the
    // drag as over.
    dragging_ = 0;
    if (live_) {
        const os::HWND floating = os::GetParent(hwnd_);
        os::MoveWindow(floating, liveRect_.left, liveRect_.top, liveRect_.Width(), liveRect_.Height(), true);
        os::SIZE size{liveRect_.Width(), liveRect_.Height()};
        os::SendMessage(hwnd_, ToolkitMsg::PaneSized, 1, reinterpret_cast<os::LPARAM>(&size));
        return;
    }
    os::RECT client;
    os::GetClientRect(hwnd_, &client);
    os::SIZE size;
    // Dragging the left edge outwards gives a negative offset: 200 wide with offset -20 becomes
    // 220.
    if (Has(kLeft))
        size = {client.Width() - offset_.x, client.Height()};
    else if (Has(kTop))
        size = {client.Width(), client.Height() - offset_.y};
    else
        return;
    os::SendMessage(hwnd_, ToolkitMsg::PaneSized, 0, reinterpret_cast<os::LPARAM>(&size));
}
