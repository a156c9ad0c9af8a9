/*
 * Turns mouse, key and focus events into hover and press state, and reports through Outcome
 * whether to repaint and whether a click took place. A mouse press takes the capture, so the
 * release arrives even outside the control, where it ends the press without a click.
 */
#include "platform/os/controls/ButtonBehavior.h"

#include "platform/os/WindowApi.h"

namespace os {

bool ButtonBehavior::Inside(HWND hwnd, POINT client)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    return client.x >= rc.left && client.x < rc.right && client.y >= rc.top && client.y < rc.bottom;
}

ButtonBehavior::Outcome ButtonBehavior::OnMouseMove(HWND hwnd, POINT client)
{
    if (!tracking_) {
        TRACKMOUSEEVENT track;
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = hwnd;
        // Leave tracking ends once the leave is reported, so OnMouseLeave clears the flag and the
        // next move asks again.
        tracking_ = TrackMouseEvent(&track);
    }
    bool inside = Inside(hwnd, client);
    if (inside == hot_)
        return {};
    hot_ = inside;
    return {true, false};
}

ButtonBehavior::Outcome ButtonBehavior::OnMouseLeave()
{
    tracking_ = false;
    // During a press hot_ is left to OnMouseMove, which follows the captured pointer.
    if (!hot_ || mouseDown_)
        return {};
    hot_ = false;
    return {true, false};
}

ButtonBehavior::Outcome ButtonBehavior::OnLButtonDown(HWND hwnd, POINT client)
{
    mouseDown_ = true;
    hot_ = Inside(hwnd, client);
    SetCapture(hwnd);
    return {true, false};
}

ButtonBehavior::Outcome ButtonBehavior::OnLButtonUp(HWND hwnd, POINT client)
{
    if (!mouseDown_)
        return {};
    // Cleared before ReleaseCapture, so the capture change that follows is not taken for a
    // cancelled press.
    mouseDown_ = false;
    bool inside = Inside(hwnd, client);
    hot_ = inside;
    if (GetCapture() == hwnd)
        ReleaseCapture();
    return {true, inside};
}

ButtonBehavior::Outcome ButtonBehavior::OnCaptureChanged(HWND hwnd, HWND newCapture)
{
    if (!mouseDown_ || newCapture == hwnd)
        return {};
    mouseDown_ = false;
    return {true, false};
}

ButtonBehavior::Outcome ButtonBehavior::OnKeyDown(int vk)
{
    if (vk != VK_SPACE || keyDown_)
        return {};
    keyDown_ = true;
    return {true, false};
}

ButtonBehavior::Outcome ButtonBehavior::OnKeyUp(int vk)
{
    if (vk != VK_SPACE || !keyDown_)
        return {};
    keyDown_ = false;
    return {true, true};
}

ButtonBehavior::Outcome ButtonBehavior::OnKillFocus()
{
    keyDown_ = false;
    return {true, false};
}

}
