/*
 * Checks how an image drop list reacts to the mouse, using real layout rectangles rather than
 * fixed positions. Each test adds groups and items, calls ResetLayout and pumps the harness, and
 * then aims at the rectangles the layout has stored. Results are read from the hovered item, the
 * group's state, the screen and the notices sent to the host, whose wParam is the item's address.
 */
#include "support/ToolkitTestWindows.h"

#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "uikit/controls/CUIImageDropList.h"

#include <gtest/gtest.h>

using tavrotest::NoticeParent;

namespace image_drop_list_test {

using namespace os;

TEST(ImageDropList, HeaderClickCollapsesItsGroup)
{
    TestHarness harness;
    NoticeParent host({0, 0, 300, 400});
    CUIImageDropList list;
    list.SetText(L"组件", 0, L"", kNoColor, 12);
    list.Create(&host, {0, 0, 300, 400}, 9);
    list.AddGroup(L"基本", 1);
    list.AddGroup(L"表单", 2);
    for (int i = 0; i < 3; ++i) {
        auto* item = new CUIImageDropItem;
        item->title = L"项" + std::to_wstring(i);
        item->image = std::make_unique<gfx::Bitmap>(50, 50);
        item->image->Fill(0xFFEE5315);
        // Items 0 and 1 go to group 1 and item 2 goes to group 2, which leaves group 2 with a
        // single item for the removal at the end.
        list.AddItem(i == 2 ? 2 : 1, item);
    }
    // No group 7 has been added, so this passes an unknown group id; the group found next must
    // still hold exactly its own two items.
    list.AddItem(7, new CUIImageDropItem);
    list.ResetLayout(true);
    harness.Pump();

    ImageDropGroup* first = list.FindGroup(1);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->items.size(), 2u);
    // Copied, not referenced: the old position is needed again after the collapse, when the item's
    // stored rectangle may have changed.
    const RECT cell = first->items[0]->rect;
    harness.MoveTo(list.m_hWnd, POINT{cell.left + 10, cell.top + 10});
    EXPECT_EQ(list.HoverItem(), first->items[0]);
    harness.Click(list.m_hWnd, POINT{cell.left + 10, cell.top + 10});
    ASSERT_FALSE(host.notices.empty());
    EXPECT_EQ(host.notices.back().wParam, reinterpret_cast<WPARAM>(first->items[0]));

    const RECT header = first->rect;
    harness.MoveTo(list.m_hWnd, POINT{header.left + 20, (header.top + header.bottom) / 2});
    harness.Click(list.m_hWnd, POINT{header.left + 20, (header.top + header.bottom) / 2});
    harness.Pump();
    EXPECT_EQ(first->collapsed, 1);
    // The picture is gone from where it was drawn, and does not take the pointer.
    const POINT where = harness.ScreenPoint(list.m_hWnd, POINT{cell.left + 20, cell.top + 20});
    // The mask drops the alpha byte, so the fill 0xFFEE5315 is compared as 0xEE5315.
    EXPECT_NE(harness.ScreenPixel(where.x, where.y) & 0xFFFFFF, 0xEE5315u);
    harness.MoveTo(list.m_hWnd, POINT{cell.left + 10, cell.top + 10});
    EXPECT_NE(list.HoverItem(), first->items[0]);

    // Taking out the last item of a group removes the group too, so the lookup that follows finds
    // nothing.
    list.RemoveItem(list.FindGroup(2)->items[0]);
    EXPECT_EQ(list.FindGroup(2), nullptr);
}

TEST(ImageDropList, ThePressPicksTheItemUnderItWhereverThePointerWasSeenLast)
{
    struct Case {
        const char* name;
        int seenOver;  // -1: the pointer was never seen over the list
        int pressedOn;  // -1: the group's header
    };
    const Case cases[] = {
        {"moved on to the next item", 0, 1},
        {"never seen moving", -1, 2},
        {"seen over an item, pressed on the header", 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHarness harness;
        NoticeParent host({0, 0, 300, 400});
        CUIImageDropList list;
        list.Create(&host, {0, 0, 300, 400}, 9);
        list.AddGroup(L"本地", 0);
        for (int i = 0; i < 3; ++i) {
            auto* item = new CUIImageDropItem;
            item->title = L"tpl" + std::to_wstring(i);
            list.AddItem(0, item);
        }
        list.ResetLayout(true);
        harness.Pump();
        const ImageDropGroup& group = *list.FindGroup(0);
        if (c.seenOver >= 0) {
            const RECT& seen = group.items[std::size_t(c.seenOver)]->rect;
            harness.MoveTo(list.m_hWnd, POINT{seen.left + 10, seen.top + 10});
        }
        const RECT& pressed = c.pressedOn >= 0 ? group.items[std::size_t(c.pressedOn)]->rect : group.rect;
        // Cleared after the pointer move so that the count below covers the press alone.
        host.notices.clear();
        // The message is sent straight to the list, with no pointer move before it. The list
        // therefore has to find the item from the coordinates in the message, not from the item it
        // last saw hovered: in the first case item 0 was hovered, but item 1 must be reported.
        list.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(pressed.left + 10, pressed.top + 5));
        if (c.pressedOn < 0) {
            EXPECT_TRUE(host.notices.empty());
            continue;
        }
        ASSERT_EQ(host.notices.size(), 1u);
        EXPECT_EQ(host.notices.back().wParam, reinterpret_cast<WPARAM>(group.items[std::size_t(c.pressedOn)]));
    }
}

}
