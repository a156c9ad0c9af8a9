/*
 * Builds and paints the header bar and routes what reaches it. Create makes the window first and
 * then the strips, and later size changes lay the strips out again. Item events and drop list
 * results arrive as toolkit messages and go to their handlers, while a hub notice can ask for the
 * item states to be worked out anew.
 */
#include "shell/CUIHead.h"

#include "platform/os/WindowApi.h"
#include "uikit/base/ToolkitMessages.h"

namespace {

constexpr os::COLORREF kBarBack = 0xEFEFEF;
constexpr os::COLORREF kUpperLine = os::RGB(144, 144, 144);
constexpr os::COLORREF kLowerLine = os::RGB(219, 219, 219);
// The two lines fill the last two rows of the bar, 53 and 54 of kBarHeight's 55.
constexpr int kUpperLineY = 53;
constexpr int kLowerLineY = 54;

}

CUIHead::CUIHead()
{
    backColour_ = kBarBack;
}

CUIHead::~CUIHead() = default;

bool CUIHead::Create(os::CWnd* parent, const os::RECT& rect)
{
    if (!CUControls::Create(parent, rect, kId, L"CUIHead"))
        return false;
    width_ = rect.Width();
    BuildStrips();
    return true;
}

void CUIHead::OnPaint()
{
    os::PAINTSTRUCT ps;
    cairo_t* hdc = os::BeginPaint(m_hWnd, &ps);
    if (hdc) {
        gfx::DC dc(hdc);
        PaintBuffered(dc, GetClientRect().Width(), kBarHeight, kBarBack);
    }
    // Runs even when BeginPaint gave no drawing context, so the two calls stay paired.
    os::EndPaint(m_hWnd, &ps);
}

void CUIHead::DrawGDI(gfx::DC& dc)
{
    const int width = dc.Width();
    dc.FillSolidRect(0, kUpperLineY, width, 1, kUpperLine);
    dc.FillSolidRect(0, kLowerLineY, width, 1, kLowerLine);
}

void CUIHead::OnSize(int width, int height)
{
    CUControls::OnSize(width, height);
    width_ = width;
    // A size can arrive before Create has built the strips; then only the width is kept.
    if (built_)
        Relayout();
}

os::LRESULT CUIHead::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    switch (message) {
    case ToolkitMsg::TxtIcoItemEvent:
        OnItemEvent(*reinterpret_cast<const TxtIcoEvent*>(lParam));
        return 0;
    case ToolkitMsg::PopupDone:
        OnDropResult(wParam != 0, reinterpret_cast<CUIDrop*>(lParam));
        return 0;
    default:
        return CUControls::OnUserMessage(message, wParam, lParam);
    }
}

int CUIHead::OnHubNotice(HubAction action, HubArgument&)
{
    if (action == HubAction::RefreshItemStates)
        RefreshItemStates();
    return 0;
}
