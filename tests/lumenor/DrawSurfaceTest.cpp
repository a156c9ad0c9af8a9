// Drawing-surface drivers painting headless windows.
#include "SurfaceWindow.h"

#include "canvas/draw/CD2DDrawDrive.h"
#include "canvas/draw/CD2DLoader.h"
#include "canvas/draw/CGDIDrawDrive.h"
#include "canvas/draw/DirectDraw.h"
#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <functional>

using tavrotest::SurfaceWindow;

namespace draw_surface_test {

constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;

// Members are built in this order and destroyed in reverse, so harness_ outlives the window, and
// loader_ outlives window_ and the driver it has adopted.
class DrawSurfaceTest : public ::testing::Test {
protected:
    DrawSurfaceTest() : loader_(std::make_unique<CD2DLoader>()) {}
    ~DrawSurfaceTest() override
    {
        window_.DestroyWindow();
        loader_->FailWindowTargets(false);
    }

    using MakeDriver = std::function<std::unique_ptr<CDrawDrive>()>;
    // Returns makers instead of drivers, so each pass gets a fresh one. The Direct2D maker
    // captures this for loader_ and must not outlive the fixture.
    std::vector<std::pair<const char*, MakeDriver>> Drivers()
    {
        return {{"GDI+", [] { return std::make_unique<CGDIDrawDrive>(); }},
                {"Direct2D", [this] { return std::make_unique<CD2DDrawDrive>(loader_.get()); }}};
    }

    // A blue square at (10, 10) drawn by the window's callback.
    void DrawBlueSquare(CDrawDrive* driver)
    {
        // The callback keeps a raw driver pointer, so it may run only while that driver lives.
        // callbacks_ lets a test tell whether a paint got as far as the callback.
        driver->SetDrawCallback([this, driver] {
            ++callbacks_;
            // Alpha comes first: 255, 0, 0, 255 is opaque blue, the same as kBlue.
            CDrawBrush blue(255, 0, 0, 255);
            BaseDraw* draw = driver->GetBackEnd();
            draw->PrepareBrush(&blue);
            draw->FillRect(&blue, 10, 10, 10, 10);
        });
    }

    os::TestHarness harness_;
    std::unique_ptr<CD2DLoader> loader_;
    SurfaceWindow window_;
    int callbacks_ = 0;
};

TEST_F(DrawSurfaceTest, BothDriversPaintTheirBackgroundAndTheCallback)
{
    ASSERT_TRUE(loader_->IsLoaded());
    for (auto& [name, make] : Drivers()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(window_.CreateAt({0, 0, 120, 80}));
        window_.Adopt(make());
        EXPECT_EQ(window_.Driver()->GetBackColor(), os::RGB(207, 207, 207));
        // A window that sets no background colour of its own paints black.
        window_.Driver()->SetBackColor(0);
        DrawBlueSquare(window_.Driver());
        window_.Repaint();
        // (5, 5) lies outside the square that starts at (10, 10), (15, 15) inside it, and (119,
        // 79) is the last pixel of the 120 by 80 window.
        EXPECT_EQ(harness_.WindowPixel(window_.m_hWnd, 5, 5), kBlack);
        EXPECT_EQ(harness_.WindowPixel(window_.m_hWnd, 15, 15), kBlue);
        EXPECT_EQ(harness_.WindowPixel(window_.m_hWnd, 119, 79), kBlack);

        // The next paint after a resize covers the new size.
        window_.Driver()->SetBackColor(os::RGB(255, 0, 0));
        os::MoveWindow(window_.m_hWnd, 0, 0, 200, 150, false);
        window_.Repaint();
        // (190, 140) is outside the old 120 by 80 area, so red there needs a surface of the new
        // size.
        EXPECT_EQ(harness_.WindowPixel(window_.m_hWnd, 190, 140), kRed);
        EXPECT_EQ(harness_.WindowPixel(window_.m_hWnd, 15, 15), kBlue);
        window_.DestroyWindow();
    }
}

TEST_F(DrawSurfaceTest, FailedTargetIsReportedOnceAndLaterPaintsDrawNothing)
{
    ASSERT_TRUE(loader_->IsLoaded());
    tavrotest::ScriptedPrompts prompts;
    // Set before the driver is made and adopted, so that it gets no working target.
    loader_->FailWindowTargets(true);
    ASSERT_TRUE(window_.CreateAt({0, 0, 60, 60}));
    auto driver = std::make_unique<CD2DDrawDrive>(loader_.get());
    // Taken before the move, which leaves driver empty.
    CD2DDrawDrive* d2d = driver.get();
    window_.Adopt(std::move(driver));
    DrawBlueSquare(d2d);
    EXPECT_FALSE(d2d->HasTarget());
    window_.Repaint();
    window_.Repaint();
    EXPECT_EQ(window_.paints, 2);
    EXPECT_EQ(callbacks_, 0);
    EXPECT_NE(harness_.WindowPixel(window_.m_hWnd, 15, 15), kBlue);
    // Two repaints, one message: the failure is not reported again.
    EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>{L"无法创建GPU硬件加速接口！"});
}

TEST_F(DrawSurfaceTest, Direct2DDriverWithoutBackEndSaysSo)
{
    ASSERT_TRUE(loader_->IsLoaded());
    tavrotest::ScriptedPrompts prompts;
    ASSERT_TRUE(window_.CreateAt({0, 0, 60, 60}));
    // The null second argument leaves the driver without a back-end, which the repaint reports as
    // a failed canvas initialisation.
    window_.Adopt(std::make_unique<CD2DDrawDrive>(loader_.get(), nullptr));
    EXPECT_EQ(window_.Driver()->GetBackEnd(), nullptr);
    window_.Repaint();
    EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>{L"初始化画布失败！"});
}

}
