// The header bar: collapsing for width, item states from the page and its
// selection, saving, the two drop lists, and its pictures.
#include "MenuScene.h"

#include "platform/os/TestHarness.h"
#include "shell/CUIHead.h"
#include "shell/CUITopSysEnum.h"
#include "support/ScreenPicture.h"
#include "uikit/base/ToolkitMessages.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <set>

using tavrotest::PageScene;
using tavrotest::RecordingWindow;

namespace head_bar_test {

using Ids = std::vector<int>;

// The widths sit on either side of a change: 1595 still fits everything and 1594 drops item 14,
// then 1538 holds and 1537 drops item 6 as well. The head has no window here, so this checks the
// arithmetic of ComputeLayout alone.
TEST(HeadBarLayout, ItemsCollapseInTheirOrderAsTheBarNarrows)
{
    struct Case {
        int width;
        Ids collapsed;
        int gap;
        // Expected strip widths in the order of kStripIds, not keyed by strip id.
        std::array<int, 3> widths;
    };
    // A collapsed item takes 56 off its own strip. At 1537 item 6 brings the first strip from 448
    // to 392, and at 1450 item 7 brings it to 336. At 300 items 6, 7 and 2 leave it 280, while 15
    // to 19 take the last strip from 448 to 168. Width 0 gives the same row as 300, since nothing
    // further collapses.
    const Case cases[] = {
        {1600, {}, 2, {448, 392, 448}},
        {1595, {}, 0, {448, 392, 448}},
        {1594, {14}, 0, {448, 336, 448}},
        {1538, {14}, 0, {448, 336, 448}},
        {1537, {14, 6}, 0, {392, 336, 448}},
        {1450, {14, 6, 7}, 0, {336, 336, 448}},
        {300, {14, 6, 7, 15, 16, 17, 18, 19, 2}, 0, {280, 336, 168}},
        {0, {14, 6, 7, 15, 16, 17, 18, 19, 2}, 0, {280, 336, 168}},
    };
    // One head goes through the widths without being recreated, so a call has to replace what the
    // one before computed: the gap of 2 at 1600 must be 0 at 1595.
    CUIHead head;
    for (const Case& c : cases) {
        head.ComputeLayout(c.width);
        EXPECT_EQ(head.Collapsed(), c.collapsed) << c.width;
        EXPECT_EQ(head.Gap(), c.gap) << c.width;
        for (int strip = 0; strip < CUIHead::kStripCount; ++strip)
            EXPECT_EQ(head.StripWidth(CUIHead::kStripIds[strip]), c.widths[strip]) << c.width << " " << strip;
        for (int id : c.collapsed)
            EXPECT_FALSE(head.IsItemShown(id)) << c.width << " " << id;
    }
}

class HeadBarTest : public testing::Test {
protected:
    // Members are destroyed in reverse order, so the harness, declared first, outlives the windows
    // and the head bar.
    os::TestHarness harness_;
    RecordingWindow host_{{0, 0, 1600, 300}};
    RecordingWindow canvas_{{0, 400, 100, 500}};
    CUIHead head_;

    // Both registrations are global and point into this fixture, which is why the destructor has
    // to take them back.
    HeadBarTest()
    {
        TheApp().mainWindow = &host_;
        TheApp().SetHubPanel(HubPanel::Head, &head_);
    }
    // The destructor body runs before the members are destroyed, so the application no longer
    // points at the head bar or the host when they go.
    ~HeadBarTest() override
    {
        TheApp().SetHubPanel(HubPanel::Head, nullptr);
        TheApp().mainWindow = nullptr;
    }

    // ASSERT_TRUE needs a void function, and on failure it leaves this helper, not the test that
    // called it.
    void Create(int width)
    {
        ASSERT_TRUE(head_.Create(&host_, {0, 0, width, CUIHead::kBarHeight}));
        harness_.Pump();
    }
    // Reads the flag in the strip's own item instead of asking the head, so it shows that the
    // layout reached the control. The id must have a place on a strip, because PlaceOf is used
    // here without a check for a negative strip.
    bool ItemShown(int id)
    {
        const CUIHead::ItemPlace place = CUIHead::PlaceOf(id);
        return head_.Strip(place.strip).GetItem(place.index)->shown != 0;
    }
    // Ids are tried in ascending order, so the lists compared with this result must be sorted too.
    Ids Enabled() const
    {
        Ids ids;
        for (int id = 0; id <= 24; ++id)
            if (head_.IsItemEnabled(id))
                ids.push_back(id);
        return ids;
    }
    // Takes the horizontal middle of the item at height y within the strip. The rectangle is read
    // at the time of the call, so the bar must already be created and laid out; a point kept from
    // before a resize could miss the item.
    os::POINT ItemPoint(int id, int y = 25)
    {
        const CUIHead::ItemPlace place = CUIHead::PlaceOf(id);
        CUITxtIcoButtom& strip = head_.Strip(place.strip);
        const os::RECT& rect = strip.GetItem(place.index)->rect;
        return harness_.ScreenPoint(strip.m_hWnd, os::POINT{(rect.left + rect.right) / 2, y});
    }
};

TEST_F(HeadBarTest, WideningAgainBringsBackEveryCollapsedItem)
{
    Create(700);
    // At 700 the same nine items are gone as at 300 in the layout table.
    for (int id : {14, 6, 7, 15, 16, 17, 18, 19, 2})
        EXPECT_FALSE(ItemShown(id)) << id;
    head_.MoveWindow({0, 0, 1600, CUIHead::kBarHeight});
    harness_.Pump();
    for (int id = 0; id <= 24; ++id)
        if (CUIHead::PlaceOf(id).strip >= 0)
            EXPECT_TRUE(ItemShown(id)) << id;
    // Strips sit side by side with the gap between them.
    EXPECT_EQ(head_.Strip(1).GetWindowRect().left, 250 + 448 + 2);
    // The strips start at 250, so the second is at 250 + 448 + 2 = 700 and the third at 700 + 392
    // + 2 = 1094.
    EXPECT_EQ(head_.Strip(2).GetWindowRect().left, 250 + 448 + 2 + 392 + 2);
}

TEST_F(HeadBarTest, ItemStatesFollowThePageAndItsSelection)
{
    Create(1600);
    EXPECT_FALSE(head_.IsItemEnabled(CUIHead::kItemSave));
    head_.RefreshItemStates();
    // Without a page, a refresh leaves item 0 as the one enabled item.
    EXPECT_EQ(Enabled(), (Ids{0}));

    PageScene page(canvas_);
    CElemeBaseAttrModel* div = page.Add(ElemeKind::Div);
    CElemeBaseAttrModel* other = page.Add(ElemeKind::Div);
    CElemeBaseAttrModel* image = page.Add(ElemeKind::Image);
    CElemeBaseAttrModel* instance = page.Add(ElemeKind::Template);
    CElemeBaseAttrModel* positioned = page.Add(ElemeKind::Div);
    positioned->positioned = 1;
    CElemeBaseAttrModel* blocked = page.Add(ElemeKind::Div);
    // This mark on the draw object is what makes the element the blocked case below, where
    // selecting it turns off nearly everything.
    blocked->GetDrawObject()->editing = 1;
    const Ids effects{15, 16, 17, 18, 19, 22, 23, 24};
    // Appends and sorts, because Enabled() reports ids in ascending order and the vectors are
    // compared element by element.
    auto with = [](Ids ids, const Ids& more) {
        ids.insert(ids.end(), more.begin(), more.end());
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    struct Case {
        const char* name;
        std::vector<CElemeBaseAttrModel*> selected;
        bool modified;
        Ids enabled;
    };
    // A modified page adds item 1 and nothing else. Two selected elements gain 4 but lose 8 and 9.
    // A single image lacks 8, 9, 11 and 13; a template instance has 8 and 9 back, and a positioned
    // div has 11 and 13 too. The blocked element keeps 0 and 1, the latter because its page is
    // modified.
    const Case cases[] = {
        {"nothing selected", {}, false, {0, 2, 3, 5, 8, 9}},
        {"nothing selected, modified", {}, true, {0, 1, 2, 3, 5, 8, 9}},
        {"two selected", {div, other}, false, {0, 2, 3, 4, 5}},
        {"a single image", {image}, false, with({0, 2, 3, 4, 5, 6, 7, 10, 12, 14}, effects)},
        {"a template instance", {instance}, false, with({0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14}, effects)},
        {"a positioned div", {positioned}, false, with({0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, effects)},
        {"a blocked element", {blocked}, true, {0, 1}},
    };
    for (const Case& c : cases) {
        // The scene is shared by the cases, so the selection is emptied first or elements would
        // pile up from one case to the next.
        page.selection().Clear(false);
        for (CElemeBaseAttrModel* element : c.selected)
            page.selection().Add(element, false);
        page.view.modified = c.modified;
        // The states are checked after computing them and again after the refresh, which must come
        // to the same set.
        head_.ComputeItemStates();
        EXPECT_EQ(Enabled(), c.enabled) << c.name;
        // Shown, every item keeps its state: each one's editor is there.
        head_.RefreshItemStates();
        EXPECT_EQ(Enabled(), c.enabled) << c.name;
    }
}

TEST_F(HeadBarTest, SaveAsksTheCanvasAndDisablesItselfUntilTheNextRefresh)
{
    Create(1600);
    PageScene page(canvas_);
    page.view.modified = 1;
    head_.RefreshItemStates();
    ASSERT_TRUE(head_.IsItemEnabled(CUIHead::kItemSave));
    // The pointer is brought over the item before the click, as a real mouse would arrive there.
    harness_.MoveTo(ItemPoint(CUIHead::kItemSave));
    harness_.ClickAt(ItemPoint(CUIHead::kItemSave));
    harness_.Pump();
    ASSERT_EQ(canvas_.Count(CUIHead::kSaveRequest), 1);
    // received.back() is the latest message, so this also requires that the canvas got nothing
    // after the save request.
    EXPECT_EQ(canvas_.received.back().wParam, 0u);
    EXPECT_EQ(canvas_.received.back().lParam, CUIHead::kSaveRequestCode);
    EXPECT_FALSE(head_.IsItemEnabled(CUIHead::kItemSave));

    // The strip's "保存" goes the same way; without a page nothing is sent.
    head_.RefreshItemStates();
    // The page still counts as modified because the recording canvas saves nothing, so a refresh
    // enables the item again.
    EXPECT_TRUE(head_.IsItemEnabled(CUIHead::kItemSave));
    // The layout lists use 19 as an item id, but as a command it leads to the same save request,
    // which the count of 2 confirms.
    head_.RunCommand(19);
    EXPECT_EQ(canvas_.Count(CUIHead::kSaveRequest), 2);
    EXPECT_FALSE(head_.IsItemEnabled(CUIHead::kItemSave));
    TheApp().RemoveView(&page.view);
    head_.RunCommand(19);
    EXPECT_EQ(canvas_.Count(CUIHead::kSaveRequest), 2);
}

TEST_F(HeadBarTest, HoveringNewThenLayoutLeavesOnlyTheAlignmentListOpen)
{
    Create(1600);
    PageScene page(canvas_);
    CElemeBaseAttrModel* div = page.Add(ElemeKind::Div);
    page.Select({div});
    head_.RefreshItemStates();

    harness_.MoveTo(ItemPoint(CUIHead::kItemNew));
    harness_.Pump();
    // Hovering is enough to open the list; no click has been made. The assertion stops the test
    // before the pointer is used.
    ASSERT_NE(head_.NewList(), nullptr);
    EXPECT_EQ(head_.OpenList(), head_.NewList());
    EXPECT_TRUE(os::IsWindowVisible(head_.NewList()->m_hWnd));

    harness_.MoveTo(ItemPoint(CUIHead::kItemLayout));
    harness_.Pump();
    ASSERT_NE(head_.AlignList(), nullptr);
    EXPECT_EQ(head_.OpenList(), head_.AlignList());
    EXPECT_TRUE(os::IsWindowVisible(head_.AlignList()->m_hWnd));
    // The closed list may have lost its window or just be hidden; both count as closed.
    EXPECT_FALSE(head_.NewList()->m_hWnd && os::IsWindowVisible(head_.NewList()->m_hWnd));

    // Each option's state was asked of the canvas, in list order.
    std::vector<os::LPARAM> asked;
    // The canvas records other messages as well, so the queries are picked out by number.
    for (const auto& sent : canvas_.received)
        if (sent.message == CUIHead::kAlignQuery)
            asked.push_back(sent.lParam);
    ASSERT_EQ(asked.size(), 17u);
    // The query carries the address of the option itself, so the options must stay where they are
    // in memory while the canvas handles it.
    EXPECT_EQ(asked.front(), reinterpret_cast<os::LPARAM>(&head_.AlignOptions().front()));
    EXPECT_EQ(head_.AlignOptions().front().text, L"左边对齐");
    EXPECT_EQ(head_.AlignOptions().back().value, 33151);

    // Moving on to another item closes the list.
    harness_.MoveTo(ItemPoint(CUIHead::kItemEvents));
    harness_.Pump();
    EXPECT_EQ(head_.OpenList(), nullptr);
    // Here the list object and its window survive the closing, and the window is merely hidden.
    EXPECT_FALSE(os::IsWindowVisible(head_.AlignList()->m_hWnd));
}

TEST_F(HeadBarTest, PicturesAtFullAndNarrowerWidths)
{
    Create(1600);
    PageScene page(canvas_);
    CElemeBaseAttrModel* div = page.Add(ElemeKind::Div);
    // The selection decides which items are drawn as enabled, so it is fixed before the pictures
    // are taken.
    page.Select({div});
    head_.RefreshItemStates();
    harness_.Pump();
    EXPECT_TRUE(tavrotest::ScreenMatchesGolden("shell", "head_bar_1600", {8, 300}, os::RECT{0, 0, 1600, 55}));
    // At 1450 items 14, 6 and 7 are collapsed, so this picture differs in content and not just in
    // width.
    head_.MoveWindow({0, 0, 1450, CUIHead::kBarHeight});
    harness_.Pump();
    EXPECT_TRUE(tavrotest::ScreenMatchesGolden("shell", "head_bar_1450", {8, 300}, os::RECT{0, 0, 1450, 55}));
}

// The project-file pane's slot of the hub: records what it is asked.
class FilePaneSlot : public CHubPanel {
public:
    std::vector<HubAction> actions;
    // Keeps the actions in order of arrival and ignores the argument, so tests can compare the
    // whole sequence.
    int OnHubAction(HubAction action, void*) override
    {
        actions.push_back(action);
        return 0;
    }
    os::HWND HubWindow() const override { return nullptr; }
};

TEST_F(HeadBarTest, ChosenOptionsGoToTheCanvasOrTheFilePane)
{
    Create(1600);
    FilePaneSlot filePane;
    // The slot is a local object, so it has to be taken out of the hub before the test returns.
    TheApp().SetHubPanel(HubPanel::FileProperty, &filePane);
    PageScene page(canvas_);
    CElemeBaseAttrModel* div = page.Add(ElemeKind::Div);
    page.Select({div});
    head_.RefreshItemStates();
    // Clicks the middle of an option. Option rectangles are relative to the list's window, so the
    // list must be open and laid out first.
    auto choose = [&](const CUIDrop* list, const CUIDropOption& option) {
        const os::POINT at = harness_.ScreenPoint(
            list->m_hWnd, os::POINT{(option.rect.left + option.rect.right) / 2, (option.rect.top + option.rect.bottom) / 2});
        harness_.MoveTo(at);
        harness_.ClickAt(at);
        harness_.Pump();
    };

    harness_.MoveTo(ItemPoint(CUIHead::kItemLayout));
    harness_.Pump();
    // On the way down into the list the pointer leaves the strip low.
    harness_.MoveTo(ItemPoint(CUIHead::kItemLayout, 48));
    ASSERT_EQ(head_.OpenList(), head_.AlignList());
    const CUIDropOption& third = head_.AlignOptions()[2];
    choose(head_.AlignList(), third);
    ASSERT_EQ(canvas_.Count(CUIHead::kAlignCommand), 1);
    // The command passes the option by address, so the test holds a reference into AlignOptions
    // and not a copy, whose address would differ.
    EXPECT_EQ(canvas_.received.back().lParam, reinterpret_cast<os::LPARAM>(&third));
    EXPECT_EQ(third.value, 32806);
    EXPECT_EQ(head_.OpenList(), nullptr);
    EXPECT_FALSE(os::IsWindowVisible(head_.AlignList()->m_hWnd));

    // Passing over another item first lets the pointer enter the New item afresh after the
    // alignment list has closed.
    harness_.MoveTo(ItemPoint(CUIHead::kItemGenerate));
    harness_.MoveTo(ItemPoint(CUIHead::kItemNew));
    harness_.Pump();
    ASSERT_EQ(head_.OpenList(), head_.NewList());
    const os::RECT listRect = head_.NewList()->GetWindowRect();
    const os::RECT strip = head_.Strip(0).GetWindowRect();
    const CUIHead::ItemPlace place = CUIHead::PlaceOf(CUIHead::kItemNew);
    // The list hangs from the item's lower-left corner.
    EXPECT_EQ(listRect.left, strip.left + head_.Strip(0).GetItem(place.index)->rect.left);
    EXPECT_EQ(listRect.top, strip.top + CUIHead::kStripHeight);
    harness_.MoveTo(ItemPoint(CUIHead::kItemNew, 48));
    harness_.MoveTo(harness_.ScreenPoint(head_.NewList()->m_hWnd, os::POINT{20, 15}));
    harness_.Pump();
    // Leaving the strip downwards, into the list, keeps it open.
    EXPECT_EQ(head_.OpenList(), head_.NewList());
    // Opening the list and moving through it must not trigger an action; that takes the click
    // below.
    EXPECT_TRUE(filePane.actions.empty());
    // The list keeps its own rows: "新建文件" is the first.
    const os::POINT first = harness_.ScreenPoint(head_.NewList()->m_hWnd, os::POINT{30, 16});
    harness_.MoveTo(first);
    harness_.ClickAt(first);
    harness_.Pump();
    EXPECT_EQ(filePane.actions, (std::vector<HubAction>{HubAction::NewFile}));
    EXPECT_EQ(head_.OpenList(), nullptr);

    // Leaving the strip upwards closes the list.
    harness_.MoveTo(ItemPoint(CUIHead::kItemNew));
    harness_.Pump();
    ASSERT_EQ(head_.OpenList(), head_.NewList());
    // Height 2 is the last position inside the strip before the jump, against 48 in the exits that
    // keep a list open. The next point lies outside both strip and list.
    harness_.MoveTo(ItemPoint(CUIHead::kItemNew, 2));
    harness_.MoveTo(harness_.ScreenPoint(host_.m_hWnd, os::POINT{100, 250}));
    harness_.Pump();
    EXPECT_EQ(head_.OpenList(), nullptr);
    TheApp().SetHubPanel(HubPanel::FileProperty, nullptr);
}

TEST_F(HeadBarTest, LockAndGenerateItemsActOnThePageAndTheFilePane)
{
    Create(1600);
    FilePaneSlot filePane;
    TheApp().SetHubPanel(HubPanel::FileProperty, &filePane);
    PageScene page(canvas_);
    CElemeBaseAttrModel* div = page.Add(ElemeKind::Div);
    page.Select({div});
    head_.RefreshItemStates();

    harness_.MoveTo(ItemPoint(CUIHead::kItemLock));
    harness_.ClickAt(ItemPoint(CUIHead::kItemLock));
    harness_.Pump();
    EXPECT_EQ(div->locked, 1);
    // Locking an element also drops it from the selection, and it counts as a change to the page.
    EXPECT_FALSE(page.selection().HasSelection());
    EXPECT_TRUE(page.view.IsModified());

    harness_.MoveTo(ItemPoint(CUIHead::kItemGenerate));
    harness_.ClickAt(ItemPoint(CUIHead::kItemGenerate));
    harness_.Pump();
    // By now nothing is selected, so Generate works without a selection. The single entry also
    // shows that locking sent nothing to the file pane.
    EXPECT_EQ(filePane.actions, (std::vector<HubAction>{HubAction::Regenerate}));
    TheApp().SetHubPanel(HubPanel::FileProperty, nullptr);
}

}
