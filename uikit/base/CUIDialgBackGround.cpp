/*
 * Lays a translucent popup over a given rectangle and runs another dialog from within its own
 * modal loop. OnInitDialog places the window and starts a timer, the timer posts kRunDialog, and
 * that message's handler blocks in the dialog's DoModal before it closes the veil. The dialog is
 * borrowed and must outlive the veil.
 */
#include "uikit/base/CUIDialgBackGround.h"

#include "platform/gfx/DC.h"
#include "platform/os/WindowApi.h"
#include "uikit/base/CUIDialogShadow.h"

namespace {

constexpr os::BYTE kVeilAlpha = 10;
constexpr os::COLORREF kVeilColour = os::RGB(57, 57, 57);
constexpr os::UINT_PTR kStartTimer = 1;
constexpr os::UINT kStartDelayMs = 5;

}

CUIDialgBackGround::CUIDialgBackGround(CUIDialogShadow* dialog, const os::RECT& cover, os::CWnd* parent)
    : TypedWnd(kEmptyPopupTemplate, parent), dialog_(dialog), cover_(cover)
{
}

bool CUIDialgBackGround::OnInitDialog()
{
    TypedWnd::OnInitDialog();
    MoveWindow(cover_);
    // SetLayeredWindowAttributes fails on a window without the layered style, so the style comes
    // first.
    ModifyStyleEx(0, os::WS_EX_LAYERED);
    os::SetLayeredWindowAttributes(m_hWnd, 0, kVeilAlpha, os::LWA_ALPHA);
    SetTimer(kStartTimer, kStartDelayMs);
    return true;
}

void CUIDialgBackGround::OnPaint()
{
    os::PAINTSTRUCT ps;
    if (cairo_t* hdc = os::BeginPaint(m_hWnd, &ps)) {
        gfx::DC dc(hdc);
        os::RECT client = GetClientRect();
        dc.FillSolidRect(0, 0, client.Width(), client.Height(), kVeilColour);
    }
    os::EndPaint(m_hWnd, &ps);
}

void CUIDialgBackGround::OnTimer(os::UINT_PTR id)
{
    if (id != kStartTimer) {
        DefaultHandling();
        return;
    }
    // A timer repeats until it is killed, and a second kRunDialog would start the dialog again
    // while it runs.
    KillTimer(kStartTimer);
    PostMessage(kRunDialog);
}

os::LRESULT CUIDialgBackGround::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    if (message != kRunDialog)
        return DefaultHandling();
    EndDialog(dialog_->DoModal() == os::IDOK ? os::IDOK : os::IDCANCEL);
    return 1;
}
