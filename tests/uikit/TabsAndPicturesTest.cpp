/*
 * Checks page switching in a tab control and two picture controls, one that describes its image
 * and one that shows a default picture. Each test makes a parent that records notices, creates the
 * control in it and pumps messages before it reads rectangles or pixels. The parent's notices tell
 * what a click reported, while window visibility and screen pixels tell what the user sees.
 */
#include "support/ToolkitTestWindows.h"

#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/controls/CUIImageLable.h"
#include "uikit/controls/CUIImagePanel.h"
#include "uikit/controls/CUITabs.h"

#include <gtest/gtest.h>

#include <memory>

using tavrotest::NoticeParent;

namespace tabs_and_pictures_test {

using namespace os;

TEST(Tabs, OnlyTheActivePageShowsAndAClickSwapsThem)
{
    TestHarness harness;
    NoticeParent parent({0, 0, 500, 400});
    CUITabs tabs;
    tabs.Create(&parent, {10, 10, 410, 310}, 6);
    std::unique_ptr<NoticeParent> pages[3];
    for (int i = 0; i < 3; ++i) {
        // The pages are ordinary windows placed outside the tab control, which only shows and
        // hides them.
        pages[i] = std::make_unique<NoticeParent>(RECT{600, 100 * i, 700, 100 * i + 50});
        tabs.AddTab(L"页" + std::to_wstring(i), pages[i].get());
    }
    // A tab may have no page; selecting it must still work.
    tabs.AddTab(L"无页", nullptr);
    tabs.Invalidate(false);
    harness.Pump();
    // The first tab added is active without a click, and the pages of the others are hidden.
    EXPECT_TRUE(pages[0]->IsWindowVisible());
    EXPECT_FALSE(pages[1]->IsWindowVisible());
    EXPECT_FALSE(pages[2]->IsWindowVisible());

    // Reads the rectangle afresh for each click and aims at the middle of the title, 15 pixels
    // below the top of the control.
    auto clickTab = [&](int index) {
        const RECT& r = tabs.GetTab(index)->rect;
        harness.ClickAt(harness.ScreenPoint(tabs.m_hWnd, POINT{(r.left + r.right) / 2, 15}));
        harness.Pump();
    };
    clickTab(1);
    ASSERT_EQ(parent.notices.size(), 1u);
    // The notice carries the index in wParam and the tab itself in lParam.
    EXPECT_EQ(parent.notices[0].message, ToolkitMsg::TabActivated);
    EXPECT_EQ(parent.notices[0].wParam, 1u);
    EXPECT_EQ(parent.notices[0].lParam, reinterpret_cast<LPARAM>(tabs.GetTab(1)));
    EXPECT_FALSE(pages[0]->IsWindowVisible());
    EXPECT_TRUE(pages[1]->IsWindowVisible());

    clickTab(1);
    // The count stays at 1, as clicking the active tab reports nothing.
    EXPECT_EQ(parent.notices.size(), 1u);
    // A tab without a page: only the previous page hides.
    clickTab(3);
    EXPECT_FALSE(pages[1]->IsWindowVisible());
    EXPECT_EQ(tabs.ActiveTab(), tabs.GetTab(3));
}

// Text and font size are set before Create, and the label is destroyed before its parent.
struct LabelFixture {
    TestHarness harness;
    NoticeParent parent{{0, 0, 400, 300}};
    CUIImageLable label;

    LabelFixture()
    {
        label.SetText(L"图片", 4, L"", kNoColor, 12);
        label.Create(&parent, {10, 10, 310, 130}, 8);
    }
};

TEST(ImageLabel, SizeTextsAndTheSameImageAgain)
{
    struct Case {
        float bytes;
        const wchar_t* text;
    };
    // The unit changes only above 1024 KB: exactly 1024 * 1024 bytes still reads 1024.00KB, while
    // twice that reads 2.00M. Anything smaller stays in KB, so 512 bytes gives 0.50KB.
    const Case cases[] = {
        {2048.0f * 1024, L"大小：2.00M"}, {1024.0f * 1024, L"大小：1024.00KB"}, {512.0f, L"大小：0.50KB"}};
    for (const Case& c : cases) {
        LabelFixture f;
        gfx::Bitmap image(30, 20);
        f.label.SetImage(&image, 30, 20, c.bytes);
        EXPECT_EQ(f.label.SizeText(), c.text);
        EXPECT_EQ(f.label.WidthText(), L"宽度：30px");
        // Passing the same bitmap again is ignored, even with other sizes, so a caller cannot
        // correct the texts this way.
        f.label.SetImage(&image, 99, 99, 1.0f);
        EXPECT_EQ(f.label.SizeText(), c.text);
        EXPECT_EQ(f.label.WidthText(), L"宽度：30px");
    }
}

TEST(ImageLabel, PortraitImageFillsTheBoxHeightAndAPressTells)
{
    LabelFixture f;
    gfx::Bitmap portrait(20, 40);
    f.label.SetImage(&portrait, 20, 40, 100.0f);
    f.harness.Pump();
    const SIZE drawn = f.label.DrawnSize();
    EXPECT_GT(drawn.cy, 0);
    // The image is 20 x 40, so its drawn width must be half its height, whatever height the box
    // allows.
    EXPECT_EQ(drawn.cx, drawn.cy / 2);
    f.harness.Click(f.label.m_hWnd);
    ASSERT_FALSE(f.parent.notices.empty());
    EXPECT_EQ(f.parent.notices.back().message, ToolkitMsg::ImageLabelClicked);
    // A press also takes the keyboard focus.
    EXPECT_EQ(f.harness.Focus(), f.label.m_hWnd);
}

TEST(ImagePanel, ShowsTheDefaultPictureInsideItsFrame)
{
    TestHarness harness;
    NoticeParent parent({0, 0, 200, 200});
    CUIImagePanel panel;
    panel.Create(&parent, {10, 10, 90, 90}, 2);
    harness.Pump();
    // The frame in its border colour; the picture's hill near the bottom.
    EXPECT_EQ(harness.ScreenPixel(10, 50) & 0xFFFFFF, 0xF0F0F0u);
    EXPECT_EQ(harness.ScreenPixel(60, 80) & 0xFFFFFF, 0x78A078u);
}

}
