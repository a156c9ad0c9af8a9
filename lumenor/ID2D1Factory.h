#pragma once
#include "lumenor/D2DTypes.h"
#include "lumenor/ID2D1HwndRenderTarget.h"
#include "lumenor/ID2D1PathGeometry.h"
#include "lumenor/ID2D1StrokeStyle.h"
#include "lumenor/LumenorUnknown.h"

class ID2D1Factory : public LumenorUnknown {
public:
    virtual void GetDesktopDpi(float* dpiX, float* dpiY) = 0;
    virtual bool CreatePathGeometry(ID2D1PathGeometry** geometry) = 0;
    // dashes: dashes and gaps in stroke widths, used with DashStyle::Custom.
    virtual bool CreateStrokeStyle(const d2d::StrokeStyleProperties& properties, const float* dashes, unsigned count,
                                   ID2D1StrokeStyle** style) = 0;
    // A target of size pixels for the window handle; a zero size takes the
    // window's client size.
    virtual bool CreateHwndRenderTarget(void* hwnd, d2d::SizeU size, ID2D1HwndRenderTarget** target) = 0;
};
