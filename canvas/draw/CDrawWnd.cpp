/*
 * Ties a child window to a surface driver: Create makes the window first, then the driver, its
 * target and the callback that leads each paint to OnDraw. Paint and size messages are forwarded
 * to the driver, and the scroll bars report positions back as user messages. The driver is null
 * until Create reaches it, so the handlers test for it.
 */
#include "canvas/draw/CDrawWnd.h"

#include "platform/os/WindowApi.h"
#include "uikit/base/ToolkitMessages.h"

namespace {

constexpr os::DWORD kHoverTimeMs = 1;

}

CDrawWnd::CDrawWnd() = default;

CDrawWnd::~CDrawWnd()
{
    // The scroll bars and the window go before the driver and its back-end.
    scrollBars_.DestroyBars();
    if (m_hWnd)
        DestroyWindow();
}

bool CDrawWnd::Create(os::CWnd* parent, const std::wstring& className, const os::RECT* rect, os::UINT id)
{
    RegisterWndClass(className);
    const os::RECT area = rect ? *rect : os::RECT{};
    const os::HWND parentHwnd = parent ? parent->GetSafeHwnd() : nullptr;
    if (!CreateEx(0, className, className, os::WS_CHILD | os::WS_VISIBLE | os::WS_CLIPCHILDREN, area, parentHwnd, id))
        return false;
    id_ = id;
    parentHwnd_ = parentHwnd;
    baseHwnd_ = m_hWnd;
    CreateGdiObjects();
    SetWindowPos(nullptr, 0, 0, area.Width(), area.Height(), os::SWP_NOMOVE | os::SWP_NOZORDER | os::SWP_NOACTIVATE);
    driver_ = CDrawDrive::ForProcess();
    // Borrowed from the driver and valid only as long as driver_ keeps its back-end.
    draw_ = driver_->GetBackEnd();
    // CreateTarget reads this handle, so it has to be set first.
    driver_->SetWindow(m_hWnd);
    driver_->CreateTarget();
    driver_->SetDrawCallback([this] { OnDraw(); });
    driver_->SetBackColor(GetBackColor());
    driver_->Resize(area.Width(), area.Height());
    scrollBars_.Attach(this, 0);
    return true;
}

void CDrawWnd::UpdateScrollBars()
{
    scrollBars_.Update(contentWidth_, contentHeight_);
}

void CDrawWnd::AddScrollBarHeight(int& length)
{
    length += os::GetSystemMetrics(os::SM_CYVSCROLL);
}

void CDrawWnd::TrackMouse()
{
    if (tracking_)
        return;
    os::TRACKMOUSEEVENT track{os::TME_HOVER | os::TME_LEAVE, m_hWnd, kHoverTimeMs};
    // Stores whether the request succeeded, so a failed one is retried on the next call; after a
    // success nothing is requested until ResetMouseTracking.
    tracking_ = os::TrackMouseEvent(&track);
}

void CDrawWnd::OnPaint()
{
    os::PAINTSTRUCT ps;
    if (cairo_t* hdc = os::BeginPaint(m_hWnd, &ps)) {
        // The inner scope destroys the DC wrapper before EndPaint ends the paint it draws on.
        gfx::DC dc(hdc);
        if (driver_)
            driver_->Draw(&dc);
    }
    os::EndPaint(m_hWnd, &ps);
}

void CDrawWnd::OnSize(int width, int height)
{
    CUControls::OnSize(width, height);
    if (driver_)
        driver_->Resize(width, height);
    scrollBars_.SetViewSize({width, height});
}

os::LRESULT CDrawWnd::OnMouseWheel(os::MouseFlags flags, int delta, os::POINT screen)
{
    if (!HasScrollBars())
        return DefaultHandling();
    scrollBars_.Wheel(delta);
    return 0;
}

os::LRESULT CDrawWnd::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    switch (message) {
    case ToolkitMsg::ScrollPosition:
        // wParam 1 means the vertical position; other values set the horizontal one.
        if (wParam == 1)
            scrollY_ = int(lParam);
        else
            scrollX_ = int(lParam);
        return 1;
    case ToolkitMsg::AttachWindow:
        // Passed up to the parent with lParam unchanged and wParam reset to 0.
        if (parentHwnd_)
            os::PostMessage(parentHwnd_, message, 0, lParam);
        return 1;
    default: return CUControls::OnUserMessage(message, wParam, lParam);
    }
}
