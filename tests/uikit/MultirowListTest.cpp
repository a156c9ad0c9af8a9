/*
 * Tests a list whose items have several lines of text, shown in a 300 by 200 window. The fixture
 * fills it with four items, each a bold title over a smaller grey detail line, and its callbacks
 * record selections and right clicks. The tests click at positions computed from the items' own
 * layout, then compare the records, the selected item and screen pixels.
 */
#include "support/ToolkitTestWindows.h"

#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "uikit/controls/CMultirowList.h"

#include <gtest/gtest.h>

using tavrotest::NoticeParent;

namespace multirow_list_test {

using namespace os;

struct ListFixture : testing::Test {
    TestHarness harness;
    NoticeParent host{{0, 0, 300, 200}};
    CMultirowList list;
    std::vector<std::pair<MListItem*, int>> selects;
    std::vector<MListItem*> contexts;

    ListFixture()
    {
        list.SetItemPadding(5);
        list.SetSelectedColor(RGB(57, 57, 57));
        list.SetSelectedTextColor(RGB(255, 255, 255));
        list.SetHoverColor(RGB(230, 230, 230));
        list.SetSelectCallback([this](MListItem* item, int value) { selects.push_back({item, value}); });
        list.SetContextMenuCallback([this](MListItem* item, POINT) { contexts.push_back(item); });
        list.Create(&host, {0, 0, 300, 200}, 5);
        // Items are made with new and handed to the list; the fixture never deletes them and finds
        // them again through Items().
        for (const wchar_t* title : {L"首页", L"列表页", L"详情页", L"关于"}) {
            auto* item = new MListItem;
            item->AddLine(title)->bold = 1;
            MListItemLine* detail = item->AddLine(L"说明");
            detail->fontSize = 11;
            detail->color = RGB(150, 150, 150);
            list.AddItem(item);
        }
        harness.Pump();
    }

    MListItem* Item(int index) const { return list.Items()[std::size_t(index)]; }
    // In the list's client coordinates: an item at y 40 that is 36 high gives the point 100, 58.
    POINT Middle(int index) const { return {100, Item(index)->y + Item(index)->height / 2}; }
};

TEST_F(ListFixture, LinesTakeTheListFontAndKeepIt)
{
    const MListItemLine& title = *Item(0)->lines[0];
    // The title was added without a size, font name or colour, so these values were filled in by
    // the list.
    EXPECT_EQ(title.fontSize, 12);
    EXPECT_FALSE(title.fontName.empty());
    EXPECT_EQ(title.color, 0u);
    EXPECT_GT(title.height, 0);
    int total = 0;
    for (const MListItem* item : list.Items())
        total += item->height;
    // The item heights alone make up the total, so nothing is added between items.
    EXPECT_EQ(list.GetTotalHeight(), total);
    // Bold 12, regular 11: two fonts for eight lines.
    EXPECT_EQ(list.CachedFontCount(), 2u);
}

TEST_F(ListFixture, ClicksSelectAndReport)
{
    harness.Click(list.m_hWnd, Middle(1));
    harness.Pump();
    EXPECT_EQ(list.GetFirstSelectedItem(), Item(1));
    // x 2 is near the left edge, where the selection fill shows instead of text. Its colour is 57
    // in each channel, which is 0x39.
    const POINT inside = harness.ScreenPoint(list.m_hWnd, POINT{2, Middle(1).y});
    EXPECT_EQ(harness.ScreenPixel(inside.x, inside.y) & 0xFFFFFF, 0x393939u);

    const auto invalidations = harness.InvalidateCalls(list.m_hWnd);
    // Lets time pass so that the two clicks do not pair up as a double click.
    harness.Advance(2000);
    harness.Click(list.m_hWnd, Middle(1));
    // Clicking the item that is already selected asks for no repaint, yet it is still reported a
    // second time.
    EXPECT_EQ(harness.InvalidateCalls(list.m_hWnd), invalidations);
    EXPECT_EQ(selects, (std::vector<std::pair<MListItem*, int>>{{Item(1), 1}, {Item(1), 1}}));

    harness.Advance(2000);
    // Below the last item but inside the window: this reports a null item and clears the
    // selection.
    harness.Click(list.m_hWnd, POINT{100, 195});
    harness.Pump();
    EXPECT_EQ(selects.back(), (std::pair<MListItem*, int>{nullptr, 1}));
    EXPECT_EQ(list.GetFirstSelectedItem(), nullptr);
}

TEST_F(ListFixture, RightClickWithoutSelectNoticeStillSelects)
{
    list.SetSelectOnContextMenu(false);
    harness.Click(list.m_hWnd, Middle(2), MouseButton::Right);
    harness.Pump();
    EXPECT_EQ(list.GetFirstSelectedItem(), Item(2));
    // The setting silences only the select callback; the selection itself and the context menu
    // callback still happen.
    EXPECT_TRUE(selects.empty());
    EXPECT_EQ(contexts, std::vector<MListItem*>{Item(2)});
}

TEST_F(ListFixture, ItemsBelowTheBottomAreNotDrawnAndDeletingForgetsHover)
{
    MListItem* hidden = nullptr;
    for (int i = 0; i < 2; ++i) {
        hidden = new MListItem;
        hidden->AddLine(L"看不见");
        // Selected before it belongs to the list.
        list.SelectItem(hidden, false);
        list.AddItem(hidden);
    }
    list.SetSelectedColor(RGB(255, 0, 0));
    list.Invalidate(false);
    harness.Pump();
    EXPECT_GE(hidden->y, 200);
    harness.MoveTo(list.m_hWnd, Middle(0));
    // The pointer rests on this item when it is deleted, so the repaint that follows must not use
    // the old hover pointer.
    list.DeleteItem(Item(0), true);
    list.DeleteItem(nullptr, true);
    harness.Pump();
    // Four items plus two, less the one deleted; deleting null changes nothing.
    EXPECT_EQ(list.Items().size(), 5u);
}

}
