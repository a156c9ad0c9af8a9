/*
 * Turns mouse, key and focus messages into flags for hover, press and Space held, and reports
 * clicks. The mouse and Space handlers pass the new flags through Set, which compares them with
 * the old ones to tell whether to repaint. The focus mark is compared separately, before and after
 * a focus change. The owning control must forward its messages, lost capture included, or the
 * flags go stale.
 */
#include "platform/os/CButtonBehavior.h"

#include "platform/os/WinConstants.h"
#include "platform/os/WindowApi.h"

namespace os {

LRESULT CButtonBehavior::DialogCode(WPARAM key)
{
    return kDialogCodeButton | (key == WPARAM(VK_RETURN) ? DLGC_WANTALLKEYS : 0);
}

CButtonBehavior::Outcome CButtonBehavior::Set(bool hovered, bool pressed, bool keyDown)
{
    Outcome outcome;
    outcome.changed = hovered != hovered_ || pressed != pressed_ || keyDown != keyDown_;
    hovered_ = hovered;
    pressed_ = pressed;
    keyDown_ = keyDown;
    return outcome;
}

void CButtonBehavior::TrackLeave(HWND hwnd)
{
    if (trackingLeave_)
        return;
    TRACKMOUSEEVENT track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = hwnd;
    // The flag takes the call's result, so a refused request is made again next time. OnMouseLeave
    // clears it because one request brings one leave notice.
    trackingLeave_ = TrackMouseEvent(&track);
}

CButtonBehavior::Outcome CButtonBehavior::OnMouseMove(HWND, POINT point, const RECT& hit)
{
    return Set(hit.Contains(point), pressed_, keyDown_);
}

CButtonBehavior::Outcome CButtonBehavior::OnLButtonDown(HWND hwnd, POINT point, const RECT& hit)
{
    if (!hit.Contains(point))
        return {};
    SetCapture(hwnd);
    return Set(true, true, keyDown_);
}

CButtonBehavior::Outcome CButtonBehavior::OnLButtonUp(HWND hwnd, POINT point, const RECT& hit)
{
    // Kept before Set clears it, since the click and the capture release both depend on it. A
    // capture notice caused by ReleaseCapture then finds no press left to end.
    const bool wasPressed = pressed_;
    const bool inside = hit.Contains(point);
    Outcome outcome = Set(inside, false, keyDown_);
    if (wasPressed && GetCapture() == hwnd)
        ReleaseCapture();
    outcome.clicked = wasPressed && inside;
    return outcome;
}

CButtonBehavior::Outcome CButtonBehavior::OnMouseLeave()
{
    // While pressed the capture keeps the moves coming; only the hover goes.
    trackingLeave_ = false;
    return Set(false, pressed_, keyDown_);
}

CButtonBehavior::Outcome CButtonBehavior::OnCaptureChanged(HWND hwnd, HWND gaining)
{
    if (gaining == hwnd)
        return {};
    return Set(hovered_, false, keyDown_);
}

CButtonBehavior::Outcome CButtonBehavior::OnKeyDown(int vk)
{
    if (vk == VK_RETURN)
        return {.changed = false, .clicked = true};
    if (vk != VK_SPACE)
        return {};
    return Set(hovered_, pressed_, true);
}

CButtonBehavior::Outcome CButtonBehavior::OnKeyUp(int vk)
{
    // A Space release whose press was not seen here, or was cancelled by OnKillFocus, is no click.
    if (vk != VK_SPACE || !keyDown_)
        return {};
    Outcome outcome = Set(hovered_, pressed_, false);
    outcome.clicked = true;
    return outcome;
}

CButtonBehavior::Outcome CButtonBehavior::OnSetFocus()
{
    const bool wasShown = ShowsFocus();
    focused_ = true;
    // The key as of the message that moved the focus: its release may have
    // arrived already when input comes faster than it is read.
    focusByTab_ = GetKeyState(VK_TAB) < 0;
    Outcome outcome;
    outcome.changed = wasShown != ShowsFocus();
    return outcome;
}

CButtonBehavior::Outcome CButtonBehavior::OnKillFocus()
{
    const bool wasShown = ShowsFocus();
    focused_ = false;
    Outcome outcome = Set(hovered_, pressed_, false);
    outcome.changed = outcome.changed || wasShown;
    return outcome;
}

}
