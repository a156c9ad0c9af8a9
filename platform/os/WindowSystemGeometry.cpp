/*
 * Changes and reports where windows are, how they are stacked, and which one is active or focused.
 * SetPos and Show are built on Move, the z-order helpers and SetActive, while the rectangles and
 * styles live in the Window records and activation and focus in input_. Rectangles are relative to
 * the parent, and sibling lists run from topmost to bottom. Send runs window procedures that may
 * destroy or change windows, so a Window pointer must be looked up again after it, and state is
 * generally updated before the message that reports it.
 */
#include "platform/os/WindowSystem.h"

#include "platform/os/MinMaxInfo.h"
#include "platform/os/WinConstants.h"

#include <algorithm>

namespace os {
namespace {

constexpr int kMinimisedPosition = -32000;

bool IsTopmost(const Window& w) { return (w.exStyle & WS_EX_TOPMOST) != 0; }

// The rectangle a maximised top-level window takes: the work area, as the
// window's WM_GETMINMAXINFO answer adjusts it.
RECT MaximisedRect(WindowSystem& ws, HWND hwnd)
{
    const RECT area = ws.WorkArea();
    MINMAXINFO info;
    info.ptMaxSize = {area.Width(), area.Height()};
    info.ptMaxPosition = {area.left, area.top};
    info.ptMaxTrackSize = info.ptMaxSize;
    // The handler edits info in place, so whatever it leaves alone keeps the work area's values.
    // The window may be gone on return: Show looks it up again, and Move refuses an unknown
    // handle.
    ws.Send(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    // The minimum tracking size wins over a smaller screen, as on the desktop.
    const int width = std::max(info.ptMaxSize.x, info.ptMinTrackSize.x);
    const int height = std::max(info.ptMaxSize.y, info.ptMinTrackSize.y);
    return {info.ptMaxPosition.x, info.ptMaxPosition.y, info.ptMaxPosition.x + width, info.ptMaxPosition.y + height};
}

}

// Returns the live list, not a copy, so edits to it change the z-order directly. A child's parent
// must still exist.
std::vector<HWND>& WindowSystem::SiblingList(const Window& w)
{
    return w.parent ? Find(w.parent)->children : topLevels_;
}

// Top-most windows stay in their own band at the front; owned windows stay
// above their owner.
void WindowSystem::BringToTop(HWND hwnd)
{
    Window* w = Find(hwnd);
    if (!w)
        return;
    auto& list = SiblingList(*w);
    list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
    auto insertAt = list.begin();
    // With topmost T1 and T2 above A and B, raising B removes it and inserts it before A, the
    // first window that is not topmost: T1, T2, B, A.
    if (!w->parent && !IsTopmost(*w))
        insertAt = std::find_if(list.begin(), list.end(), [&](HWND h) { return !IsTopmost(*Find(h)); });
    list.insert(insertAt, hwnd);
    if (!w->parent) {
        std::vector<HWND> owned;
        // Owned windows are gathered bottom to top and raised in that order, so they keep their
        // relative stacking: with X above Y, Y is raised first and X lands over it. They are
        // gathered before any is raised because each raise reorders topLevels_.
        for (auto it = topLevels_.rbegin(); it != topLevels_.rend(); ++it)
            if (Find(*it)->owner == hwnd)
                owned.push_back(*it);
        for (HWND h : owned)
            BringToTop(h);
        paint_.MarkScreenDirty();
    } else {
        Invalidate(hwnd, nullptr, false);
    }
}

// The handle must belong to a live window; SetPos has checked that before it calls.
void WindowSystem::SendToBottom(HWND hwnd)
{
    Window* w = Find(hwnd);
    auto& list = SiblingList(*w);
    list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
    list.push_back(hwnd);
    paint_.MarkScreenDirty();
}

void WindowSystem::PlaceBelow(HWND hwnd, HWND above)
{
    Window* w = Find(hwnd);
    auto& list = SiblingList(*w);
    // A window that is not a sibling gives no position to insert at, so the order stays as it was.
    if (std::find(list.begin(), list.end(), above) == list.end())
        return;
    list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
    // The position is searched again because the erase shifts the list. Placing A below B in A, B,
    // C leaves B, C after the erase and then gives B, A, C.
    list.insert(std::find(list.begin(), list.end(), above) + 1, hwnd);
    paint_.MarkScreenDirty();
}

// The result says whether the window was visible before the call, not whether the call worked. An
// unknown handle gives false.
bool WindowSystem::Show(HWND hwnd, int command)
{
    Window* w = Find(hwnd);
    if (!w)
        return false;
    bool wasVisible = (w->style & WS_VISIBLE) != 0;
    if (command == SW_HIDE) {
        if (!wasVisible)
            return false;
        w->style &= ~WS_VISIBLE;
        Send(hwnd, WM_SHOWWINDOW, 0, 0);
        if ((w = Find(hwnd)) == nullptr)
            return true;
        // The rectangle is already in the parent's coordinates, so it names exactly the area the
        // hidden child uncovers.
        if (w->parent)
            Invalidate(w->parent, &w->rect, true);
        // Focus anywhere in the hidden subtree is lost, not just focus on the window itself. It is
        // cleared before the message, so a handler that asks sees no focused window.
        if (input_.Focus() && IsDescendantOrSelf(input_.Focus(), hwnd)) {
            HWND old = input_.Focus();
            input_.SetFocus(nullptr);
            Send(old, WM_KILLFOCUS, 0, 0);
        }
        // Clearing the active window first means the SetActive call inside ActivateNextAfter finds
        // no old window and does not send a second deactivation.
        if (input_.Active() == hwnd) {
            input_.SetActive(nullptr);
            Send(hwnd, WM_ACTIVATE, WA_INACTIVE, 0);
            ActivateNextAfter(hwnd);
        }
        paint_.MarkScreenDirty();
        return true;
    }
    if (command == SW_MINIMIZE || command == SW_SHOWMINIMIZED) {
        // Minimising twice must not save the parked rectangle, or a later restore would put the
        // window off the screen.
        if (!(w->style & WS_MINIMIZE))
            w->restoreRect = w->rect;
        w->style |= WS_MINIMIZE | WS_VISIBLE;
        w->style &= ~WS_MAXIMIZE;
        // The rectangle is set directly rather than through Move, so parking sends no WM_MOVE,
        // only the WM_SIZE below.
        w->rect = {kMinimisedPosition, kMinimisedPosition, kMinimisedPosition + 160, kMinimisedPosition + 28};
        Send(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
        if (input_.Active() == hwnd) {
            input_.SetActive(nullptr);
            ActivateNextAfter(hwnd);
        }
        paint_.MarkScreenDirty();
        return wasVisible;
    }
    if (command == SW_MAXIMIZE || command == SW_RESTORE) {
        RECT target = w->restoreRect;
        if (command == SW_MAXIMIZE) {
            // Only a normal window's rectangle is worth saving here. One that is minimised saved
            // its rectangle when it was parked.
            if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE)))
                w->restoreRect = w->rect;
            // The style bit is settled before Move runs, because Move reads it to choose between
            // SIZE_MAXIMIZED and SIZE_RESTORED.
            w->style |= WS_MAXIMIZE;
            target = MaximisedRect(*this, hwnd);
            // The window may have been destroyed while answering WM_GETMINMAXINFO.
            if ((w = Find(hwnd)) == nullptr)
                return wasVisible;
        } else {
            w->style &= ~WS_MAXIMIZE;
        }
        w->style &= ~WS_MINIMIZE;
        w->style |= WS_VISIBLE;
        Move(hwnd, target, true);
        if (Find(hwnd) && !Find(hwnd)->parent)
            SetActive(hwnd);
        return wasVisible;
    }
    if (!wasVisible) {
        w->style |= WS_VISIBLE;
        Send(hwnd, WM_SHOWWINDOW, 1, 0);
        if (!Find(hwnd))
            return false;
        InvalidateTree(hwnd);
        paint_.MarkScreenDirty();
    }
    // A window that was already visible skips the block above but can still be activated here.
    // Child windows are never activated by showing them.
    bool activate = command != SW_SHOWNA && command != SW_SHOWNOACTIVATE;
    if (activate && Find(hwnd) && !Find(hwnd)->parent)
        SetActive(hwnd);
    return wasVisible;
}

void WindowSystem::InvalidateTree(HWND hwnd)
{
    Window* w = Find(hwnd);
    if (!w)
        return;
    Invalidate(hwnd, nullptr, true);
    for (HWND child : w->children)
        InvalidateTree(child);
}

// The rectangle is in the parent's coordinates, or the screen's for a top-level window. An
// unchanged rectangle sends no messages and repaints nothing.
bool WindowSystem::Move(HWND hwnd, const RECT& rect, bool repaint)
{
    Window* w = Find(hwnd);
    if (!w)
        return false;
    RECT old = w->rect;
    if (old == rect)
        return true;
    w->rect = rect;
    bool sized = old.Width() != rect.Width() || old.Height() != rect.Height();
    bool moved = old.left != rect.left || old.top != rect.top;
    if (!w->parent) {
        PaintState::FitBackBuffer(*w);
        paint_.MarkScreenDirty();
    } else if (repaint) {
        // The parent repaints both areas: the old one the child has left and the new one it now
        // covers.
        Invalidate(w->parent, &old, true);
        Invalidate(w->parent, &rect, true);
    }
    // A top-level window that only moved is not invalidated, since marking the screen dirty is
    // enough to compose it at its new place.
    if (repaint && w->parent)
        InvalidateTree(hwnd);
    else if (sized)
        Invalidate(hwnd, nullptr, true);
    if (moved) {
        Send(hwnd, WM_MOVE, 0, MAKELPARAM(rect.left, rect.top));
        if (!Find(hwnd))
            return true;
    }
    if (sized) {
        // The client size is read after WM_MOVE, whose handler may have changed the window again.
        RECT client = ClientRect(hwnd);
        WPARAM kind = (Find(hwnd)->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
        Send(hwnd, WM_SIZE, kind, MAKELPARAM(client.right, client.bottom));
    }
    return true;
}

// Works in a fixed order: stacking, rectangle, showing or hiding, then activation. Without
// SWP_NOACTIVATE even a plain move activates a visible top-level window.
bool WindowSystem::SetPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    Window* w = Find(hwnd);
    if (!w)
        return false;
    if (!(flags & SWP_NOZORDER)) {
        if (insertAfter == HWND_TOPMOST && !w->parent) {
            // The style bit must change before BringToTop, which reads it to pick the band.
            // Clearing it below puts the window at the front of the ordinary band.
            w->exStyle |= WS_EX_TOPMOST;
            BringToTop(hwnd);
        } else if (insertAfter == HWND_NOTOPMOST && !w->parent) {
            w->exStyle &= ~WS_EX_TOPMOST;
            BringToTop(hwnd);
        } else if (insertAfter == HWND_BOTTOM) {
            SendToBottom(hwnd);
        } else if (insertAfter == HWND_TOP) {
            BringToTop(hwnd);
        } else {
            PlaceBelow(hwnd, insertAfter);
        }
    }
    RECT target = w->rect;
    if (!(flags & SWP_NOMOVE))
        target = {x, y, x + target.Width(), y + target.Height()};
    // Negative sizes become zero. From {10, 10, 110, 60}, a move to 50, 20 with size 200 by -5
    // gives {50, 20, 250, 20}.
    if (!(flags & SWP_NOSIZE))
        target.right = target.left + std::max(0, cx), target.bottom = target.top + std::max(0, cy);
    Move(hwnd, target, !(flags & SWP_NOREDRAW));
    if (!Find(hwnd))
        return true;
    if (flags & SWP_SHOWWINDOW)
        Show(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW)
        Show(hwnd, SW_HIDE);
    if (!(flags & SWP_NOACTIVATE) && Find(hwnd) && !Find(hwnd)->parent && (Find(hwnd)->style & WS_VISIBLE))
        SetActive(hwnd);
    return true;
}

// Only visible scroll bars reduce the client area, which starts at the window's own corner. A 300
// by 200 window showing a vertical bar has a client area of 283 by 200.
RECT WindowSystem::ClientRectOf(const Window& w) const
{
    int width = w.rect.Width() - (w.vScroll.shown ? SystemMetric(SM_CXVSCROLL) : 0);
    int height = w.rect.Height() - (w.hScroll.shown ? SystemMetric(SM_CYHSCROLL) : 0);
    return {0, 0, std::max(0, width), std::max(0, height)};
}

RECT WindowSystem::ClientRect(HWND hwnd) const
{
    Window* w = Find(hwnd);
    return w ? ClientRectOf(*w) : RECT{};
}

// Adds up the offsets along the parent chain: a child at 10, 20 in a top-level window at 100, 50
// starts at 110, 70. This works because the client area shares the window's top left corner.
POINT WindowSystem::ClientOrigin(HWND hwnd) const
{
    POINT origin;
    for (Window* w = Find(hwnd); w; w = Find(w->parent)) {
        origin.x += w->rect.left;
        origin.y += w->rect.top;
    }
    return origin;
}

RECT WindowSystem::WindowRectOnScreen(HWND hwnd) const
{
    Window* w = Find(hwnd);
    if (!w)
        return {};
    POINT origin = ClientOrigin(hwnd);
    return {origin.x, origin.y, origin.x + w->rect.Width(), origin.y + w->rect.Height()};
}

// Returns whether the window was disabled before, so false also covers an unknown handle. A call
// that changes nothing sends no message.
bool WindowSystem::Enable(HWND hwnd, bool enable)
{
    Window* w = Find(hwnd);
    if (!w)
        return false;
    bool wasDisabled = (w->style & WS_DISABLED) != 0;
    if (wasDisabled == !enable)
        return wasDisabled;
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        w->style |= WS_DISABLED;
        if (input_.Focus() && IsDescendantOrSelf(input_.Focus(), hwnd)) {
            // The top-level window remembers the focused control before the focus is cleared,
            // while that control can still be read from input_.
            Find(Root(input_.Focus()))->lastFocus = input_.Focus();
            HWND old = input_.Focus();
            input_.SetFocus(nullptr);
            Send(old, WM_KILLFOCUS, 0, 0);
        }
        if (input_.Capture() && IsDescendantOrSelf(input_.Capture(), hwnd))
            ReleaseCapture();
    }
    Send(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
    return wasDisabled;
}

// Zero stands for an unknown window or index as well as for a real zero value.
LONG_PTR WindowSystem::GetLong(HWND hwnd, int index) const
{
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    switch (index) {
    case GWL_STYLE: return LONG_PTR(w->style);
    case GWL_EXSTYLE: return LONG_PTR(w->exStyle);
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_ID: return w->id;
    case GWLP_USERDATA: return w->userData;
    default: return 0;
    }
}

LONG_PTR WindowSystem::SetLong(HWND hwnd, int index, LONG_PTR value)
{
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    LONG_PTR old = GetLong(hwnd, index);
    switch (index) {
    case GWL_STYLE: {
        // These bits record state that Show and Enable manage along with messages, focus and
        // activation. Keeping the current ones stops a style write from changing that state
        // silently.
        DWORD keep = w->style & (WS_VISIBLE | WS_DISABLED | WS_MINIMIZE | WS_MAXIMIZE);
        w->style = (DWORD(value) & ~(WS_VISIBLE | WS_DISABLED | WS_MINIMIZE | WS_MAXIMIZE)) | keep;
        break;
    }
    case GWL_EXSTYLE:
        w->exStyle = DWORD(value);
        // Without the layered style, the supplied image and constant alpha no longer apply and are
        // dropped, so setting the style again starts without them.
        if (!(w->exStyle & WS_EX_LAYERED)) {
            w->layeredImage.reset();
            w->hasConstantAlpha = false;
        }
        paint_.MarkScreenDirty();
        break;
    case GWLP_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); break;
    case GWLP_ID: w->id = int(value); break;
    case GWLP_USERDATA: w->userData = value; break;
    default: return 0;
    }
    return old;
}

// Accepts any window and activates its top-level root. Returns the previously active window, even
// when nothing changes. If the root is already active it is only raised, with no messages.
HWND WindowSystem::SetActive(HWND hwnd, int how)
{
    HWND top = Root(hwnd);
    HWND old = input_.Active();
    if (!top)
        return old;
    if (top == old) {
        BringToTop(top);
        return old;
    }
    if (Find(top)->style & WS_DISABLED)
        return old;
    // Activation and stacking are settled before any message goes out, so handlers of both windows
    // see the new state.
    input_.SetActive(top);
    BringToTop(top);
    // Saved before the deactivation message, whose handler may move the focus.
    if (old && Find(old) && input_.Focus() && Root(input_.Focus()) == old)
        Find(old)->lastFocus = input_.Focus();
    if (old && Find(old))
        Send(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(top));
    // The deactivation handler may have destroyed this window or activated another, and then the
    // message would announce an activation that no longer holds.
    if (Find(top) && input_.Active() == top)
        Send(top, WM_ACTIVATE, WPARAM(how), reinterpret_cast<LPARAM>(old));
    return old;
}

// The owner of a closing window takes the activation, else the topmost
// enabled visible window.
void WindowSystem::ActivateNextAfter(HWND closing)
{
    Window* w = Find(closing);
    HWND owner = w ? w->owner : nullptr;
    if (owner && Find(owner) && IsVisibleOnScreen(owner) && !(Find(owner)->style & WS_DISABLED)) {
        SetActive(owner);
        return;
    }
    for (HWND top : topLevels_) {
        Window* t = Find(top);
        if (top != closing && t && IsVisibleOnScreen(top) && !(t->style & WS_DISABLED)
            && !(t->exStyle & (WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT))) {
            // The loop must end here, because SetActive reorders topLevels_ while it is being
            // walked. If no window qualifies, none is activated.
            SetActive(top);
            return;
        }
    }
}

// A null handle clears the focus and sends only WM_KILLFOCUS. A dead handle returns null and
// leaves the focus alone.
HWND WindowSystem::SetFocus(HWND hwnd)
{
    HWND old = input_.Focus();
    if (hwnd == old)
        return old;
    if (hwnd && !Find(hwnd))
        return nullptr;
    // The focused window must belong to the active top-level window, so that is activated first.
    // The flag is up while the activation messages run, letting code they reach tell that a focus
    // change caused them.
    if (hwnd && Root(hwnd) != input_.Active()) {
        suppressActivateFocus = true;
        SetActive(hwnd);
        suppressActivateFocus = false;
        if (!Find(hwnd))
            return nullptr;
    }
    // Read again because handlers run during activation may have moved the focus.
    old = input_.Focus();
    input_.SetFocus(hwnd);
    if (old && Find(old))
        Send(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // The WM_KILLFOCUS handler may have moved the focus or destroyed the window, so it is told
    // only if it still holds the focus.
    if (hwnd && Find(hwnd) && input_.Focus() == hwnd)
        Send(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

// When the desktop window (the screen) changes size, maximised windows
// take the new work area.
void WindowSystem::FollowScreenSize()
{
    SIZE size = driver_->ScreenSize();
    if (size == screenSize_)
        return;
    // Stored before any window is moved, so a nested call from a handler finds the size unchanged
    // and returns.
    screenSize_ = size;
    paint_.MarkScreenDirty();
    // Iterates over a copy, since handlers run by the resizing may create, destroy or restack
    // windows. Handles that died meanwhile are skipped by the lookup.
    for (HWND top : std::vector<HWND>(topLevels_)) {
        Window* w = Find(top);
        if (w && (w->style & WS_MAXIMIZE))
            Move(top, MaximisedRect(*this, top), true);
    }
}

RECT WindowSystem::WorkArea() const
{
    SIZE size = driver_->ScreenSize();
    RECT area{0, 0, size.cx, size.cy};
    // Only a bar that starts below the top edge takes space, and it is taken from the bottom: on a
    // screen 1080 high, a bar from 1040 to 1080 leaves a work area ending at 1040.
    if (!taskBar_.IsEmpty() && taskBar_.top > 0)
        area.bottom = std::max(0, size.cy - taskBar_.Height());
    return area;
}

int WindowSystem::SystemMetric(int index) const
{
    SIZE size = driver_->ScreenSize();
    switch (index) {
    case SM_CXSCREEN: return size.cx;
    case SM_CYSCREEN: return size.cy;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    // ClientRectOf subtracts this thickness, so changing it changes the client size of windows
    // with scroll bars.
    case SM_CXHSCROLL: return 17;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    default: return 0;
    }
}

}
