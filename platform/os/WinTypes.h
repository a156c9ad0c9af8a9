#pragma once
// The value types of the window system: handles, message parameters,
// geometry and the message record. Handles are opaque numbers that are never
// reused, so a stale handle is detectably dead.
#include <cstdint>
#include <string>

namespace os {

struct HWND__;
using HWND = HWND__*;
using UINT = unsigned int;
using UINT_PTR = std::uintptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using LONG_PTR = std::intptr_t;
using DWORD = std::uint32_t;
using BYTE = std::uint8_t;
using BOOL = int;
using COLORREF = std::uint32_t;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

struct Cursor;
using HCURSOR = const Cursor*;

struct POINT {
    int x = 0;
    int y = 0;
    friend bool operator==(const POINT&, const POINT&) = default;
};

struct SIZE {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const SIZE&, const SIZE&) = default;
};

struct RECT {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    friend bool operator==(const RECT&, const RECT&) = default;
};

struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::uint64_t time = 0;
    POINT pt;
    // The character a key press types, for TranslateMessage; 0 for none.
    wchar_t character = 0;
};

struct WNDCLASS {
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    HCURSOR hCursor = nullptr;
    // Colour the default erase fills with; kNoBackground leaves it alone.
    COLORREF background = 0xFFFFFFFF;
    std::wstring lpszClassName;
};

constexpr COLORREF kNoBackground = 0xFFFFFFFF;

constexpr COLORREF RGB(int r, int g, int b)
{
    return COLORREF(r & 0xFF) | (COLORREF(g & 0xFF) << 8) | (COLORREF(b & 0xFF) << 16);
}
constexpr int GetRValue(COLORREF c) { return int(c & 0xFF); }
constexpr int GetGValue(COLORREF c) { return int((c >> 8) & 0xFF); }
constexpr int GetBValue(COLORREF c) { return int((c >> 16) & 0xFF); }

constexpr unsigned LOWORD(std::uintptr_t v) { return unsigned(v & 0xFFFF); }
constexpr unsigned HIWORD(std::uintptr_t v) { return unsigned((v >> 16) & 0xFFFF); }
// Mouse coordinates travel as signed 16-bit halves.
constexpr LPARAM MAKELPARAM(int low, int high)
{
    return LPARAM(std::uint32_t(std::uint16_t(low)) | (std::uint32_t(std::uint16_t(high)) << 16));
}
constexpr WPARAM MAKEWPARAM(int low, int high) { return WPARAM(std::uint32_t(MAKELPARAM(low, high))); }
constexpr int GET_X_LPARAM(LPARAM l) { return std::int16_t(l & 0xFFFF); }
constexpr int GET_Y_LPARAM(LPARAM l) { return std::int16_t((l >> 16) & 0xFFFF); }
constexpr int GET_WHEEL_DELTA_WPARAM(WPARAM w) { return std::int16_t((w >> 16) & 0xFFFF); }

}
