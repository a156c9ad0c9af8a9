/*
 * Ties a C++ object to a system window so that the window's messages reach the object's virtual
 * WindowProc. CreateEx hands the object to the window system; attaching puts ObjectWindowProc in
 * place of the window's procedure and keeps the old one in superProc_, where Default sends
 * whatever the object does not handle. The tie is undone from either end: by the destructor, or by
 * WM_NCDESTROY when the window goes first. Most other methods pass m_hWnd on to the function of
 * the same name in os.
 */
#include "platform/os/CWnd.h"

#include "platform/os/WindowSystem.h"

namespace os {
namespace {

WindowSystem& Ws() { return WindowSystem::Instance(); }

}

CWnd::~CWnd()
{
    if (!m_hWnd)
        return;
    HWND hwnd = m_hWnd;
    // The object is unhooked before the window is destroyed, so messages sent during the
    // destruction go to the original procedure and not to an object whose derived part is already
    // gone. A procedure that someone else put in since is left in place. PostNcDestroy does not
    // run on this path.
    if (Window* w = Ws().Find(hwnd)) {
        w->object = nullptr;
        if (w->proc == &CWnd::ObjectWindowProc)
            w->proc = superProc_;
    }
    m_hWnd = nullptr;
    os::DestroyWindow(hwnd);
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd)
{
    Window* w = Ws().Find(hwnd);
    return w ? w->object : nullptr;
}

void CWnd::AttachFromSystem(CWnd* object, HWND hwnd)
{
    Window* w = Ws().Find(hwnd);
    object->m_hWnd = hwnd;
    // The old procedure must be saved before it is replaced; otherwise Default would call
    // ObjectWindowProc again without end.
    object->superProc_ = w->proc;
    w->proc = &CWnd::ObjectWindowProc;
}

void CWnd::DetachFromSystem(CWnd* object)
{
    object->m_hWnd = nullptr;
}

LRESULT CWnd::ObjectWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = Ws().Find(hwnd);
    CWnd* object = w ? w->object : nullptr;
    if (!object)
        return DefWindowProc(hwnd, message, wParam, lParam);
    if (message != WM_NCDESTROY)
        return object->WindowProc(message, wParam, lParam);
    LRESULT result = object->WindowProc(message, wParam, lParam);
    // Looked up again because the handler may have removed the window or destroyed the object,
    // whose destructor clears w->object. Only when both still match is the object touched.
    w = Ws().Find(hwnd);
    if (w && w->object == object) {
        w->object = nullptr;
        object->m_hWnd = nullptr;
        // Comes last, with the result already held in a local, so the object may delete itself in
        // this call.
        object->PostNcDestroy();
    }
    return result;
}

bool CWnd::CreateEx(DWORD exStyle, const std::wstring& className, const std::wstring& windowName, DWORD style,
                    const RECT& rect, HWND parent, UINT id, void* createParam)
{
    // An object holds one window at a time; creating again fails until m_hWnd is cleared.
    if (m_hWnd)
        return false;
    CreateParams params;
    params.exStyle = exStyle;
    params.className = className;
    params.windowName = windowName;
    params.style = style;
    params.rect = rect;
    params.parent = parent;
    params.id = int(id);
    params.createParam = createParam;
    params.object = this;
    return Ws().Create(params) != nullptr;
}

bool CWnd::Create(const std::wstring& className, const std::wstring& windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id)
{
    return CreateEx(0, className, windowName, style, rect, parent ? parent->m_hWnd : nullptr, id);
}

bool CWnd::DestroyWindow()
{
    return m_hWnd && os::DestroyWindow(m_hWnd);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return Default(message, wParam, lParam);
}

bool CWnd::PreTranslateMessage(MSG*)
{
    return false;
}

LRESULT CWnd::Default(UINT message, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProc(superProc_, m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return os::SendMessage(m_hWnd, message, wParam, lParam);
}

bool CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return os::PostMessage(m_hWnd, message, wParam, lParam);
}

bool CWnd::ShowWindow(int command) const { return os::ShowWindow(m_hWnd, command); }

bool CWnd::MoveWindow(const RECT& rect, bool repaint) const
{
    // The call takes a size, not a far corner: a rectangle from (10, 20) to (110, 70) goes on as
    // 10, 20, 100, 50.
    return os::MoveWindow(m_hWnd, rect.left, rect.top, rect.Width(), rect.Height(), repaint);
}

bool CWnd::SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags) const
{
    return os::SetWindowPos(m_hWnd, insertAfter, x, y, cx, cy, flags);
}

RECT CWnd::GetClientRect() const
{
    RECT rect;
    os::GetClientRect(m_hWnd, &rect);
    return rect;
}

RECT CWnd::GetWindowRect() const
{
    RECT rect;
    os::GetWindowRect(m_hWnd, &rect);
    return rect;
}

void CWnd::ClientToScreen(POINT* point) const { os::ClientToScreen(m_hWnd, point); }
void CWnd::ScreenToClient(POINT* point) const { os::ScreenToClient(m_hWnd, point); }
void CWnd::Invalidate(bool erase) const { os::InvalidateRect(m_hWnd, nullptr, erase); }
void CWnd::InvalidateRect(const RECT* rect, bool erase) const { os::InvalidateRect(m_hWnd, rect, erase); }
void CWnd::UpdateWindow() const { os::UpdateWindow(m_hWnd); }
bool CWnd::EnableWindow(bool enable) const { return os::EnableWindow(m_hWnd, enable); }
bool CWnd::IsWindowEnabled() const { return os::IsWindowEnabled(m_hWnd); }
bool CWnd::IsWindowVisible() const { return os::IsWindowVisible(m_hWnd); }
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs) const { return os::SetTimer(m_hWnd, id, elapseMs); }
bool CWnd::KillTimer(UINT_PTR id) const { return os::KillTimer(m_hWnd, id); }
HWND CWnd::SetFocus() const { return os::SetFocus(m_hWnd); }
HWND CWnd::SetCapture() const { return os::SetCapture(m_hWnd); }
// Gives null for a parent window that has no CWnd object tied to it.
CWnd* CWnd::GetParent() const { return FromHandlePermanent(os::GetParent(m_hWnd)); }
int CWnd::GetDlgCtrlID() const { return os::GetDlgCtrlID(m_hWnd); }
DWORD CWnd::GetStyle() const { return DWORD(GetWindowLongPtr(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return DWORD(GetWindowLongPtr(m_hWnd, GWL_EXSTYLE)); }

bool CWnd::ModifyStyleEx(DWORD remove, DWORD add) const
{
    DWORD style = GetExStyle();
    // Add is applied after remove, so a bit in both ends up set: style 5 with remove 4 and add 4
    // stays 5, nothing is written and the result is false.
    DWORD changed = (style & ~remove) | add;
    if (changed == style)
        return false;
    SetWindowLongPtr(m_hWnd, GWL_EXSTYLE, LONG_PTR(changed));
    return true;
}

void CWnd::SetWindowText(const std::wstring& text) const { os::SetWindowText(m_hWnd, text); }
std::wstring CWnd::GetWindowText() const { return os::GetWindowText(m_hWnd); }

}
