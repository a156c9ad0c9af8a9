/*
 * Drives a live tool bar and its zoom slider with harness mouse, keyboard and clock input, then
 * checks control state, recorded messages and screen pixels. Input, once pumped, reaches the
 * slider, the bar tells the main view the new zoom, and that view is a recording window, so a test
 * can read exactly what was asked. Nearly all tests get their windows from ToolBarFixture; the
 * narrow slider stands alone. Posted messages and painting need a Pump before their results are
 * read.
 */
#include "support/ToolkitTestWindows.h"

#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "shell/CUIToolBar.h"
#include "uikit/base/CommandMessages.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/docking/CUIMoveSplit.h"

#include <gtest/gtest.h>

using tavrotest::NoticeParent;

namespace tool_bar_test {

using namespace os;

// A notice that says how large it is and when it goes.
class TestNotice : public CUINoticeContent {
public:
    // The flag outlives the notice: the destructor writes through this pointer, so a test can see
    // when the bar lets go of its content.
    explicit TestNotice(bool* deleted) : deleted_(deleted) {}
    ~TestNotice() override { *deleted_ = true; }

    bool CreateIn(CWnd& toast) override
    {
        CUIBaseWnd::RegisterWndClass(L"TestNotice");
        return CreateEx(0, L"TestNotice", L"notice", WS_CHILD | WS_VISIBLE, {0, 0, 200, 80}, toast.m_hWnd, 1);
    }

protected:
    LRESULT OnUserMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The caller passes a SIZE through lParam. It is filled in place and matches the 200 by 80
        // window made in CreateIn.
        if (message != ToolkitMsg::ContentSize)
            return DefaultHandling();
        *reinterpret_cast<SIZE*>(lParam) = {200, 80};
        return 1;
    }

private:
    bool* deleted_;
};

// The harness is declared first, so it exists before any window and is destroyed after them all.
struct ToolBarFixture {
    TestHarness harness;
    NoticeParent window{{0, 0, 800, 600}};
    NoticeParent mainView{{0, 700, 100, 800}};
    CUIToolBar bar;

    ToolBarFixture()
    {
        bar.SetMainView(mainView.m_hWnd);
        bar.Create(&window, {0, 0, 800, 30});
        harness.Pump();
    }

    CUISplit& Slider() { return bar.Slider(); }
    // The y of 15 is half the bar's 30 pixel height. The cast is needed because this method is
    // const and the bar's Slider() is called on a non-const bar.
    POINT SliderPoint(int x) const
    {
        return harness.ScreenPoint(const_cast<CUIToolBar&>(bar).Slider().m_hWnd, POINT{x, 15});
    }
    // Only zoom notices with wParam 0 count; other messages to the main view are skipped. Order is
    // kept, so back() is the latest request.
    std::vector<LPARAM> ZoomsAsked() const
    {
        std::vector<LPARAM> zooms;
        for (const auto& notice : mainView.notices)
            if (notice.message == ToolkitMsg::ZoomFromToolBar && notice.wParam == 0)
                zooms.push_back(notice.lParam);
        return zooms;
    }
};

TEST(ToolBar, DraggingTheSliderToItsEndAsksTheMainViewFor400)
{
    ToolBarFixture f;
    const int left = f.Slider().TrackLeft();
    const int right = f.Slider().TrackRight();
    ASSERT_LT(left, right);
    // The drag ends 30 pixels past the track, so an exact 400 shows that the value stops at the
    // maximum.
    f.harness.Drag(f.SliderPoint(left + 5), f.SliderPoint(right + 30));
    f.harness.Pump();
    EXPECT_EQ(f.Slider().GetValue(), 400);
    ASSERT_FALSE(f.ZoomsAsked().empty());
    EXPECT_EQ(f.ZoomsAsked().back(), 400);
    EXPECT_FALSE(f.Slider().IsDragging());
}

TEST(ToolBar, TypedPercentagesWithinRangeBecomeTheZoom)
{
    struct Case {
        const wchar_t* text;
        bool accepted;
        int value;
    };
    // 500 lies above the maximum of 400, and 99999999999 does not fit in 32 bits. Rejected text
    // leaves the value at 100 and the field goes back to "100%".
    const Case cases[] = {
        {L"150", true, 150}, {L"150%", true, 150}, {L"500", false, 100}, {L"abc", false, 100},
        {L"99999999999", false, 100}, {L"-5", false, 100},
    };
    for (const Case& c : cases) {
        // A new bar for each case starts at 100 with no recorded notices.
        ToolBarFixture f;
        // Typed into the value field over its text and confirmed with Enter.
        CUIEdit* field = f.Slider().GetValueEdit();
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->GetText(), L"100%");
        // The field is emptied first, otherwise the typed characters would join the old "100%".
        field->SetText(L"", true);
        f.harness.TypeInto(field->m_hWnd, c.text);
        f.harness.KeyDown(VK_RETURN);
        f.harness.Pump();
        EXPECT_EQ(f.Slider().GetValue(), c.value) << c.text;
        EXPECT_EQ(field->GetText(), std::to_wstring(c.value) + L"%") << c.text;
        // Comparing whole vectors demands exactly one request for accepted text and none for
        // rejected text.
        EXPECT_EQ(f.ZoomsAsked(), c.accepted ? std::vector<LPARAM>{c.value} : std::vector<LPARAM>{}) << c.text;
    }
}

TEST(ToolBar, ZoomFromTheMainViewMovesTheThumbWithoutAnswer)
{
    ToolBarFixture f;
    f.bar.SendMessage(ToolkitMsg::ZoomToToolBar, 0, 250);
    f.harness.Pump();
    EXPECT_EQ(f.Slider().GetValue(), 250);
    EXPECT_TRUE(f.ZoomsAsked().empty());
    const int left = f.Slider().TrackLeft();
    // Multiplying before dividing matters, as 250 / 400 alone is 0 in integers. A track of 80
    // pixels puts the thumb 50 pixels in.
    const int thumb = left + (f.Slider().TrackRight() - left) * 250 / 400;
    const POINT centre = f.SliderPoint(thumb);
    EXPECT_EQ(f.harness.ScreenPixel(centre.x, centre.y) & 0xFFFFFF, 0xEE5315u);
}

TEST(ToolBar, DisabledSliderIsGrey)
{
    ToolBarFixture f;
    // Passing true greys the slider; passing false below brings the colour back.
    f.bar.EnableForView(true);
    f.harness.Pump();
    const int left = f.Slider().TrackLeft();
    const int right = f.Slider().TrackRight();
    const int thumb = left + (right - left) * 100 / 400;
    struct Case {
        int x;
        std::uint32_t colour;
    };
    // Filled part, thumb centre, empty track.
    for (const Case c : {Case{left + 5, 0xA4A4A4u}, Case{thumb, 0xA4A4A4u}, Case{right - 5, 0xE7E8ECu}}) {
        const POINT p = f.SliderPoint(c.x);
        EXPECT_EQ(f.harness.ScreenPixel(p.x, p.y) & 0xFFFFFF, c.colour) << c.x;
    }
    f.bar.EnableForView(false);
    f.harness.Pump();
    const POINT p = f.SliderPoint(thumb);
    EXPECT_EQ(f.harness.ScreenPixel(p.x, p.y) & 0xFFFFFF, 0xEE5315u);
}

TEST(ToolBar, DelayedNoticeShowsOnTheClockAndASecondOneIsDropped)
{
    ToolBarFixture f;
    bool firstGone = false;
    bool secondGone = false;
    f.bar.ShowNotice(std::make_unique<TestNotice>(&firstGone), 3);
    // The delay is in seconds and the clock in milliseconds: at 2900 nothing shows, at 3100 the
    // toast is up.
    f.harness.Advance(2900);
    EXPECT_EQ(f.bar.Toast(), nullptr);
    f.harness.Advance(200);
    ASSERT_NE(f.bar.Toast(), nullptr);
    EXPECT_TRUE(f.bar.Toast()->IsWindowVisible());
    const RECT work = GetWorkArea();
    EXPECT_EQ(f.bar.Toast()->GetWindowRect().right, work.right - CUIDialogRightButtomWnd::kCornerGap);

    // Even with no delay the second notice is destroyed within the call, because the first still
    // holds the toast.
    f.bar.ShowNotice(std::make_unique<TestNotice>(&secondGone), 0);
    EXPECT_TRUE(secondGone);
    EXPECT_FALSE(firstGone);

    f.bar.SendMessage(CommandMsg::CloseUpdateNotice);
    f.harness.Pump();
    EXPECT_FALSE(IsWindow(f.bar.Toast()->m_hWnd));
}

TEST(ToolBar, SliderTooNarrowForItsTrackIgnoresPresses)
{
    TestHarness harness;
    NoticeParent parent({0, 0, 300, 100});
    CUISplit slider;
    slider.SetText(L"视图比例", 8, L"", kNoColor, 12);
    slider.Create(&parent, {0, 0, 90, 30}, 1711);
    harness.Pump();
    // Confirms the premise: the label leaves no track in 90 pixels, so a press has no range to map
    // to a zoom.
    ASSERT_LE(slider.TrackRight(), slider.TrackLeft());
    harness.Drag(harness.ScreenPoint(slider.m_hWnd, POINT{slider.TrackLeft(), 15}),
                 harness.ScreenPoint(slider.m_hWnd, POINT{80, 15}));
    EXPECT_EQ(slider.GetValue(), 100);
    EXPECT_TRUE(parent.notices.empty());
}

TEST(ToolBar, StatusTextArrivesByMessage)
{
    ToolBarFixture f;
    const std::wstring text = L"已选中 3 个元素";
    // Only the address is posted, so the string has to live until Pump has delivered the message.
    f.bar.PostMessage(ToolkitMsg::StatusText, 0, reinterpret_cast<LPARAM>(&text));
    f.harness.Pump();
    EXPECT_EQ(f.bar.Status().GetText(), text);
}

TEST(ToolBar, MoveSplitIsATranslucentBarOfItsColour)
{
    ToolBarFixture f;
    CUIMoveSplit bar(&f.window);
    bar.SetColor(RGB(57, 57, 57));
    ASSERT_TRUE(bar.Create());
    bar.MoveWindow({300, 300, 305, 500});
    bar.ShowWindow(SW_SHOW);
    f.harness.Pump();
    // Alpha 100 of RGB(57,57,57) over white.
    const std::uint32_t pixel = f.harness.ScreenPixel(302, 400) & 0xFF;
    // Works out to 255 - 198 * 100 / 255 = 178. One byte is enough because the colour is a grey
    // with equal channels.
    EXPECT_NEAR(int(pixel), 255 - (255 - 57) * 100 / 255, 2);
}

}
