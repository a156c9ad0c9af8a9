/*
 * Wraps a popup around a pane's window and keeps the two the same size. Create places the popup
 * while it is hidden, creates the pane's window inside it and only then shows it; later size
 * changes are passed on by OnSize. The pane owns this object, and pane_ is just a pointer back.
 * The lists of attached popups and floating panes live in the toolkit under the window handle, so
 * OnDestroy has to clear them.
 */
#include "uikit/docking/CUIFloating.h"

#include "platform/os/WindowApi.h"
#include "uikit/base/CUIResourceManager.h"
#include "uikit/base/CUIToolkit.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/docking/CUIDockPane.h"

#include <algorithm>

CUIFloating::CUIFloating() = default;

CUIFloating::~CUIFloating()
{
    // Destroyed here, while the object is still a CUIFloating, so that its own OnDestroy can run;
    // a virtual call from the base destructor would no longer reach it.
    if (m_hWnd)
        DestroyWindow();
}

bool CUIFloating::Create(CUIDockPane* pane, os::UINT id, bool show, const os::RECT* rect)
{
    CUIToolkit& app = UIToolkit();
    // Before the main window is ready every floating pane starts hidden;
    // the main window shows them once the project has loaded.
    const bool visible = show && app.ready;
    if (!CUIWndShadow::Create(app.mainWindow, os::SW_HIDE))
        return false;
    os::RECT placed;
    if (rect) {
        placed = *rect;
    } else {
        os::SIZE size;
        pane->GetFloatingSize(&size);
        int workWidth = 0;
        int workHeight = 0;
        app.GetResourceManager().GetWorkArea(&workWidth, &workHeight);
        // With a work area of 1920 by 1040, a pane of 230 by 300 gets its left edge at 845 and its
        // top at 370.
        const int left = (workWidth - size.cx) / 2;
        const int top = (workHeight - size.cy) / 2;
        placed = {left, top, left + size.cx, top + size.cy};
    }
    // pane_ is still null, so a size change from this move does not reach the pane, which has no
    // window in the popup yet.
    MoveTo(placed, true);
    pane_ = pane;
    pane->Create(this, {0, 0, std::max(placed.Width(), kMinPaneSize), std::max(placed.Height(), kMinPaneSize)}, id,
                 L"CUIPropertyFloating");
    pane->Sizer().SetTarget(pane);
    pane->Sizer().AttachFloating(pane->m_hWnd, true);
    if (visible)
        ShowPopup(os::SW_SHOWNOACTIVATE);
    // Tests show rather than visible: a pane held back only because the application is not ready
    // is listed, a closed one is not.
    if (show)
        app.floatingPanes.insert(m_hWnd);
    return true;
}

void CUIFloating::OnPaint()
{
    os::PAINTSTRUCT ps;
    if (cairo_t* hdc = os::BeginPaint(m_hWnd, &ps)) {
        gfx::DC dc(hdc);
        const os::RECT client = GetClientRect();
        PaintBuffered(dc, client.Width(), client.Height(), os::RGB(255, 255, 255));
    }
    os::EndPaint(m_hWnd, &ps);
}

void CUIFloating::OnSize(int width, int height)
{
    CUIWndShadow::OnSize(width, height);
    if (pane_ && pane_->m_hWnd)
        pane_->MoveWindow({0, 0, width, height}, true);
}

void CUIFloating::OnMouseMove(os::MouseFlags flags, os::POINT point)
{
    TrackMouse(point.x, point.y);
    DefaultHandling();
}

void CUIFloating::OnMouseLeave()
{
    SetCursorKind(kCursorArrow, false);
}

void CUIFloating::OnDestroy()
{
    CUIToolkit& app = UIToolkit();
    app.attachedWindows.erase(m_hWnd);
    app.floatingPanes.erase(m_hWnd);
    DefaultHandling();
}

// Takes the popup away from the main window's followers, so that it follows this window instead.
// The whole list, not just the new popup, is then told the current corner.
void CUIFloating::AttachPopup(os::HWND popup)
{
    CUIToolkit& app = UIToolkit();
    hasAttached_ = 1;
    std::vector<os::HWND>& list = app.attachedWindows[m_hWnd];
    list.push_back(popup);
    std::erase(app.mainFollowers, popup);
    const os::RECT own = GetWindowRect();
    for (os::HWND attached : list)
        os::SendMessage(attached, ToolkitMsg::OwnerDragBegins, os::WPARAM(own.left), os::LPARAM(own.top));
}

void CUIFloating::TellAttachedOfMove()
{
    if (!hasAttached_)
        return;
    auto found = UIToolkit().attachedWindows.find(m_hWnd);
    if (found == UIToolkit().attachedWindows.end())
        return;
    const os::RECT own = GetWindowRect();
    // Nothing is posted when the window lies wholly left of x 0: edges -300 and -70 are skipped,
    // -50 and 180 are not.
    if (own.left < 0 && own.right < 0)
        return;
    for (os::HWND attached : found->second)
        os::PostMessage(attached, ToolkitMsg::OwnerMoved, os::WPARAM(own.left), os::LPARAM(own.top));
}

os::LRESULT CUIFloating::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    switch (message) {
    case ToolkitMsg::FloatingDragStart:
        // HTCAPTION makes the press on the pane's drawn caption count as one on a title bar, which
        // starts the window move.
        SendMessage(os::WM_NCLBUTTONDOWN, os::HTCAPTION, lParam);
        return 0;
    case ToolkitMsg::FloatingQuery: return 1;
    case ToolkitMsg::AttachWindow: AttachPopup(reinterpret_cast<os::HWND>(lParam)); return 0;
    case ToolkitMsg::ShadowOwnerMoved: TellAttachedOfMove(); return 0;
    case ToolkitMsg::ShowPopup:
        if (wParam == 1)
            ShowPopup(lParam ? os::SW_SHOWNOACTIVATE : os::SW_HIDE);
        else
            EnableWindow(lParam != 0);
        return 0;
    default: return CUIWndShadow::OnUserMessage(message, wParam, lParam);
    }
}
