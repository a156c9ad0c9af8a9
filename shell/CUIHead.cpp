#include "shell/CUIHead.h"

#include "platform/os/WindowApi.h"

CUIHead::CUIHead() = default;

CUIHead::~CUIHead()
{
    if (m_hWnd)
        DestroyWindow();
}

bool CUIHead::Create(os::CWnd* parent, const os::RECT& rect)
{
    SetBackColor(kBack);
    return CUControls::Create(parent, rect, kId, L"CUIHead");
}

void CUIHead::OnPaint()
{
    os::PAINTSTRUCT ps;
    cairo_t* hdc = os::BeginPaint(m_hWnd, &ps);
    if (hdc) {
        gfx::DC dc(hdc);
        PaintBuffered(dc, GetClientRect().Width(), kHeight, kBack);
    }
    os::EndPaint(m_hWnd, &ps);
}

void CUIHead::OnSize(int width, int height)
{
    CUControls::OnSize(width, height);
    width_ = width;
}

void CUIHead::DrawGDI(gfx::DC& dc)
{
    dc.FillSolidRect(0, kHeight - 2, width_, 1, kDarkLine);
    dc.FillSolidRect(0, kHeight - 1, width_, 1, kLightLine);
}
