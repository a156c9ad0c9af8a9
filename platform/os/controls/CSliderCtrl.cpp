/*
 * Draws a horizontal slider and turns mouse and key input into positions reported to the parent.
 * The public calls only send messages to the control's own window, and WindowProc applies them to
 * the fields. Input goes through MoveTo, which clamps, stores and then reports, while TBM_SETPOS
 * changes the position without telling the parent. ThumbRect maps a position to pixels and
 * PositionAt maps pixels back, so the two must use the same travel. The drag state lasts from a
 * press on the thumb until release or loss of capture.
 */
#include "platform/os/controls/CSliderCtrl.h"

#include "platform/os/MessageCrackers.h"
#include "platform/os/controls/ControlClass.h"
#include "platform/os/controls/ControlLook.h"
#include "platform/os/controls/ControlMessages.h"
#include "platform/os/controls/ControlPaint.h"

#include <algorithm>

namespace os {
namespace {

constexpr int kThumbWidth = 11;
constexpr int kThumbHeight = 19;
constexpr int kChannelHeight = 4;
constexpr int kPageFraction = 5;
constexpr COLORREF kChannel = RGB(231, 234, 234);
constexpr COLORREF kChannelBorder = RGB(214, 214, 214);
constexpr COLORREF kThumb = RGB(0, 122, 217);
constexpr COLORREF kThumbHot = RGB(23, 23, 23);
constexpr COLORREF kThumbDisabled = RGB(204, 204, 204);

}

bool CSliderCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    ControlClass::Ensure(kClassName);
    return CreateEx(0, kClassName, L"", style | WS_CHILD, rect, parent ? parent->m_hWnd : nullptr, id);
}

void CSliderCtrl::SetRange(int minimum, int maximum, bool redraw) const
{
    // Both ends share one LPARAM at 16 bits each, so they must lie within -32768 to 32767.
    SendMessage(TBM_SETRANGE, WPARAM(redraw), MAKELPARAM(minimum, maximum));
}

int CSliderCtrl::GetPos() const
{
    return int(SendMessage(TBM_GETPOS));
}

void CSliderCtrl::SetPos(int position) const
{
    SendMessage(TBM_SETPOS, 1, LPARAM(position));
}

LRESULT CSliderCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    // Claims the erase as done, because OnPaint fills the whole client area itself.
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
        OnLButtonDown(PointFromLParam(lParam));
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(PointFromLParam(lParam));
        return 0;
    case WM_LBUTTONUP:
        OnLButtonUp(PointFromLParam(lParam));
        return 0;
    // Losing the capture ends the drag where it stands, with no report to the parent.
    case WM_CAPTURECHANGED:
        dragging_ = false;
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(int(wParam));
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
        Invalidate();
        return 0;
    case TBM_GETPOS:
        return pos_;
    case TBM_GETRANGEMIN:
        return min_;
    case TBM_GETRANGEMAX:
        return max_;
    case TBM_SETPOS:
        // std::clamp needs min_ <= max_, which OnSetRange guarantees.
        pos_ = std::clamp(int(lParam), min_, max_);
        Invalidate();
        return 0;
    // The int16_t casts bring back the sign: -10 is packed as 65526 and must not be read as that.
    case TBM_SETRANGE:
        return OnSetRange(std::int16_t(LOWORD(LPARAM(lParam))), std::int16_t(HIWORD(LPARAM(lParam))));
    case TBM_SETPAGESIZE:
        pageSize_ = int(lParam);
        return 0;
    case TBM_SETLINESIZE:
        lineSize_ = int(lParam);
        return 0;
    default:
        return Default(message, wParam, lParam);
    }
}

// A reversed range collapses onto its minimum, so 10 to 3 becomes 10 to 10. The page size is
// worked out anew (0 to 100 gives 20, 0 to 3 gives 1), which overwrites an earlier
// TBM_SETPAGESIZE; set the page after the range.
LRESULT CSliderCtrl::OnSetRange(int minimum, int maximum)
{
    min_ = minimum;
    max_ = std::max(minimum, maximum);
    pageSize_ = std::max(1, (max_ - min_) / kPageFraction);
    pos_ = std::clamp(pos_, min_, max_);
    Invalidate();
    return 0;
}

RECT CSliderCtrl::ThumbRect() const
{
    RECT rc = GetClientRect();
    int travel = std::max(0, int(rc.right - rc.left) - kThumbWidth);
    int span = max_ - min_;
    // In a client 211 wide the travel is 200, so position 25 of 0 to 100 puts the left edge at 50.
    // The product is taken in long long to avoid overflow, and an empty range skips the division
    // by zero.
    int x = span > 0 ? int(static_cast<long long>(travel) * (pos_ - min_) / span) : 0;
    int top = (rc.bottom - rc.top - kThumbHeight) / 2;
    return {x, top, x + kThumbWidth, top + kThumbHeight};
}

// Expects the thumb's left edge, not the mouse position. Travel is at least 1 so the division
// holds in a very narrow control. Adding 0.5 rounds to the nearest position: with travel 200 and
// range 0 to 10, x 33 gives 1.65 and lands on 2.
int CSliderCtrl::PositionAt(int x) const
{
    RECT rc = GetClientRect();
    int travel = std::max(1, int(rc.right - rc.left) - kThumbWidth);
    double fraction = std::clamp(double(x) / travel, 0.0, 1.0);
    return min_ + int(fraction * (max_ - min_) + 0.5);
}

void CSliderCtrl::OnPaint()
{
    ControlPaint paint(m_hWnd);
    cairo_t* cr = paint.Context();
    if (!cr)
        return;
    RECT rc = GetClientRect();
    ControlLook::Fill(cr, rc, ControlLook::kFace);
    int middle = (rc.bottom - rc.top) / 2;
    // The channel is inset by half a thumb at each end, so the thumb's centre stays over it at
    // both extremes.
    RECT channel{rc.left + kThumbWidth / 2, middle - kChannelHeight / 2, rc.right - kThumbWidth / 2,
                 middle + kChannelHeight / 2};
    ControlLook::Fill(cr, channel, kChannel);
    ControlLook::Frame(cr, channel, kChannelBorder);
    COLORREF thumb = !IsWindowEnabled() ? kThumbDisabled : dragging_ ? kThumbHot : kThumb;
    ControlLook::Fill(cr, ThumbRect(), thumb);
    if (GetFocus() == m_hWnd)
        ControlLook::FocusFrame(cr, rc);
}

void CSliderCtrl::Report(int code, int position)
{
    HWND parent = os::GetParent(m_hWnd);
    if (parent)
        os::SendMessage(parent, WM_HSCROLL, MAKEWPARAM(code, position), LPARAM(m_hWnd));
}

// Reports even when clamping leaves the position as it was, for instance a page down at the
// maximum. The position is stored before the report, so a parent calling GetPos in its handler
// reads the new one; it has to for codes other than the thumb ones, which carry 0.
void CSliderCtrl::MoveTo(int position, int code)
{
    int clamped = std::clamp(position, min_, max_);
    if (clamped != pos_) {
        pos_ = clamped;
        Invalidate();
    }
    bool thumbCode = code == TB_THUMBTRACK || code == TB_THUMBPOSITION;
    Report(code, thumbCode ? pos_ : 0);
}

void CSliderCtrl::OnLButtonDown(POINT client)
{
    SetFocus();
    RECT thumb = ThumbRect();
    if (client.x >= thumb.left && client.x < thumb.right) {
        dragging_ = true;
        // Keeps the grabbed point under the mouse: a press at 57 on a thumb starting at 50 stores
        // 7, and moving to 67 puts its left edge at 60.
        dragOffset_ = client.x - thumb.left;
        SetCapture();
        Invalidate();
        return;
    }
    MoveTo(pos_ + (client.x < thumb.left ? -pageSize_ : pageSize_), client.x < thumb.left ? TB_PAGEUP : TB_PAGEDOWN);
    Report(TB_ENDTRACK, 0);
}

void CSliderCtrl::OnMouseMove(POINT client)
{
    if (!dragging_)
        return;
    int position = PositionAt(client.x - dragOffset_);
    if (position != pos_)
        MoveTo(position, TB_THUMBTRACK);
}

void CSliderCtrl::OnLButtonUp(POINT client)
{
    if (!dragging_)
        return;
    // Cleared before ReleaseCapture, which itself sends WM_CAPTURECHANGED. The final
    // TB_THUMBPOSITION goes out even if the thumb never moved.
    dragging_ = false;
    ReleaseCapture();
    MoveTo(PositionAt(client.x - dragOffset_), TB_THUMBPOSITION);
    Report(TB_ENDTRACK, 0);
}

void CSliderCtrl::OnKeyDown(int vk)
{
    switch (vk) {
    case VK_LEFT:
    case VK_UP:
        MoveTo(pos_ - lineSize_, TB_LINEUP);
        break;
    case VK_RIGHT:
    case VK_DOWN:
        MoveTo(pos_ + lineSize_, TB_LINEDOWN);
        break;
    case VK_PRIOR:
        MoveTo(pos_ - pageSize_, TB_PAGEUP);
        break;
    case VK_NEXT:
        MoveTo(pos_ + pageSize_, TB_PAGEDOWN);
        break;
    case VK_HOME:
        MoveTo(min_, TB_TOP);
        break;
    case VK_END:
        MoveTo(max_, TB_BOTTOM);
        break;
    // Returns rather than breaks, so keys that move nothing send no TB_ENDTRACK.
    default:
        return;
    }
    Report(TB_ENDTRACK, 0);
}

}
