/*
 * Holds the input state behind the window system: queued events, key tables, mouse tracking, the
 * last click, the caret and the IME text. Inject updates asyncKeys_ as an event arrives and queues
 * it; TakeNext gives events back in order. syncKeys_ changes only through FollowMouse and
 * FollowKey, so it can lag behind asyncKeys_ while events wait. Time comes in as an argument, so
 * nothing here reads a clock.
 */
#include "platform/os/InputState.h"

#include "platform/os/WinConstants.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace os {
namespace {

constexpr std::uint64_t kDoubleClickMs = 500;

int ButtonKey(MouseButton button) { return button == MouseButton::Left ? VK_LBUTTON : VK_RBUTTON; }

bool IsButtonEvent(const InputEvent& event)
{
    return event.kind == InputKind::MouseDown || event.kind == InputKind::MouseUp;
}

}

void InputState::SetKey(std::array<bool, 256>& keys, int vk, bool down)
{
    // Key 0 and codes outside the table are ignored, which keeps the index in range.
    if (vk > 0 && vk < 256)
        keys[std::size_t(vk)] = down;
}

void InputState::Inject(InputEvent event)
{
    if (IsButtonEvent(event))
        SetKey(asyncKeys_, ButtonKey(event.button), event.kind == InputKind::MouseDown);
    if (event.kind == InputKind::KeyDown || event.kind == InputKind::KeyUp)
        SetKey(asyncKeys_, event.vk, event.kind == InputKind::KeyDown);
    // Moves that arrive faster than the loop takes them become one move to
    // the latest point, so a drag paints one frame per turn of the loop,
    // not one per move the desktop reported.
    if (event.kind == InputKind::MouseMove && !pending_.empty() && pending_.back().kind == InputKind::MouseMove) {
        // Only the last event is looked at, so order is kept: move, press, move stays three
        // events, while two moves in a row become the second.
        pending_.back() = std::move(event);
        return;
    }
    pending_.push_back(std::move(event));
}

std::optional<InputEvent> InputState::TakeNext()
{
    if (pending_.empty())
        return std::nullopt;
    InputEvent event = std::move(pending_.front());
    pending_.pop_front();
    return event;
}

// Moves the cursor for any event passed in, but changes a button only on a press or release.
void InputState::FollowMouse(const InputEvent& event)
{
    cursorPos_ = event.pt;
    if (IsButtonEvent(event))
        SetKey(syncKeys_, ButtonKey(event.button), event.kind == InputKind::MouseDown);
}

void InputState::FollowKey(const InputEvent& event)
{
    SetKey(syncKeys_, event.vk, event.kind == InputKind::KeyDown);
}

short InputState::AsyncKeyState(int vk) const
{
    // The high bit means the key is down, so the short is negative then. The low bit is never set.
    return (vk > 0 && vk < 256 && asyncKeys_[std::size_t(vk)]) ? short(0x8000) : short(0);
}

short InputState::KeyState(int vk) const
{
    return (vk > 0 && vk < 256 && syncKeys_[std::size_t(vk)]) ? short(0x8000) : short(0);
}

// Built from syncKeys_, so the flags match the events followed so far, not keys whose events still
// wait.
WPARAM InputState::MouseKeyFlags() const
{
    WPARAM flags = 0;
    if (syncKeys_[VK_LBUTTON]) flags |= MK_LBUTTON;
    if (syncKeys_[VK_RBUTTON]) flags |= MK_RBUTTON;
    if (syncKeys_[VK_SHIFT]) flags |= MK_SHIFT;
    if (syncKeys_[VK_CONTROL]) flags |= MK_CONTROL;
    return flags;
}

HCURSOR InputState::SwapCursor(HCURSOR cursor)
{
    return std::exchange(cursor_, cursor);
}

void InputState::Forget(HWND hwnd)
{
    if (focus_ == hwnd)
        focus_ = nullptr;
    if (capture_ == hwnd)
        capture_ = nullptr;
    // Otherwise a press on a later window given the same handle could pass for a second click.
    if (lastClick_.hwnd == hwnd)
        lastClick_ = {};
}

void InputState::Track(HWND hwnd, bool hover, bool leave, UINT hoverTimeMs, std::uint64_t now)
{
    tracking_ = {hwnd, hover, leave, hoverTimeMs, now};
}

// The tracking ends once the mouse is elsewhere, over no window included, so a leave is reported
// at most once. Null also comes back when only a hover was asked for.
HWND InputState::LeaveFor(HWND under)
{
    if (!tracking_.hwnd || under == tracking_.hwnd)
        return nullptr;
    HWND left = tracking_.hwnd;
    bool owesLeave = tracking_.leave;
    tracking_ = {};
    return owesLeave ? left : nullptr;
}

void InputState::RestartHover(HWND hwnd, std::uint64_t now)
{
    if (tracking_.hwnd == hwnd && tracking_.hover)
        tracking_.hoverSince = now;
}

// A hover is reported once: since 1000 with a time of 400, it is due from 1400 on. The tracking
// lives on only if a leave is still owed.
HWND InputState::TakeDueHover(std::uint64_t now)
{
    std::optional<std::uint64_t> due = HoverDue();
    if (!due || now < *due)
        return nullptr;
    HWND hovered = tracking_.hwnd;
    tracking_.hover = false;
    if (!tracking_.leave)
        tracking_ = {};
    return hovered;
}

std::optional<std::uint64_t> InputState::HoverDue() const
{
    if (!tracking_.hwnd || !tracking_.hover)
        return std::nullopt;
    return tracking_.hoverSince + tracking_.hoverTime;
}

bool InputState::IsDoubleClick(HWND target, MouseButton button, POINT pt, std::uint64_t now, SIZE slop,
                               bool classTakesDouble)
{
    // The slop is the full width of the area, so half counts on each side: with 4, a press up to 2
    // pixels away is near.
    bool near = std::abs(pt.x - lastClick_.pt.x) <= slop.cx / 2 && std::abs(pt.y - lastClick_.pt.y) <= slop.cy / 2;
    bool isDouble = lastClick_.armed && lastClick_.hwnd == target && lastClick_.button == button && near
                    && now - lastClick_.time <= kDoubleClickMs;
    if (isDouble && classTakesDouble) {
        lastClick_ = {};
        return true;
    }
    // A quick second press the class takes as no double click arms nothing:
    // the press after it is a first press again.
    lastClick_ = {target, button, now, pt, !isDouble};
    return false;
}

void InputState::CreateCaret(HWND hwnd, int width, int height)
{
    // The caret starts with a hide count of 1, so one ShowCaret is needed before it shows. A width
    // below 1 becomes 1.
    caret_ = {hwnd, std::max(1, width), height, {}, 1};
}

bool InputState::DestroyCaret()
{
    if (!caret_.hwnd)
        return false;
    caret_ = {};
    return true;
}

bool InputState::SetCaretPos(POINT pos)
{
    if (!caret_.hwnd)
        return false;
    caret_.pos = pos;
    return true;
}

// A null window means whichever owns the caret; another window's call fails. Each HideCaret needs
// its own ShowCaret, but the count stops at 0, so extra shows are not saved up against a later
// hide.
bool InputState::ShowCaret(HWND hwnd)
{
    if (!caret_.hwnd || (hwnd && hwnd != caret_.hwnd))
        return false;
    if (caret_.hideCount > 0)
        --caret_.hideCount;
    return true;
}

bool InputState::HideCaret(HWND hwnd)
{
    if (!caret_.hwnd || (hwnd && hwnd != caret_.hwnd))
        return false;
    ++caret_.hideCount;
    return true;
}

// True only when a composition begins: "" to "k" gives true, "k" to "ka" false, and so does
// clearing it.
bool InputState::SetImeComposition(const std::wstring& text)
{
    const bool starts = imeComposition_.empty() && !text.empty();
    imeComposition_ = text;
    return starts;
}

}
