/*
 * Turns mouse events into hovered and pressed flags and reports what changed. The handlers pass
 * their new state through Set, which compares it with the old one before storing it.
 */
#include "uikit/base/CButtonBehavior.h"

#include "platform/os/WindowApi.h"

CButtonBehavior::Outcome CButtonBehavior::Set(bool hovered, bool pressed)
{
    Outcome outcome;
    outcome.changed = hovered != hovered_ || pressed != pressed_;
    hovered_ = hovered;
    pressed_ = pressed;
    return outcome;
}

CButtonBehavior::Outcome CButtonBehavior::OnMouseMove(os::HWND, os::POINT point, const os::RECT& hit)
{
    // Dragging out while pressed drops only the hover, so coming back inside can still click.
    return Set(hit.Contains(point), pressed_);
}

CButtonBehavior::Outcome CButtonBehavior::OnLButtonDown(os::HWND hwnd, os::POINT point, const os::RECT& hit)
{
    if (!hit.Contains(point))
        return {};
    os::SetCapture(hwnd);
    return Set(true, true);
}

CButtonBehavior::Outcome CButtonBehavior::OnLButtonUp(os::HWND hwnd, os::POINT point, const os::RECT& hit)
{
    const bool wasPressed = pressed_;
    const bool inside = hit.Contains(point);
    Outcome outcome = Set(inside, false);
    // The press is already cleared, so an OnCaptureLost brought on by the release finds nothing to
    // change.
    if (wasPressed && os::GetCapture() == hwnd)
        os::ReleaseCapture();
    outcome.clicked = wasPressed && inside;
    return outcome;
}

CButtonBehavior::Outcome CButtonBehavior::OnMouseLeave()
{
    // While pressed the capture keeps the moves coming; only the hover goes.
    return Set(false, pressed_);
}

CButtonBehavior::Outcome CButtonBehavior::OnCaptureLost()
{
    return Set(hovered_, false);
}
