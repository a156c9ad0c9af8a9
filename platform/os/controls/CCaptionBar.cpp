/*
 * Draws a dialog's caption strip and turns mouse input on it into messages for the parent dialog.
 * Two button behaviours, one for each box, are fed the same mouse events with their own
 * rectangles, and each returns an outcome saying whether its look changed and whether it was
 * clicked. The rectangles are worked out from the client area at each use, so painting and hit
 * testing share one layout.
 */
#include "platform/os/controls/CCaptionBar.h"

#include "platform/os/controls/ControlClass.h"
#include "platform/os/controls/ControlLook.h"
#include "platform/os/controls/ControlPaint.h"

namespace os {
namespace {

// The designer's dialog caption: a light bar, dark title and cross, the
// close box orange with a white cross under the pointer.
constexpr COLORREF kBarFace = RGB(239, 239, 239);
constexpr COLORREF kTitle = RGB(57, 57, 57);
constexpr COLORREF kCloseHot = RGB(238, 83, 21);
constexpr COLORREF kHelpHot = RGB(222, 222, 222);
constexpr int kTitleIndent = 10;
constexpr int kCrossInset = 10;

void PaintBox(cairo_t* cr, const RECT& box, bool hot, COLORREF hotFace)
{
    if (hot)
        ControlLook::Fill(cr, box, hotFace);
}

}

bool CCaptionBar::Create(CWnd& dialog, bool withHelp)
{
    // Set before the window exists, because the child is created visible and its painting reads
    // the flag.
    withHelp_ = withHelp;
    ControlClass::Ensure(kClassName);
    const RECT client = dialog.GetClientRect();
    return CreateEx(0, kClassName, L"", WS_CHILD | WS_VISIBLE, {0, 0, client.right, kHeight}, dialog.m_hWnd, 0);
}

RECT CCaptionBar::CloseRect() const
{
    const RECT rc = GetClientRect();
    return {rc.right - kHeight, 0, rc.right, kHeight};
}

RECT CCaptionBar::HelpRect() const
{
    if (!withHelp_)
        return {};
    // In a bar 400 wide the close box spans 370 to 400 and the help box 340 to 370.
    const RECT close = CloseRect();
    return {close.left - kHeight, 0, close.left, kHeight};
}

void CCaptionBar::OnPaint()
{
    ControlPaint paint(m_hWnd);
    cairo_t* cr = paint.Context();
    if (!cr)
        return;
    const RECT rc = GetClientRect();
    ControlLook::Fill(cr, rc, kBarFace);
    const RECT help = HelpRect();
    const RECT close = CloseRect();
    const int titleRight = withHelp_ ? help.left : close.left;
    // The title is read from the parent at each paint and not kept here, so a new title shows only
    // once the bar is repainted.
    ControlLook::Text(cr, GetParent() ? GetParent()->GetWindowText() : std::wstring(),
                      {rc.left + kTitleIndent, rc.top, titleRight, rc.bottom}, kTitle, ControlLook::kVCenter);
    if (withHelp_) {
        PaintBox(cr, help, help_.IsHovered(), kHelpHot);
        ControlLook::Text(cr, L"?", help, kTitle, ControlLook::kCenter | ControlLook::kVCenter);
    }
    PaintBox(cr, close, close_.IsHovered(), kCloseHot);
    ControlLook::Cross(cr, close, kCrossInset, close_.IsHovered() ? ControlLook::kHighlightText : kTitle);
}

void CCaptionBar::Repaint(CButtonBehavior::Outcome help, CButtonBehavior::Outcome close)
{
    if (help.changed || close.changed)
        Invalidate();
}

void CCaptionBar::OnMouseMove(MouseFlags, POINT point)
{
    // One request made for the bar's window serves both boxes, since OnMouseLeaveMessage passes
    // the leave on to each.
    help_.TrackLeave(m_hWnd);
    Repaint(help_.OnMouseMove(m_hWnd, point, HelpRect()), close_.OnMouseMove(m_hWnd, point, CloseRect()));
}

void CCaptionBar::OnMouseLeaveMessage()
{
    Repaint(help_.OnMouseLeave(), close_.OnMouseLeave());
}

void CCaptionBar::OnLButtonDown(MouseFlags, POINT point)
{
    const RECT help = HelpRect();
    const RECT close = CloseRect();
    if (!help.Contains(point) && !close.Contains(point)) {
        // Non-client messages carry screen coordinates. The press is posted, not sent, so this
        // handler returns before the dialog starts on the drag.
        ClientToScreen(&point);
        if (CWnd* dialog = GetParent())
            dialog->PostMessage(WM_NCLBUTTONDOWN, WPARAM(HTCAPTION), LParamFromPoint(point));
        return;
    }
    Repaint(help_.OnLButtonDown(m_hWnd, point, help), close_.OnLButtonDown(m_hWnd, point, close));
}

void CCaptionBar::OnLButtonUp(MouseFlags, POINT point)
{
    const CButtonBehavior::Outcome help = help_.OnLButtonUp(m_hWnd, point, HelpRect());
    const CButtonBehavior::Outcome close = close_.OnLButtonUp(m_hWnd, point, CloseRect());
    // Repaint comes before the messages below: either may make the dialog act at once, and
    // IDCANCEL can end it, so no member is used after them.
    Repaint(help, close);
    CWnd* dialog = GetParent();
    if (!dialog)
        return;
    if (help.clicked) {
        POINT screen = point;
        ClientToScreen(&screen);
        dialog->SendMessage(WM_NCLBUTTONDOWN, WPARAM(HTHELP), LParamFromPoint(screen));
    } else if (close.clicked) {
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), LPARAM(m_hWnd));
    }
}

void CCaptionBar::OnCaptureChanged(HWND gaining)
{
    Repaint(help_.OnCaptureChanged(m_hWnd, gaining), close_.OnCaptureChanged(m_hWnd, gaining));
    DefaultHandling();
}

}
