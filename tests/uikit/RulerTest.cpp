#include "support/ToolkitTestWindows.h"

#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "uikit/docking/CUIMeasurementView.h"

#include <gtest/gtest.h>

#include <functional>

using tavrotest::NoticeParent;

namespace ruler_test {

using namespace os;

constexpr std::uint32_t kInk = 0x7B76A0;

// Records the keys and wheel turns that reach it.
class KeyParent : public NoticeParent {
public:
    using NoticeParent::NoticeParent;
    std::vector<UINT> received;

protected:
    void OnKeyDown(int, KeyFlags) override { received.push_back(WM_KEYDOWN); }
    void OnKeyUp(int, KeyFlags) override { received.push_back(WM_KEYUP); }
    LRESULT OnMouseWheel(MouseFlags, int, POINT) override
    {
        received.push_back(WM_MOUSEWHEEL);
        return 1;
    }
};

struct RulerFixture {
    TestHarness harness;
    KeyParent parent{{0, 0, 900, 200}};
    CUIMeasurementView ruler;

    explicit RulerFixture(float zoom)
    {
        ruler.SetHorizontalRange(300, 800);
        ruler.Create(&parent, {0, 0, 800, 20}, CUIMeasurementView::kHorizontal);
        ruler.SetScale(zoom, 0);
        harness.Pump();
    }

    bool Ink(int x, int y) const { return (harness.ScreenPixel(x, y) & 0xFFFFFF) == kInk; }
    // Rows of ink from the bottom edge up in the column.
    int TickLength(int x) const
    {
        int length = 0;
        while (length < 20 && Ink(x, 19 - length))
            ++length;
        return length;
    }
};

TEST(Ruler, TicksAtZoomOneAroundTheOrigin)
{
    RulerFixture f(1.0f);
    struct Case {
        int x;
        int length;
    };
    const Case cases[] = {{300, 20}, {350, 10}, {310, 6}, {250, 10}, {290, 6}, {200, 20}, {400, 20}};
    for (const Case& c : cases)
        EXPECT_EQ(f.TickLength(c.x), c.length) << "x " << c.x;
    // Between ticks only the base line.
    EXPECT_EQ(f.TickLength(305), 1);
}

TEST(Ruler, TickStepFollowsTheZoom)
{
    struct Case {
        float zoom;
        int step;
    };
    const Case cases[] = {{2.0f, 10}, {1.0f, 10}, {0.9f, 10}, {0.41f, 20}, {0.3f, 20}, {0.21f, 40}, {0.2f, 40}};
    for (const Case& c : cases)
        EXPECT_EQ(CUIMeasurementView::TickStep(c.zoom), c.step) << c.zoom;
    // At zoom 0.2 the ticks are 40 page pixels, 8 screen pixels, apart.
    RulerFixture f(0.2f);
    EXPECT_EQ(f.TickLength(300), 20);
    EXPECT_EQ(f.TickLength(308), 6);
    EXPECT_EQ(f.TickLength(304), 1);
}

TEST(Ruler, RepaintsCopyTheCacheUntilTheScaleChanges)
{
    RulerFixture f(1.0f);
    const int renders = f.ruler.RenderCount();
    f.ruler.Invalidate(false);
    f.ruler.SetHorizontalRange(200, 800);
    f.harness.Pump();
    EXPECT_EQ(f.ruler.RenderCount(), renders);
    EXPECT_EQ(f.TickLength(300), 20);
    f.ruler.SetScale(1.0f, 50);
    f.harness.Pump();
    EXPECT_EQ(f.ruler.RenderCount(), renders + 1);
    // Scrolled by 50: the origin's tick moved left.
    EXPECT_EQ(f.TickLength(150), 20);
}

// Only what a render draws from renders again: the same scale set again, or
// a scroll, copies the bitmap (moved by the scroll); a new zoom, range or
// size renders, and a scroll back shows the ticks where they were.
TEST(Ruler, RendersAgainOnlyWhenWhatItDrawsChanged)
{
    RulerFixture f(1.0f);
    struct Step {
        const char* what;
        std::function<void(CUIMeasurementView&)> change;
        int renders;
        int originX;  // where the origin's long tick shows after it
    };
    const Step steps[] = {
        {"same scale again", [](CUIMeasurementView& r) { r.SetScale(1.0f, 0); }, 0, 300},
        {"same size again", [](CUIMeasurementView& r) { r.Resize({0, 0, 800, 20}); }, 0, 300},
        {"scrolled", [](CUIMeasurementView& r) { r.SetScale(1.0f, 40); }, 0, 260},
        {"scrolled back", [](CUIMeasurementView& r) { r.SetScale(1.0f, 0); }, 0, 300},
        {"new range",
         [](CUIMeasurementView& r) {
             r.SetHorizontalRange(200, 800);
             r.SetScale(1.0f, 0);
         },
         1, 200},
        {"new zoom", [](CUIMeasurementView& r) { r.SetScale(2.0f, 0); }, 1, 200},
        {"new size", [](CUIMeasurementView& r) { r.Resize({0, 0, 700, 20}); }, 1, 200},
    };
    for (const Step& step : steps) {
        const int before = f.ruler.RenderCount();
        step.change(f.ruler);
        f.harness.Pump();
        EXPECT_EQ(f.ruler.RenderCount() - before, step.renders) << step.what;
        EXPECT_EQ(f.TickLength(step.originX), 20) << step.what;
        EXPECT_EQ(f.TickLength(step.originX + 5), 1) << step.what;
    }
}

TEST(Ruler, KeysAndTheWheelGoToTheParent)
{
    RulerFixture f(1.0f);
    f.ruler.SetFocus();
    f.harness.KeyDown(VK_DOWN);
    f.harness.KeyUp(VK_DOWN);
    f.harness.Wheel(f.ruler.m_hWnd, -120);
    f.harness.Pump();
    EXPECT_EQ(f.parent.received, (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP, WM_MOUSEWHEEL}));
}

}
