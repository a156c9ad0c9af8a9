/*
 * Runs a tree control through mouse, keyboard, sorting, deletion and scrolling, and checks
 * selection, layout and the messages sent to its host. The fixture builds one open root with two
 * leaves, so rows 0, 1 and 2 are root, first and second. Helpers turn row numbers into click
 * points and list the host's messages in order. Input goes through the harness, and a Pump lets
 * the tree finish its work and repaint before the checks. Item pointers stay usable only until the
 * tree deletes the item.
 */
#include "support/ToolkitTestWindows.h"

#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "uikit/base/CUIToolkit.h"
#include "uikit/controls/CUITreeCtrl.h"

#include <gtest/gtest.h>

#include <functional>

using tavrotest::NoticeParent;

namespace tree_test {

using namespace os;

// A host that may act on a click before the tree's toggle notice arrives.
class TreeHost : public NoticeParent {
public:
    // The recording base class runs first, so a click is listed even when the callback then
    // deletes the clicked item. The callback runs inside the tree's own notification, before the
    // tree carries on.
    TreeHost() : NoticeParent({0, 0, 400, 400}) {}
    std::function<void()> onClicked;

protected:
    LRESULT OnUserMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const LRESULT result = NoticeParent::OnUserMessage(message, wParam, lParam);
        if (message == TreeMsg::Clicked && onClicked)
            onClicked();
        return result;
    }
};

// The item is handed to the tree by AddItem or AddChildItem, and the tests delete items only
// through the tree.
TreeItem* NewItem(const std::wstring& text, int key = 0)
{
    auto* item = new TreeItem;
    item->text = text;
    item->sortKey = key;
    return item;
}

// The items are created with the fixture, but become rows only when the constructor adds them.
struct TreeFixture : testing::Test {
    TestHarness harness;
    TreeHost host;
    CUITreeCtrl tree;
    TreeItem* root = NewItem(L"根");
    TreeItem* first = NewItem(L"first");
    TreeItem* second = NewItem(L"second");

    TreeFixture()
    {
        // This flag belongs to the shared toolkit object, so it is set before the tree is created
        // and cleared again in the destructor to keep it from reaching other tests.
        UIToolkit().ready = 1;
        tree.Create(&host, {0, 0, 300, 300}, 7);
        tree.AddItem(root, false);
        tree.AddChildItem(root, first, false);
        tree.AddChildItem(root, second, false);
        // Items are added without a refresh each, and the layout is then done once for all of
        // them.
        tree.RefreshLayout(true);
        harness.Pump();
    }
    ~TreeFixture() override { UIToolkit().ready = 0; }

    int Row() const { return tree.GetRowHeight(); }
    // The rows start 5 pixels below the top. With a row height of 24, for example, the middle of
    // row 2 is 5 + 48 + 12 = 65. The default x falls on the row itself, right of the expander
    // columns.
    POINT RowPoint(int row, int x = 80) const { return {x, 5 + row * Row() + Row() / 2}; }
    // Row 0 only; the children's expander column lies further right, at about x = 30.
    POINT Expander() const { return {10, 5 + Row() / 2}; }
    std::vector<UINT> Messages() const
    {
        std::vector<UINT> messages;
        for (const auto& notice : host.notices)
            messages.push_back(notice.message);
        return messages;
    }
    // Shift stays down through press and release, and the Pump comes after it is let go.
    void ShiftClick(POINT point)
    {
        harness.KeyDown(VK_SHIFT);
        harness.Click(tree.m_hWnd, point);
        harness.KeyUp(VK_SHIFT);
        harness.Pump();
    }
};

TEST_F(TreeFixture, ExpanderClickSendsClickThenToggleAndHidesChildren)
{
    harness.Click(tree.m_hWnd, Expander());
    harness.Pump();
    // The order matters to a host that acts on the click before the toggle, as the next test does.
    EXPECT_EQ(Messages(), (std::vector<UINT>{TreeMsg::Clicked, TreeMsg::Toggled}));
    EXPECT_EQ(host.notices.back().wParam, reinterpret_cast<WPARAM>(root));
    EXPECT_EQ(root->expanded, 0);
    // The expander opens and closes a row without selecting it.
    EXPECT_EQ(tree.GetSelectedCount(), 0);
    SIZE content;
    tree.GetContentSize(&content);
    // The content height counts only the shown rows, so a closed root leaves one.
    EXPECT_EQ(content.cy, Row());
    // The rows below the root are empty now.
    const POINT below = harness.ScreenPoint(tree.m_hWnd, RowPoint(1, 30));
    // Where the first child was, a click must find no row, and the pixel must be background again.
    harness.Click(tree.m_hWnd, RowPoint(1));
    harness.Pump();
    EXPECT_EQ(tree.GetSelectedCount(), 0);
    EXPECT_EQ(harness.ScreenPixel(below.x, below.y) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(TreeFixture, HostThatDeletesTheItemOnClickGetsNoToggle)
{
    // The root is deleted while the tree is still handling the click on it. The tree must notice
    // that the item is gone before it toggles it or names it in another notice.
    host.onClicked = [this] { tree.DeleteItem(root, true); };
    harness.Click(tree.m_hWnd, Expander());
    harness.Pump();
    EXPECT_EQ(Messages(), (std::vector<UINT>{TreeMsg::Clicked}));
    EXPECT_TRUE(tree.GetRoots().empty());
}

TEST_F(TreeFixture, SelectionByClickAndShift)
{
    harness.Click(tree.m_hWnd, RowPoint(1));
    ShiftClick(RowPoint(2));
    // Shift adds a row to the selection, and on a selected row takes it out again. The list keeps
    // the order of selecting.
    EXPECT_EQ(tree.GetSelectedItems(), (std::vector<TreeItem*>{first, second}));
    ShiftClick(RowPoint(1));
    EXPECT_EQ(tree.GetSelectedItems(), (std::vector<TreeItem*>{second}));
    // Each item's own flag has to agree with the list of selected items.
    EXPECT_EQ(first->selected, 0);
    // Selects the first child again, so the plain click that follows has two rows to replace with
    // the root.
    ShiftClick(RowPoint(1));
    harness.Click(tree.m_hWnd, RowPoint(0));
    harness.Pump();
    EXPECT_EQ(tree.GetSelectedItems(), (std::vector<TreeItem*>{root}));
    // Selecting a row that is already selected must not list it twice.
    tree.SelectItem(root, false);
    EXPECT_EQ(tree.GetSelectedCount(), 1);
}

TEST_F(TreeFixture, CollapsingKeepsHiddenSelectionUnlessShiftIsHeld)
{
    for (const bool shift : {false, true}) {
        // The previous pass left the root closed, so selection, open state and layout are reset
        // before each pass.
        tree.ClearSelection();
        root->expanded = 1;
        tree.RefreshLayout(true);
        // Far apart in time: two clicks, not a double click.
        harness.Advance(2000);
        harness.Pump();
        tree.SelectItem(first, false);
        if (shift)
            ShiftClick(Expander());
        else
            harness.Click(tree.m_hWnd, Expander());
        harness.Pump();
        EXPECT_EQ(root->expanded, 0);
        // A plain click leaves the hidden child selected, so a selected item need not be on a
        // visible row. With Shift the hidden child is dropped.
        EXPECT_EQ(tree.GetSelectedCount(), shift ? 0 : 1) << shift;
        EXPECT_EQ(first->selected, shift ? 0 : 1) << shift;
    }
}

TEST_F(TreeFixture, RightClickOnTheExpanderTogglesThenReports)
{
    harness.Click(tree.m_hWnd, Expander(), MouseButton::Right);
    harness.Pump();
    EXPECT_EQ(root->expanded, 0);
    const std::vector<UINT> messages = Messages();
    // Further messages may follow these two, so only the first two are fixed: the right click is
    // reported, then the toggle.
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[0], TreeMsg::RightClicked);
    EXPECT_EQ(messages[1], TreeMsg::Toggled);
}

TEST_F(TreeFixture, LeafExpanderColumnSelects)
{
    // A leaf has nothing to open, so a click in its expander column counts as a click on the row.
    harness.Click(tree.m_hWnd, POINT{30, RowPoint(1).y});
    harness.Pump();
    EXPECT_EQ(tree.GetSelectedItems(), (std::vector<TreeItem*>{first}));
}

TEST_F(TreeFixture, SortByKeyThenOrdinalText)
{
    tree.AddItem(NewItem(L"b", 1), false);
    tree.AddItem(NewItem(L"B", 1), false);
    tree.AddItem(NewItem(L"a", 0), false);
    tree.SortItems(nullptr);
    std::vector<std::wstring> texts;
    for (const TreeItem* item : tree.GetRoots())
        texts.push_back(item->text);
    // The root has key 0, so it sorts with "a" ahead of the two items with key 1. Equal keys
    // compare by character code: "a" comes before the Chinese character, and capital "B" before
    // "b".
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"a", L"根", L"B", L"b"}));
}

TEST_F(TreeFixture, DeletingAParentDropsItsSelectedChildren)
{
    tree.SelectItem(second, false);
    tree.SelectItem(root, false);
    tree.DeleteItem(root, true);
    // A child left in the selection would point to a deleted item, so deleting the root must clear
    // its whole branch from the list.
    EXPECT_EQ(tree.GetSelectedCount(), 0);
    EXPECT_TRUE(tree.GetRoots().empty());
}

// Counts destructions through a pointer, so the integer must outlive the object.
struct Counted {
    explicit Counted(int* count) : count_(count) {}
    ~Counted() { ++*count_; }
    int* count_;
};

TEST_F(TreeFixture, OwnedDataGoesWithItsItem)
{
    int destroyed = 0;
    // The item takes over the object. Deleting the children must destroy it exactly once and leave
    // the root without children.
    first->SetOwnedData(std::make_unique<Counted>(&destroyed));
    tree.DeleteChildItems(root, true);
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(root->children.empty());
}

// A tree of thousands of rows measures only the rows it shows; the content
// widens when a long row comes into view, so the horizontal bar reaches it.
TEST_F(TreeFixture, RowsAreMeasuredWhenShownAndTheContentWidensWithThem)
{
    constexpr int kRows = 2000;
    constexpr int kTreeWidth = 300;
    std::vector<TreeItem*> rows;
    for (int i = 0; i + 1 < kRows; ++i)
        rows.push_back(NewItem(L"图层 " + std::to_wstring(i)));
    // The one row wider than the tree comes last, out of view at first. With the 1999 rows before
    // it the branch has 2000.
    rows.push_back(NewItem(std::wstring(200, L'W')));
    for (TreeItem* row : rows)
        tree.AddChildItem(second, row, false);
    tree.RefreshLayout(true);
    tree.Redraw();
    harness.Pump();
    EXPECT_TRUE(rows.front()->textMeasured);
    EXPECT_FALSE(rows.back()->textMeasured);
    os::SIZE before;
    tree.GetContentSize(&before);
    // The width comes from measured rows alone, so it does not yet know about the long one.
    EXPECT_LT(before.cx, kTreeWidth);

    // The full content height is more than can be scrolled, so this goes to the bottom. The jump
    // skips the middle rows, which stay unmeasured.
    tree.SetScrollPosition(0, before.cy);
    harness.Pump();
    EXPECT_TRUE(rows.back()->textMeasured);
    EXPECT_FALSE(rows[kRows / 2]->textMeasured);
    os::SIZE after;
    tree.GetContentSize(&after);
    EXPECT_GT(after.cx, kTreeWidth);
    // Measuring a row changes the width only; the height is already right without it.
    EXPECT_EQ(after.cy, before.cy);
    tree.SetScrollPosition(after.cx, after.cy);
    harness.Pump();
    // A horizontal position above 0 is possible only because the content has become wider than the
    // tree.
    EXPECT_GT(tree.GetScrollPosition().x, 0);
}


// The keys walk the rows shown, top to bottom, and stop at either end; a
// closed row hides its children from them.
TEST_F(TreeFixture, ArrowsHomeAndEndMoveTheSelectionThroughTheShownRows)
{
    tree.SetFocus();
    // A pointer to a fixture member names the expected item, so the table can be read against
    // whichever fixture object is running.
    struct Step {
        int vk;
        TreeItem* TreeFixture::*selected;
    };
    // The first Down has no selection to start from and takes the top row. The fourth Down and the
    // second Up are at the ends of the list and change nothing.
    const Step steps[] = {
        {VK_DOWN, &TreeFixture::root},   {VK_DOWN, &TreeFixture::first}, {VK_DOWN, &TreeFixture::second},
        {VK_DOWN, &TreeFixture::second}, {VK_UP, &TreeFixture::first},   {VK_HOME, &TreeFixture::root},
        {VK_UP, &TreeFixture::root},     {VK_END, &TreeFixture::second},
    };
    for (const Step& step : steps) {
        harness.PressKey(step.vk);
        harness.Pump();
        EXPECT_EQ(tree.GetSelectedItems(), (std::vector<TreeItem*>{this->*step.selected})) << "key " << step.vk;
    }
    // Moving the selection by key is reported to the host like a click.
    EXPECT_EQ(Messages().back(), TreeMsg::Clicked);

    harness.PressKey(VK_HOME);
    // Left closes the selected root, which leaves it as the only row, so End stays on it. Right
    // opens it again, and Down then reaches the first child.
    harness.PressKey(VK_LEFT);
    harness.Pump();
    EXPECT_EQ(root->expanded, 0);
    harness.PressKey(VK_END);
    harness.Pump();
    EXPECT_EQ(tree.GetSelectedItems(), (std::vector<TreeItem*>{root}));
    harness.PressKey(VK_RIGHT);
    harness.PressKey(VK_DOWN);
    harness.Pump();
    EXPECT_EQ(root->expanded, 1);
    EXPECT_EQ(tree.GetSelectedItems(), (std::vector<TreeItem*>{first}));
    // Right and Left on a leaf leave it as it is.
    harness.PressKey(VK_LEFT);
    harness.PressKey(VK_RIGHT);
    harness.Pump();
    EXPECT_EQ(tree.GetSelectedItems(), (std::vector<TreeItem*>{first}));
    EXPECT_EQ(root->expanded, 1);
}

// Up with nothing selected starts from the bottom row.
TEST_F(TreeFixture, UpWithNothingSelectedSelectsTheLastRow)
{
    tree.SetFocus();
    harness.PressKey(VK_UP);
    harness.Pump();
    EXPECT_EQ(tree.GetSelectedItems(), (std::vector<TreeItem*>{second}));
}

// Enter on a selected row tells the parent what a double click does; with
// none selected the tree leaves Enter to its dialog.
TEST_F(TreeFixture, EnterOnTheSelectedRowReportsADoubleClick)
{
    tree.SetFocus();
    // The dialog asks the focused control with this message whether it wants a key. Without the
    // all-keys answer, Enter goes to the dialog's default button. Arrow keys are claimed even with
    // nothing selected.
    EXPECT_EQ(SendMessage(tree.m_hWnd, WM_GETDLGCODE, WPARAM(VK_RETURN), 0) & DLGC_WANTALLKEYS, 0);
    EXPECT_NE(SendMessage(tree.m_hWnd, WM_GETDLGCODE, 0, 0) & DLGC_WANTARROWS, 0);
    harness.PressKey(VK_RETURN);
    harness.Pump();
    EXPECT_TRUE(Messages().empty());
    // Down selects the root, which sends the first message; the tree now claims Enter as well, and
    // Enter sends the second.
    harness.PressKey(VK_DOWN);
    EXPECT_NE(SendMessage(tree.m_hWnd, WM_GETDLGCODE, WPARAM(VK_RETURN), 0) & DLGC_WANTALLKEYS, 0);
    harness.PressKey(VK_RETURN);
    harness.Pump();
    EXPECT_EQ(Messages(), (std::vector<UINT>{TreeMsg::Clicked, TreeMsg::DoubleClicked}));
}

// The focused tree is framed, so Tab shows where it went even before a row
// is selected.
TEST_F(TreeFixture, FocusFramesTheTree)
{
    // The tree is 300 high, so this point is just inside its bottom edge, where the frame is
    // drawn.
    const POINT corner = harness.ScreenPoint(tree.m_hWnd, POINT{150, 298});
    harness.Pump();
    // Taken before the tree has the focus, and compared again after the focus returns to the host,
    // so the frame must also be removed.
    const std::uint32_t without = harness.ScreenPixel(corner.x, corner.y) & 0xFFFFFF;
    tree.SetFocus();
    harness.Pump();
    EXPECT_NE(harness.ScreenPixel(corner.x, corner.y) & 0xFFFFFF, without);
    host.SetFocus();
    harness.Pump();
    EXPECT_EQ(harness.ScreenPixel(corner.x, corner.y) & 0xFFFFFF, without);
}

}
