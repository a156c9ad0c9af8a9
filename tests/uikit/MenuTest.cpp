/*
 * Drives a popup menu with simulated mouse input and checks what its target receives, when it
 * closes and how it looks. Show makes one window both the owner and the default target; the menu
 * asks it for each item's state, and an execute message ends up in its notices, where Executed
 * counts it. Tests that install the callback lose the menu when it closes: the callback deletes it
 * and clears the shared pointer, so the menu must not be used after such a click.
 */
#include "support/ToolkitTestWindows.h"

#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "tests/support/ScreenPicture.h"
#include "uikit/docking/CUIMenu.h"
#include "uikit/docking/CUIMenuItemState.h"
#include "uikit/docking/CUIMenuOwner.h"

#include <gtest/gtest.h>

#include <set>

using tavrotest::NoticeParent;

namespace menu_test {

using namespace os;

// The menu is given offsets, while the target sees them added to WM_USER.
constexpr int kQuery = CUIMenuOwner::kQueryOffset;
constexpr int kExecute = CUIMenuOwner::kExecuteOffset;
constexpr UINT kExecuteMessage = WM_USER + kExecute;

// A menu's target: answers the state query for the ids it enables.
class MenuTarget : public NoticeParent {
public:
    using NoticeParent::NoticeParent;
    // An id missing from a set is answered with 0, so items are disabled and unchecked unless a
    // test lists them.
    std::set<int> enabled;
    std::set<int> checked;

    // Counts the matching notices instead of looking for one, so a command run twice by a single
    // click would be noticed.
    int Executed(int id) const
    {
        int count = 0;
        for (const auto& notice : notices)
            count += notice.message == kExecuteMessage && int(notice.wParam) == id && notice.lParam == 0;
        return count;
    }

protected:
    LRESULT OnUserMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_USER + kQuery) {
            // The message carries the address of the record to fill, and the answer travels back
            // through it.
            auto* state = reinterpret_cast<CUIMenuItemState*>(lParam);
            state->enabled = enabled.count(int(wParam)) ? 1 : 0;
            state->checkMark = checked.count(int(wParam)) ? 1 : 0;
            return 1;
        }
        return NoticeParent::OnUserMessage(message, wParam, lParam);
    }
};

class MenuTest : public testing::Test {
protected:
    TestHarness harness_;
    MenuTarget target_{{0, 0, 800, 600}};
    // Owned by the fixture, and null once Close has run.
    CUIMenu* menu_ = new CUIMenu;
    CWnd* closedFor_ = nullptr;
    int closes_ = 0;

    ~MenuTest() override { Close(); }

    // The window goes before the object. Clearing the pointer lets the destructor call this again
    // after the callback has already deleted the menu.
    void Close()
    {
        if (!menu_)
            return;
        menu_->DestroyWindow();
        delete menu_;
        menu_ = nullptr;
    }

    // The menu builder's callback: destroy and delete the menu.
    void InstallCallback()
    {
        menu_->SetCloseCallback([this](CWnd* owner) {
            closedFor_ = owner;
            ++closes_;
            Close();
        });
    }

    // Passes the text on whole, tab included, so that splitting off the shortcut is left to the
    // menu.
    CUIMenuItem* Add(int id, const std::wstring& text) { return menu_->AddItem(id, text, kQuery, kExecute, nullptr, -1, -1); }

    void Show(int x = 200, int y = 150)
    {
        menu_->SetDefaultTarget(target_.m_hWnd);
        menu_->Show(&target_, x, y);
        harness_.Pump();
    }

    // The screen point in the middle of a row, at that x of the menu.
    POINT RowPoint(const CUIMenu& menu, int index, int x = 60) const
    {
        // Takes the menu as a parameter because sub-menus have rows and a window of their own.
        const RECT& row = menu.Items()[index]->rect;
        return harness_.ScreenPoint(menu.m_hWnd, POINT{x, (row.top + row.bottom) / 2});
    }
};

TEST_F(MenuTest, OnlyEnabledItemsHighlightAndRunAndTheCallbackDeletesTheMenu)
{
    InstallCallback();
    target_.enabled = {5};
    Add(5, L"复制");
    Add(6, L"粘贴");
    Show();
    ASSERT_EQ(harness_.Focus(), menu_->m_hWnd);
    EXPECT_EQ(menu_->Items()[1]->enabled, 0);

    const POINT second = RowPoint(*menu_, 1);
    harness_.MoveTo(second);
    // -1 means that no row is highlighted.
    EXPECT_EQ(menu_->HighlightedIndex(), -1);
    harness_.Pump();
    // Grey text somewhere in the disabled row, no highlight fill.
    const POINT rowLeft = RowPoint(*menu_, 1, 8);
    // The mask drops the top byte and leaves the colour. At x 8 the disabled row still shows the
    // plain background.
    EXPECT_EQ(harness_.ScreenPixel(rowLeft.x, rowLeft.y) & 0xFFFFFF, 0xE7E8ECu);
    harness_.ClickAt(second);
    harness_.Pump();
    EXPECT_EQ(target_.Executed(6), 0);
    EXPECT_EQ(closes_, 0);

    harness_.ClickAt(RowPoint(*menu_, 0));
    harness_.Pump();
    EXPECT_EQ(target_.Executed(5), 1);
    EXPECT_EQ(closes_, 1);
    EXPECT_EQ(closedFor_, &target_);
    EXPECT_EQ(menu_, nullptr);
}

TEST_F(MenuTest, TextSplitsAtTheFirstTabUnlessItLeads)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* label;
        const wchar_t* shortcut;
    };
    // A tab at position 0 does not split. Otherwise the first one does and later tabs stay in the
    // shortcut: "A\tB\tC" gives "A" and "B\tC".
    const Case cases[] = {
        {L"粘贴\tCtrl + V", L"粘贴", L"Ctrl + V"},
        {L"\tX", L"\tX", L""},
        {L"删除", L"删除", L""},
        {L"A\tB\tC", L"A", L"B\tC"},
    };
    for (const Case& c : cases) {
        const CUIMenuItem* item = Add(1, c.text);
        EXPECT_EQ(item->label, c.label) << c.text;
        EXPECT_EQ(item->shortcut, c.shortcut) << c.text;
    }
}

TEST_F(MenuTest, ClickInTheMarginRunsTheRowHighlightedBefore)
{
    InstallCallback();
    target_.enabled = {5, 6};
    Add(5, L"复制");
    Add(6, L"粘贴");
    Show();
    harness_.MoveTo(RowPoint(*menu_, 1));
    EXPECT_EQ(menu_->HighlightedIndex(), 1);
    // x 2 lies in the menu's margin, so the highlight left by the move decides which command runs:
    // row 1, id 6.
    harness_.ClickAt(RowPoint(*menu_, 1, 2));
    harness_.Pump();
    EXPECT_EQ(target_.Executed(6), 1);
    EXPECT_EQ(closes_, 1);
}

TEST_F(MenuTest, MovingBetweenItemsWithSubMenusSwapsTheSubMenuQuietly)
{
    InstallCallback();
    // The sub-items 11 and 21 are listed too, since they ask the same target for their state.
    target_.enabled = {1, 2, 11, 21};
    CUIMenuItem* first = Add(1, L"对齐");
    CUIMenuItem* second = Add(2, L"排列");
    menu_->AddSubItem(first, 11, L"左对齐", kQuery, kExecute, nullptr, -1, -1);
    menu_->AddSubItem(second, 21, L"置顶", kQuery, kExecute, nullptr, -1, -1);
    Show();
    harness_.MoveTo(RowPoint(*menu_, 0));
    harness_.Pump();
    const CUIMenu* sub = menu_->OpenSubMenu();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->Items()[0]->id, 11);
    EXPECT_EQ(harness_.Focus(), sub->m_hWnd);

    harness_.MoveTo(RowPoint(*menu_, 1));
    harness_.Pump();
    // The sub-menu has to be fetched again, because moving to the other row replaced the one the
    // old pointer referred to.
    sub = menu_->OpenSubMenu();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->Items()[0]->id, 21);
    // Swapping sub-menus must not count as closing, or the callback would already have deleted the
    // whole menu.
    EXPECT_EQ(closes_, 0);

    // A click in the sub-menu reaches the same callback.
    harness_.ClickAt(RowPoint(*sub, 0));
    harness_.Pump();
    EXPECT_EQ(target_.Executed(21), 1);
    EXPECT_EQ(closes_, 1);
    EXPECT_EQ(menu_, nullptr);
}

TEST_F(MenuTest, AClickElsewhereClosesOnlyThroughTheCallback)
{
    // The order matters little to the setup: the pass with the callback leaves no menu, so the
    // next pass makes a new one, which has no callback.
    for (const bool withCallback : {true, false}) {
        if (!menu_)
            menu_ = new CUIMenu;
        closes_ = 0;
        if (withCallback)
            InstallCallback();
        target_.enabled = {5};
        Add(5, L"复制");
        Show();
        // Away from the menu opened at 200, 150, but still inside the 800 by 600 target window.
        harness_.ClickAt(POINT{600, 500});
        harness_.Pump();
        EXPECT_EQ(closes_, withCallback ? 1 : 0) << withCallback;
        EXPECT_EQ(menu_ == nullptr, withCallback) << withCallback;
        if (menu_)
            EXPECT_TRUE(IsWindowVisible(menu_->m_hWnd));
    }
}

TEST_F(MenuTest, SeparatorsAloneAreOnePixelEachPlusTheMargins)
{
    for (int i = 0; i < 3; ++i)
        menu_->AddSeparator();
    Show();
    // Three separators of one pixel leave 10 pixels for the top and bottom margins together.
    EXPECT_EQ(menu_->GetWindowRect().Height(), 13);
}

TEST_F(MenuTest, MenuPicture)
{
    target_.enabled = {1, 2, 3, 4};
    target_.checked = {1};
    Add(1, L"显示网格");
    Add(2, L"粘贴\tCtrl + V");
    menu_->AddSeparator();
    CUIMenuItem* parent = Add(3, L"对齐");
    menu_->AddSubItem(parent, 31, L"左对齐", kQuery, kExecute, nullptr, -1, -1);
    Add(4, L"删除\tDel");
    Show();
    // Row 1 is the one with a shortcut, so the picture holds a highlighted row beside a checked
    // one, a separator and a sub-menu parent.
    harness_.MoveTo(RowPoint(*menu_, 1));
    harness_.Pump();
    const RECT window = menu_->GetWindowRect();
    EXPECT_TRUE(tavrotest::ScreenMatchesGolden(
        "uikit", "popup-menu", {24, 60}, RECT{window.left - 10, window.top - 10, window.right + 20, window.bottom + 20}));
}

}
