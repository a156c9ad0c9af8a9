/*
 * Opens popup lists over an owner window and checks which row a click, release, wheel turn or
 * pointer leave chooses, and what the owner hears about it. The owner records its messages, and
 * the tests pick out PopupDone: wParam 1 means a row was chosen, 0 that the list closed without
 * one. The rows belong to the test; an open list works on them through a pointer, fills in their
 * rectangles and reports its choice as the address of one. Rows must therefore stay in place while
 * a list uses them, and their rectangles are read after opening.
 */
#include "support/ToolkitTestWindows.h"

#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/controls/CUIDrop.h"
#include "uikit/controls/CUITimerDrop.h"

#include <gtest/gtest.h>

#include <memory>

using tavrotest::Notice;
using tavrotest::NoticeParent;

namespace drop_list_test {

using namespace os;

std::vector<CUIDropOption> Rows(int count)
{
    // The second argument keeps this an object: with std::size_t(count) alone in the parentheses,
    // the line would declare a function.
    std::vector<CUIDropOption> rows(std::size_t(count), CUIDropOption{});
    for (int i = 0; i < count; ++i) {
        rows[std::size_t(i)].text = L"行 " + std::to_wstring(i);
        rows[std::size_t(i)].value = i;
    }
    return rows;
}

// Lists are locals of the tests, so they go before the rows and the owner window they refer to.
class DropListTest : public testing::Test {
protected:
    TestHarness harness_;
    NoticeParent owner_{{100, 100, 500, 400}};
    std::vector<CUIDropOption> rows_ = Rows(5);

    // Returns copies, so a result stays valid when the owner's notices are cleared or grow.
    std::vector<Notice> Done() const
    {
        std::vector<Notice> done;
        for (const Notice& n : owner_.notices)
            if (n.message == ToolkitMsg::PopupDone)
                done.push_back(n);
        return done;
    }

    // The owner's corner is at (100, 100) and the offsets passed to Show() are 10 and 30, so the
    // list opens at (110, 130). The pump lets the opening finish before row rectangles are used.
    template <class List>
    std::unique_ptr<List> Open(std::vector<CUIDropOption>& rows)
    {
        auto list = std::make_unique<List>();
        list->SetItems(&rows);
        list->SetPadding(5, 5, 5, 5);
        list->SetItemPadding(3, 5, 3, 5);
        list->Show(&owner_, 200, 20, 10, 30);
        harness_.Pump();
        return list;
    }

    // The centre of a row on the screen.
    POINT RowPoint(const CUIDrop& list, const CUIDropOption& row) const
    {
        // Row rectangles are in content coordinates, so the scroll position is taken off to get a
        // client point. A row centred at 320 in a list scrolled by 300 is at client y 20.
        const POINT client{(row.rect.left + row.rect.right) / 2,
                           (row.rect.top + row.rect.bottom) / 2 - int(list.VerticalPosition())};
        return harness_.ScreenPoint(list.m_hWnd, client);
    }
};

TEST_F(DropListTest, ChoosingARowSendsOneNotice)
{
    auto list = Open<CUIDrop>(rows_);
    EXPECT_EQ(list->GetWindowRect().left, 110);
    EXPECT_EQ(list->GetWindowRect().top, 130);
    harness_.ClickAt(RowPoint(*list, rows_[2]));
    ASSERT_EQ(Done().size(), 1u);
    EXPECT_EQ(Done()[0].wParam, 1u);
    EXPECT_EQ(list->GetChosenItem(), &rows_[2]);
    // Destroying a list that has already reported must not send a second notice, which the pump
    // and the repeated count check.
    list.reset();  // the owner destroys the list in answer
    harness_.Pump();
    EXPECT_EQ(Done().size(), 1u);
}

// The messages are sent straight to the window with no mouse move before them, so the row last
// seen under the pointer is out of date or missing. The choice has to come from the release's own
// coordinates: seen over row 1 but released on row 3, the list must choose row 3.
TEST_F(DropListTest, TheReleaseChoosesTheRowUnderItWhereverThePointerWasSeenLast)
{
    struct Case {
        const char* name;
        int seenOver;  // -1: the pointer was never seen over the list
        int releasedOn;
    };
    const Case cases[] = {
        {"jumped down a row", 1, 3},
        {"never seen moving", -1, 2},
        {"jumped up a row", 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        owner_.notices.clear();
        auto list = Open<CUIDrop>(rows_);
        if (c.seenOver >= 0)
            harness_.MoveTo(RowPoint(*list, rows_[std::size_t(c.seenOver)]));
        const RECT& row = rows_[std::size_t(c.releasedOn)].rect;
        const int x = (row.left + row.right) / 2;
        const int y = (row.top + row.bottom) / 2 - int(list->VerticalPosition());
        list->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        list->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        ASSERT_EQ(Done().size(), 1u);
        EXPECT_EQ(list->GetChosenItem(), &rows_[std::size_t(c.releasedOn)]);
    }
}

// The release of the click that opened the list, over a row the list
// opened under, chooses nothing: the list stays open for the choice.
TEST_F(DropListTest, AReleaseWithoutAPressInTheListChoosesNothing)
{
    auto list = Open<CUIDrop>(rows_);
    const RECT& row = rows_[1].rect;
    const int y = (row.top + row.bottom) / 2 - int(list->VerticalPosition());
    list->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM((row.left + row.right) / 2, y));
    harness_.Pump();
    EXPECT_TRUE(Done().empty());
    EXPECT_EQ(list->GetChosenItem(), nullptr);
}

TEST_F(DropListTest, DisabledRowNeitherChoosesNorCloses)
{
    // Set before opening, so the list sees the row as disabled from the start.
    rows_[1].enabled = 0;
    auto list = Open<CUIDrop>(rows_);
    harness_.ClickAt(RowPoint(*list, rows_[1]));
    EXPECT_TRUE(Done().empty());
    EXPECT_EQ(list->GetChosenItem(), nullptr);
    EXPECT_EQ(harness_.Cursor(), LoadCursor(IDC_NO));
}

TEST_F(DropListTest, AClickOnAnotherWindowClosesWithoutAChoice)
{
    auto list = Open<CUIDrop>(rows_);
    // This point is at screen (450, 350), to the right of a list that starts at 110 and was opened
    // with width 200.
    harness_.Click(owner_.m_hWnd, POINT{350, 250});
    ASSERT_EQ(Done().size(), 1u);
    EXPECT_EQ(Done()[0].wParam, 0u);
    EXPECT_EQ(Done()[0].lParam, reinterpret_cast<LPARAM>(list.get()));
}

TEST_F(DropListTest, LongListIsCutToTwoThirdsOfTheScreenAndScrolls)
{
    std::vector<CUIDropOption> rows = Rows(100);
    auto list = Open<CUIDrop>(rows);
    EXPECT_EQ(list->GetWindowRect().Height(), CUIDrop::HeightLimit(900));
    EXPECT_EQ(CUIDrop::HeightLimit(900), 586);
    // Five notches scroll by 300, so client y 12 is content y 312, which falls in row 10. Hover
    // and click must both add the scroll position to find it.
    harness_.Wheel(list->m_hWnd, -120 * 5);
    EXPECT_EQ(list->VerticalPosition(), 300);
    // The row under the pointer follows the scroll position.
    harness_.MoveTo(list->m_hWnd, POINT{50, 12});
    EXPECT_EQ(list->GetHotItem(), 10);
    harness_.ClickAt(harness_.ScreenPoint(list->m_hWnd, POINT{50, 12}));
    EXPECT_EQ(list->GetChosenItem(), &rows[10]);
}

// A list shown once closes on the first leave. Showing it again while it is open makes it ignore
// one leave, so the pointer has to come back and leave once more. No time is advanced, so the
// close must come from the leave itself.
TEST_F(DropListTest, TimerListClosesOnTheFirstLeaveOrTheSecondAfterShowingAgain)
{
    auto list = Open<CUITimerDrop>(rows_);
    harness_.MoveTo(RowPoint(*list, rows_[0]));
    harness_.MoveTo(POINT{10, 10});
    ASSERT_EQ(Done().size(), 1u);
    EXPECT_EQ(Done()[0].wParam, 0u);

    owner_.notices.clear();
    auto again = Open<CUITimerDrop>(rows_);
    harness_.MoveTo(RowPoint(*again, rows_[0]));
    again->ShowPopup(SW_SHOW);
    harness_.MoveTo(POINT{10, 10});
    EXPECT_TRUE(Done().empty());
    harness_.MoveTo(RowPoint(*again, rows_[0]));
    harness_.MoveTo(POINT{10, 10});
    EXPECT_EQ(Done().size(), 1u);
}

TEST(DropOption, OwnedDataIsDestroyedAsItsOwnType)
{
    // Static because a local struct's destructor cannot use an ordinary local variable of the
    // enclosing function.
    static int destroyed = 0;
    struct Payload {
        ~Payload() { ++destroyed; }
    };
    {
        CUIDropOption row;
        row.SetOwnedData(std::make_unique<Payload>());
        EXPECT_TRUE(row.OwnsData());
        CUIDropOption borrowed;
        Payload kept;
        // The borrowed pointer must be left alone by the row. If the row destroyed it as well, the
        // count below would be 3, not 2.
        borrowed.SetBorrowedData(&kept);
        EXPECT_EQ(borrowed.Data(), &kept);
    }
    EXPECT_EQ(destroyed, 2);  // the owned payload and the stack one
}

}
