#pragma once
// A headless window system, the library loaded from the program folder and
// a window-sized render target with a DirectDraw attached.
#include "canvas/draw/CD2DLoader.h"
#include "canvas/draw/CD2DStrokeStyleSet.h"
#include "canvas/draw/DirectDraw.h"
#include "lumenor/ID2D1Factory.h"
#include "platform/os/TestHarness.h"
#include "SurfaceWindow.h"

#include <gtest/gtest.h>

#include <memory>

namespace tavrotest {

class LumenorFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 200;

    void SetUp() override;
    void TearDown() override;

    // Starts a frame on white.
    void Begin();
    // Ends the frame (presenting it into the window).
    void End();
    // The target's pixel as 0xAARRGGBB.
    std::uint32_t Pixel(int x, int y) const;
    // True when the pixel is clearly darker than the white ground.
    bool Inked(int x, int y) const;

    os::TestHarness harness_;
    std::unique_ptr<CD2DLoader> loader_;
    SurfaceWindow window_;
    ID2D1HwndRenderTarget* target_ = nullptr;
    CD2DStrokeStyleSet styles_;
    std::unique_ptr<DirectDraw> draw_;
};

}
