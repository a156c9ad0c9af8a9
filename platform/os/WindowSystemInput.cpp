/*
 * Turns raw input events into window messages and holds the capture, cursor, caret and move-loop
 * calls that go with them. ConvertInput fills the caller's message and returns true when there is
 * one to deliver; false means the event was swallowed, dropped or answered through the queue.
 * Mouse events are offered to the move loop, a running drag and a scroll bar drag, in that order,
 * before they reach the capturing window or the one HitTest finds. Keys go to the focus window, or
 * to the active one when nothing has focus. A window procedure may destroy windows, so handles are
 * looked up again after a Send before they are used further.
 */
#include "platform/os/WindowSystem.h"

#include "platform/os/Cursor.h"
#include "platform/os/DragDrop.h"
#include "platform/os/WinConstants.h"

#include <cstdlib>

namespace os {

// Finds the deepest window under a screen point. topLevels_ runs from the topmost window down, so
// the first one that accepts the point wins. Disabled windows are found too; ConvertMouse then
// drops their input instead of letting it fall to the window behind.
std::pair<HWND, int> WindowSystem::HitTest(POINT pt) const
{
    for (HWND top : topLevels_) {
        Window* w = Find(top);
        if (!(w->style & WS_VISIBLE) || (w->style & WS_MINIMIZE) || (w->exStyle & WS_EX_TRANSPARENT)
            || !w->rect.Contains(pt))
            continue;
        // A layered window is hit only where its image has some alpha: the top byte of the 32-bit
        // pixel. 0x01000000 still counts as a hit, 0x00000000 lets the point through to the next
        // window. Points outside the image pass through as well.
        if (w->layeredImage) {
            cairo_surface_t* image = w->layeredImage.get();
            cairo_surface_flush(image);
            int x = pt.x - w->rect.left;
            int y = pt.y - w->rect.top;
            if (x >= cairo_image_surface_get_width(image) || y >= cairo_image_surface_get_height(image))
                continue;
            const unsigned char* row = cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
            if ((reinterpret_cast<const std::uint32_t*>(row)[x] >> 24) == 0)
                continue;
        }
        HWND h = top;
        for (;;) {
            Window* cur = Find(h);
            POINT origin = ClientOrigin(h);
            // Child rectangles are relative to the parent's client area, so the screen point is
            // converted afresh at each level.
            POINT local{pt.x - origin.x, pt.y - origin.y};
            RECT client = ClientRectOf(*cur);
            // Scroll bars lie just outside the client rectangle. In the corner where both are
            // shown, the vertical bar wins because it is tested first.
            if (cur->vScroll.shown && local.x >= client.right)
                return {h, HTVSCROLL};
            if (cur->hScroll.shown && local.y >= client.bottom)
                return {h, HTHSCROLL};
            HWND inner = nullptr;
            for (HWND child : cur->children) {
                Window* c = Find(child);
                if ((c->style & WS_VISIBLE) && !(c->exStyle & WS_EX_TRANSPARENT) && c->rect.Contains(local)
                    && client.Contains(local)) {
                    inner = child;
                    break;
                }
            }
            if (!inner)
                return {h, HTCLIENT};
            h = inner;
        }
    }
    return {nullptr, HTNOWHERE};
}

bool WindowSystem::ConvertInput(const InputEvent& event, MSG* msg)
{
    switch (event.kind) {
    case InputKind::MouseMove:
    case InputKind::MouseDown:
    case InputKind::MouseUp:
    case InputKind::Wheel:
        return ConvertMouse(event, msg);
    case InputKind::KeyDown:
    case InputKind::KeyUp:
        return ConvertKey(event, msg);
    case InputKind::Text: {
        HWND target = KeyboardTarget();
        if (!target || !IsInputEnabled(target))
            return false;
        std::vector<MSG> typed;
        for (wchar_t ch : event.text)
            typed.push_back({target, WM_CHAR, WPARAM(ch), 1, Now(), input_.CursorPos()});
        // One event can hold several characters but msg carries only one message, so the batch
        // goes to the queue and NextMessage takes it from there.
        queue_.PostLast(typed);
        return false;
    }
    case InputKind::ImeComposition: {
        HWND target = KeyboardTarget();
        // The composition is stored before the target is checked, so the input state follows the
        // IME even when no window can take the message.
        const bool starts = input_.SetImeComposition(event.text);
        if (!target || !IsInputEnabled(target))
            return false;
        if (starts) {
            // The window places the composition before the first text arrives.
            queue_.PostLast({{target, WM_IME_STARTCOMPOSITION, 0, 0, Now(), input_.CursorPos()},
                             {target, WM_IME_COMPOSITION, 0, 0, Now(), input_.CursorPos()}});
            return false;
        }
        *msg = {target, WM_IME_COMPOSITION, 0, 0, Now(), input_.CursorPos()};
        return true;
    }
    case InputKind::FileDrop:
        DropFilesAt(event.pt, event.files);
        return false;
    case InputKind::CloseRequest:
        // Walks from the bottom window up to the first visible one without an owner, the same
        // window whose text SyncDesktopTitle shows as the title.
        for (auto it = topLevels_.rbegin(); it != topLevels_.rend(); ++it) {
            Window* w = Find(*it);
            if (!w->owner && (w->style & WS_VISIBLE)) {
                Post(*it, WM_SYSCOMMAND, SC_CLOSE, 0);
                break;
            }
        }
        return false;
    }
    return false;
}

HWND WindowSystem::KeyboardTarget() const
{
    return input_.Focus() ? input_.Focus() : input_.Active();
}

void WindowSystem::CheckLeave(HWND under)
{
    if (HWND left = input_.LeaveFor(under))
        Post(left, WM_MOUSELEAVE, 0, 0);
}

void WindowSystem::FireHoverIfDue()
{
    HWND hovered = input_.TakeDueHover(Now());
    if (!hovered)
        return;
    POINT origin = ClientOrigin(hovered);
    POINT pos = input_.CursorPos();
    Post(hovered, WM_MOUSEHOVER, input_.MouseKeyFlags(), MAKELPARAM(pos.x - origin.x, pos.y - origin.y));
}

bool WindowSystem::TrackMouse(HWND hwnd, DWORD flags, UINT hoverTimeMs)
{
    if (!Find(hwnd))
        return false;
    if (flags & TME_CANCEL) {
        if (input_.Tracked() == hwnd)
            input_.StopTracking();
        return true;
    }
    // With the pointer already elsewhere, no later move would cross the window's edge, so the
    // leave message is posted at once. HitTest returns the deepest window, so a pointer over a
    // child counts as outside its parent.
    if (HitTest(input_.CursorPos()).first != hwnd) {
        if (flags & TME_LEAVE)
            Post(hwnd, WM_MOUSELEAVE, 0, 0);
        return true;
    }
    input_.Track(hwnd, (flags & TME_HOVER) != 0, (flags & TME_LEAVE) != 0, hoverTimeMs, Now());
    return true;
}

void WindowSystem::ClickActivate(HWND target, int hitCode, UINT message, bool* eat)
{
    HWND top = Root(target);
    if (top == input_.Active())
        return;
    LRESULT how = Send(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top), MAKELPARAM(hitCode, int(message)));
    // The WM_MOUSEACTIVATE handler may have destroyed the top-level window, hence the second
    // lookup.
    if ((how == MA_ACTIVATE || how == MA_ACTIVATEANDEAT) && Find(top))
        SetActive(top, WA_CLICKACTIVE);
    *eat = how == MA_ACTIVATEANDEAT || how == MA_NOACTIVATEANDEAT;
}

bool WindowSystem::ConvertMouse(const InputEvent& event, MSG* msg)
{
    // Runs before any early return, so button state and cursor position stay current for swallowed
    // events too.
    input_.FollowMouse(event);
    bool down = event.kind == InputKind::MouseDown;
    if (moveLoop_.active) {
        Window* w = Find(moveLoop_.hwnd);
        if (!w || (event.kind == InputKind::MouseUp && event.button == MouseButton::Left)) {
            moveLoop_.active = false;
        } else if (event.kind == InputKind::MouseMove) {
            SetPos(moveLoop_.hwnd, nullptr, event.pt.x - moveLoop_.grab.x, event.pt.y - moveLoop_.grab.y, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return false;
    }
    if (DragLoopTakesMouse(event))
        return false;
    // The drag sees the event before hit testing, so the pointer may stray off the bar. If it does
    // not take the event, normal handling goes on.
    if (scrollDrag_ && HandleScrollBarMouse(event, scrollDrag_->hwnd, scrollDrag_->bar == SB_VERT ? HTVSCROLL : HTHSCROLL))
        return false;

    auto [hit, code] = HitTest(event.pt);
    // Leaving is judged by the window really under the pointer, even while another one holds the
    // capture.
    CheckLeave(hit);
    HWND capture = input_.Capture();
    HWND target = capture ? capture : hit;
    // The one place where a disabled window loses its input.
    if (!target || !IsInputEnabled(target))
        return false;
    // A capturing window gets plain client messages even when the pointer is over a scroll bar.
    if (capture)
        code = HTCLIENT;
    if (code == HTVSCROLL || code == HTHSCROLL) {
        HandleScrollBarMouse(event, target, code);
        return false;
    }

    UINT message = WM_MOUSEMOVE;
    if (event.kind == InputKind::MouseDown)
        message = event.button == MouseButton::Left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;
    else if (event.kind == InputKind::MouseUp)
        message = event.button == MouseButton::Left ? WM_LBUTTONUP : WM_RBUTTONUP;
    else if (event.kind == InputKind::Wheel)
        message = WM_MOUSEWHEEL;

    if (down) {
        bool eat = false;
        ClickActivate(target, code, message, &eat);
        if (eat || !Find(target))
            return false;
    }
    // Comes after activation, whose handlers may have destroyed the target. While the mouse is
    // captured no WM_SETCURSOR is sent, so the capturing window keeps its cursor.
    if (!capture && (event.kind == InputKind::MouseMove || down)) {
        Send(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(code, int(message)));
        if (!Find(target))
            return false;
    }
    if (event.kind == InputKind::MouseMove)
        input_.RestartHover(target, Now());
    if (down) {
        const SIZE slop{SystemMetric(SM_CXDOUBLECLK), SystemMetric(SM_CYDOUBLECLK)};
        const bool classTakesDouble = (Find(target)->windowClass->info.style & CS_DBLCLKS) != 0;
        if (input_.IsDoubleClick(target, event.button, event.pt, Now(), slop, classTakesDouble))
            message = event.button == MouseButton::Left ? WM_LBUTTONDBLCLK : WM_RBUTTONDBLCLK;
    }

    POINT origin = ClientOrigin(target);
    const WPARAM keyFlags = input_.MouseKeyFlags();
    *msg = {target, message, keyFlags, MAKELPARAM(event.pt.x - origin.x, event.pt.y - origin.y), Now(), event.pt};
    // The wheel differs from the other mouse messages: its position stays in screen coordinates
    // and the delta fills the high word. A delta of 120 with no keys held gives a wParam of
    // 0x00780000.
    if (message == WM_MOUSEWHEEL) {
        msg->wParam = MAKEWPARAM(int(keyFlags), event.wheelDelta);
        msg->lParam = MAKELPARAM(event.pt.x, event.pt.y);
    }
    return true;
}

// The message keeps the event's character for Translate, which makes WM_CHAR from it; a key
// release carries none. The release value 0xC0000001 is a repeat count of 1 with the
// previous-state and transition bits set.
bool WindowSystem::ConvertKey(const InputEvent& event, MSG* msg)
{
    input_.FollowKey(event);
    bool down = event.kind == InputKind::KeyDown;
    if (moveLoop_.active)
        return false;
    if (down && event.vk == VK_ESCAPE && DragLoopCancel())
        return false;
    HWND target = KeyboardTarget();
    if (!target || !IsInputEnabled(target))
        return false;
    *msg = {target, down ? WM_KEYDOWN : WM_KEYUP, WPARAM(event.vk), down ? LPARAM(1) : LPARAM(0xC0000001), Now(),
            input_.CursorPos(), down ? event.character : wchar_t(0)};
    return true;
}

HWND WindowSystem::SetCapture(HWND hwnd)
{
    HWND old = input_.Capture();
    if (!Find(hwnd))
        return old;
    // The new capture is in place before the old window hears of it, so a handler that asks sees
    // the new state. Capturing again for the same window sends nothing.
    input_.SetCapture(hwnd);
    if (old && old != hwnd && Find(old))
        Send(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
}

bool WindowSystem::ReleaseCapture()
{
    HWND old = input_.Capture();
    input_.SetCapture(nullptr);
    if (old && Find(old))
        Send(old, WM_CAPTURECHANGED, 0, 0);
    return true;
}

HCURSOR WindowSystem::SetCursor(HCURSOR cursor)
{
    HCURSOR old = input_.SwapCursor(cursor);
    // WM_SETCURSOR goes out on each uncaptured move, so the driver is called only when the cursor
    // really changes.
    if (cursor != old)
        driver_->ShowCursor(cursor);
    return old;
}

// The caption move loop: the window follows the pointer until the left
// button comes up.
void WindowSystem::RunMoveLoop(HWND hwnd, POINT screen)
{
    Window* w = Find(hwnd);
    // Without the left button down, the release that ends the loop would already have passed.
    if (!w || moveLoop_.active || !input_.IsDown(VK_LBUTTON))
        return;
    RECT rect = WindowRectOnScreen(hwnd);
    // The grab point is the pointer's offset from the window's corner. With the window at (100,
    // 50) and the pointer at (130, 60) it is (30, 10), so a move to (200, 90) puts the window at
    // (170, 80).
    moveLoop_ = {true, hwnd, {screen.x - rect.left, screen.y - rect.top}};
    RunLoopWhile([this] { return moveLoop_.active; });
    // WM_QUIT also ends RunLoopWhile, with the loop still marked active; unless it is reset here,
    // ConvertMouse would go on swallowing the mouse.
    moveLoop_ = {};
}

void WindowSystem::SetImePoint(HWND hwnd, POINT client)
{
    POINT origin = ClientOrigin(hwnd);
    // A caret in another window says nothing about this one's line height, so 16 is used instead.
    int height = input_.CaretInfo().hwnd == hwnd ? input_.CaretInfo().height : 16;
    driver_->SetTextInputRect({origin.x + client.x, origin.y + client.y, origin.x + client.x + 1,
                               origin.y + client.y + height});
}

bool WindowSystem::CreateCaret(HWND hwnd, int width, int height)
{
    if (!Find(hwnd))
        return false;
    input_.CreateCaret(hwnd, width, height);
    // Creation marks a change unconditionally, while the calls below do so only when input_
    // reports one.
    paint_.MarkCaretChanged();
    return true;
}

// Every caret change shows on the next composed screen.
bool WindowSystem::CaretChanged(bool changed)
{
    if (changed)
        paint_.MarkCaretChanged();
    return changed;
}

bool WindowSystem::DestroyCaret()
{
    return CaretChanged(input_.DestroyCaret());
}

bool WindowSystem::SetCaretPos(int x, int y)
{
    return CaretChanged(input_.SetCaretPos({x, y}));
}

bool WindowSystem::ShowCaret(HWND hwnd)
{
    return CaretChanged(input_.ShowCaret(hwnd));
}

bool WindowSystem::HideCaret(HWND hwnd)
{
    return CaretChanged(input_.HideCaret(hwnd));
}

}
