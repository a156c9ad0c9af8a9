/*
 * Hosts the tool box in a popup that is made late. PlaceWhenNeeded only stores owner, offset and
 * size; MakeIfPlaced turns them into a hidden window on first need and enters it among the main
 * window's followers. The tool box is found through the main host and remembered, and it shows or
 * hides the palette by sending ToolPaletteShow. A pinned box stays with the main window, so the
 * methods here leave its position alone.
 */
#include "uikit/docking/CUITools.h"

#include "platform/os/WindowApi.h"
#include "uikit/base/CUIToolkit.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/docking/CUIMainHost.h"
#include "uikit/docking/CUIToolChild.h"

#include <vector>

namespace {

constexpr int kToolTop = 15;
constexpr int kToolHeightLoss = 20;

}

CUITools::CUITools() = default;

CUITools::~CUITools()
{
    // Only a made palette follows the main window.
    if (m_hWnd) {
        std::erase(UIToolkit().mainFollowers, m_hWnd);
        DestroyWindow();
    }
}

CUIToolChild* CUITools::ToolBox()
{
    if (!toolBox_)
        if (CUIMainHost* host = CUIMainHost::Find())
            toolBox_ = host->GetToolBox();
    return toolBox_;
}

void CUITools::ShowAt(os::CWnd* owner, int x, int y, int cx, int cy)
{
    Create(owner, os::SW_HIDE);
    CUIToolChild* toolBox = ToolBox();
    if (!toolBox)
        return;
    toolBox->SetPalette(this);
    // The box gets its window before the palette is moved to its size, so that PlaceToolBox has
    // something to place when the size arrives.
    if (toolBox->GetDockType() != CUIToolChild::kPinned)
        toolBox->Create(this);
    // The palette is made hidden: its shadow shows with it, not before.
    MoveTo({x, y, x + cx, y + cy}, false);
}

void CUITools::PlaceWhenNeeded(os::CWnd* owner, os::POINT offset, int cx, int cy)
{
    owner_ = owner;
    offset_ = offset;
    size_ = {cx, cy};
    // The box learns of the palette before any window exists, so its first request to show can
    // have the palette made.
    if (CUIToolChild* toolBox = ToolBox())
        toolBox->SetPalette(this);
}

bool CUITools::MakeIfPlaced()
{
    if (m_hWnd || !owner_ || !owner_->m_hWnd)
        return m_hWnd != nullptr;
    // The offset is converted only now, so it follows wherever the owner has moved: 40, 75 in a
    // client area starting at 200, 100 gives 240, 175.
    os::POINT at = offset_;
    os::ClientToScreen(owner_->m_hWnd, &at);
    ShowAt(owner_, at.x, at.y, size_.cx, size_.cy);
    if (m_hWnd)
        UIToolkit().mainFollowers.push_back(m_hWnd);
    return m_hWnd != nullptr;
}

void CUITools::Restore()
{
    CUIToolChild* toolBox = ToolBox();
    if (!toolBox || !toolBox->IsShown())
        return;
    if (toolBox->GetDockType() != CUIToolChild::kPinned)
        MakeIfPlaced();
    if (toolBox->m_hWnd)
        toolBox->ShowWindow(os::SW_SHOW);
    if (toolBox->GetDockType() != CUIToolChild::kPinned)
        ShowPopup(os::SW_SHOWNOACTIVATE);
}

void CUITools::GetSavedOffset(os::POINT* out)
{
    if (CUIToolChild* toolBox = ToolBox())
        *out = toolBox->GetPosition();
}

void CUITools::FollowOwner(os::POINT oldPoint, os::POINT newPoint)
{
    if ((oldPoint.x == 0 && oldPoint.y == 0) || oldPoint == newPoint)
        return;
    // The palette shifts by the owner's own step: from 100, 100 to 130, 90 takes a palette at 240,
    // 175 to 270, 165.
    const os::RECT rect = GetWindowRect();
    SetWindowPos(nullptr, rect.left + newPoint.x - oldPoint.x, rect.top + newPoint.y - oldPoint.y, 0, 0,
                 os::SWP_NOSIZE | os::SWP_NOZORDER | os::SWP_NOACTIVATE);
}

void CUITools::PlaceToolBox()
{
    CUIToolChild* toolBox = ToolBox();
    if (!toolBox || !toolBox->m_hWnd || toolBox->GetDockType() == CUIToolChild::kPinned)
        return;
    // In a client area of 60 by 600 the box spans 10 to 50 across and 15 to 595 down, leaving 5
    // pixels below it.
    const int x = (clientWidth_ - CUIToolChild::kButtonSize) / 2;
    toolBox->MoveWindow({x, kToolTop, x + CUIToolChild::kButtonSize, kToolTop + clientHeight_ - kToolHeightLoss}, true);
}

void CUITools::OnSize(int width, int height)
{
    CUIWndShadow::OnSize(width, height);
    clientWidth_ = width;
    clientHeight_ = height;
    PlaceToolBox();
}

void CUITools::OnPaint()
{
    os::PAINTSTRUCT ps;
    if (cairo_t* hdc = os::BeginPaint(m_hWnd, &ps)) {
        gfx::DC dc(hdc);
        PaintBuffered(dc, clientWidth_, clientHeight_, kBack);
    }
    os::EndPaint(m_hWnd, &ps);
}

void CUITools::OnLButtonDown(os::MouseFlags flags, os::POINT point)
{
    CUIToolChild* toolBox = ToolBox();
    // A press on the background is reposted as one on the title bar, which makes the system drag
    // the window; a docked palette stays put.
    if (toolBox && toolBox->GetDockType() == CUIToolChild::kFloatingPalette)
        PostMessage(os::WM_NCLBUTTONDOWN, os::HTCAPTION, os::MAKELPARAM(point.x, point.y));
    DefaultHandling();
}

os::LRESULT CUITools::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    if (message != ToolkitMsg::ToolPaletteShow)
        return CUIWndShadow::OnUserMessage(message, wParam, lParam);
    ShowPopup(wParam ? os::SW_SHOWNOACTIVATE : os::SW_HIDE);
    // A box just created again inside a palette of unchanged size gets no OnSize from it, so the
    // sender asks for placement here.
    if (lParam == 1)
        PlaceToolBox();
    return 0;
}
