/*
 * Runs a menu against an owner that answers from a table of rules, first through the mouse and
 * then by sending the protocol's messages directly. The owner's message handler passes menu
 * messages to AnswerMenuMessage, which calls back into the overrides that read the table or record
 * the result. Both tests start from the same rows: the fixture copies them into the owner's rules,
 * and OpenMenu builds the menu from them, so a position in the row table is also a position in the
 * menu.
 */
#include "support/ToolkitTestWindows.h"

#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "uikit/docking/CUIMenu.h"
#include "uikit/docking/CUIMenuOwner.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace menu_owner_test {

using namespace os;

// A menu owner whose rules are a table: id -> {enabled, checked}; ids not
// in it are greyed.
class RuledOwner : public tavrotest::NoticeParent, public CUIMenuOwner {
public:
    struct Rule {
        bool enabled;
        bool checked;
    };
    using NoticeParent::NoticeParent;

    std::map<int, Rule> rules;
    // Commands that were let through, in the order they arrived; refused ones leave no entry.
    std::vector<int> ran;
    int closes = 0;

protected:
    LRESULT OnUserMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Menu messages must be taken out here, before the base class sees them, or they would
        // show up in its notices.
        if (IsMenuMessage(message))
            return AnswerMenuMessage(message, wParam, lParam);
        return NoticeParent::OnUserMessage(message, wParam, lParam);
    }
    bool IsMenuCommandEnabled(int command) const override
    {
        const auto found = rules.find(command);
        return found != rules.end() && found->second.enabled;
    }
    bool IsMenuCommandChecked(int command) const override
    {
        const auto found = rules.find(command);
        return found != rules.end() && found->second.checked;
    }
    void OnMenuCommand(int command) override { ran.push_back(command); }
    void OnMenuClosed() override { ++closes; }
};

struct Row {
    int id;
    const wchar_t* label;
    bool enabled;
    bool checked;
};

const Row kRows[] = {
    {11, L"剪切", true, false},
    {14, L"复制", false, false},
    {20, L"锁定(L)", true, true},
    // A check mark is drawn on enabled rows only.
    {22, L"隐藏(H)", false, true},
    {18, L"删除(D)", true, false},
};

class MenuOwnerTest : public testing::Test {
protected:
    MenuOwnerTest()
    {
        for (const Row& row : kRows)
            owner_.rules[row.id] = {row.enabled, row.checked};
    }
    // Closes the menu while the owner and the harness still exist.
    ~MenuOwnerTest() override { CloseMenu(); }

    void OpenMenu()
    {
        CloseMenu();
        menu_ = std::make_unique<CUIMenu>();
        // AddItem gets no state, only the two message offsets, so whatever the items show later
        // has to come from the owner's answers.
        for (const Row& row : kRows)
            menu_->AddItem(row.id, row.label, CUIMenuOwner::kQueryOffset, CUIMenuOwner::kExecuteOffset, nullptr, -1,
                           -1);
        menu_->Show(&owner_, 200, 150);
        harness_.Pump();
    }
    void CloseMenu()
    {
        if (menu_)
            menu_->DestroyWindow();
        menu_.reset();
    }
    // Needs an open menu. The row's rectangle is relative to the menu window, so its middle is
    // converted to screen coordinates before the mouse can use it.
    POINT RowPoint(int index) const
    {
        const RECT& row = menu_->Items()[index]->rect;
        return harness_.ScreenPoint(menu_->m_hWnd, POINT{60, (row.top + row.bottom) / 2});
    }

    TestHarness harness_;
    RuledOwner owner_{{0, 0, 800, 600}};
    std::unique_ptr<CUIMenu> menu_;
};

TEST_F(MenuOwnerTest, TheMenuShowsTheOwnersAnswersAndAClickRunsOnlyAnEnabledRow)
{
    for (int index = 0; index < int(std::size(kRows)); ++index) {
        const Row& row = kRows[index];
        OpenMenu();
        const CUIMenuItem& item = *menu_->Items()[index];
        EXPECT_EQ(item.enabled != 0, row.enabled) << row.id;
        // Checked and enabled are reported independently: id 22 is disabled, yet its item still
        // carries the check mark.
        EXPECT_EQ(item.checkMark != 0, row.checked) << row.id;
        owner_.ran.clear();
        harness_.MoveTo(RowPoint(index));
        harness_.ClickAt(RowPoint(index));
        harness_.Pump();
        EXPECT_EQ(owner_.ran, row.enabled ? std::vector<int>{row.id} : std::vector<int>{}) << row.id;
    }
}

TEST_F(MenuOwnerTest, TheProtocolMessagesAnswerThroughTheRules)
{
    CUIMenuItemState state;
    // Starts at 1 so that the 0 expected for id 14 can only have been written by the answer.
    state.enabled = 1;
    // The result 1 says the query was answered, not that the command is enabled; that is in the
    // record.
    EXPECT_EQ(owner_.SendMessage(CUIMenuOwner::kQueryMessage, 14, LPARAM(&state)), 1);
    EXPECT_EQ(state.enabled, 0);
    EXPECT_EQ(owner_.SendMessage(CUIMenuOwner::kQueryMessage, 20, LPARAM(&state)), 1);
    EXPECT_EQ(state.enabled, 1);
    EXPECT_EQ(state.checkMark, 1);
    // A query without a record to fill is answered and ignored.
    EXPECT_EQ(owner_.SendMessage(CUIMenuOwner::kQueryMessage, 20, 0), 1);

    struct Case {
        int id;
        LRESULT answer;
    };
    // Greyed and unknown commands are refused, whoever sends them.
    const Case cases[] = {{11, 1}, {14, 0}, {22, 0}, {999, 0}, {18, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(owner_.SendMessage(CUIMenuOwner::kExecuteMessage, WPARAM(c.id), 0), c.answer) << c.id;
    // Of the five commands sent, just the two answered with 1 ran, in sending order.
    EXPECT_EQ(owner_.ran, (std::vector<int>{11, 18}));

    owner_.SendMessage(CUIMenuOwner::kClosedMessage, 0, 0);
    EXPECT_EQ(owner_.closes, 1);
    // The protocol's messages never reach the window's other handlers.
    EXPECT_TRUE(owner_.notices.empty());
}

}
