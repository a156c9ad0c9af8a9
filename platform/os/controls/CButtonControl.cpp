/*
 * Feeds the window's mouse, key, capture and focus messages to behavior_ and acts on the outcome
 * in Apply. A derived class supplies the painting and OnClicked, and needs no input handling of
 * its own.
 */
#include "platform/os/controls/CButtonControl.h"

namespace os {

void CButtonControl::Apply(CButtonBehavior::Outcome outcome)
{
    // The repaint is requested before OnClicked, and the object is not touched after it, since a
    // click may lead to the window being closed.
    if (outcome.changed)
        Invalidate();
    if (outcome.clicked)
        OnClicked();
}

void CButtonControl::OnMouseMove(MouseFlags, POINT point)
{
    behavior_.TrackLeave(m_hWnd);
    Apply(behavior_.OnMouseMove(m_hWnd, point, GetClientRect()));
}

void CButtonControl::OnMouseLeaveMessage()
{
    Apply(behavior_.OnMouseLeave());
}

void CButtonControl::OnLButtonDown(MouseFlags, POINT point)
{
    // Focus moves before the press is recorded, so the focus change does not fall in the middle of
    // a press.
    SetFocus();
    Apply(behavior_.OnLButtonDown(m_hWnd, point, GetClientRect()));
}

void CButtonControl::OnLButtonUp(MouseFlags, POINT point)
{
    Apply(behavior_.OnLButtonUp(m_hWnd, point, GetClientRect()));
}

void CButtonControl::OnCaptureChanged(HWND gaining)
{
    Apply(behavior_.OnCaptureChanged(m_hWnd, gaining));
}

void CButtonControl::OnKeyDown(int vk, KeyFlags)
{
    Apply(behavior_.OnKeyDown(vk));
}

void CButtonControl::OnKeyUp(int vk, KeyFlags)
{
    Apply(behavior_.OnKeyUp(vk));
}

void CButtonControl::OnKillFocus(HWND)
{
    // The focus frame goes, pushed or not.
    Invalidate();
    Apply(behavior_.OnKillFocus());
}

LRESULT CButtonControl::OnOtherMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_GETDLGCODE)
        return CButtonBehavior::DialogCode(wParam);
    return TypedWnd::OnOtherMessage(message, wParam, lParam);
}

}
