/*
 * Creates a child draw window inside a top-level window of the test harness and checks what
 * reaches the screen. Pumping the messages brings on the paint, which fills the back colour and
 * calls OnDraw with the driver's back-end in draw_. The test surface counts these calls and keeps
 * that back-end for comparison. A scroll message sent afterwards must arrive in scrollY_.
 */
#include "canvas/draw/CDrawWnd.h"
#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "uikit/base/CUIBaseWnd.h"
#include "uikit/base/ToolkitMessages.h"

#include <gtest/gtest.h>

namespace draw_wnd_test {

using namespace os;

class TopWindow : public CWnd {
public:
    explicit TopWindow(const RECT& rect)
    {
        CUIBaseWnd::RegisterWndClass(L"DrawWndTestTop");
        CreateEx(0, L"DrawWndTestTop", L"top", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, rect, nullptr, 0);
    }
    ~TopWindow() override
    {
        if (m_hWnd)
            DestroyWindow();
    }
};

class PaintedSurface : public CDrawWnd {
public:
    COLORREF GetBackColor() override { return RGB(255, 252, 254); }
    void OnDraw() override
    {
        ++draws;
        drewWith = draw_;
    }
    bool HasScrollBars() override { return true; }

    int draws = 0;
    BaseDraw* drewWith = nullptr;
    int VerticalPosition() const { return scrollY_; }
};

TEST(DrawWnd, PaintsThroughTheProcessDriverOnItsBackColour)
{
    TestHarness harness;
    TopWindow parent({0, 0, 300, 200});
    PaintedSurface surface;
    const RECT rect{10, 10, 210, 110};
    ASSERT_TRUE(surface.Create(&parent, L"PaintedSurface", &rect, 4));
    harness.Pump();
    EXPECT_GE(surface.draws, 1);
    ASSERT_NE(surface.Driver(), nullptr);
    EXPECT_EQ(surface.drewWith, surface.Driver()->GetBackEnd());
    for (const POINT p : {POINT{0, 0}, POINT{199, 99}, POINT{100, 50}}) {
        const POINT screen = harness.ScreenPoint(surface.m_hWnd, p);
        // RGB(255, 252, 254) is expected as 0xFFFCFE because the screen pixel has red in its high
        // byte, the reverse of a COLORREF.
        EXPECT_EQ(harness.ScreenPixel(screen.x, screen.y) & 0xFFFFFF, 0xFFFCFEu);
    }
    surface.SendMessage(ToolkitMsg::ScrollPosition, 1, 40);
    EXPECT_EQ(surface.VerticalPosition(), 40);
    int length = 100;
    CDrawWnd::AddScrollBarHeight(length);
    EXPECT_EQ(length, 100 + GetSystemMetrics(SM_CYVSCROLL));
}

}
