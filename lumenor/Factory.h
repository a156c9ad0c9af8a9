/*
 * Declares the factory, which has no data members of its own.
 */
#pragma once
#include "lumenor/ID2D1Factory.h"
#include "lumenor/RefCounted.h"

namespace lumenor {

class Factory : public RefCounted<ID2D1Factory> {
public:
    // Makes every later window-target creation fail (a test hook).
    static void FailWindowTargets(bool fail);

    void GetDesktopDpi(float* dpiX, float* dpiY) override;
    bool CreatePathGeometry(ID2D1PathGeometry** geometry) override;
    bool CreateStrokeStyle(const d2d::StrokeStyleProperties& properties, const float* dashes, unsigned count,
                           ID2D1StrokeStyle** style) override;
    bool CreateHwndRenderTarget(void* hwnd, d2d::SizeU size, ID2D1HwndRenderTarget** target) override;
};

}
