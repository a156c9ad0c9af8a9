/*
 * Types, clicks and pastes into edit fields of several kinds and checks the text, caret, focus,
 * cursor, clipboard and the notices sent to the parent. Each test creates its fields as children
 * of one recording parent, gives a field the focus and sends keys through the harness, then counts
 * notices by message and wParam. EditChanged comes with wParam 0 for typed text and 2 for a chosen
 * option, so the two are counted apart. Fields are locals and go before their parent, and notices
 * pile up until a test clears them.
 */
#include "support/ToolkitTestWindows.h"

#include "platform/os/Clipboard.h"
#include "platform/os/CodePage.h"
#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "uikit/base/CUIToolkit.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/controls/CUIEdit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using tavrotest::Notice;
using tavrotest::NoticeParent;

namespace edit_box_test {

using namespace os;

class EditBoxTest : public testing::Test {
protected:
    TestHarness harness_;
    NoticeParent parent_{{100, 100, 600, 400}};

    // The default rectangle makes a field 200 by 30 in the parent's client area, so y 15 is its
    // middle and an x above 190 is close to its right end, where the tests expect the button.
    std::unique_ptr<CUIEdit> Make(int type, UINT id = 101, RECT rect = {10, 10, 210, 40})
    {
        auto edit = std::make_unique<CUIEdit>();
        edit->Create(&parent_, rect, id, type);
        return edit;
    }

    // Both values must match; a notice with the same message but another wParam is not counted.
    int Count(UINT message, WPARAM wParam) const
    {
        int count = 0;
        for (const Notice& n : parent_.notices)
            count += n.message == message && n.wParam == wParam;
        return count;
    }

    // Control has to be down while the key is pressed and up again afterwards, or text typed later
    // would arrive as shortcuts.
    void Ctrl(int key)
    {
        harness_.KeyDown(VK_CONTROL);
        harness_.PressKey(key);
        harness_.KeyUp(VK_CONTROL);
    }

    // Has to measure with the font and size the field draws with, since the result is compared
    // with the caret position.
    int Width(const std::wstring& text)
    {
        SIZE size;
        UIToolkit().MeasureText(nullptr, text, L"微软雅黑", 12, &size, true, false);
        return size.cx;
    }
};

TEST_F(EditBoxTest, TypingNotifiesAndUndoTogglesWithRedo)
{
    auto edit = Make(CUIEdit::kText);
    harness_.Click(edit->m_hWnd);
    harness_.Type(L"ab");
    EXPECT_EQ(Count(ToolkitMsg::EditChanged, 0), 2);
    EXPECT_EQ(edit->GetText(), L"ab");
    EXPECT_EQ(harness_.CaretWindow(), edit->m_hWnd);
    // The widths are added letter by letter, because the caret advances by each character's own
    // width.
    EXPECT_EQ(harness_.CaretPos().x, edit->TextStart() + Width(L"a") + Width(L"b"));
    // One undo takes back the whole typed run, not one letter. The second Ctrl+Z has nothing older
    // to undo and brings the text back.
    Ctrl('Z');
    EXPECT_EQ(edit->GetText(), L"");
    Ctrl('Z');
    EXPECT_EQ(edit->GetText(), L"ab");
}

TEST_F(EditBoxTest, TypingOverASelectionUndoesBackToTheSelection)
{
    auto edit = Make(CUIEdit::kText);
    harness_.Click(edit->m_hWnd);
    harness_.Type(L"hello");
    Ctrl('A');
    harness_.Type(L"x");
    EXPECT_EQ(edit->GetText(), L"x");
    Ctrl('Z');
    EXPECT_EQ(edit->GetText(), L"hello");
    // Undo restores the selection along with the text, so the field is as it was just before the x
    // was typed.
    EXPECT_TRUE(edit->HasSelection());
    // After SetText the old record is gone: Ctrl+Z changes nothing.
    edit->SetText(L"xyz", true);
    Ctrl('Z');
    EXPECT_EQ(edit->GetText(), L"xyz");
}

// Guards against text measuring that ignores trailing blanks: after "a " the caret would then stay
// where it was after "a".
TEST_F(EditBoxTest, EveryCharacterMovesTheCaretSpacesToo)
{
    auto edit = Make(CUIEdit::kText);
    harness_.Click(edit->m_hWnd);
    int last = harness_.CaretPos().x;
    for (wchar_t c : std::wstring(L"a b")) {
        harness_.Type(std::wstring(1, c));
        EXPECT_GT(harness_.CaretPos().x, last) << char(c);
        last = harness_.CaretPos().x;
    }
}

TEST_F(EditBoxTest, NumberFieldFilter)
{
    struct Case {
        const wchar_t* typed;
        const wchar_t* result;
    };
    // A minus counts only as the first character and a point only once, after a digit. So "1-2"
    // loses its minus, ".5" its point and "1.2.3" its second point, while "0." stays, as more
    // digits may follow.
    const Case cases[] = {{L"-12", L"-12"}, {L"1-2", L"12"},   {L".5", L"5"},  {L"1.2.3", L"1.23"},
                          {L"a1b", L"1"},   {L"--1", L"-1"},   {L"0.", L"0."}};
    for (const Case& c : cases) {
        auto edit = Make(CUIEdit::kNumber);
        harness_.Click(edit->m_hWnd);
        harness_.Type(c.typed);
        EXPECT_EQ(edit->GetText(), c.result) << os::ToUtf8(c.typed);
    }
}

// A number field selects, copies, cuts, pastes and undoes as a text field
// does; a paste keeps only what the field accepts.
TEST_F(EditBoxTest, NumberFieldTakesTheEditingKeys)
{
    struct Case {
        const char* keys;
        const wchar_t* clipboardBefore;
        const wchar_t* text;
        const wchar_t* clipboardAfter;
    };
    // Each letter is pressed with Control, in order, on a field holding 123. "AV" replaces it with
    // 98, the digits of 9a8. "X" without a selection changes neither text nor clipboard, and "AXZ"
    // brings back the text but leaves the cut text on the clipboard.
    const Case cases[] = {
        {"AC", L"", L"123", L"123"},      {"AX", L"", L"", L"123"},      {"AV", L"9a8", L"98", L"9a8"},
        {"V", L"4", L"1234", L"4"},       {"X", L"5", L"123", L"5"},     {"AXZ", L"", L"123", L"123"},
    };
    for (const Case& c : cases) {
        auto edit = Make(CUIEdit::kNumber);
        harness_.Click(edit->m_hWnd);
        harness_.Type(L"123");
        // Set anew for each case, so nothing copied by the case before can make this one pass.
        Clipboard::SetText(c.clipboardBefore);
        // The code of a capital letter is also its virtual key code, so the characters can be
        // passed on as keys.
        for (const char* key = c.keys; *key; ++key)
            Ctrl(*key);
        EXPECT_EQ(edit->GetText(), c.text) << c.keys;
        EXPECT_EQ(Clipboard::GetText().value_or(L""), c.clipboardAfter) << c.keys;
    }
}

TEST_F(EditBoxTest, PickOnlyFieldsHaveNoCaretAndAnnounceEveryPress)
{
    for (int type : {CUIEdit::kPickList, CUIEdit::kReadOnlyWithButton}) {
        parent_.notices.clear();
        auto edit = Make(type);
        harness_.Click(edit->m_hWnd, POINT{40, 15});
        harness_.Advance(GetDoubleClickTime() + 1);  // two presses, not a double press
        harness_.Click(edit->m_hWnd, POINT{40, 15});
        EXPECT_EQ(Count(ToolkitMsg::EditActivating, 0), 2) << type;
        // The window must not own the caret even after being clicked, and the typed letter below
        // must not get in.
        EXPECT_NE(harness_.CaretWindow(), edit->m_hWnd);
        harness_.Type(L"a");
        EXPECT_EQ(edit->GetText(), L"");
    }
}

TEST_F(EditBoxTest, LengthLimitAndPasteRules)
{
    auto edit = Make(CUIEdit::kText);
    // One short of the typing limit: the y is accepted as character 1000, and the z is refused
    // without a change notice.
    edit->SetText(std::wstring(999, L'x'), false);
    harness_.Click(edit->m_hWnd);
    parent_.notices.clear();
    harness_.Type(L"yz");
    EXPECT_EQ(edit->GetText().size(), 1000u);
    EXPECT_EQ(Count(ToolkitMsg::EditChanged, 0), 1);

    // Line breaks and other control characters never enter a one-line field.
    std::wstring text;
    for (int i = 0; i < 5000; ++i)
        text += (i % 50 == 49) ? L'\n' : wchar_t(L'a' + i % 26);
    Clipboard::SetText(text);
    edit->SetText(L"", false);
    Ctrl('V');
    // Every fiftieth of the 5000 characters is a line break, so 100 drop out and 4900 remain. That
    // is above the 1000 allowed for typing: a paste has its own cap, tested next with 1048576
    // characters.
    EXPECT_EQ(edit->GetText().size(), 5000u - 100u);
    EXPECT_EQ(edit->GetText().find(L'\n'), std::wstring::npos);

    Clipboard::SetText(std::wstring(1 << 20, L'w'));
    edit->SetText(L"", false);
    const auto started = std::chrono::steady_clock::now();
    Ctrl('V');
    EXPECT_EQ(edit->GetText().size(), CUIEdit::kPasteCap);
    // A generous bound that catches a paste whose cost grows much faster than its length.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
}

TEST_F(EditBoxTest, ChoosingAnOptionSendsOneNotice)
{
    auto edit = Make(CUIEdit::kCombo);
    edit->AddOption(L"px", 0, -1, -1);
    edit->AddOption(L"%", 1, -1, -1);
    harness_.Click(edit->m_hWnd, POINT{192, 15});
    ASSERT_NE(edit->OpenList(), nullptr);
    EXPECT_EQ(Count(ToolkitMsg::DropOpening, 0), 1);
    // Opening the list must not look to the parent like leaving the field, or it might finish the
    // edit too early.
    EXPECT_EQ(Count(ToolkitMsg::EditFocusLost, 0), 0);
    // The rectangle is filled in by the open list, so it is read after the opening click. A list
    // of two rows is not scrolled, so it serves as client coordinates unchanged.
    CUIDropOption& second = edit->GetOptions()[1];
    harness_.Click(edit->OpenList()->m_hWnd,
                   POINT{(second.rect.left + second.rect.right) / 2, (second.rect.top + second.rect.bottom) / 2});
    EXPECT_EQ(edit->OpenList(), nullptr);
    EXPECT_EQ(edit->GetText(), L"%");
    EXPECT_EQ(Count(ToolkitMsg::EditChanged, 2), 1);
    EXPECT_EQ(Count(ToolkitMsg::EditChanged, 0), 0);
    EXPECT_EQ(Count(ToolkitMsg::EditFocusLost, 0), 0);
    EXPECT_EQ(edit->GetSelectedOption()->value, 1);

    // Closed without a choice: nothing.
    parent_.notices.clear();
    harness_.Click(edit->m_hWnd, POINT{192, 15});
    ASSERT_NE(edit->OpenList(), nullptr);
    harness_.Click(parent_.m_hWnd, POINT{400, 250});
    EXPECT_EQ(edit->OpenList(), nullptr);
    EXPECT_EQ(Count(ToolkitMsg::EditChanged, 2), 0);
}

// The ids have a gap on purpose: from 102 the focus goes to the next higher id, 105, and from
// there, the highest, back to 101. The parent is told of each Tab as well.
TEST_F(EditBoxTest, TabMovesToTheNextIdAndWrapsAround)
{
    auto first = Make(CUIEdit::kText, 101, {10, 10, 110, 40});
    auto second = Make(CUIEdit::kText, 102, {10, 50, 110, 80});
    auto third = Make(CUIEdit::kText, 105, {10, 90, 110, 120});
    second->SetFocus();
    harness_.PressKey(VK_TAB);
    EXPECT_EQ(harness_.Focus(), third->m_hWnd);
    harness_.PressKey(VK_TAB);
    EXPECT_EQ(harness_.Focus(), first->m_hWnd);
    EXPECT_EQ(Count(ToolkitMsg::EditTab, 0), 2);
}

TEST_F(EditBoxTest, TextAreaShowsTheIBeamAndTheButtonTheArrow)
{
    auto edit = Make(CUIEdit::kTextWithButton);
    harness_.MoveTo(edit->m_hWnd, POINT{60, 15});
    EXPECT_EQ(harness_.Cursor(), LoadCursor(IDC_IBEAM));
    // The window class cursor is checked too, because default handling takes the cursor from there
    // when the pointer moves.
    EXPECT_EQ(HCURSOR(GetClassLongPtr(edit->m_hWnd, GCL_HCURSOR)), LoadCursor(IDC_IBEAM));
    harness_.MoveTo(edit->m_hWnd, POINT{195, 15});
    EXPECT_EQ(harness_.Cursor(), LoadCursor(IDC_ARROW));
    harness_.Click(edit->m_hWnd, POINT{195, 15});
    EXPECT_EQ(Count(ToolkitMsg::EditButton, 0), 1);
}

// A negative gap sets the label's column to that width whatever its text measures, so the text
// starts at 5 + 60 = 65. The label is set before the window is created.
TEST_F(EditBoxTest, NegativeGapIsAColumnWidth)
{
    auto edit = std::make_unique<CUIEdit>();
    edit->SetLabel(L"宽度", -60, CUIEdit::kLabelLeft);
    edit->Create(&parent_, {10, 10, 210, 40}, 1, CUIEdit::kText);
    EXPECT_EQ(edit->TextStart(), 5 + 60);
}

}
