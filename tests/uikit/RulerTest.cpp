#include "support/ToolkitTestWindows.h"

#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "uikit/docking/CUIMeasurementView.h"

#include <gtest/gtest.h>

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
