// The standard controls driven with the mouse and keys: what each one
// tells its parent, and what it holds afterwards.
#include "platform/os/TestHarness.h"
#include "platform/os/controls/CButton.h"
#include "platform/os/controls/CColorButton.h"
#include "platform/os/controls/CComboBox.h"
#include "platform/os/controls/CEdit.h"
#include "platform/os/controls/CGroupBox.h"
#include "platform/os/controls/CListBox.h"
#include "platform/os/controls/CPropertyGridCtrl.h"
#include "platform/os/controls/CSliderCtrl.h"
#include "platform/os/controls/CTreeCtrl.h"
#include "platform/os/controls/ControlClass.h"
#include "platform/os/controls/ControlMessages.h"
#include "platform/os/controls/CColorDialog.h"
#include "platform/os/controls/CPlainMessageBox.h"

#include <gtest/gtest.h>

namespace standard_controls_test {

using namespace os;

// One message from a child, reduced to plain numbers. The defaulted comparison lets a test check
// the whole list, order included, in one expectation.
struct Notice {
    UINT message;
    int id;
    int code;
    bool operator==(const Notice&) const = default;
};

// Lets a failed expectation print the numbers; it has to be in the namespace of Notice for the
// test library to find it.
std::ostream& operator<<(std::ostream& out, const Notice& n)
{
    return out << "{" << n.message << ", " << n.id << ", " << n.code << "}";
}

// A top-level window that records what its children tell it.
class Recorder : public CWnd {
public:
    Recorder()
    {
        // The class has to exist before CreateEx can make a window of it.
        ControlClass::Ensure(L"TestRecorder");
        CreateEx(0, L"TestRecorder", L"", WS_POPUP | WS_VISIBLE, {100, 100, 700, 500}, nullptr, 0);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_COMMAND:
            // WM_COMMAND packs the child's id in the low word and the notification code in the
            // high word.
            notices.push_back({message, int(LOWORD(wParam)), int(HIWORD(wParam))});
            return 0;
        case WM_HSCROLL:
            // A scroll message carries the control's handle instead of its id, so the id is looked
            // up. The low word is the TB_ code; the position in the high word is not recorded.
            notices.push_back({message, GetDlgCtrlIDOf(HWND(lParam)), int(LOWORD(wParam))});
            return 0;
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            notices.push_back({message, int(header->idFrom), header->code});
            // The larger struct may be read only once the code shows that this is a tree
            // selection; other notifications guarantee just the NMHDR part.
            if (header->code == TVN_SELCHANGED)
                lastTreeItem = reinterpret_cast<const NMTREEVIEW*>(lParam)->itemNew;
            return 0;
        }
        default:
            return Default(message, wParam, lParam);
        }
    }
    static int GetDlgCtrlIDOf(HWND hwnd) { return os::GetDlgCtrlID(hwnd); }

    std::vector<Notice> notices;
    HTREEITEM lastTreeItem = nullptr;
};

class StandardControlsTest : public ::testing::Test {
protected:
    // Comes before parent, because members are built in order and the recorder's constructor
    // creates a window, which needs the harness's window system. Destruction runs the other way
    // round.
    TestHarness harness{SIZE{800, 600}};
    Recorder parent;
};

TEST_F(StandardControlsTest, PushButtonClicksOnlyWhenReleasedInside)
{
    CButton button;
    ASSERT_TRUE(button.Create(L"OK", WS_VISIBLE, {10, 10, 90, 35}, &parent, 7));
    harness.Click(button.m_hWnd);
    POINT inside = harness.ScreenPoint(button.m_hWnd);
    // The button is 80 wide, so a release 200 to the right of the press is outside it and must not
    // click.
    harness.Press(inside);
    harness.MoveTo(POINT{inside.x + 200, inside.y});
    harness.Release(POINT{inside.x + 200, inside.y});
    // The button still has the focus from the mouse, so the space bar clicks it.
    harness.PressKey(VK_SPACE);
    button.EnableWindow(false);
    harness.Click(button.m_hWnd);
    // One notice comes from the first click and one from the space bar; the release outside and
    // the click on the disabled button add none.
    EXPECT_EQ(parent.notices, (std::vector<Notice>{{WM_COMMAND, 7, int(BN_CLICKED)}, {WM_COMMAND, 7, int(BN_CLICKED)}}));
}

TEST_F(StandardControlsTest, CheckBoxTicksAndUnticks)
{
    CButton box;
    ASSERT_TRUE(box.Create(L"开启", WS_VISIBLE | BS_AUTOCHECKBOX, {10, 10, 90, 30}, &parent, 8));
    // BS_AUTOCHECKBOX changes the tick by itself: Recorder only logs the notice and never sets the
    // check.
    harness.Click(box.m_hWnd);
    EXPECT_EQ(box.GetCheck(), int(BST_CHECKED));
    harness.PressKey(VK_SPACE);
    EXPECT_EQ(box.GetCheck(), int(BST_UNCHECKED));
    EXPECT_EQ(parent.notices.size(), 2u);
}

TEST_F(StandardControlsTest, DropDownListChoosesFromItsList)
{
    CComboBox list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | CBS_DROPDOWNLIST, {10, 10, 150, 200}, &parent, 9));
    for (const wchar_t* text : {L"Solid", L"Dashed", L"Dotted", L"DashDot"})
        list.AddString(text);
    list.SetCurSel(0);
    harness.Click(list.m_hWnd);
    ASSERT_TRUE(list.GetDroppedState());
    // Escape closes the list without a notice. The earlier SetCurSel(0) was silent too, so the
    // list of notices is still empty.
    harness.PressKey(VK_ESCAPE);
    EXPECT_FALSE(list.GetDroppedState());
    EXPECT_TRUE(parent.notices.empty()) << "dismissing chooses nothing";

    harness.Click(list.m_hWnd);
    RECT field = list.GetWindowRect();
    // The list opens just below the field. Two item heights plus 5 pixels lands in the third row,
    // entry 2.
    harness.ClickAt(POINT{field.left + 20, field.bottom + 2 * CPopupList::kItemHeight + 5});
    EXPECT_FALSE(list.GetDroppedState());
    EXPECT_EQ(list.GetCurSel(), 2);
    EXPECT_EQ(list.GetLBText(2), L"Dotted");
    // The first Down moves from 2 to 3 and tells the parent; the second finds no further entry and
    // stays silent. With the mouse choice that makes the two notices expected below.
    harness.PressKey(VK_DOWN);
    harness.PressKey(VK_DOWN);
    EXPECT_EQ(list.GetCurSel(), 3);
    EXPECT_EQ(parent.notices, (std::vector<Notice>(2, {WM_COMMAND, 9, int(CBN_SELCHANGE)})));
}

TEST_F(StandardControlsTest, ListBoxSelectsByClickAndKeysAndScrollsToTheSelection)
{
    // Room for four entries, under a group box made after it: the box takes no clicks.
    CListBox list;
    // The height is 2 + 4 * kItemHeight: four rows and one pixel of border above and below. The 1
    // in the click positions steps over the upper border.
    ASSERT_TRUE(list.Create(WS_VISIBLE | LBS_NOTIFY, {10, 20, 150, 22 + 4 * CListBox::kItemHeight}, &parent, 10));
    CGroupBox group;
    ASSERT_TRUE(group.Create(L"参数属性", WS_VISIBLE, {5, 5, 200, 120}, &parent, 11));
    for (const wchar_t* text : {L"id", L"title", L"body", L"hits", L"pubdate", L"recommend"})
        list.AddString(text);
    EXPECT_EQ(list.GetCurSel(), -1);
    // One item height below the first row, so this hits entry 1.
    harness.Click(list.m_hWnd, POINT{20, 1 + CListBox::kItemHeight + 5});
    EXPECT_EQ(list.GetCurSel(), 1);
    harness.Click(list.m_hWnd, POINT{20, 1 + CListBox::kItemHeight + 5});
    // The first End moves the selection to entry 5 and notifies; the second changes nothing and is
    // silent.
    harness.PressKey(VK_END);
    harness.PressKey(VK_END);
    EXPECT_EQ(list.GetCurSel(), 5);
    EXPECT_EQ(list.GetText(5), L"recommend");
    // With six entries and room for four, showing the last one puts entry 6 - 4 = 2 at the top.
    // The click on the first row below therefore picks entry 2, not entry 0.
    EXPECT_EQ(list.GetTopIndex(), 2) << "the selection scrolls into view";
    harness.Click(list.m_hWnd, POINT{20, 1 + 5});
    EXPECT_EQ(list.GetCurSel(), 2) << "a click picks the entry shown there";
    // An index past the end returns LB_ERR and also clears the selection, without a notice.
    EXPECT_EQ(list.SetCurSel(9), LB_ERR);
    EXPECT_EQ(list.GetCurSel(), -1);
    list.ResetContent();
    EXPECT_EQ(list.GetCount(), 0);
    // Each click tells, the selected entry's too; a key only when it moves the selection.
    EXPECT_EQ(parent.notices, (std::vector<Notice>(4, {WM_COMMAND, 10, int(LBN_SELCHANGE)})));
}

TEST_F(StandardControlsTest, SliderReportsEveryMove)
{
    CSliderCtrl slider;
    ASSERT_TRUE(slider.Create(WS_VISIBLE, {10, 10, 266, 40}, &parent, 10));
    slider.SetRange(0, 255);
    // Setting the position from code tells the parent nothing: the first code expected below
    // belongs to the Left key.
    slider.SetPos(255);
    os::SetFocus(slider.m_hWnd);
    harness.PressKey(VK_LEFT);
    EXPECT_EQ(slider.GetPos(), 254);
    harness.PressKey(VK_HOME);
    EXPECT_EQ(slider.GetPos(), 0);
    // The thumb is at the far left after Home, so x 200 is beside it. The page is 51, a fifth of
    // the range of 255.
    harness.Click(slider.m_hWnd, POINT{200, 15});
    EXPECT_EQ(slider.GetPos(), 51) << "a click beside the thumb moves a page";
    // 51 * 245 / 255 = 49, and 5 more puts the pointer at x 54, on the thumb, so the press starts
    // a drag instead of moving another page.
    POINT thumb = harness.ScreenPoint(slider.m_hWnd, POINT{int(51 * 245 / 255) + 5, 15});
    // The target is far beyond the slider's end; the position must stop at 255.
    harness.Drag(thumb, POINT{thumb.x + 1000, thumb.y});
    EXPECT_EQ(slider.GetPos(), 255);
    std::vector<int> codes;
    for (const Notice& n : parent.notices)
        codes.push_back(n.code);
    // Left, Home and the page click give a pair of codes each, which makes six. The drag adds at
    // least one TB_THUMBTRACK and then its two closing codes, so nine is the least; the number of
    // track codes is left open.
    ASSERT_GE(codes.size(), 9u);
    EXPECT_EQ(std::vector<int>(codes.begin(), codes.begin() + 6),
              (std::vector<int>{TB_LINEUP, TB_ENDTRACK, TB_TOP, TB_ENDTRACK, TB_PAGEDOWN, TB_ENDTRACK}));
    EXPECT_EQ(codes[6], TB_THUMBTRACK);
    EXPECT_EQ(std::vector<int>(codes.end() - 2, codes.end()), (std::vector<int>{TB_THUMBPOSITION, TB_ENDTRACK}));
}

TEST_F(StandardControlsTest, TreeSelectsExpandsAndNotifies)
{
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_VISIBLE, {10, 10, 200, 300}, &parent, 11));
    HTREEITEM root = tree.InsertItem(L"常规");
    HTREEITEM first = tree.InsertItem(L"基本", root);
    HTREEITEM second = tree.InsertItem(L"Margin", root);
    // Row 0 is the root and there is no row 1 while it is collapsed.
    EXPECT_EQ(tree.ItemAtRow(1), nullptr) << "children stay hidden until expanded";
    tree.Expand(root, TVE_EXPAND);
    // Read after Expand, since the item has a row on screen only then.
    RECT r = tree.GetItemRect(second);
    harness.Click(tree.m_hWnd, POINT{60, (r.top + r.bottom) / 2});
    EXPECT_EQ(tree.GetSelectedItem(), second);
    EXPECT_EQ(parent.lastTreeItem, second);
    harness.PressKey(VK_UP);
    EXPECT_EQ(parent.lastTreeItem, first);
    // On an item without children, Left moves the selection to the parent.
    harness.PressKey(VK_LEFT);
    EXPECT_EQ(parent.lastTreeItem, root);
    // On the expanded root, Left collapses it instead. The selection does not move, so the count
    // of notices stays at three: the click, Up and the first Left.
    harness.PressKey(VK_LEFT);
    EXPECT_EQ(tree.ItemAtRow(1), nullptr);
    EXPECT_EQ(parent.notices, (std::vector<Notice>(3, {WM_NOTIFY, 11, TVN_SELCHANGED})));
}

TEST_F(StandardControlsTest, EditTypesAndReplacesTheSelection)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_VISIBLE, {10, 10, 200, 32}, &parent, 12));
    // Typing abc, deleting the c, going Home and typing x gives xab.
    harness.TypeInto(edit.m_hWnd, L"abc");
    harness.PressKey(VK_BACK);
    harness.PressKey(VK_HOME);
    harness.Type(L"x");
    EXPECT_EQ(edit.GetWindowText(), L"xab");
    // From 0 to -1 selects the whole text, so the first character typed replaces it and the second
    // is added after it.
    edit.SetSel(0, -1);
    harness.Type(L"路径");
    EXPECT_EQ(edit.GetWindowText(), L"路径");
    EXPECT_EQ(harness.CaretWindow(), edit.m_hWnd);
    size_t changes = 0;
    for (const Notice& n : parent.notices)
        changes += n.code == int(EN_CHANGE) ? 1 : 0;
    // One change for each step that alters the text: three for abc, one for Backspace, one for x
    // and two for the last two characters. Home and SetSel count for nothing.
    EXPECT_EQ(changes, 7u);
}

TEST_F(StandardControlsTest, ColourButtonTakesAPaletteOrChosenColour)
{
    CColorButton button;
    ASSERT_TRUE(button.Create(WS_VISIBLE, {10, 10, 110, 34}, &parent, 13));
    button.EnableAutomaticButton(L"默认值", RGB(1, 2, 3));
    button.EnableOtherButton(L"其它颜色");
    button.SetColor(CColorButton::kAutomatic);
    // The automatic choice is shown as the colour given to EnableAutomaticButton.
    EXPECT_EQ(button.GetShownColor(), RGB(1, 2, 3));

    harness.Click(button.m_hWnd);
    // The cell is looked up after the click, when the palette has been opened.
    RECT cell = button.Palette().CellRect(16);
    harness.Click(button.Palette().m_hWnd, POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
    EXPECT_EQ(button.GetColor(), CColorPalette::StandardColor(16));

    harness.Click(button.m_hWnd);
    RECT other = button.Palette().OtherRect();
    // Registered before the click that opens the chooser, so that the steps are ready when a
    // window with this caption appears.
    harness.WhenShown(L"颜色", [&](HWND chooser) {
        harness.TypeInto(harness.FindById(chooser, CColorDialog::kIdGreen), L"300");
        harness.Click(harness.FindById(chooser, IDOK));
    });
    harness.Click(button.Palette().m_hWnd, POINT{(other.left + other.right) / 2, (other.top + other.bottom) / 2});
    // Only green is typed in. Red 255 and blue 0 are what the chooser already held, and the 300 is
    // limited to 255.
    EXPECT_EQ(button.GetColor(), RGB(255, 255, 0));
    EXPECT_EQ(parent.notices, (std::vector<Notice>(2, {WM_COMMAND, 13, int(BN_CLICKED)})));
}

TEST_F(StandardControlsTest, PropertyGridEditsInPlaceAndMarksChanges)
{
    CPropertyGridCtrl grid;
    ASSERT_TRUE(grid.Create(WS_VISIBLE, {10, 10, 410, 300}, &parent, 14));
    grid.MarkModifiedProperties(true);
    auto group = CPropertyGridProperty::Group(L"常规");
    group->AddSubItem(CPropertyGridProperty::Integer(L"端口", 8077, L"描述"));
    group->AddSubItem(CPropertyGridProperty::Bool(L"启动", true, L""));
    auto choice = CPropertyGridProperty::Text(L"格式", L"默认", L"");
    choice->AddOption(L"默认");
    choice->AddOption(L"收缩");
    group->AddSubItem(std::move(choice));
    grid.AddProperty(std::move(group));

    // Clicks aim at the middle of a rectangle, so the test does not depend on exact borders.
    auto centre = [](const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; };
    CPropertyGridProperty* port = grid.FindProperty(L"端口");
    // A click on the name selects the row; the click on the value then starts editing in place.
    harness.Click(grid.m_hWnd, centre(grid.NameRect(port)));
    harness.Click(grid.m_hWnd, centre(grid.ValueRect(port)));
    // Typing replaces the value shown: further down, typing 9000 and pressing Enter gives 9000,
    // not digits added to 8077. Here the x makes the text no number, so Enter must not store it.
    harness.Type(L"x1");
    harness.PressKey(VK_RETURN);
    EXPECT_EQ(port->GetInt(), 8077) << "not a number: the value stays";
    harness.Click(grid.m_hWnd, centre(grid.ValueRect(port)));
    harness.Type(L"9000");
    harness.PressKey(VK_ESCAPE);
    EXPECT_EQ(port->GetInt(), 8077) << "Esc drops the typing";
    harness.Click(grid.m_hWnd, centre(grid.ValueRect(port)));
    harness.Type(L"9000");
    harness.PressKey(VK_RETURN);
    EXPECT_EQ(port->GetInt(), 9000);
    EXPECT_TRUE(port->IsModified());

    CPropertyGridProperty* start = grid.FindProperty(L"启动");
    // Double-clicking a Bool value flips it, from true to false, with no typing or Enter.
    harness.DoubleClick(grid.m_hWnd, centre(grid.ValueRect(start)));
    EXPECT_FALSE(start->GetBool());

    CPropertyGridProperty* format = grid.FindProperty(L"格式");
    harness.Click(grid.m_hWnd, centre(grid.NameRect(format)));
    harness.Click(grid.m_hWnd, centre(grid.DropButtonRect(format)));
    RECT value = grid.ValueRect(format);
    // The options open below the value, so one item height plus 5 pixels is in the second row, the
    // entry 收缩. The point is in the grid's client coordinates and has to be converted, because
    // ClickAt takes a screen point.
    POINT below{value.left + 10, value.bottom + CPopupList::kItemHeight + 5};
    grid.ClientToScreen(&below);
    harness.ClickAt(below);
    EXPECT_EQ(format->GetValueText(), L"收缩");
    // Only the modified mark is checked after this, not the value itself.
    grid.ResetOriginalValues();
    EXPECT_FALSE(format->IsModified());
}

TEST_F(StandardControlsTest, PlainMessageBoxAnswersWithTheButtonPressed)
{
    // The handler is shared beyond this test, so the old one is kept here and put back at the end.
    // The checks in between are EXPECT, which do not return early, so the last line is reached
    // even when one fails.
    PromptHandler previous = SetPromptHandler(nullptr);
    CPlainMessageBox::Install();
    for (PromptAnswer answer : {PromptAnswer::Ok, PromptAnswer::Cancel}) {
        // Has to be set before AskUser, which gives its answer only once a button in the box has
        // been pressed.
        harness.WhenShown(L"Faultpost", [&](HWND box) {
            EXPECT_NE(harness.FindByCaption(L"Faultpost/正在提交BUG，确定要 退出？"), nullptr);
            // The PromptAnswer values double as the ids of the buttons, so the answer wanted also
            // finds the button to click.
            harness.Click(harness.FindById(box, int(answer)));
        });
        EXPECT_EQ(AskUser({L"正在提交BUG，确定要 退出？", L"Faultpost", kPromptOkCancel, PromptStyle::Plain}), answer);
    }
    SetPromptHandler(std::move(previous));
}

// Tab and Shift+Tab walk the box's buttons and come round; Enter presses
// the focused one, Escape cancels.
TEST_F(StandardControlsTest, PlainMessageBoxKeysWalkAndPressItsButtons)
{
    // One key stroke, with or without Shift held down around it.
    struct Press {
        int vk;
        bool shift;
    };
    struct Case {
        const char* name;
        std::vector<Press> keys;
        PromptAnswer answer;
    };
    const Press tab{VK_TAB, false};
    const Press backTab{VK_TAB, true};
    const Press enter{VK_RETURN, false};
    // The box has two buttons and the focus starts on the first. One Tab reaches 取消, two come back
    // to 确定, and one Shift+Tab goes round the other way to 取消.
    const Case cases[] = {
        {"Enter on the first button", {enter}, PromptAnswer::Ok},
        {"Tab to 取消, Enter", {tab, enter}, PromptAnswer::Cancel},
        {"Tab round to 确定, Enter", {tab, tab, enter}, PromptAnswer::Ok},
        {"Shift+Tab back to 取消, Enter", {backTab, enter}, PromptAnswer::Cancel},
        {"Escape", {{VK_ESCAPE, false}}, PromptAnswer::Cancel},
    };
    PromptHandler previous = SetPromptHandler(nullptr);
    CPlainMessageBox::Install();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness.WhenShown(L"Faultpost", [&](HWND) {
            for (const Press& press : c.keys) {
                // Shift is held only for this one key, so an Enter that follows a Shift+Tab is a
                // plain Enter.
                if (press.shift)
                    harness.KeyDown(VK_SHIFT);
                harness.PressKey(press.vk);
                if (press.shift)
                    harness.KeyUp(VK_SHIFT);
                // Lets the box handle this key, and move its focus, before the next one is sent.
                harness.Pump();
            }
        });
        EXPECT_EQ(AskUser({L"正在提交BUG，确定要 退出？", L"Faultpost", kPromptOkCancel, PromptStyle::Plain}), c.answer);
    }
    SetPromptHandler(std::move(previous));
}

}
