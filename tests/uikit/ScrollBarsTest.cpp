/*
 * Drives a pair of scroll bars, a modal panel and popup placement through simulated input, then
 * checks rectangles, positions and notices. In the scroll bar tests, Update takes the content
 * size, which decides which bars exist and how far they scroll. Moves come back to the view as
 * notices, which Positions() filters out of everything the view received. Each test sets up its
 * harness before any window, since the harness supplies the screen, input and message pump.
 */
#include "support/ToolkitTestWindows.h"

#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "uikit/base/CUIPanle.h"
#include "uikit/base/CUIScrollBars.h"
#include "uikit/base/CUIWndShadow.h"
#include "uikit/base/CommandMessages.h"
#include "uikit/base/ToolkitMessages.h"

#include <gtest/gtest.h>

using tavrotest::Notice;
using tavrotest::NoticeParent;

namespace scroll_bars_test {

using namespace os;

SIZE SizeOf(HWND hwnd)
{
    RECT r;
    GetWindowRect(hwnd, &r);
    return {r.Width(), r.Height()};
}

// Members are built in the order declared and destroyed in reverse, so the harness is there before
// the view window and outlives both the view and the bars.
class ScrollBarsTest : public testing::Test {
protected:
    TestHarness harness_;
    NoticeParent view_{{100, 100, 500, 400}};
    CUIScrollBars bars_;

    ScrollBarsTest()
    {
        bars_.Attach(&view_, 1);
        // Matches the view rectangle (500 - 100 by 400 - 100). Ranges are content minus this size,
        // so it has to be set before Update.
        bars_.SetViewSize({400, 300});
    }

    // wParam holds the axis (0 horizontal, 1 vertical) and lParam the new position. The order of
    // arrival is kept, so back() is the latest move; it must not be called on an empty result.
    std::vector<Notice> Positions() const
    {
        std::vector<Notice> found;
        for (const Notice& n : view_.notices)
            if (n.message == ToolkitMsg::ScrollPosition)
                found.push_back(n);
        return found;
    }
};

TEST_F(ScrollBarsTest, BarsAppearOnlyForTheOverflowingAxis)
{
    // A content height of 300 exactly fits the view, so no vertical bar is made. The horizontal
    // range is 1000 - 400 = 600, and the bar covers the bottom 8 pixels at full width.
    bars_.Update(1000, 300);
    ASSERT_NE(bars_.HorizontalBar(), nullptr);
    EXPECT_EQ(bars_.VerticalBar(), nullptr);
    EXPECT_EQ(bars_.HorizontalBar()->GetWindowRect(), (RECT{100, 392, 500, 400}));
    EXPECT_EQ(bars_.HorizontalBar()->GetRange(), 600);

    // With both bars shown, each is 8 pixels shorter to leave the corner free: 392 and 292. The
    // ranges still count from the full view, so the vertical one is 900 - 300 = 600.
    bars_.Update(1000, 900);
    ASSERT_TRUE(bars_.HorizontalBar() && bars_.VerticalBar());
    EXPECT_EQ(SizeOf(bars_.HorizontalBar()->m_hWnd), (SIZE{392, 8}));
    EXPECT_EQ(SizeOf(bars_.VerticalBar()->m_hWnd), (SIZE{8, 292}));
    EXPECT_EQ(bars_.HorizontalBar()->GetRange(), 600);
    EXPECT_EQ(bars_.VerticalBar()->GetRange(), 600);

    bars_.Update(300, 200);
    EXPECT_EQ(bars_.HorizontalBar(), nullptr);
    EXPECT_EQ(bars_.VerticalBar(), nullptr);
}

TEST_F(ScrollBarsTest, WheelMovesTheVerticalBarAndTellsTheView)
{
    bars_.Update(1000, 900);
    // One notch of -120 moves 60 down. Twenty more would reach 1260, but the position stops at the
    // range of 600, and one notch back gives 540.
    bars_.Wheel(-120);
    ASSERT_FALSE(Positions().empty());
    EXPECT_EQ(Positions().back().wParam, 1u);
    EXPECT_EQ(Positions().back().lParam, 60);
    for (int i = 0; i < 20; ++i)
        bars_.Wheel(-120);
    EXPECT_EQ(bars_.VerticalBar()->GetPos(), 600);
    bars_.Wheel(120);
    EXPECT_EQ(bars_.VerticalBar()->GetPos(), 540);

    // A horizontal bar ignores the wheel.
    bars_.HorizontalBar()->ScrollByWheel(-120);
    EXPECT_EQ(bars_.HorizontalBar()->GetPos(), 0);
}

TEST_F(ScrollBarsTest, KeysOnABarGoToTheView)
{
    bars_.Update(1000, 900);
    SetFocus(bars_.VerticalBar()->m_hWnd);
    harness_.PressKey(VK_ESCAPE);
    std::vector<Notice> keys;
    for (const Notice& n : view_.notices)
        if (n.message == CommandMsg::ForwardedKey)
            keys.push_back(n);
    // One press gives two notices, key down and then key up, with the key in wParam and the
    // original message in lParam.
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].wParam, WPARAM(VK_ESCAPE));
    EXPECT_EQ(keys[0].lParam, LPARAM(WM_KEYDOWN));
    EXPECT_EQ(keys[1].lParam, LPARAM(WM_KEYUP));
}

TEST_F(ScrollBarsTest, ThumbLengthAndScale)
{
    struct Case {
        int range;
        int thumb;
        float scale;
    };
    // The bar is 500 long. Range 300 leaves a thumb of 500 - 300 = 200 and a scale of 1. Range
    // 1500 would leave less than nothing, so the thumb is held at 50 and its 450 pixels of travel
    // cover 1500, a scale of 0.3. Range 0 fills the bar.
    const Case cases[] = {{1500, 50, 0.3f}, {300, 200, 1.0f}, {0, 500, 1.0f}};
    bars_.SetViewSize({400, 500});
    bars_.Update(400, 2000);
    CUIScrollDialog* bar = bars_.VerticalBar();
    ASSERT_NE(bar, nullptr);
    for (const Case& c : cases) {
        bar->SetRange(true, c.range, 1);
        harness_.Pump();
        EXPECT_EQ(bar->ThumbRect().Height(), c.thumb) << c.range;
        EXPECT_FLOAT_EQ(bar->Scale(), c.scale) << c.range;
    }
}

TEST_F(ScrollBarsTest, DraggingTheThumbScrollsByTheScale)
{
    bars_.Update(400, 450);  // range 150 over 300 pixels: a 150-pixel thumb, scale 1
    CUIScrollDialog* bar = bars_.VerticalBar();
    ASSERT_NE(bar, nullptr);
    harness_.Pump();
    // At position 0 the thumb starts at the top of the bar, so a point 10 pixels down is inside
    // it; x = 4 is the middle of the 8-pixel width.
    const POINT thumb = harness_.ScreenPoint(bar->m_hWnd, POINT{4, 10});
    harness_.Drag(thumb, {thumb.x, thumb.y + 120});
    EXPECT_EQ(bar->GetPos(), 120);
    EXPECT_EQ(Positions().back().lParam, 120);
}

TEST_F(ScrollBarsTest, HorizontalRangeChangeScrollsItsOwnAxis)
{
    bars_.Update(1000, 300);
    bars_.SetPositions(500, 0);
    bars_.Update(700, 300);  // range 300: the position falls back by 200
    EXPECT_EQ(bars_.HorizontalBar()->GetPos(), 300);
    EXPECT_EQ(Positions().back().wParam, 0u);
    EXPECT_EQ(Positions().back().lParam, 300);
}

TEST(SubPanel, ClosingWithTheCloseButtonYieldsCancel)
{
    TestHarness harness;
    CUIPanle panel;
    panel.SetAnchorRect({200, 200, 500, 400}, nullptr);
    // DoModal does not return until the panel closes, so the checks and the click are queued
    // beforehand and run once the panel is visible.
    harness.WhenIdle(
        [&] {
            EXPECT_EQ(panel.GetWindowRect(), (RECT{200, 200, 500, 400}));
            EXPECT_EQ(panel.CloseRect(), (RECT{280, 2, 298, 20}));
            harness.Click(panel.m_hWnd, POINT{289, 11});
        },
        [&] { return panel.m_hWnd && panel.IsWindowVisible(); });
    EXPECT_EQ(panel.DoModal(), IDCANCEL);
}

TEST(PopupPlacement, FitRectToScreenKeepsPopupsAboveTheTaskBar)
{
    TestHarness harness;
    harness.System().SetTaskBarRect({0, 860, 1600, 900});
    struct Case {
        RECT in;
        RECT out;
    };
    // The limits lie 10 pixels inside the right edge (1590) and above the task bar (850). The
    // first popup moves left by 110 and up by 50 and keeps its size. Negative left and top values
    // are left alone, and 1595 is already too close to the edge, so that popup moves 5.
    const Case cases[] = {
        {{1500, 800, 1700, 900}, {1390, 750, 1590, 850}},
        {{100, 100, 300, 200}, {100, 100, 300, 200}},
        {{-50, -20, 50, 30}, {-50, -20, 50, 30}},
        {{1400, 100, 1595, 200}, {1395, 100, 1590, 200}},
    };
    for (const Case& c : cases) {
        RECT r = c.in;
        CUIWndShadow::FitRectToScreen(&r);
        EXPECT_EQ(r, c.out) << c.in.left << "," << c.in.top;
    }
}

}
