#pragma once
// The framework window: a C++ object attached to a window handle. Its
// WindowProc sees every message of the window first; what it does not handle
// goes to Default, the window class's own procedure. The object may be
// deleted inside any of its handlers: the window system touches neither
// object nor record after the handler returns.
#include "platform/os/WindowApi.h"

namespace os {

class ItemSink;

class CWnd {
public:
    CWnd() = default;
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // The object attached to a handle, or null.
    static CWnd* FromHandlePermanent(HWND hwnd);
    HWND GetSafeHwnd() const { return m_hWnd; }

    bool CreateEx(DWORD exStyle, const std::wstring& className, const std::wstring& windowName, DWORD style,
                  const RECT& rect, HWND parent, UINT id, void* createParam = nullptr);
    bool Create(const std::wstring& className, const std::wstring& windowName, DWORD style, const RECT& rect,
                CWnd* parent, UINT id);
    virtual bool DestroyWindow();

    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Sees queued messages aimed at this window or its children before they
    // are dispatched; true eats the message.
    virtual bool PreTranslateMessage(MSG* msg);
    // After the last message of the window (WM_NCDESTROY).
    virtual void PostNcDestroy() {}
    // For the screen map (UiMapWriter): the text shown where it is not the
    // window text, the check state and the items drawn inside the window.
    virtual void DescribeItems(ItemSink&) const {}

    // The class procedure (or the procedure this object replaced) for the
    // message being handled.
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    bool PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    bool ShowWindow(int command) const;
    bool MoveWindow(const RECT& rect, bool repaint = true) const;
    bool SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags) const;
    RECT GetClientRect() const;
    RECT GetWindowRect() const;
    void ClientToScreen(POINT* point) const;
    void ScreenToClient(POINT* point) const;
    void Invalidate(bool erase = true) const;
    void InvalidateRect(const RECT* rect, bool erase = true) const;
    void UpdateWindow() const;
    bool EnableWindow(bool enable) const;
    bool IsWindowEnabled() const;
    bool IsWindowVisible() const;
    UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs) const;
    bool KillTimer(UINT_PTR id) const;
    HWND SetFocus() const;
    HWND SetCapture() const;
    CWnd* GetParent() const;
    int GetDlgCtrlID() const;
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    bool ModifyStyleEx(DWORD remove, DWORD add) const;
    void SetWindowText(const std::wstring& text) const;
    std::wstring GetWindowText() const;

    HWND m_hWnd = nullptr;

    // Used by the window system when it attaches or drops an object.
    static void AttachFromSystem(CWnd* object, HWND hwnd);
    static void DetachFromSystem(CWnd* object);
    static LRESULT ObjectWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    WNDPROC superProc_ = nullptr;
};

}
