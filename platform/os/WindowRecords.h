/*
 * Every field has a default, so a caller sets only what it needs. WindowSystem::Create passes a
 * local CREATESTRUCT as WM_CREATE's lParam; its address is valid only during that message.
 */
#pragma once
// The Win32 records that window calls pass by address: creation, paint and
// scroll-bar information.
#include "platform/os/WinTypes.h"

#include <cairo.h>
#include <string>

namespace os {

struct CREATESTRUCT {
    void* lpCreateParams = nullptr;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    HWND hwndParent = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::wstring name;
    std::wstring className;
};

struct PAINTSTRUCT {
    cairo_t* hdc = nullptr;
    bool fErase = false;
    RECT rcPaint;
};

struct SCROLLINFO {
    // SIF_ bits naming the fields that take part.
    UINT fMask = 0;
    int nMin = 0;
    int nMax = 0;
    UINT nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;
};

struct TRACKMOUSEEVENT {
    DWORD dwFlags = 0;
    HWND hwndTrack = nullptr;
    DWORD dwHoverTime = 0;
};

}
