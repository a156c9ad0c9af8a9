/*
 * Turns mouse and key events on a row of items into the index of the clicked item. One button
 * behaviour serves the whole row, while index_ and rect_ remember the item the mouse went down on
 * and focusIndex_ the one the keys act on. Down has to store the item before Up can report it.
 */
#include "uikit/controls/CItemPress.h"

#include "platform/os/WinConstants.h"

void CItemPress::Down(os::HWND hwnd, os::POINT point, int index, const os::RECT& rect)
{
    index_ = index;
    rect_ = rect;
    // A press beside the items leaves the keyboard focus where it was.
    if (index >= 0) {
        behaviour_.OnLButtonDown(hwnd, point, rect);
        focusIndex_ = index;
    }
}

int CItemPress::Up(os::HWND hwnd, os::POINT point)
{
    const os::CButtonBehavior::Outcome outcome = behaviour_.OnLButtonUp(hwnd, point, rect_);
    const int clicked = outcome.clicked ? index_ : -1;
    index_ = -1;
    return clicked;
}

int CItemPress::Step(const std::vector<bool>& enabled, int from, int direction)
{
    const int count = int(enabled.size());
    // There is no wrapping: with items 0 and 2 of three enabled, a step right from 0 gives 2, and
    // another from 2 stays at 2.
    for (int i = from + direction; i >= 0 && i < count; i += direction)
        if (enabled[std::size_t(i)])
            return i;
    return from;
}

void CItemPress::PlaceFocus(const std::vector<bool>& enabled, int start)
{
    const int count = int(enabled.size());
    if (focusIndex_ >= 0 && focusIndex_ < count && enabled[std::size_t(focusIndex_)])
        return;
    if (start >= 0 && start < count && enabled[std::size_t(start)])
        focusIndex_ = start;
    else
        focusIndex_ = Step(enabled, -1, 1);
}

CItemPress::KeyOutcome CItemPress::KeyDown(int vk, const std::vector<bool>& enabled, int start)
{
    // The enabled flags may have changed since the last key, so the focus is moved off a disabled
    // or vanished item before the key acts on it.
    PlaceFocus(enabled, start);
    if (focusIndex_ < 0)
        return {};
    if (vk == os::VK_LEFT || vk == os::VK_RIGHT) {
        const int moved = Step(enabled, focusIndex_, vk == os::VK_LEFT ? -1 : 1);
        const bool changed = moved != focusIndex_;
        focusIndex_ = moved;
        return {changed, -1};
    }
    const os::CButtonBehavior::Outcome outcome = behaviour_.OnKeyDown(vk);
    return {outcome.changed, outcome.clicked ? focusIndex_ : -1};
}

CItemPress::KeyOutcome CItemPress::KeyUp(int vk)
{
    const os::CButtonBehavior::Outcome outcome = behaviour_.OnKeyUp(vk);
    return {outcome.changed, outcome.clicked ? focusIndex_ : -1};
}

bool CItemPress::SetFocus()
{
    return behaviour_.OnSetFocus().changed;
}

bool CItemPress::KillFocus()
{
    return behaviour_.OnKillFocus().changed;
}
