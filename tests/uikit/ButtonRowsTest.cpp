/*
 * Clicks and hovers over three kinds of segmented button control and checks which item counts as
 * selected, what the parent window was told, and a few painted pixels. The two fixtures build a
 * parent that records its notices and a control with three items, then invalidate and pump before
 * a test reads item rectangles or the screen. Clicks go through real screen points worked out from
 * an item's rectangle, so the control must exist and hold its items first.
 */
#include "support/ToolkitTestWindows.h"

#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "uikit/base/CUITheme.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/controls/CUIButImage.h"
#include "uikit/controls/CUISelectButtom.h"
#include "uikit/controls/CUITxtIcoButtom.h"

#include <gtest/gtest.h>

#include <stdexcept>

using tavrotest::NoticeParent;

namespace button_rows_test {

using namespace os;

// Adds one per matching notice, so repeats count separately and an empty list gives 0.
int Count(const NoticeParent& parent, UINT message)
{
    int count = 0;
    for (const auto& notice : parent.notices)
        count += notice.message == message;
    return count;
}

struct ImageRow {
    // Declared first, so it is constructed before the windows below and destroyed after them.
    TestHarness harness;
    NoticeParent parent{{0, 0, 400, 300}};
    CUIButImage row;

    ImageRow(bool sticky, bool toggleOff)
    {
        row.SetHorizontal(true);
        row.SetStickySelection(sticky);
        row.SetToggleOff(toggleOff);
        row.SetPadding(4, 4, 4, 4);
        row.Create(&parent, {10, 10, 200, 40}, 9);
        row.SetImage(CUITheme::kIconSheetId, 20, 20);
        // Gives each item its own block of four numbers: item 1 gets 4, 5, 6, 7. The first of them
        // is what a test later reads back as the item's value.
        for (int i = 0; i < 3; ++i)
            row.AddItem(i * 4, L"", i * 4 + 1, i * 4 + 2, i * 4 + 3);
        row.Invalidate(false);
        harness.Pump();
    }

    POINT Button(int index) const
    {
        // The cast lets this const helper call GetItem; only the rectangle is read through it. The
        // point lies two pixels in from the top left corner, so tests can step back one pixel and
        // still be inside the box.
        const RECT& r = const_cast<CUIButImage&>(row).GetItem(index)->rect;
        return harness.ScreenPoint(row.m_hWnd, POINT{r.left + 2, r.top + 2});
    }
    void Click(int index)
    {
        harness.MoveTo(Button(index));
        harness.ClickAt(Button(index));
        harness.Pump();
    }
};

TEST(ImageButtonRow, WithoutStickySelectionTheClickedButtonIsNotPaintedSelected)
{
    ImageRow f(false, false);
    f.Click(1);
    EXPECT_EQ(Count(f.parent, ToolkitMsg::ImageButtonClicked), 1);
    // wParam carries the item's index (1), not its value (4), and lParam identifies the row that
    // sent it.
    EXPECT_EQ(f.parent.notices.back().wParam, 1u);
    EXPECT_EQ(f.parent.notices.back().lParam, reinterpret_cast<LPARAM>(&f.row));
    // The row still remembers the clicked item when selection is not sticky; only the painting
    // differs.
    ASSERT_EQ(f.row.GetSelectedItem(), f.row.GetItem(1));
    EXPECT_EQ(f.row.GetSelectedItem()->value, 4);
    // Takes the pointer off the row, so that a hover fill cannot be what the pixel check sees.
    f.harness.MoveTo(POINT{300, 250});
    f.harness.Pump();
    // The box corner keeps the row's background, not the selected fill.
    const POINT corner = f.Button(1);
    EXPECT_EQ(f.harness.ScreenPixel(corner.x - 1, corner.y - 1) & 0xFFFFFF, 0xF4F4F4u);
}

TEST(ImageButtonRow, ToggleOffUnselectsAndStillTells)
{
    ImageRow f(true, true);
    f.Click(0);
    ASSERT_EQ(f.row.GetSelectedItem(), f.row.GetItem(0));
    const POINT corner = f.Button(0);
    EXPECT_EQ(f.harness.ScreenPixel(corner.x - 1, corner.y - 1) & 0xFFFFFF, 0x393939u);
    f.Click(0);
    // The second click on the same item clears the selection, yet the parent is told both times,
    // so a listener has to read the state itself.
    EXPECT_EQ(f.row.GetSelectedItem(), nullptr);
    EXPECT_EQ(Count(f.parent, ToolkitMsg::ImageButtonClicked), 2);
}

// Records the events of the icon-over-text items.
class EventParent : public NoticeParent {
public:
    using NoticeParent::NoticeParent;
    std::vector<std::pair<int, int>> events;  // (id, event)

protected:
    LRESULT OnUserMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The event is reached through a pointer in lParam, so its two numbers are copied out
        // here. The message then goes on to the base class as usual.
        if (message == ToolkitMsg::TxtIcoItemEvent) {
            const auto* event = reinterpret_cast<const TxtIcoEvent*>(lParam);
            events.emplace_back(event->id, event->event);
        }
        return NoticeParent::OnUserMessage(message, wParam, lParam);
    }
};

TEST(TextIconRow, EnterOnBothItemsThenLeaveThenClick)
{
    TestHarness harness;
    EventParent parent({0, 0, 400, 300});
    CUITxtIcoButtom row;
    row.SetText(L"", 2, L"", kNoColor, 12);
    row.SetIconSize(40, 20);
    row.Create(&parent, {10, 10, 210, 60}, 3);
    row.SetSheetIcon20(0);
    row.AddItem(L"新建", 4, 1);
    row.AddItem(L"打开", 8, 1);
    row.Invalidate(false);
    harness.Pump();
    auto at = [&](int index) {
        const RECT& r = row.GetItem(index)->rect;
        return harness.ScreenPoint(row.m_hWnd, POINT{(r.left + r.right) / 2, 20});
    };
    harness.MoveTo(at(0));
    harness.MoveTo(at(1));
    harness.MoveTo(POINT{350, 250});
    using Events = std::vector<std::pair<int, int>>;
    // Event 0 is enter and 2 is leave. Going straight from item 4 to item 8 reports no leave for
    // item 4; only leaving the row does, for the last item hovered.
    EXPECT_EQ(parent.events, (Events{{4, 0}, {8, 0}, {8, 2}}));
    parent.events.clear();
    harness.MoveTo(at(1));
    harness.ClickAt(at(1));
    // Coming back to item 8 reports a new enter before the click (event 1), although it was also
    // the last item hovered before.
    EXPECT_EQ(parent.events, (Events{{8, 0}, {8, 1}}));
}

struct Selector {
    TestHarness harness;
    NoticeParent parent{{0, 0, 400, 300}};
    CUISelectButtom selector;

    explicit Selector(bool keep)
    {
        selector.SetText(L"对齐", 6, L"", kNoColor, 12);
        selector.Create(&parent, {10, 10, 260, 40}, 4);
        selector.SetKeepSelection(keep);
        selector.AddItem(L"左", 0);
        selector.AddItem(L"中", 1);
        selector.AddItem(L"右", 2);
        selector.Invalidate(false);
        harness.Pump();
    }
    void Click(int index)
    {
        const RECT& r = selector.GetItem(index)->rect;
        harness.ClickAt(harness.ScreenPoint(selector.m_hWnd, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}));
        harness.Pump();
    }
};

TEST(SelectButton, RadioKeepsTheSegmentAndWithoutKeepTheSecondClickUnselects)
{
    struct Case {
        bool keep;
        int selectedAfterSecondClick;
    };
    for (const Case c : {Case{true, 1}, Case{false, 0}}) {
        Selector f(c.keep);
        f.Click(1);
        EXPECT_EQ(f.selector.GetItem(1)->selected, 1) << c.keep;
        f.Click(1);
        EXPECT_EQ(f.selector.GetItem(1)->selected, c.selectedAfterSecondClick) << c.keep;
        // The remembered item and its selected flag are separate: without keep, the second click
        // sets the flag to 0 but GetSelectedItem still returns the item.
        EXPECT_EQ(f.selector.GetSelectedItem()->value, 1) << c.keep;
        EXPECT_EQ(Count(f.parent, ToolkitMsg::SelectButtonClicked), 2) << c.keep;
    }
    Selector f(true);
    f.Click(0);
    f.Click(2);
    // Selecting one segment clears the one selected before it.
    EXPECT_EQ(f.selector.GetItem(0)->selected, 0);
    EXPECT_EQ(f.selector.GetItem(2)->selected, 1);
}

TEST(SelectButton, MissingStripThrows)
{
    TestHarness harness;
    NoticeParent parent({0, 0, 400, 300});
    CUISelectButtom selector;
    // Stands outside the try block, so an unknown strip id must be accepted here and may fail only
    // in Create.
    selector.SetImageStrip(99999, 20, 20);
    try {
        selector.Create(&parent, {10, 10, 200, 40}, 5);
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "UISelectButtom 无法加图片！");
    }
}

}
