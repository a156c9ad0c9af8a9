/*
 * Draws a bar for a position within a range, driven by the standard PBM_ messages. The public
 * methods just send such a message to the window, and WindowProc passes it to OnSetRange or
 * OnSetPos, so code that has only the window handle gets the same behaviour. Both handlers keep
 * position_ between lower_ and upper_, which OnPaint relies on.
 */
#include "platform/os/controls/CProgressCtrl.h"

#include "platform/os/controls/ControlClass.h"
#include "platform/os/controls/ControlLook.h"
#include "platform/os/controls/ControlMessages.h"
#include "platform/os/controls/ControlPaint.h"

#include <algorithm>

namespace os {
namespace {

constexpr COLORREF kTrack = RGB(230, 230, 230);
constexpr COLORREF kTrackBorder = RGB(188, 188, 188);
constexpr COLORREF kBar = RGB(6, 176, 37);

}

bool CProgressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    ControlClass::Ensure(kClassName);
    return CreateEx(0, kClassName, L"", style | WS_CHILD, rect, parent ? parent->m_hWnd : nullptr, id);
}

void CProgressCtrl::SetRange(int lower, int upper) const
{
    SendMessage(PBM_SETRANGE32, WPARAM(lower), LPARAM(upper));
}

int CProgressCtrl::SetPos(int position) const
{
    // The answer is the position before the change.
    return int(SendMessage(PBM_SETPOS, WPARAM(position)));
}

int CProgressCtrl::GetPos() const
{
    return int(SendMessage(PBM_GETPOS));
}

LRESULT CProgressCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case PBM_SETRANGE:
        // This message packs both limits into 16-bit words, so they run from 0 to 65535;
        // PBM_SETRANGE32 carries full integers, negative ones included.
        return OnSetRange(int(LOWORD(LPARAM(lParam))), int(HIWORD(LPARAM(lParam))));
    case PBM_SETRANGE32:
        return OnSetRange(int(wParam), int(lParam));
    case PBM_SETPOS:
        return OnSetPos(int(wParam));
    case PBM_GETPOS:
        return position_;
    default:
        return Default(message, wParam, lParam);
    }
}

// Returns the old range as PBM_SETRANGE does: low word lower, high word upper.
LRESULT CProgressCtrl::OnSetRange(int lower, int upper)
{
    LRESULT old = MAKELPARAM(lower_, upper_);
    lower_ = lower;
    // std::clamp needs its limits in order. A call with 50 and 10 gives the empty range 50 to 50
    // and moves the position to 50.
    upper_ = std::max(lower, upper);
    position_ = std::clamp(position_, lower_, upper_);
    Invalidate();
    return old;
}

LRESULT CProgressCtrl::OnSetPos(int position)
{
    int old = position_;
    position_ = std::clamp(position, lower_, upper_);
    if (position_ != old)
        Invalidate();
    return old;
}

void CProgressCtrl::OnPaint()
{
    ControlPaint paint(m_hWnd);
    cairo_t* cr = paint.Context();
    if (!cr)
        return;
    RECT rc = GetClientRect();
    ControlLook::Fill(cr, rc, kTrack);
    ControlLook::Frame(cr, rc, kTrackBorder);
    // Leaves out the one-pixel frame on both sides and stays at 0 in a very narrow window.
    int inner = std::max(0, int(rc.right - rc.left) - 2);
    int span = upper_ - lower_;
    // Widened before multiplying, so that large ranges do not overflow. With 200 pixels inside and
    // position 25 of 0 to 100, 50 are filled; an empty range fills none and avoids a division by
    // zero.
    int filled = span > 0 ? int(static_cast<long long>(inner) * (position_ - lower_) / span) : 0;
    if (filled > 0)
        ControlLook::Fill(cr, {rc.left + 1, rc.top + 1, rc.left + 1 + filled, rc.bottom - 1}, kBar);
}

}
