/*
 * Clicks through a strip of document tabs and checks which tabs stay, which is active and what the
 * owner is told. The fixture adds tabs by key and turns tab rectangles into screen points for the
 * harness, while the owner logs the keys from closing and activation notices and may refuse a
 * close. New tabs go to the front, so an index runs opposite to the order of adding: after keys 1
 * and 2, index 0 is key 2.
 */
#include "support/ToolkitTestWindows.h"

#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/docking/CUITabTitles.h"

#include <gtest/gtest.h>

using tavrotest::NoticeParent;
using Tab = CUITabTitles::Tab;

namespace tab_titles_test {

using namespace os;

// The owner of the tabs: keeps the tabs whose keys it refuses to close.
class TabOwner : public NoticeParent {
public:
    using NoticeParent::NoticeParent;
    // Filled by a test before the click, as it is read while the closing notice is being handled.
    std::set<int> refuse;

protected:
    // wParam 0 asks whether a tab may close, and the answer goes back through the tab's
    // closePermitted. wParam 1 reports the newly active tab, or null when none is left, logged as
    // -1. The key is logged before the refusal, so closing also lists tabs that stayed. The base
    // class still gets each message and records it in notices.
    LRESULT OnUserMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == ToolkitMsg::TabTitleNotice && wParam == 0) {
            auto* tab = reinterpret_cast<Tab*>(lParam);
            closing.push_back(tab->key);
            if (refuse.count(tab->key))
                tab->closePermitted = 0;
        }
        if (message == ToolkitMsg::TabTitleNotice && wParam == 1)
            activated.push_back(lParam ? reinterpret_cast<Tab*>(lParam)->key : -1);
        return NoticeParent::OnUserMessage(message, wParam, lParam);
    }

public:
    std::vector<int> closing;
    std::vector<int> activated;
};

// The strip needs the owner window and the harness, so it is declared last and destroyed first.
// The width is a parameter so that a test can force an overflow.
struct TabsFixture {
    TestHarness harness;
    TabOwner owner{{0, 0, 900, 200}};
    CUITabTitles tabs;

    explicit TabsFixture(int width = 800)
    {
        tabs.Create(&owner, {0, 0, width, 30}, 77);
        harness.Pump();
    }

    // As the document host does: add, then repaint.
    void Add(int key)
    {
        tabs.AddTab(L"页面" + std::to_wstring(key), L"", key, true);
        tabs.Redraw();
    }

    POINT Centre(const RECT& r) const
    {
        return harness.ScreenPoint(tabs.m_hWnd, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    }
    void ClickTab(int index)
    {
        harness.Pump();
        const RECT& r = tabs.GetTab(index)->rect;
        // Clicks near the left end of the tab, away from the middle, at half its height.
        harness.ClickAt(harness.ScreenPoint(tabs.m_hWnd, POINT{r.left + 10, (r.top + r.bottom) / 2}));
        harness.Pump();
    }
    void ClickCloseBox(int index)
    {
        harness.Pump();
        // The point is copied before the click, because a click that closes the tab takes its
        // rectangles with it.
        const POINT box = Centre(tabs.GetTab(index)->closeRect);
        harness.MoveTo(box);
        harness.ClickAt(box);
        harness.Pump();
    }
};

TEST(TabTitles, FirstTabIsActiveWithoutNoticeAndClosingTheOnlyTabLeavesNone)
{
    TabsFixture f;
    f.Add(1);
    f.harness.Pump();
    EXPECT_EQ(f.tabs.ActiveTab()->key, 1);
    // The first tab becomes active silently; a notice comes only when the user or a close changes
    // the active tab.
    EXPECT_TRUE(f.owner.notices.empty());
    f.ClickCloseBox(0);
    EXPECT_EQ(f.owner.closing, std::vector<int>{1});
    // Closing the last tab still sends an activation notice, with a null tab.
    EXPECT_EQ(f.owner.activated, std::vector<int>{-1});
    EXPECT_EQ(f.tabs.Count(), 0);
    EXPECT_EQ(f.tabs.ActiveTab(), nullptr);
}

TEST(TabTitles, VetoKeepsATabOnTheCloseBoxButNotOnCloseTab)
{
    TabsFixture f;
    f.Add(1);
    f.Add(2);
    f.owner.refuse = {2};
    // Index 0 is key 2, the refused one. The owner is asked, the tab stays, and since the active
    // tab is unchanged no activation follows.
    f.ClickCloseBox(0);
    EXPECT_EQ(f.owner.closing, std::vector<int>{2});
    EXPECT_EQ(f.tabs.Count(), 2);
    EXPECT_TRUE(f.owner.activated.empty());
    // Closing from code removes the same tab although the owner still refuses it, so a caller that
    // wants the owner's consent must get it first.
    f.tabs.CloseTab(0);
    EXPECT_EQ(f.tabs.Count(), 1);
    // The first tab closed was the active one at index 0: the new first is active.
    EXPECT_EQ(f.tabs.ActiveTab()->key, 1);
    EXPECT_EQ(f.owner.activated, std::vector<int>{1});
}

TEST(TabTitles, ClickingAnotherTabActivatesItAndTheActiveOneSendsNothing)
{
    TabsFixture f;
    f.Add(1);
    f.Add(2);
    f.ClickTab(0);
    // Covers both adding the second tab, which becomes active, and clicking the tab that is
    // already active.
    EXPECT_TRUE(f.owner.notices.empty());
    f.ClickTab(1);
    EXPECT_EQ(f.owner.activated, std::vector<int>{1});
    EXPECT_EQ(f.tabs.Anchor(), 1);
}

TEST(TabTitles, OverflowHidesTabsAfterTheAnchorAndAChosenHiddenTabIsFittedBack)
{
    TabsFixture f(300);
    // The strip is 300 wide, too narrow for six tabs. Keys 6 down to 1 sit at indexes 0 to 5.
    for (int key = 1; key <= 6; ++key)
        f.Add(key);
    f.harness.Pump();
    ASSERT_TRUE(f.tabs.IsOverflowing());
    // Newest first: the active tab (key 6) leads and the last ones are hidden.
    EXPECT_FALSE(f.tabs.GetTab(0)->hidden);
    EXPECT_TRUE(f.tabs.GetTab(5)->hidden);
    // The overflow button lists every tab; the last row is the hidden key 1.
    const os::RECT button = f.tabs.OverflowRect();
    f.harness.Click(f.tabs.m_hWnd, os::POINT{(button.left + button.right) / 2, (button.top + button.bottom) / 2});
    CUIDrop* list = f.tabs.GetOverflowList();
    ASSERT_NE(list, nullptr);
    const os::RECT listRect = list->GetWindowRect();
    const int rowHeight = f.tabs.GetTextSize().cy + 10;
    // The rows start 5 pixels below the top of the list, and the sixth row is index 5. With a row
    // height of 26, for example, the click lands 5 + 130 + 13 = 148 pixels down, in the middle of
    // that row.
    f.harness.ClickAt({listRect.left + 20, listRect.top + 5 + 5 * rowHeight + rowHeight / 2});
    f.harness.Pump();
    EXPECT_EQ(f.tabs.GetOverflowList(), nullptr);
    EXPECT_EQ(f.tabs.ActiveTab()->key, 1);
    // The strip scrolls to the chosen tab: index 5 is now shown and index 0 hidden in its place.
    EXPECT_FALSE(f.tabs.GetTab(5)->hidden);
    EXPECT_TRUE(f.tabs.GetTab(0)->hidden);
    EXPECT_EQ(f.owner.activated, std::vector<int>{1});

    // Closing down to what fits shows every tab again.
    while (f.tabs.Count() > 2)
        f.tabs.CloseTab(0);
    EXPECT_FALSE(f.tabs.IsOverflowing());
    for (int i = 0; i < f.tabs.Count(); ++i)
        EXPECT_FALSE(f.tabs.GetTab(i)->hidden);

    // Emptying the strip must leave no stale active tab behind, so the next tab added becomes
    // active like a first one.
    f.tabs.RemoveAllTabs();
    f.Add(7);
    EXPECT_EQ(f.tabs.Count(), 1);
    EXPECT_EQ(f.tabs.ActiveTab()->key, 7);
}

}
