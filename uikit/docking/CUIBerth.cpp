/*
 * Runs a docking strip at the left, right or bottom: it places its panes beside a bar that can be
 * dragged, with a grip that collapses or expands the strip. Mouse handlers put the wanted size in
 * newSize_ and set moved_, and the layout_ callback is told afterwards. While moved_ is set
 * GetBerthSize answers with newSize_, otherwise with the window's real size, so both must be in
 * place before layout_ is called. Sizes and the collapsed state go to the layout settings in
 * SaveLayout and come back in SetType.
 */
#include "uikit/docking/CUIBerth.h"

#include "platform/os/WindowApi.h"
#include "uikit/base/CUIToolkit.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/docking/CUIDockPane.h"
#include "uikit/docking/CUILayoutSettings.h"

#include <algorithm>

namespace {

constexpr os::COLORREF kBarColour = os::RGB(185, 185, 185);
constexpr os::COLORREF kGripColour = os::RGB(57, 57, 57);
constexpr os::COLORREF kGripHoverColour = os::RGB(18, 150, 219);
constexpr os::COLORREF kBandColour = os::RGB(239, 239, 239);
constexpr int kBandHeight = 35;
constexpr int kRightDefaultSize = 250;

}

CUIBerth::CUIBerth() = default;

CUIBerth::~CUIBerth() = default;

void CUIBerth::SetType(int type)
{
    type_ = type;
    // These defaults stand only when no record is saved for this type.
    defaultSize_ = type == kRight ? kRightDefaultSize : 200;
    const CUILayoutSettings::BerthRecord* record = UIToolkit().GetLayoutSettings().GetBerthRecord(type, false);
    if (!record)
        return;
    collapsed_ = record->Close;
    newSize_ = {record->CX1, record->CY1};
    currentSize_ = {record->CX2, record->CY2};
    // A bottom berth is sized by its height, the others by their width.
    defaultSize_ = type == kBottom ? record->CY : record->CX;
}

bool CUIBerth::Create(os::CWnd* parent, const os::RECT& rect, os::UINT id)
{
    // Draw dereferences these brushes, so they are made before the window exists.
    gripBrush_ = CreateSolidBrush(kGripColour);
    gripHoverBrush_ = CreateSolidBrush(kGripHoverColour);
    bandBrush_ = CreateSolidBrush(kBandColour);
    return CUControls::Create(parent, rect, id, L"CUIBerth");
}

void CUIBerth::GetBerthSize(os::SIZE* out) const
{
    // During a drag or collapse the window still has its old size, so the wanted one is given
    // instead.
    if (moved_) {
        *out = newSize_;
        return;
    }
    const os::RECT rect = GetWindowRect();
    *out = {rect.Width(), rect.Height()};
}

int CUIBerth::GetContentWidth() const
{
    return GetWindowRect().Width() - kBarSize;
}

void CUIBerth::ReadCurrentSize()
{
    const os::RECT rect = GetWindowRect();
    currentSize_ = {rect.Width(), rect.Height()};
}

void CUIBerth::LayOutBars()
{
    const int w = clientWidth_;
    const int h = clientHeight_;
    // The bar lies on the berth's inner edge: right for a left berth, left for a right one, top
    // for the bottom one. The grip is centred along it.
    switch (type_) {
    case kLeft:
        barRect_ = {w - kBarSize, 0, w, h};
        gripRect_ = {w - kBarSize, (h - kGripLength) / 2, w, (h - kGripLength) / 2 + kGripLength};
        break;
    case kRight:
        barRect_ = {0, 0, kBarSize, h};
        gripRect_ = {0, (h - kGripLength) / 2, kBarSize, (h - kGripLength) / 2 + kGripLength};
        break;
    default:
        barRect_ = {0, 0, w, kBarSize};
        gripRect_ = {(w - kGripLength) / 2, 0, (w - kGripLength) / 2 + kGripLength, kBarSize};
        break;
    }
}

void CUIBerth::OnSize(int width, int height)
{
    CUControls::OnSize(width, height);
    // LayOutBars works from these two fields, so they are stored first.
    clientWidth_ = width;
    clientHeight_ = height;
    LayOutBars();
    Relayout();
}

void CUIBerth::Relayout()
{
    if (panes_.empty() || !m_hWnd)
        return;
    const os::RECT client = GetClientRect();
    const int w = client.Width();
    const int h = client.Height();
    // Left and bottom berths share their room among docked panes. Otherwise the first window alone
    // gets all the space beside the bar.
    if (type_ == kLeft)
        RelayoutLeft(w, h);
    else if (type_ == kBottom)
        RelayoutBottom(w, h);
    else
        panes_.front()->MoveWindow({kBarSize, 0, w, h}, true);
}

namespace {

// Keeps the order of the list and drops floating panes, closed panes and windows that are not a
// CUIDockPane, so none of these takes up room.
std::vector<CUIDockPane*> DockedPanes(const std::vector<os::CWnd*>& panes)
{
    std::vector<CUIDockPane*> docked;
    for (os::CWnd* window : panes)
        if (auto* pane = dynamic_cast<CUIDockPane*>(window);
            pane && pane->GetState() != CUIDockPane::kFloating && !pane->IsClosed())
            docked.push_back(pane);
    return docked;
}

}

void CUIBerth::RelayoutLeft(int w, int h)
{
    const std::vector<CUIDockPane*> panes = DockedPanes(panes_);
    if (panes.empty())
        return;
    os::SIZE preferred;
    if (panes.size() == 1) {
        CUIDockPane* pane = panes.front();
        int height = h;
        // A lone pane fills the height unless it is collapsed, when it keeps its preferred height
        // at the top.
        if (pane->GetState() == CUIDockPane::kCollapsed) {
            pane->GetPreferredSize(&preferred);
            height = preferred.cy;
        }
        pane->MoveTo(0, 0, w - kBarSize, height);
        return;
    }
    std::vector<int> heights(panes.size());
    // The first pane takes what the others leave: with h 600 and preferred heights 150 and 100 for
    // the second and third, it gets 350. Placing runs upwards from the bottom, giving tops of 500,
    // 350 and 0.
    if (panes.front()->StretchFirst()) {
        int given = 0;
        for (std::size_t i = panes.size() - 1; i > 0; --i) {
            panes[i]->GetPreferredSize(&preferred);
            heights[i] = preferred.cy;
            given += preferred.cy;
        }
        heights[0] = h - given;
        int bottom = h;
        // The index is unsigned, so it is tested before it is decremented; the loop handles 0 and
        // then stops.
        for (std::size_t i = panes.size(); i-- > 0;) {
            bottom -= heights[i];
            panes[i]->MoveTo(0, bottom, w - kBarSize, heights[i]);
        }
        return;
    }
    // Here the last pane takes the rest: 150 and 100 out of 600 leave it 350, with tops at 0, 150
    // and 250.
    int given = 0;
    for (std::size_t i = 0; i + 1 < panes.size(); ++i) {
        panes[i]->GetPreferredSize(&preferred);
        heights[i] = preferred.cy;
        given += preferred.cy;
    }
    heights.back() = h - given;
    int top = 0;
    for (std::size_t i = 0; i < panes.size(); ++i) {
        panes[i]->MoveTo(0, top, w - kBarSize, heights[i]);
        top += heights[i];
    }
}

void CUIBerth::RelayoutBottom(int w, int h)
{
    const std::vector<CUIDockPane*> panes = DockedPanes(panes_);
    if (panes.empty())
        return;
    if (panes.size() == 1) {
        // A single pane has no neighbour to be divided from. The flag is cleared because an
        // earlier layout with more panes may have set it.
        panes.front()->SetRightBorder(false);
        panes.front()->MoveTo(0, kBarSize, w, h - kBarSize);
        return;
    }
    std::vector<int> widths(panes.size());
    int given = 0;
    os::SIZE preferred;
    // The first pane again gets the remaining width; the others keep their preferred one.
    for (std::size_t i = panes.size() - 1; i > 0; --i) {
        panes[i]->GetPreferredSize(&preferred);
        widths[i] = preferred.cx;
        given += preferred.cx;
    }
    widths[0] = w - given;
    int right = w;
    for (std::size_t i = panes.size(); i-- > 0;) {
        right -= widths[i];
        // Every pane but the rightmost has a border towards its neighbour.
        panes[i]->SetRightBorder(i + 1 < panes.size());
        panes[i]->MoveTo(right, kBarSize, widths[i], h - kBarSize);
    }
}

void CUIBerth::NotifyPanes()
{
    // Goes through the full list, so floating and closed panes are told too.
    for (os::CWnd* window : panes_)
        if (auto* pane = dynamic_cast<CUIDockPane*>(window))
            pane->OnBerthNotify();
}

void CUIBerth::Draw(gfx::Graphics* g)
{
    auto fill = [g](const gfx::Brush& brush, const os::RECT& r) {
        g->FillRectangle(brush, float(r.left), float(r.top), float(r.Width()), float(r.Height()));
    };
    const gfx::SolidBrush barBrush(gfx::Color::FromColorRef(kBarColour));
    fill(barBrush, barRect_);
    // Side berths carry a lighter band across the top of the bar; a bottom berth has none.
    if (type_ == kLeft)
        fill(*bandBrush_, {clientWidth_ - kBarSize, 0, clientWidth_, kBandHeight});
    else if (type_ == kRight)
        fill(*bandBrush_, {0, 0, kBarSize, kBandHeight});
    fill(gripHovered_ ? *gripHoverBrush_ : *gripBrush_, gripRect_);

    const float gx = float(gripRect_.left);
    const float gy = float(gripRect_.top);
    // The triangle points where the next grip click moves the bar.
    const bool pointsRight = (type_ == kLeft) == (collapsed_ != 0);
    // An open left berth compares true with false and points left; an open right one compares
    // false with false and points right. Collapsing flips both.
    gfx::PointF triangle[3];
    if (type_ == kBottom) {
        if (collapsed_)
            triangle[0] = {gx + 50, gy + 1}, triangle[1] = {gx + 45, gy + 4}, triangle[2] = {gx + 55, gy + 4};
        else
            triangle[0] = {gx + 45, gy + 1}, triangle[1] = {gx + 55, gy + 1}, triangle[2] = {gx + 50, gy + 4};
    } else if (pointsRight) {
        triangle[0] = {gx + 1, gy + 45}, triangle[1] = {gx + 1, gy + 55}, triangle[2] = {gx + 4, gy + 50};
    } else {
        triangle[0] = {gx + 1, gy + 50}, triangle[1] = {gx + 4, gy + 45}, triangle[2] = {gx + 4, gy + 55};
    }
    // The caller's smoothing mode is put back so that later drawing on g is not affected.
    const gfx::SmoothingMode before = g->GetSmoothingMode();
    g->SetSmoothingMode(gfx::SmoothingMode::AntiAlias);
    const gfx::SolidBrush white(gfx::Color::FromColorRef(os::RGB(255, 255, 255)));
    g->FillPolygon(white, triangle, 3);
    g->SetSmoothingMode(before);
}

void CUIBerth::OnMouseMove(os::MouseFlags flags, os::POINT point)
{
    TrackMouse(point.x, point.y);
    // Cleared on each move and set again by DragTo, so GetBerthSize returns to the real size once
    // the pointer moves without dragging.
    moved_ = 0;
    if (gripRect_.Contains(point)) {
        if (!gripHovered_) {
            gripHovered_ = 1;
            InvalidateRect(&gripRect_, false);
        }
        SetCursorKind(kCursorArrow, false);
        return;
    }
    if (gripHovered_) {
        gripHovered_ = 0;
        InvalidateRect(&gripRect_, false);
    }
    // A press anywhere off the grip sets dragging_, so the cursor test is needed too. Returning
    // here skips the cursor choice below, which would otherwise show the arrow as soon as the
    // pointer left the bar.
    if (dragging_ && ShowsSizeCursor()) {
        DragTo(point);
        return;
    }
    if (barRect_.Contains(point))
        SetCursorKind(type_ == kBottom ? kCursorSizeNS : kCursorSizeWE, false);
    else
        SetCursorKind(kCursorArrow, false);
}

void CUIBerth::UpdateCursor(int x, int y)
{
    // The size cursor stays while a captured drag leaves the berth.
    if (dragging_ && os::GetCapture() == m_hWnd)
        return;
    CUControls::UpdateCursor(x, y);
}

void CUIBerth::OnMouseLeave()
{
    // A captured drag goes on outside the berth.
    if (os::GetCapture() == m_hWnd)
        return;
    if (gripHovered_)
        Invalidate(false);
    SetCursorKind(kCursorArrow, false);
    gripHovered_ = 0;
    dragging_ = 0;
    moved_ = 0;
}

void CUIBerth::OnLButtonDown(os::MouseFlags flags, os::POINT point)
{
    // A grip press acts at once and returns, so it starts no drag.
    if (gripRect_.Contains(point)) {
        if (collapsed_)
            Expand();
        else
            Collapse();
        Invalidate(false);
        return;
    }
    if (ShowsSizeCursor()) {
        // The callback receives dragBar_ by address; if its bar is set, DragTo moves that window
        // along with the pointer.
        if (drag_)
            drag_(1, type_, &dragBar_);
        // Capture keeps the moves and the release coming when the pointer goes outside the berth.
        SetCapture();
    }
    // DragTo measures from this starting point and size rather than from the last move, so offsets
    // do not add up.
    startMouse_ = point;
    const os::RECT window = GetWindowRect();
    os::POINT topLeft{window.left, window.top};
    if (os::CWnd* parent = GetParent())
        parent->ScreenToClient(&topLeft);
    startWindowPos_ = topLeft;
    const os::RECT client = GetClientRect();
    startSize_ = {client.Width(), client.Height()};
    dragging_ = 1;
    DefaultHandling();
}

void CUIBerth::OnLButtonUp(os::MouseFlags flags, os::POINT point)
{
    os::ReleaseCapture();
    if (dragBar_.bar) {
        // The callback runs before bar is cleared and can still reach the window. Clearing it
        // keeps a later release from ending the same drag twice.
        if (drag_)
            drag_(0, type_, &dragBar_);
        dragBar_.bar = nullptr;
    }
    // EndDrag and the layout it starts depend on moved_, so the flags are reset only afterwards.
    EndDrag();
    dragging_ = 0;
    moved_ = 0;
    Invalidate(false);
    DefaultHandling();
}

void CUIBerth::Expand()
{
    // Only the state changes here; the opened size is left to the expand_ callback.
    collapsed_ = 0;
    if (expand_)
        expand_(this);
}

void CUIBerth::Collapse()
{
    moved_ = 1;
    collapsed_ = 1;
    // The open size must be read before layout_ runs, as the window may shrink there. A left berth
    // of 200 x 600 keeps that in currentSize_ and asks for kBarSize x 600.
    ReadCurrentSize();
    newSize_ = type_ == kBottom ? os::SIZE{currentSize_.cx, kBarSize} : os::SIZE{kBarSize, currentSize_.cy};
    if (layout_)
        layout_(0);
}

void CUIBerth::DragTo(os::POINT point)
{
    moved_ = 1;
    int dx = 0;
    int dy = 0;
    // Dragging away from the docked edge enlarges the berth: a bottom one 200 high pulled up 30
    // has dy -30 and wants 230; a right one 250 wide pulled left 40 wants 290.
    if (type_ == kBottom) {
        dy = point.y - startMouse_.y;
        newSize_ = {startSize_.cx, startSize_.cy - dy};
    } else {
        dx = point.x - startMouse_.x;
        newSize_ = {type_ == kLeft ? startSize_.cx + dx : startSize_.cx - dx, startSize_.cy};
    }
    // The offset is added to the bar's starting position, so dragBar_ itself must not be updated
    // during the drag.
    if (dragBar_.bar)
        dragBar_.bar->MoveWindow(
            {dragBar_.x + dx, dragBar_.y + dy, dragBar_.x + dx + dragBar_.cx, dragBar_.y + dy + dragBar_.cy}, true);
}

void CUIBerth::EndDrag()
{
    // A press and release without a drag leaves the size and the collapsed state alone.
    if (!moved_)
        return;
    if (sizeLimit_) {
        os::SIZE limit{0, 0};
        sizeLimit_(type_, &limit);
        int& size = type_ == kBottom ? newSize_.cy : newSize_.cx;
        const int maximum = type_ == kBottom ? limit.cy : limit.cx;
        // The lower bound is applied last and wins over a smaller limit. With a limit of 500, 700
        // becomes 500 and -20 becomes kBarSize.
        size = std::max(std::min(size, maximum), kBarSize);
    }
    if (layout_)
        layout_(0);
    // Read after layout_, so the collapsed flag follows the size really given. A berth dragged
    // down to just its bar counts as collapsed.
    ReadCurrentSize();
    collapsed_ = (type_ == kBottom ? currentSize_.cy : currentSize_.cx) == kBarSize ? 1 : 0;
}

os::LRESULT CUIBerth::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    if (message != ToolkitMsg::PaneLayoutChanged)
        return CUControls::OnUserMessage(message, wParam, lParam);
    // A pane's changed state or preferred size can shift its neighbours, so all are placed again.
    Relayout();
    return 0;
}

void CUIBerth::SaveLayout()
{
    CUILayoutSettings::BerthRecord* record = UIToolkit().GetLayoutSettings().GetBerthRecord(type_, true);
    // Without a window the rectangle is empty, and CX and CY are stored as 0.
    const os::RECT client = m_hWnd ? GetClientRect() : os::RECT{};
    record->Type = type_;
    record->Close = collapsed_;
    // SetType reads these pairs back in the same roles: the first into newSize_, the second into
    // currentSize_, and CX or CY as the default size.
    record->CX1 = newSize_.cx;
    record->CY1 = newSize_.cy;
    record->CX2 = currentSize_.cx;
    record->CY2 = currentSize_.cy;
    record->CX = client.Width();
    record->CY = client.Height();
}
