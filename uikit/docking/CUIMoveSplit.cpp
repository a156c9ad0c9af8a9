/*
 * Makes a popup from the empty template, turns it translucent once its window exists and fills its
 * client area with one colour.
 */
#include "uikit/docking/CUIMoveSplit.h"

#include "platform/gfx/DC.h"

CUIMoveSplit::CUIMoveSplit(os::CWnd* parent) : TypedWnd(kEmptyPopupTemplate, parent) {}

CUIMoveSplit::~CUIMoveSplit() = default;

bool CUIMoveSplit::Create()
{
    return os::CDialogEx::Create(kEmptyPopupTemplate, parent_);
}

bool CUIMoveSplit::OnInitDialog()
{
    TypedWnd::OnInitDialog();
    ModifyStyleEx(0, os::WS_EX_LAYERED);
    // The layered style has to be on the window first, or this call fails; kAlpha 100 of 255 is
    // about 39% opaque.
    os::SetLayeredWindowAttributes(m_hWnd, 0, kAlpha, os::LWA_ALPHA);
    return true;
}

void CUIMoveSplit::OnPaint()
{
    os::PAINTSTRUCT ps;
    if (cairo_t* hdc = os::BeginPaint(m_hWnd, &ps)) {
        gfx::DC dc(hdc);
        const os::RECT client = GetClientRect();
        dc.FillSolidRect(0, 0, client.Width(), client.Height(), colour_);
    }
    os::EndPaint(m_hWnd, &ps);
}
