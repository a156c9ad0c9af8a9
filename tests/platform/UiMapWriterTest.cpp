// The screen map written when TAVRO_UI_MAP names a file: every visible
// window with its state and the items it draws, in screen pixels clipped to
// what the ancestors leave visible, read back by the tests' own reader; and
// written again only when something it lists changes.
#include "RecordingWindow.h"

#include "platform/os/ItemSink.h"
#include "platform/os/TestHarness.h"
#include "support/TempDir.h"
#include "support/UiMap.h"

#include <gtest/gtest.h>

namespace ui_map_writer_test {

using namespace os;
using tavrotest::UiMap;
using tavrotest::UiNode;

// A window whose description is set by the test through public fields. DescribeItems passes them
// to the sink and keeps no state, so a changed field shows up only when the windows are described
// again.
class DescribedWindow : public tavrotest::RecordingWindow {
public:
    void DescribeItems(ItemSink& sink) const override
    {
        // When this is unset nothing is passed, and the map shows the window's own text, as it
        // does for the main window below.
        if (shownText)
            sink.Text(*shownText);
        sink.Checked(checked);
        for (const DescribedItem& item : items)
            sink.Item(item);
    }

    std::optional<std::wstring> shownText;
    bool checked = false;
    std::vector<DescribedItem> items;
};

class UiMapWriterTest : public testing::Test {
protected:
    // Reads the file afresh on each call, so a map held from an earlier call can be compared with
    // the current one.
    std::optional<UiMap> Read() const { return tavrotest::UiMapFile(file_).Read(); }

    tavrotest::TempDir folder_;
    const std::filesystem::path file_ = folder_ / "map";
    // The order of these members matters: the folder gives the path, the path gives the variable,
    // and the variable is set before the harness is built.
    tavrotest::ScopedEnv variable_{"TAVRO_UI_MAP", file_.string()};
    TestHarness harness_{{800, 600}};
};

TEST_F(UiMapWriterTest, ListsTheVisibleWindowsAndTheirItemsWhereTheScreenShowsThem)
{
    DescribedWindow main;
    // The client area is 400x300 with its corner at (100, 50) on the screen, so 100 and 50 are
    // added to the item and child positions below.
    main.CreatePopup({100, 50, 500, 350});
    // The tab and the backslash check that special characters in a text survive writing and
    // reading.
    SetWindowText(main.m_hWnd, L"主窗口\tA\\B");
    // The first item {10, 10, 110, 30} becomes {110, 60, 210, 80}. The last, {350, 280, 450, 320},
    // would become {450, 330, 550, 370} and is cut to the client's edge at 500 and 350. Level 1
    // places the third item under the first.
    main.items = {{.text = L"行一", .rect = {10, 10, 110, 30}, .id = 7, .checked = true},
                  {.text = L"above the client", .rect = {0, -40, 50, -10}},
                  {.text = L"子行", .rect = {20, 30, 110, 50}, .level = 1, .enabled = false, .selected = true},
                  {.text = L"half out", .rect = {350, 280, 450, 320}}};
    DescribedWindow field;
    field.CreateChild(main.m_hWnd, {10, 100, 200, 200}, 3, L"window text");
    // The described text takes the place of the window text given at creation.
    field.shownText = L"shown text";
    DescribedWindow hidden;
    hidden.CreateChild(main.m_hWnd, {10, 210, 100, 250}, 4);
    ShowWindow(hidden.m_hWnd, SW_HIDE);
    DescribedWindow corner;
    // Moves to {450, 300, 550, 400} on the screen and is cut to {450, 300, 500, 350}. Being
    // disabled, it ends up with no flags at all.
    corner.CreateChild(main.m_hWnd, {350, 250, 450, 350}, 5);
    EnableWindow(corner.m_hWnd, false);
    DescribedWindow outside;
    // Starts at x 420 in a client that is 400 wide, so no part of it is visible.
    outside.CreateChild(main.m_hWnd, {420, 10, 480, 40}, 6);
    DescribedWindow tip;
    tip.CreatePopup({600, 0, 700, 100}, WS_EX_TOPMOST);
    tip.checked = true;
    // Gives the F flag to the field, while the A flag goes to the main window above it.
    SetFocus(field.m_hWnd);
    harness_.Pump();

    const std::optional<UiMap> map = Read();
    ASSERT_TRUE(map);
    EXPECT_GT(map->Serial(), 0u);
    EXPECT_EQ(map->ScreenWidth(), 800);
    EXPECT_EQ(map->ScreenHeight(), 600);
    struct Expected {
        int depth;
        bool item;
        int id;
        int left, top, right, bottom;
        std::string flags;
        std::string text;
        int parent;
    };
    // Topmost first; a window's items, then its children topmost first
    // (the last made is on top); the hidden child, the child beyond the
    // client and the item above it are left out.
    const Expected expected[] = {
        {0, false, 0, 600, 0, 700, 100, "ECT", "", -1},
        {0, false, 0, 100, 50, 500, 350, "EA", "主窗口\tA\\B", -1},
        {1, true, 7, 110, 60, 210, 80, "EC", "行一", 1},
        {2, true, 0, 120, 80, 210, 100, "S", "子行", 2},
        {1, true, 0, 450, 330, 500, 350, "E", "half out", 1},
        {1, false, 5, 450, 300, 500, 350, "-", "", 1},
        {1, false, 3, 110, 150, 300, 250, "EF", "shown text", 1},
    };
    // Stops the test when the counts differ, since the loop below indexes both lists together.
    ASSERT_EQ(map->Nodes().size(), std::size(expected)) << map->Text();
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const UiNode& node = map->Nodes()[i];
        const Expected& want = expected[i];
        // The letters are added in the fixed order EFACSMT, so the expected strings have to be
        // written in that order.
        std::string flags;
        for (const auto& [holds, letter] : {std::pair{node.enabled, 'E'}, {node.focused, 'F'}, {node.active, 'A'},
                                            {node.checked, 'C'}, {node.selected, 'S'}, {node.modal, 'M'},
                                            {node.topmost, 'T'}})
            if (holds)
                flags += letter;
        EXPECT_EQ(node.depth, want.depth) << i;
        EXPECT_EQ(node.item, want.item) << i;
        EXPECT_EQ(node.id, want.id) << i;
        EXPECT_EQ((std::vector{node.left, node.top, node.right, node.bottom}),
                  (std::vector{want.left, want.top, want.right, want.bottom})) << i;
        EXPECT_EQ(flags.empty() ? "-" : flags, want.flags) << i;
        EXPECT_EQ(node.text, want.text) << i;
        EXPECT_EQ(node.parent, want.parent) << i;
        EXPECT_EQ(node.className, want.item ? "item" : "ui_map_writer_test::DescribedWindow") << i;
    }
    // The reader's look-ups on the same map.
    EXPECT_EQ(map->FindText("子行")->index, 3);
    // The id 3 was given when the child was created, and the text found is the described one.
    EXPECT_EQ(map->FindId(3)->text, "shown text");
    EXPECT_EQ(map->FindWindow("主窗口\tA\\B")->index, 1);
    EXPECT_EQ(map->FindPath({"主窗口\tA\\B", "行一", "子行"})->index, 3);
    // The two items are siblings under the main window, and a path must go from parent to child.
    EXPECT_FALSE(map->FindPath({"行一", "half out"}));
    // Counts the nested item as well; the one above the client was never listed.
    EXPECT_EQ(map->Items(map->Nodes()[1]).size(), 3u);
    // Climbs from the nested item through its parent item, node 2, to the window at node 1.
    EXPECT_EQ(map->TopLevel(map->Nodes()[3]).index, 1);
}

TEST_F(UiMapWriterTest, IsWrittenAgainOnlyWhenWhatItListsChanges)
{
    DescribedWindow main;
    main.CreatePopup({0, 0, 300, 200});
    main.items = {{.text = L"一", .rect = {0, 0, 50, 20}}};
    harness_.Pump();
    const std::optional<UiMap> first = Read();
    ASSERT_TRUE(first);

    // A new frame that changes nothing listed leaves the file as it was.
    InvalidateRect(main.m_hWnd, nullptr, false);
    harness_.Pump();
    EXPECT_EQ(Read()->Serial(), first->Serial());

    // Changing the field alone tells the window system nothing, so the window is invalidated to
    // get a new frame, and with it a new description.
    main.items.front().selected = true;
    InvalidateRect(main.m_hWnd, nullptr, false);
    harness_.Pump();
    const std::optional<UiMap> selected = Read();
    ASSERT_TRUE(selected);
    EXPECT_GT(selected->Serial(), first->Serial());
    EXPECT_TRUE(selected->FindText("一")->selected);

    // The item starts at x 0 in the window, so moving the window to x 10 puts the item's left edge
    // at 10 on the screen.
    MoveWindow(main.m_hWnd, 10, 20, 300, 200, true);
    harness_.Pump();
    const std::optional<UiMap> moved = Read();
    ASSERT_TRUE(moved);
    EXPECT_GT(moved->Serial(), selected->Serial());
    EXPECT_EQ(moved->FindText("一")->left, 10);
    // No file of this name may be left beside the map once it has been written.
    EXPECT_FALSE(std::filesystem::exists(file_.string() + ".tmp"));
}

}
