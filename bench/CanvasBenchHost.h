#pragma once
// The visible top-level window the canvas benchmarks put their canvas in.
#include "platform/os/WindowApi.h"
#include "uikit/base/TypedWnd.h"

class CanvasBenchHost : public TypedWnd<os::CWnd> {
public:
    CanvasBenchHost(int width, int height)
    {
        if (!os::IsClassRegistered(L"CanvasBenchHost")) {
            os::WNDCLASS cls;
            cls.lpfnWndProc = os::DefWindowProc;
            cls.lpszClassName = L"CanvasBenchHost";
            os::RegisterClass(cls);
        }
        CreateEx(0, L"CanvasBenchHost", L"host", os::WS_POPUP | os::WS_VISIBLE | os::WS_CLIPCHILDREN,
                 os::RECT{0, 0, width, height}, nullptr, 0);
    }
    ~CanvasBenchHost() override { DestroyWindow(); }
};
