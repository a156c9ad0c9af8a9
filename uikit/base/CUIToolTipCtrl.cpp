/*
 * Shows one popup for many hot rectangles of a parent window. Each relayed message is matched
 * against the regions in the order they were added; a hit records the text and pointer position,
 * then starts the show timer or, when a tip is already up, shows the new text at once. Both ways
 * end in ShowTip, which sizes the window to the measured text and leaves the drawing to OnPaint. A
 * miss goes through Pop, which clears the text and the timer.
 */
#include "uikit/base/CUIToolTipCtrl.h"

#include "platform/gfx/DC.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/SolidBrush.h"
#include "platform/os/WindowApi.h"
#include "uikit/base/CUIBaseWnd.h"
#include "uikit/base/CUIResourceManager.h"
#include "uikit/base/CUIToolkit.h"

namespace {

const std::wstring kClassName = L"CUIToolTipCtrl";
constexpr int kPadding = 4;
constexpr int kBelowPointer = 20;
constexpr int kTextSize = 12;
constexpr os::COLORREF kBack = os::RGB(255, 255, 255);
constexpr os::COLORREF kBorder = os::RGB(118, 118, 118);
constexpr gfx::Color kText = gfx::Color::FromRgb(57, 57, 57);

}

bool CUIToolTipCtrl::Create(os::CWnd* parent)
{
    parent_ = parent;
    CUIBaseWnd::RegisterWndClass(kClassName);
    const os::HWND owner = parent ? os::GetAncestor(parent->GetSafeHwnd(), os::GA_ROOT) : nullptr;
    return CreateEx(os::WS_EX_TOPMOST | os::WS_EX_TOOLWINDOW | os::WS_EX_TRANSPARENT, kClassName, L"", os::WS_POPUP,
                    {0, 0, 0, 0}, owner, 0);
}

void CUIToolTipCtrl::AddRegion(const os::RECT* rect, const std::wstring& text)
{
    regions_.push_back({*rect, text});
}

bool CUIToolTipCtrl::RelayMouse(const os::MSG* msg)
{
    // Regions are in client coordinates and msg->pt is in screen coordinates, so a copy is
    // converted for the test while anchor_ keeps the screen point for placing the popup.
    os::POINT point = msg->pt;
    if (parent_)
        parent_->ScreenToClient(&point);
    for (const Region& region : regions_) {
        if (!region.rect.Contains(point))
            continue;
        anchor_ = msg->pt;
        // While the tip is hidden, every message in a region sets the same timer again, which
        // restarts the 500 ms wait. Once it is up, moves inside a region with the same text leave
        // it where it is.
        if (region.text != text_ || !IsWindowVisible()) {
            // Read before text_ is overwritten, since it asks about the old tip.
            const bool shown = IsWindowVisible() && !text_.empty();
            text_ = region.text;
            if (shown)
                ShowTip();
            else
                SetTimer(kShowTimer, kShowDelayMs);
        }
        return true;
    }
    Pop();
    return false;
}

void CUIToolTipCtrl::Pop()
{
    KillTimer(kShowTimer);
    ShowWindow(os::SW_HIDE);
    text_.clear();
}

void CUIToolTipCtrl::OnTimer(os::UINT_PTR id)
{
    if (id != kShowTimer) {
        DefaultHandling();
        return;
    }
    // Window timers repeat, so this one is stopped after its first tick.
    KillTimer(kShowTimer);
    ShowTip();
}

void CUIToolTipCtrl::ShowTip()
{
    os::SIZE size;
    UIToolkit().MeasureText(m_hWnd, text_, UIToolkit().GetResourceManager().DefaultFace(), kTextSize, &size, true, false);
    // Padding counts on both sides: text of 50 x 14 makes a window of 58 x 22.
    const int width = size.cx + 2 * kPadding;
    const int height = size.cy + 2 * kPadding;
    SetWindowPos(os::HWND_TOPMOST, anchor_.x, anchor_.y + kBelowPointer, width, height,
                 os::SWP_NOACTIVATE | os::SWP_SHOWWINDOW);
    Invalidate(false);
}

void CUIToolTipCtrl::OnPaint()
{
    os::PAINTSTRUCT ps;
    if (cairo_t* hdc = os::BeginPaint(m_hWnd, &ps)) {
        gfx::DC dc(hdc);
        const os::RECT client = GetClientRect();
        dc.FillSolidRect(0, 0, client.Width(), client.Height(), kBorder);
        dc.FillSolidRect(1, 1, client.Width() - 2, client.Height() - 2, kBack);
        gfx::Graphics g(dc);
        gfx::SolidBrush brush(kText);
        g.DrawString(text_, gfx::Font(UIToolkit().GetResourceManager().DefaultFace(), float(kTextSize)),
                     {float(kPadding), float(kPadding), 0, 0}, gfx::StringFormat::GenericTypographic(), brush);
    }
    os::EndPaint(m_hWnd, &ps);
}
