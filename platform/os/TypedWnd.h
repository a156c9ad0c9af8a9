#pragma once
// The window base of the toolkit and of the framework's own controls: its
// WindowProc is one switch that hands each message to a typed handler; a
// handler that does not take a message passes it on with DefaultHandling,
// and every message without a handler goes to OnOtherMessage, which hands
// it to the framework window (os::CWnd or os::CDialogEx).
#include "platform/os/CWnd.h"
#include "platform/os/MessageCrackers.h"

namespace os {

template <class FrameworkWnd>
class TypedWnd : public FrameworkWnd {
public:
    using FrameworkWnd::FrameworkWnd;

    ~TypedWnd() override
    {
        if (deletedFlag_)
            *deletedFlag_ = true;
    }

    os::LRESULT WindowProc(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override
    {
        // Handlers may send messages to themselves; each sees its own. A
        // handler may also delete this window object (a menu's close
        // callback does): then nothing of it is touched afterwards.
        CurrentMessage outer = current_;
        bool* outerFlag = deletedFlag_;
        bool deleted = false;
        deletedFlag_ = &deleted;
        current_ = {message, wParam, lParam};
        os::LRESULT result = Dispatch(message, wParam, lParam);
        if (deleted) {
            if (outerFlag)
                *outerFlag = true;
            return result;
        }
        current_ = outer;
        deletedFlag_ = outerFlag;
        return result;
    }

protected:
    // The message being handled, passed on to the framework window.
    os::LRESULT DefaultHandling() { return FrameworkWnd::WindowProc(current_.message, current_.wParam, current_.lParam); }

    virtual os::LRESULT OnCreate() { return DefaultHandling(); }
    virtual void OnDestroy() { DefaultHandling(); }
    virtual void OnPaint() { DefaultHandling(); }
    virtual os::LRESULT OnEraseBkgnd() { return DefaultHandling(); }
    virtual void OnSize(int width, int height) { DefaultHandling(); }
    virtual void OnMove(os::POINT topLeft) { DefaultHandling(); }
    virtual void OnMouseMove(os::MouseFlags flags, os::POINT point) { DefaultHandling(); }
    virtual void OnMouseHover(os::MouseFlags flags, os::POINT point) { DefaultHandling(); }
    virtual void OnMouseLeaveMessage() { DefaultHandling(); }
    virtual void OnLButtonDown(os::MouseFlags flags, os::POINT point) { DefaultHandling(); }
    virtual void OnLButtonUp(os::MouseFlags flags, os::POINT point) { DefaultHandling(); }
    virtual void OnLButtonDblClk(os::MouseFlags flags, os::POINT point) { DefaultHandling(); }
    virtual void OnRButtonDown(os::MouseFlags flags, os::POINT point) { DefaultHandling(); }
    virtual void OnRButtonUp(os::MouseFlags flags, os::POINT point) { DefaultHandling(); }
    // screen: where the menu was asked for, in screen coordinates.
    virtual void OnContextMenu(os::HWND window, os::POINT screen) { DefaultHandling(); }
    // screen: the pointer in screen coordinates.
    virtual os::LRESULT OnMouseWheel(os::MouseFlags flags, int delta, os::POINT screen) { return DefaultHandling(); }
    virtual void OnCaptureChanged(os::HWND gaining) { DefaultHandling(); }
    virtual void OnKeyDown(int vk, os::KeyFlags flags) { DefaultHandling(); }
    virtual void OnKeyUp(int vk, os::KeyFlags flags) { DefaultHandling(); }
    virtual void OnChar(wchar_t character, os::KeyFlags flags) { DefaultHandling(); }
    virtual void OnImeComposition() { DefaultHandling(); }
    virtual void OnSetFocus(os::HWND losing) { DefaultHandling(); }
    virtual void OnKillFocus(os::HWND gaining) { DefaultHandling(); }
    virtual void OnTimer(os::UINT_PTR id) { DefaultHandling(); }
    virtual void OnVScroll(int code, int position) { DefaultHandling(); }
    virtual void OnHScroll(int code, int position) { DefaultHandling(); }
    virtual void OnEnable(bool enabled) { DefaultHandling(); }
    // text: the new window text.
    virtual os::LRESULT OnSetText(const wchar_t* text) { return DefaultHandling(); }
    // Messages of the program's own range (WM_USER and up).
    virtual os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) { return DefaultHandling(); }
    // Any other message below WM_USER (a control's own messages).
    virtual os::LRESULT OnOtherMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
    {
        return FrameworkWnd::WindowProc(message, wParam, lParam);
    }

private:
    struct CurrentMessage {
        os::UINT message = 0;
        os::WPARAM wParam = 0;
        os::LPARAM lParam = 0;
    };

    os::LRESULT Dispatch(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
    {
        using namespace os;
        switch (message) {
        case WM_CREATE: return OnCreate();
        case WM_DESTROY: OnDestroy(); return 0;
        case WM_PAINT: OnPaint(); return 0;
        case WM_ERASEBKGND: return OnEraseBkgnd();
        case WM_SIZE: OnSize(int(LOWORD(lParam)), int(HIWORD(lParam))); return 0;
        case WM_MOVE: OnMove(PointFromLParam(lParam)); return 0;
        case WM_MOUSEMOVE: OnMouseMove(MouseFlagsFromWParam(wParam), PointFromLParam(lParam)); return 0;
        case WM_MOUSEHOVER: OnMouseHover(MouseFlagsFromWParam(wParam), PointFromLParam(lParam)); return 0;
        case WM_MOUSELEAVE: OnMouseLeaveMessage(); return 0;
        case WM_LBUTTONDOWN: OnLButtonDown(MouseFlagsFromWParam(wParam), PointFromLParam(lParam)); return 0;
        case WM_LBUTTONUP: OnLButtonUp(MouseFlagsFromWParam(wParam), PointFromLParam(lParam)); return 0;
        case WM_LBUTTONDBLCLK: OnLButtonDblClk(MouseFlagsFromWParam(wParam), PointFromLParam(lParam)); return 0;
        case WM_RBUTTONDOWN: OnRButtonDown(MouseFlagsFromWParam(wParam), PointFromLParam(lParam)); return 0;
        case WM_RBUTTONUP: OnRButtonUp(MouseFlagsFromWParam(wParam), PointFromLParam(lParam)); return 0;
        case WM_CONTEXTMENU: OnContextMenu(reinterpret_cast<HWND>(wParam), PointFromLParam(lParam)); return 0;
        case WM_MOUSEWHEEL:
            return OnMouseWheel(MouseFlagsFromWParam(wParam), WheelDeltaFromWParam(wParam), PointFromLParam(lParam));
        case WM_CAPTURECHANGED: OnCaptureChanged(reinterpret_cast<HWND>(lParam)); return 0;
        case WM_KEYDOWN: OnKeyDown(int(wParam), KeyFlagsFromLParam(lParam)); return 0;
        case WM_KEYUP: OnKeyUp(int(wParam), KeyFlagsFromLParam(lParam)); return 0;
        case WM_CHAR: OnChar(wchar_t(wParam), KeyFlagsFromLParam(lParam)); return 0;
        case WM_IME_COMPOSITION: OnImeComposition(); return 0;
        case WM_SETFOCUS: OnSetFocus(reinterpret_cast<HWND>(wParam)); return 0;
        case WM_KILLFOCUS: OnKillFocus(reinterpret_cast<HWND>(wParam)); return 0;
        case WM_TIMER: OnTimer(UINT_PTR(wParam)); return 0;
        case WM_VSCROLL: OnVScroll(int(LOWORD(wParam)), int(std::int16_t(HIWORD(wParam)))); return 0;
        case WM_HSCROLL: OnHScroll(int(LOWORD(wParam)), int(std::int16_t(HIWORD(wParam)))); return 0;
        case WM_ENABLE: OnEnable(wParam != 0); return 0;
        case WM_SETTEXT: return OnSetText(reinterpret_cast<const wchar_t*>(lParam));
        default:
            if (message >= WM_USER)
                return OnUserMessage(message, wParam, lParam);
            return OnOtherMessage(message, wParam, lParam);
        }
    }

    CurrentMessage current_;
    bool* deletedFlag_ = nullptr;
};

}
