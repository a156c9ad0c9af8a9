#include "platform/os/WindowSystem.h"

#include "platform/os/Cursor.h"
#include "platform/os/DragDrop.h"
#include "platform/os/WinConstants.h"

#include <cstdlib>

namespace os {
namespace {

constexpr std::uint64_t kDoubleClickMs = 500;

int ButtonKey(MouseButton button) { return button == MouseButton::Left ? VK_LBUTTON : VK_RBUTTON; }

}

void WindowSystem::SetKey(std::array<bool, 256>& keys, int vk, bool down)
{
    if (vk > 0 && vk < 256)
        keys[std::size_t(vk)] = down;
}

void WindowSystem::Inject(InputEvent event)
{
    if (event.kind == InputKind::MouseDown || event.kind == InputKind::MouseUp)
        SetKey(asyncKeys_, ButtonKey(event.button), event.kind == InputKind::MouseDown);
    if (event.kind == InputKind::KeyDown || event.kind == InputKind::KeyUp)
        SetKey(asyncKeys_, event.vk, event.kind == InputKind::KeyDown);
    input_.push_back(std::move(event));
}

short WindowSystem::AsyncKeyState(int vk) const
{
    return (vk > 0 && vk < 256 && asyncKeys_[std::size_t(vk)]) ? short(0x8000) : short(0);
}

short WindowSystem::KeyState(int vk) const
{
    return (vk > 0 && vk < 256 && syncKeys_[std::size_t(vk)]) ? short(0x8000) : short(0);
}

WPARAM WindowSystem::MouseKeyFlags() const
{
    WPARAM flags = 0;
    if (syncKeys_[VK_LBUTTON]) flags |= MK_LBUTTON;
    if (syncKeys_[VK_RBUTTON]) flags |= MK_RBUTTON;
    if (syncKeys_[VK_SHIFT]) flags |= MK_SHIFT;
    if (syncKeys_[VK_CONTROL]) flags |= MK_CONTROL;
    return flags;
}

std::pair<HWND, int> WindowSystem::HitTest(POINT pt) const
{
    for (HWND top : topLevels_) {
        Window* w = Find(top);
        if (!(w->style & WS_VISIBLE) || (w->style & WS_MINIMIZE) || (w->exStyle & WS_EX_TRANSPARENT)
            || !w->rect.Contains(pt))
            continue;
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
            POINT local{pt.x - origin.x, pt.y - origin.y};
            RECT client = ClientRectOf(*cur);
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
        HWND target = focus_ ? focus_ : active_;
        if (!target || !IsInputEnabled(target))
            return false;
        for (wchar_t ch : event.text)
            queue_.PostLast({target, WM_CHAR, WPARAM(ch), 1, Now(), cursorPos_});
        return false;
    }
    case InputKind::ImeComposition: {
        HWND target = focus_ ? focus_ : active_;
        const bool starts = imeComposition_.empty() && !event.text.empty();
        imeComposition_ = event.text;
        if (!target || !IsInputEnabled(target))
            return false;
        if (starts) {
            // The window places the composition before the first text arrives.
            queue_.PostLast({target, WM_IME_STARTCOMPOSITION, 0, 0, Now(), cursorPos_});
            queue_.PostLast({target, WM_IME_COMPOSITION, 0, 0, Now(), cursorPos_});
            return false;
        }
        *msg = {target, WM_IME_COMPOSITION, 0, 0, Now(), cursorPos_};
        return true;
    }
    case InputKind::FileDrop:
        DropFilesAt(event.pt, event.files);
        return false;
    case InputKind::CloseRequest:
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

void WindowSystem::CheckLeave(HWND under)
{
    if (!tracking_.hwnd || under == tracking_.hwnd)
        return;
    HWND left = tracking_.hwnd;
    bool postLeave = tracking_.leave;
    tracking_ = {};
    if (postLeave)
        Post(left, WM_MOUSELEAVE, 0, 0);
}

void WindowSystem::FireHoverIfDue()
{
    if (!tracking_.hwnd || !tracking_.hover || Now() < tracking_.hoverSince + tracking_.hoverTime)
        return;
    POINT origin = ClientOrigin(tracking_.hwnd);
    Post(tracking_.hwnd, WM_MOUSEHOVER, MouseKeyFlags(), MAKELPARAM(cursorPos_.x - origin.x, cursorPos_.y - origin.y));
    tracking_.hover = false;
    if (!tracking_.leave)
        tracking_ = {};
}

bool WindowSystem::TrackMouse(HWND hwnd, DWORD flags, UINT hoverTimeMs)
{
    if (!Find(hwnd))
        return false;
    if (flags & TME_CANCEL) {
        if (tracking_.hwnd == hwnd)
            tracking_ = {};
        return true;
    }
    if (HitTest(cursorPos_).first != hwnd) {
        if (flags & TME_LEAVE)
            Post(hwnd, WM_MOUSELEAVE, 0, 0);
        return true;
    }
    tracking_.hwnd = hwnd;
    tracking_.hover = (flags & TME_HOVER) != 0;
    tracking_.leave = (flags & TME_LEAVE) != 0;
    tracking_.hoverTime = hoverTimeMs;
    tracking_.hoverSince = Now();
    return true;
}

void WindowSystem::ClickActivate(HWND target, int hitCode, UINT message, bool* eat)
{
    HWND top = Root(target);
    if (top == active_)
        return;
    LRESULT how = Send(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top), MAKELPARAM(hitCode, int(message)));
    if ((how == MA_ACTIVATE || how == MA_ACTIVATEANDEAT) && Find(top))
        SetActive(top, WA_CLICKACTIVE);
    *eat = how == MA_ACTIVATEANDEAT || how == MA_NOACTIVATEANDEAT;
}

bool WindowSystem::ConvertMouse(const InputEvent& event, MSG* msg)
{
    cursorPos_ = event.pt;
    bool down = event.kind == InputKind::MouseDown;
    if (down || event.kind == InputKind::MouseUp)
        SetKey(syncKeys_, ButtonKey(event.button), down);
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
    if (scrollDrag_ && HandleScrollBarMouse(event, scrollDrag_->hwnd, scrollDrag_->bar == SB_VERT ? HTVSCROLL : HTHSCROLL))
        return false;

    auto [hit, code] = HitTest(event.pt);
    CheckLeave(hit);
    HWND target = capture_ ? capture_ : hit;
    // The one place where a disabled window loses its input.
    if (!target || !IsInputEnabled(target))
        return false;
    if (capture_)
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
    if (!capture_ && (event.kind == InputKind::MouseMove || down)) {
        Send(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(code, int(message)));
        if (!Find(target))
            return false;
    }
    if (event.kind == InputKind::MouseMove && tracking_.hwnd == target && tracking_.hover)
        tracking_.hoverSince = Now();
    if (down) {
        bool near = std::abs(event.pt.x - lastClick_.pt.x) <= SystemMetric(SM_CXDOUBLECLK) / 2
                    && std::abs(event.pt.y - lastClick_.pt.y) <= SystemMetric(SM_CYDOUBLECLK) / 2;
        bool isDouble = lastClick_.armed && lastClick_.hwnd == target && lastClick_.button == event.button && near
                        && Now() - lastClick_.time <= kDoubleClickMs;
        if (isDouble && (Find(target)->windowClass->info.style & CS_DBLCLKS)) {
            message = event.button == MouseButton::Left ? WM_LBUTTONDBLCLK : WM_RBUTTONDBLCLK;
            lastClick_ = {};
        } else {
            lastClick_ = {target, event.button, Now(), event.pt, !isDouble};
        }
    }

    POINT origin = ClientOrigin(target);
    *msg = {target, message, MouseKeyFlags(), MAKELPARAM(event.pt.x - origin.x, event.pt.y - origin.y), Now(), event.pt};
    if (message == WM_MOUSEWHEEL) {
        msg->wParam = MAKEWPARAM(int(MouseKeyFlags()), event.wheelDelta);
        msg->lParam = MAKELPARAM(event.pt.x, event.pt.y);
    }
    return true;
}

bool WindowSystem::ConvertKey(const InputEvent& event, MSG* msg)
{
    bool down = event.kind == InputKind::KeyDown;
    SetKey(syncKeys_, event.vk, down);
    if (moveLoop_.active)
        return false;
    if (down && event.vk == VK_ESCAPE && DragLoopCancel())
        return false;
    HWND target = focus_ ? focus_ : active_;
    if (!target || !IsInputEnabled(target))
        return false;
    *msg = {target, down ? WM_KEYDOWN : WM_KEYUP, WPARAM(event.vk), down ? LPARAM(1) : LPARAM(0xC0000001), Now(),
            cursorPos_, down ? event.character : wchar_t(0)};
    return true;
}

HWND WindowSystem::SetCapture(HWND hwnd)
{
    HWND old = capture_;
    if (!Find(hwnd))
        return old;
    capture_ = hwnd;
    if (old && old != hwnd && Find(old))
        Send(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
}

bool WindowSystem::ReleaseCapture()
{
    HWND old = capture_;
    capture_ = nullptr;
    if (old && Find(old))
        Send(old, WM_CAPTURECHANGED, 0, 0);
    return true;
}

HCURSOR WindowSystem::SetCursor(HCURSOR cursor)
{
    HCURSOR old = cursor_;
    cursor_ = cursor;
    if (cursor != old)
        driver_->ShowCursor(cursor);
    return old;
}

// The caption move loop: the window follows the pointer until the left
// button comes up.
void WindowSystem::RunMoveLoop(HWND hwnd, POINT screen)
{
    Window* w = Find(hwnd);
    if (!w || moveLoop_.active || !syncKeys_[VK_LBUTTON])
        return;
    RECT rect = WindowRectOnScreen(hwnd);
    moveLoop_ = {true, hwnd, {screen.x - rect.left, screen.y - rect.top}};
    RunLoopWhile([this] { return moveLoop_.active; });
    moveLoop_ = {};
}

void WindowSystem::SetImePoint(HWND hwnd, POINT client)
{
    POINT origin = ClientOrigin(hwnd);
    int height = caret_.hwnd == hwnd ? caret_.height : 16;
    driver_->SetTextInputRect({origin.x + client.x, origin.y + client.y, origin.x + client.x + 1,
                               origin.y + client.y + height});
}

bool WindowSystem::CreateCaret(HWND hwnd, int width, int height)
{
    if (!Find(hwnd))
        return false;
    caret_ = {hwnd, std::max(1, width), height, {}, 1};
    screenDirty_ = true;
    return true;
}

bool WindowSystem::DestroyCaret()
{
    if (!caret_.hwnd)
        return false;
    caret_ = {};
    screenDirty_ = true;
    return true;
}

bool WindowSystem::SetCaretPos(int x, int y)
{
    if (!caret_.hwnd)
        return false;
    caret_.pos = {x, y};
    screenDirty_ = true;
    return true;
}

bool WindowSystem::ShowCaret(HWND hwnd)
{
    if (!caret_.hwnd || (hwnd && hwnd != caret_.hwnd))
        return false;
    if (caret_.hideCount > 0)
        --caret_.hideCount;
    screenDirty_ = true;
    return true;
}

bool WindowSystem::HideCaret(HWND hwnd)
{
    if (!caret_.hwnd || (hwnd && hwnd != caret_.hwnd))
        return false;
    ++caret_.hideCount;
    screenDirty_ = true;
    return true;
}

}
