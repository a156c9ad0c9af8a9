#pragma once
#include "lumenor/ID2D1RenderTarget.h"

// A render target of a window: EndDraw presents into the window's back
// buffer through the host.
class ID2D1HwndRenderTarget : public ID2D1RenderTarget {
public:
    virtual bool Resize(d2d::SizeU size) = 0;
    virtual void* GetHwnd() const = 0;
};
