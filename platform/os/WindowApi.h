#pragma once
// The Win32-shaped interface of the window system: the calls the toolkit and
// the rest of the program make on windows, messages, input, painting and the
// screen. All of them belong to the UI thread except PostMessage,
// SendMessage (which waits for the UI thread), InvalidateRect and IsWindow.
#include "platform/os/Cursor.h"
#include "platform/os/SurfacePtr.h"
#include "platform/os/WinConstants.h"
#include "platform/os/WinTypes.h"
#include "platform/os/WindowRecords.h"

#include <cairo.h>
#include <string>
#include <vector>

namespace os {

// Classes
bool RegisterClass(const WNDCLASS& cls);
bool IsClassRegistered(const std::wstring& className);
LONG_PTR GetClassLongPtr(HWND hwnd, int index);
LONG_PTR SetClassLongPtr(HWND hwnd, int index, LONG_PTR value);

// Windows
HWND CreateWindowEx(DWORD exStyle, const std::wstring& className, const std::wstring& windowName, DWORD style,
                    int x, int y, int width, int height, HWND parent, int id, void* createParam = nullptr);
bool DestroyWindow(HWND hwnd);
bool IsWindow(HWND hwnd);
bool ShowWindow(HWND hwnd, int command);
bool MoveWindow(HWND hwnd, int x, int y, int width, int height, bool repaint);
bool SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
bool GetWindowRect(HWND hwnd, RECT* rect);
bool GetClientRect(HWND hwnd, RECT* rect);
bool ClientToScreen(HWND hwnd, POINT* point);
bool ScreenToClient(HWND hwnd, POINT* point);
bool EnableWindow(HWND hwnd, bool enable);
bool IsWindowEnabled(HWND hwnd);
bool IsWindowVisible(HWND hwnd);
bool IsIconic(HWND hwnd);
HWND GetParent(HWND hwnd);
HWND GetAncestor(HWND hwnd, UINT flags);
HWND GetWindow(HWND hwnd, UINT relation);
std::vector<HWND> GetChildWindows(HWND hwnd);
HWND GetDlgItem(HWND parent, int id);
int GetDlgCtrlID(HWND hwnd);
LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
bool SetWindowText(HWND hwnd, const std::wstring& text);
// The desktop window's icon (shown while it is minimised).
void SetDesktopIcon(cairo_surface_t* icon);
std::wstring GetWindowText(HWND hwnd);
std::wstring GetClassName(HWND hwnd);
HWND WindowFromPoint(POINT screen);

// Messages
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
bool PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
bool GetMessage(MSG* msg);
bool PeekMessage(MSG* msg);
bool TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
std::uint64_t GetTickCount64();
UINT GetDoubleClickTime();

// Timers
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs);
bool KillTimer(HWND hwnd, UINT_PTR id);

// Painting and layered windows. A device context is a cairo context on the
// top-level window's back buffer, with the client origin at (0, 0) and the
// clip set.
bool InvalidateRect(HWND hwnd, const RECT* rect, bool erase);
bool ValidateRect(HWND hwnd, const RECT* rect);
bool GetUpdateRect(HWND hwnd, RECT* rect);
bool UpdateWindow(HWND hwnd);
cairo_t* BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
bool EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
cairo_t* GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, cairo_t* dc);
bool ScrollWindow(HWND hwnd, int dx, int dy);
bool SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags);
// source: premultiplied ARGB pixels, copied.
bool UpdateLayeredWindow(HWND hwnd, const POINT* dst, const SIZE* size, cairo_surface_t* source,
                         const POINT* srcPoint, BYTE constantAlpha);

// Standard scroll bars
int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, bool redraw);
bool GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info);
int SetScrollPos(HWND hwnd, int bar, int pos, bool redraw);
int GetScrollPos(HWND hwnd, int bar);
bool ShowScrollBar(HWND hwnd, int bar, bool show);

// Capture, focus, activation
HWND SetCapture(HWND hwnd);
bool ReleaseCapture();
HWND GetCapture();
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
bool SetForegroundWindow(HWND hwnd);

// Mouse tracking, keys, cursors
bool TrackMouseEvent(TRACKMOUSEEVENT* track);
short GetAsyncKeyState(int vk);
short GetKeyState(int vk);
bool GetCursorPos(POINT* point);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
HCURSOR LoadCursor(int idc);

// Caret
bool CreateCaret(HWND hwnd, int width, int height);
bool DestroyCaret();
bool SetCaretPos(int x, int y);
bool GetCaretPos(POINT* point);
bool ShowCaret(HWND hwnd);
bool HideCaret(HWND hwnd);

// Input method: the composition text while composing and the point (client
// coordinates) where the composition window goes.
std::wstring ImmGetCompositionString();
void ImmSetCompositionPoint(HWND hwnd, POINT client);

// Screen
int GetSystemMetrics(int index);
RECT GetWorkArea();
// The task bar's rectangle, empty when there is none.
RECT GetTaskBarRect();
// The composition of the program's own windows.
SurfacePtr CopyScreen();

}
