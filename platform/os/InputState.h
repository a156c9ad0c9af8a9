#pragma once
// What the window system knows about the user's input at the moment: raw
// input waiting to become messages, the focus, active and capture windows,
// the pointer and its cursor, the keys and buttons held (as injected, and as
// the messages taken so far say), hover and leave tracking, the last click
// for double clicks, the caret and the IME composition. It holds handles
// only; everything that needs the window tree or sends messages stays with
// the window system. UI thread only.
#include "platform/os/InputEvent.h"
#include "platform/os/WinTypes.h"

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace os {

class InputState {
public:
    struct Caret {
        HWND hwnd = nullptr;
        int width = 0;
        int height = 0;
        POINT pos;
        int hideCount = 1;
    };

    // Raw input, from the driver or a test: it counts for the asynchronous
    // key state as it arrives (the keys as they are now), for the
    // synchronous one when it becomes a message.
    void Inject(InputEvent event);
    bool HasPending() const { return !pending_.empty(); }
    // Only a mouse move waits: later moves would join it.
    bool OnlyMovePending() const { return pending_.size() == 1 && pending_.front().kind == InputKind::MouseMove; }
    std::optional<InputEvent> TakeNext();

    // A mouse or key event that is becoming a message moves the pointer and
    // the synchronous key state.
    void FollowMouse(const InputEvent& event);
    void FollowKey(const InputEvent& event);
    short AsyncKeyState(int vk) const;
    short KeyState(int vk) const;
    bool IsDown(int vk) const { return KeyState(vk) != 0; }
    WPARAM MouseKeyFlags() const;
    POINT CursorPos() const { return cursorPos_; }
    HCURSOR Cursor() const { return cursor_; }
    // Returns the cursor shown before.
    HCURSOR SwapCursor(HCURSOR cursor);

    HWND Focus() const { return focus_; }
    HWND Active() const { return active_; }
    HWND Capture() const { return capture_; }
    void SetFocus(HWND hwnd) { focus_ = hwnd; }
    void SetActive(HWND hwnd) { active_ = hwnd; }
    void SetCapture(HWND hwnd) { capture_ = hwnd; }
    // A window leaving the tree: dropped from focus, capture and the last
    // click without any message.
    void Forget(HWND hwnd);

    // Hover and leave tracking of one window at a time.
    void Track(HWND hwnd, bool hover, bool leave, UINT hoverTimeMs, std::uint64_t now);
    HWND Tracked() const { return tracking_.hwnd; }
    void StopTracking() { tracking_ = {}; }
    // The pointer is over `under` now: the window owed a WM_MOUSELEAVE, if any.
    HWND LeaveFor(HWND under);
    // The pointer moved inside the tracked window: the hover time starts again.
    void RestartHover(HWND hwnd, std::uint64_t now);
    // The window owed a WM_MOUSEHOVER now, if any; a hover fires once.
    HWND TakeDueHover(std::uint64_t now);
    std::optional<std::uint64_t> HoverDue() const;

    // A press on target: true when it completes a double click of a window
    // whose class takes double clicks.
    bool IsDoubleClick(HWND target, MouseButton button, POINT pt, std::uint64_t now, SIZE slop, bool classTakesDouble);

    const Caret& CaretInfo() const { return caret_; }
    bool CaretVisible() const { return caret_.hwnd && caret_.hideCount == 0; }
    void CreateCaret(HWND hwnd, int width, int height);
    bool DestroyCaret();
    bool SetCaretPos(POINT pos);
    bool ShowCaret(HWND hwnd);
    bool HideCaret(HWND hwnd);

    const std::wstring& ImeComposition() const { return imeComposition_; }
    // Returns true when this text starts a composition.
    bool SetImeComposition(const std::wstring& text);

private:
    struct Tracking {
        HWND hwnd = nullptr;
        bool hover = false;
        bool leave = false;
        UINT hoverTime = 0;
        std::uint64_t hoverSince = 0;
    };
    struct LastClick {
        HWND hwnd = nullptr;
        MouseButton button = MouseButton::Left;
        std::uint64_t time = 0;
        POINT pt;
        bool armed = false;
    };

    static void SetKey(std::array<bool, 256>& keys, int vk, bool down);

    std::deque<InputEvent> pending_;
    HWND focus_ = nullptr;
    HWND active_ = nullptr;
    HWND capture_ = nullptr;
    HCURSOR cursor_ = nullptr;
    POINT cursorPos_;
    std::array<bool, 256> asyncKeys_{};
    std::array<bool, 256> syncKeys_{};
    Tracking tracking_;
    LastClick lastClick_;
    Caret caret_;
    std::wstring imeComposition_;
};

}
