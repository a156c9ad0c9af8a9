/*
 * Gives the program free functions in the Win32 manner and passes them to the one WindowSystem,
 * which holds the windows, input state and message queue. Functions that look up the given handle
 * themselves answer false, 0, null or an empty string when it no longer resolves. Behaviour of its
 * own sits chiefly in DefWindowProc, where messages that a window procedure leaves alone end up.
 * Several of its cases send further messages: a close command becomes WM_CLOSE, and WM_CLOSE
 * becomes DestroyWindow. Window procedures can therefore run, and windows can disappear, in the
 * middle of a call.
 */
#include "platform/os/WindowApi.h"

#include "platform/os/WindowSystem.h"

namespace os {
namespace {

WindowSystem& Ws() { return WindowSystem::Instance(); }

// The record stays owned by the WindowSystem; callers borrow the pointer and should not keep it
// beyond the call.
Window* Find(HWND hwnd) { return Ws().Find(hwnd); }

// The parent is asked first, and a nonzero answer from it ends the matter; this window's class
// cursor counts only when the parent answers 0. Since the parent's default handling does the same,
// the question climbs to the top-level window before any cursor is chosen.
LRESULT DefaultSetCursor(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    Window* w = Find(hwnd);
    if (w->parent && SendMessage(w->parent, WM_SETCURSOR, wParam, lParam))
        return 1;
    // The low word of lParam is the hit-test code. Outside the client area the arrow is set, yet
    // the answer stays 0, so a child that asked its parent goes on to choose for itself.
    if (int(LOWORD(std::uintptr_t(lParam))) != HTCLIENT) {
        Ws().SetCursor(LoadSystemCursor(IDC_ARROW));
        return 0;
    }
    if (HCURSOR cursor = w->windowClass->info.hCursor) {
        Ws().SetCursor(cursor);
        return 1;
    }
    return 0;
}

// Returns 1 only when the background was really filled; 0 tells the sender that the old pixels are
// still there, either because the class has no background or because no context came in wParam.
LRESULT DefaultErase(HWND hwnd, WPARAM wParam)
{
    COLORREF back = Find(hwnd)->windowClass->info.background;
    if (back == kNoBackground || !wParam)
        return 0;
    cairo_t* cr = reinterpret_cast<cairo_t*>(wParam);
    // The source operator replaces the pixels, alpha included, instead of blending over them.
    // Cairo wants channels from 0 to 1, so a value of 240 becomes 240 / 255, about 0.94.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, GetRValue(back) / 255.0, GetGValue(back) / 255.0, GetBValue(back) / 255.0);
    cairo_paint(cr);
    return 1;
}

}

bool RegisterClass(const WNDCLASS& cls) { return Ws().RegisterClass(cls); }
bool IsClassRegistered(const std::wstring& className) { return Ws().IsClassRegistered(className); }

// Only the cursor and the style can be read; any other index gives 0, which looks the same as a
// dead handle or an unset value.
LONG_PTR GetClassLongPtr(HWND hwnd, int index)
{
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    if (index == GCLP_HCURSOR)
        return reinterpret_cast<LONG_PTR>(w->windowClass->info.hCursor);
    if (index == GCL_STYLE)
        return LONG_PTR(w->windowClass->info.style);
    return 0;
}

// Changes the class entry itself, which its windows share, so every window of the class sees the
// new cursor or style at once. An index other than these two changes nothing and returns 0.
LONG_PTR SetClassLongPtr(HWND hwnd, int index, LONG_PTR value)
{
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    // The window holds its class entry as const, so the writable one is fetched by name. The old
    // value must be read before the assignment below.
    auto cls = Ws().FindClass(w->windowClass->info.lpszClassName);
    LONG_PTR old = GetClassLongPtr(hwnd, index);
    if (index == GCLP_HCURSOR)
        cls->info.hCursor = reinterpret_cast<HCURSOR>(value);
    else if (index == GCL_STYLE)
        cls->info.style = UINT(value);
    return old;
}

HWND CreateWindowEx(DWORD exStyle, const std::wstring& className, const std::wstring& windowName, DWORD style,
                    int x, int y, int width, int height, HWND parent, int id, void* createParam)
{
    CreateParams params;
    params.exStyle = exStyle;
    params.className = className;
    params.windowName = windowName;
    params.style = style;
    // Rectangles hold edges, not sizes: x = 10 with width = 200 gives left 10 and right 210.
    params.rect = {x, y, x + width, y + height};
    params.parent = parent;
    params.id = id;
    params.createParam = createParam;
    return Ws().Create(params);
}

bool DestroyWindow(HWND hwnd) { return Ws().Destroy(hwnd); }
bool IsWindow(HWND hwnd) { return Ws().IsAlive(hwnd); }
bool ShowWindow(HWND hwnd, int command) { return Ws().Show(hwnd, command); }

bool MoveWindow(HWND hwnd, int x, int y, int width, int height, bool repaint)
{
    return Ws().Move(hwnd, {x, y, x + width, y + height}, repaint);
}

bool SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    return Ws().SetPos(hwnd, insertAfter, x, y, cx, cy, flags);
}

bool GetWindowRect(HWND hwnd, RECT* rect)
{
    if (!Find(hwnd) || !rect)
        return false;
    *rect = Ws().WindowRectOnScreen(hwnd);
    return true;
}

bool GetClientRect(HWND hwnd, RECT* rect)
{
    if (!Find(hwnd) || !rect)
        return false;
    *rect = Ws().ClientRect(hwnd);
    return true;
}

// Adds the screen position of the client area's corner. With that corner at (100, 50), the client
// point (5, 5) becomes (105, 55); ScreenToClient subtracts the same corner. The point is left
// untouched on failure.
bool ClientToScreen(HWND hwnd, POINT* point)
{
    if (!Find(hwnd) || !point)
        return false;
    POINT origin = Ws().ClientOrigin(hwnd);
    point->x += origin.x;
    point->y += origin.y;
    return true;
}

bool ScreenToClient(HWND hwnd, POINT* point)
{
    if (!Find(hwnd) || !point)
        return false;
    POINT origin = Ws().ClientOrigin(hwnd);
    point->x -= origin.x;
    point->y -= origin.y;
    return true;
}

bool EnableWindow(HWND hwnd, bool enable) { return Ws().Enable(hwnd, enable); }

// Looks at the window's own style only. A child of a disabled parent still counts as enabled here;
// WindowSystem::IsInputEnabled is the test that includes the ancestors.
bool IsWindowEnabled(HWND hwnd)
{
    Window* w = Find(hwnd);
    return w && !(w->style & WS_DISABLED);
}

// IsVisibleOnScreen refuses a minimised window because nothing of it is drawn, so the second half
// lets such a window count as visible after all.
bool IsWindowVisible(HWND hwnd) { return Ws().IsVisibleOnScreen(hwnd) || (Find(hwnd) && IsIconic(hwnd)); }

void SetDesktopIcon(cairo_surface_t* icon)
{
    Ws().Driver().SetIcon(icon);
}

bool IsIconic(HWND hwnd)
{
    Window* w = Find(hwnd);
    return w && (w->style & WS_MINIMIZE);
}

HWND GetParent(HWND hwnd) { return Ws().GetParentOrOwner(hwnd); }

// Any flag other than GA_ROOT gives the direct parent, which is null for a top-level window, even
// one that has an owner.
HWND GetAncestor(HWND hwnd, UINT flags)
{
    if (flags == GA_ROOT)
        return Ws().Root(hwnd);
    Window* w = Find(hwnd);
    return w ? w->parent : nullptr;
}

HWND GetWindow(HWND hwnd, UINT relation) { return Ws().GetRelated(hwnd, relation); }
std::vector<HWND> GetChildWindows(HWND hwnd) { return Ws().Children(hwnd); }

// Searches direct children only, topmost first, so when two children share an id the one higher in
// the z-order is found.
HWND GetDlgItem(HWND parent, int id)
{
    for (HWND child : Ws().Children(parent))
        if (Find(child)->id == id)
            return child;
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd)
{
    Window* w = Find(hwnd);
    return w ? w->id : 0;
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) { return Ws().GetLong(hwnd, index); }
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) { return Ws().SetLong(hwnd, index, value); }

// Stores the text directly and sends no message, so the window procedure is not told. A WM_SETTEXT
// message that reaches DefWindowProc writes the same field.
bool SetWindowText(HWND hwnd, const std::wstring& text)
{
    Window* w = Find(hwnd);
    if (!w)
        return false;
    w->text = text;
    return true;
}

std::wstring GetWindowText(HWND hwnd)
{
    Window* w = Find(hwnd);
    return w ? w->text : std::wstring();
}

std::wstring GetClassName(HWND hwnd)
{
    Window* w = Find(hwnd);
    return w ? w->windowClass->info.lpszClassName : std::wstring();
}

HWND WindowFromPoint(POINT screen) { return Ws().HitTest(screen).first; }

// A null procedure falls back to the default handling, so code that replaced a window's procedure
// can pass on whatever it saved without testing it.
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return proc ? proc(hwnd, message, wParam, lParam) : DefWindowProc(hwnd, message, wParam, lParam);
}

// The fallback for messages a window procedure does not handle. A message without a case here is
// answered with 0.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    switch (message) {
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SYSCOMMAND:
        // Win32 keeps the low four bits of the command for the system, so they are masked off:
        // 0xF063 is compared as 0xF060. Going through WM_CLOSE rather than destroying directly
        // lets the window's procedure ask the user or refuse.
        if ((wParam & 0xFFF0) == SC_CLOSE)
            SendMessage(hwnd, WM_CLOSE, 0, 0);
        return 0;
    case WM_ERASEBKGND:
        return DefaultErase(hwnd, wParam);
    case WM_PAINT: {
        // Nothing is drawn, but the pair is still needed: in Win32 it is BeginPaint that clears
        // the update region, and without it the same paint message would keep coming back.
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SETCURSOR:
        return DefaultSetCursor(hwnd, wParam, lParam);
    case WM_MOUSEACTIVATE:
        // A parent can decide for its children whether a click activates the window; only an
        // answer of 0 leaves the default in force.
        if (w->parent) {
            LRESULT parentAnswer = SendMessage(w->parent, message, wParam, lParam);
            if (parentAnswer)
                return parentAnswer;
        }
        return MA_ACTIVATE;
    case WM_RBUTTONUP: {
        // The button message carries client coordinates, whereas WM_CONTEXTMENU carries screen
        // coordinates. Each half travels as 16 bits with its sign, so -5 is packed as 0xFFFB and
        // unpacked as -5 again.
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(hwnd, &pt);
        SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(pt.x, pt.y));
        return 0;
    }
    // Unhandled menu requests and wheel turns climb one parent at a time until some procedure
    // handles them or the top-level window is reached. The parameters are passed unchanged, so
    // wParam of a menu request still names the window that was clicked.
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
        if (w->parent)
            return SendMessage(w->parent, message, wParam, lParam);
        return 0;
    case WM_NCLBUTTONDOWN:
        // Sending this message with HTCAPTION is enough to start dragging the window from the
        // present cursor position, even if it draws no caption.
        if (wParam == WPARAM(HTCAPTION))
            Ws().RunMoveLoop(hwnd, Ws().CursorPos());
        return 0;
    case WM_ACTIVATE:
        // Focus is moved only when the window is being activated, nobody has suppressed the move,
        // and the focus is not already somewhere inside this window. Without the last test,
        // activation would take the focus away from a control that had just received it.
        if (LOWORD(wParam) != WA_INACTIVE && !Ws().suppressActivateFocus
            && !(Ws().Focus() && Ws().Root(Ws().Focus()) == hwnd)) {
            // Back to the control that had the focus when the window was left.
            HWND last = w->lastFocus;
            // The remembered control may since have been destroyed, moved to another top-level
            // window or disabled. In each of these cases the window itself takes the focus.
            bool usable = last && Find(last) && Ws().Root(last) == hwnd && Ws().IsInputEnabled(last);
            SetFocus(usable ? last : hwnd);
        }
        return 0;
    case WM_SETTEXT:
        // lParam is the address of a zero-terminated wide string; null empties the text.
        w->text = lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"";
        return 1;
    default:
        return 0;
    }
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return Ws().Send(hwnd, message, wParam, lParam);
}

bool PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return Ws().Post(hwnd, message, wParam, lParam);
}

void PostQuitMessage(int exitCode) { Ws().PostQuit(exitCode); }
bool GetMessage(MSG* msg) { return Ws().GetMessage(msg); }
bool PeekMessage(MSG* msg) { return Ws().PeekMessage(msg); }
bool TranslateMessage(const MSG* msg) { return Ws().Translate(*msg); }
LRESULT DispatchMessage(const MSG* msg) { return Ws().Dispatch(*msg); }
std::uint64_t GetTickCount64() { return Ws().Now(); }
UINT GetDoubleClickTime() { return 500; }

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs) { return Ws().SetTimer(hwnd, id, elapseMs); }
bool KillTimer(HWND hwnd, UINT_PTR id) { return Ws().KillTimer(hwnd, id); }

bool InvalidateRect(HWND hwnd, const RECT* rect, bool erase) { return Ws().Invalidate(hwnd, rect, erase); }
bool ValidateRect(HWND hwnd, const RECT* rect) { return Ws().Validate(hwnd, rect); }

// The return value tells whether anything needs painting. The rectangle may be null when only that
// is asked, and it is set to an empty one when nothing is invalid.
bool GetUpdateRect(HWND hwnd, RECT* rect)
{
    std::optional<RECT> bounds = Ws().InvalidBounds(hwnd);
    if (rect)
        *rect = bounds.value_or(RECT{});
    return bounds.has_value();
}

bool UpdateWindow(HWND hwnd) { return Ws().UpdateNow(hwnd); }
cairo_t* BeginPaint(HWND hwnd, PAINTSTRUCT* ps) { return Ws().BeginPaint(hwnd, ps); }

bool EndPaint(HWND hwnd, const PAINTSTRUCT* ps)
{
    Ws().EndPaint(hwnd, ps);
    return true;
}

cairo_t* GetDC(HWND hwnd) { return Ws().GetDC(hwnd); }

int ReleaseDC(HWND hwnd, cairo_t* dc)
{
    Ws().ReleaseDC(hwnd, dc);
    return 1;
}

bool ScrollWindow(HWND hwnd, int dx, int dy) { return Ws().ScrollContent(hwnd, dx, dy); }

// The colour key is ignored; only the alpha value and the flags are passed on.
bool SetLayeredWindowAttributes(HWND hwnd, COLORREF, BYTE alpha, DWORD flags)
{
    return Ws().SetLayeredAttributes(hwnd, alpha, flags);
}

bool UpdateLayeredWindow(HWND hwnd, const POINT* dst, const SIZE* size, cairo_surface_t* source,
                         const POINT* srcPoint, BYTE constantAlpha)
{
    return Ws().UpdateLayered(hwnd, dst, size, source, srcPoint, constantAlpha);
}

int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, bool redraw)
{
    return info ? Ws().SetScrollInfo(hwnd, bar, *info, redraw) : 0;
}

bool GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info) { return Ws().GetScrollInfo(hwnd, bar, info); }

// The old position is read before the write replaces it, since that is what the caller gets back.
// The SIF_POS mask marks the position as the only field supplied, so the zeros in the record's
// range and page are not meant as values.
int SetScrollPos(HWND hwnd, int bar, int pos, bool redraw)
{
    int old = GetScrollPos(hwnd, bar);
    SCROLLINFO info;
    info.fMask = SIF_POS;
    info.nPos = pos;
    Ws().SetScrollInfo(hwnd, bar, info, redraw);
    return old;
}

// A result of 0 can mean either position 0 or that the query failed.
int GetScrollPos(HWND hwnd, int bar)
{
    SCROLLINFO info;
    return Ws().GetScrollInfo(hwnd, bar, &info) ? info.nPos : 0;
}

bool ShowScrollBar(HWND hwnd, int bar, bool show) { return Ws().ShowScrollBar(hwnd, bar, show); }

HWND SetCapture(HWND hwnd) { return Ws().SetCapture(hwnd); }
bool ReleaseCapture() { return Ws().ReleaseCapture(); }
HWND GetCapture() { return Ws().Capture(); }
HWND SetFocus(HWND hwnd) { return Ws().SetFocus(hwnd); }
HWND GetFocus() { return Ws().Focus(); }
HWND SetActiveWindow(HWND hwnd) { return Ws().SetActive(hwnd); }
HWND GetActiveWindow() { return Ws().Active(); }

// Success is read back from the state instead of taken from SetActive. The comparison uses the
// root because activation belongs to top-level windows, so a child's handle may be passed too.
bool SetForegroundWindow(HWND hwnd)
{
    Ws().SetActive(hwnd);
    return Ws().Active() == Ws().Root(hwnd);
}

bool TrackMouseEvent(TRACKMOUSEEVENT* track)
{
    return track && Ws().TrackMouse(track->hwndTrack, track->dwFlags, track->dwHoverTime);
}

short GetAsyncKeyState(int vk) { return Ws().AsyncKeyState(vk); }
short GetKeyState(int vk) { return Ws().KeyState(vk); }

bool GetCursorPos(POINT* point)
{
    if (!point)
        return false;
    *point = Ws().CursorPos();
    return true;
}

HCURSOR SetCursor(HCURSOR cursor) { return Ws().SetCursor(cursor); }
HCURSOR GetCursor() { return Ws().CurrentCursor(); }
HCURSOR LoadCursor(int idc) { return LoadSystemCursor(idc); }

bool CreateCaret(HWND hwnd, int width, int height) { return Ws().CreateCaret(hwnd, width, height); }
bool DestroyCaret() { return Ws().DestroyCaret(); }
bool SetCaretPos(int x, int y) { return Ws().SetCaretPos(x, y); }

bool GetCaretPos(POINT* point)
{
    if (!point)
        return false;
    *point = Ws().CaretPos();
    return true;
}

bool ShowCaret(HWND hwnd) { return Ws().ShowCaret(hwnd); }
bool HideCaret(HWND hwnd) { return Ws().HideCaret(hwnd); }

std::wstring ImmGetCompositionString() { return Ws().ImeComposition(); }
void ImmSetCompositionPoint(HWND hwnd, POINT client) { Ws().SetImePoint(hwnd, client); }

int GetSystemMetrics(int index) { return Ws().SystemMetric(index); }
RECT GetWorkArea() { return Ws().WorkArea(); }
RECT GetTaskBarRect() { return Ws().TaskBarRect(); }
SurfacePtr CopyScreen() { return Ws().CopyScreen(); }

}
