/*
 * Drives docked and floating panes inside a test main window and checks rectangles, states and
 * saved records after simulated mouse input and messages. A fixture holds the harness and main
 * window and resets the process-wide UIToolkit() state around each test; a derived fixture adds
 * saved floating records and caption double clicks. A test opens the main window first, because
 * its berths are what panes are docked into, then docks or floats panes and pumps the queue before
 * looking at the result. Saved records have to be written before a pane floats, as that is when
 * their effect is checked.
 */
#include "support/DockingTestWindows.h"

#include "platform/os/ProfileStore.h"
#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TempDir.h"
#include "uikit/base/CUIResourceManager.h"
#include "uikit/base/CUIToolkit.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/controls/CUIDrop.h"
#include "uikit/docking/CUIFloating.h"
#include "uikit/docking/CUILayoutSettings.h"

#include <gtest/gtest.h>

using tavrotest::TestMainWindow;
using tavrotest::TestPane;

namespace docking_test {

using namespace os;

// Tests add small offsets to this base to get pane ids. In the stacking test the bottom panes get
// offsets 3, 2, 4 in docking order, so id order and docking order differ there.
constexpr UINT kFirstPaneId = 15610;

// Panes are locals of the test body, so they are destroyed before the fixture and its berths. The
// harness is declared ahead of the main window and therefore outlives it.
struct DockingFixture : testing::Test {
    TestHarness harness;
    std::unique_ptr<TestMainWindow> main;

    DockingFixture()
    {
        // UIToolkit() is shared by the whole process, so a record saved by an earlier test would
        // otherwise decide how a pane of the same name opens here.
        UIToolkit().GetLayoutSettings() = CUILayoutSettings();
        UIToolkit().ready = 1;
    }
    ~DockingFixture() override
    {
        // This body runs before the members are destroyed, so the toolkit has dropped its raw
        // pointer by the time the main window goes. The two maps are emptied too, since they would
        // carry handles and pane pointers into the next test.
        UIToolkit().mainWindow = nullptr;
        UIToolkit().ready = 0;
        UIToolkit().floatingPanes.clear();
        UIToolkit().closedPanes.clear();
    }

    void OpenMain()
    {
        main = std::make_unique<TestMainWindow>();
        // The toolkit gets a plain pointer; ownership stays with the fixture. It is set before the
        // pump so that messages handled there already find the main window.
        UIToolkit().mainWindow = main.get();
        harness.Pump();
    }

    // Attaches first and lays out second, because the berth can give the pane a place only once it
    // belongs to it. A later pane in the same berth can change the rectangles of earlier ones, so
    // tests compare after the last call.
    void Dock(TestPane& pane, CUIBerth& berth, UINT id)
    {
        pane.AttachToBerth(&berth, id, L"TestPane", false);
        berth.Relayout();
    }

    // Converts just the top left corner to the parent's client coordinates and adds the unchanged
    // width and height. A window at screen (110, 130) in a parent whose client area starts at
    // (100, 100) gives left 10 and top 30.
    RECT RectIn(const CWnd& window, const CWnd& parent) const
    {
        RECT rect = window.GetWindowRect();
        POINT topLeft{rect.left, rect.top};
        parent.ScreenToClient(&topLeft);
        return {topLeft.x, topLeft.y, topLeft.x + rect.Width(), topLeft.y + rect.Height()};
    }

    // Opens the pane's caption menu and clicks the row of that text.
    void ChooseFromCaptionMenu(CUIDockPane& pane, const std::wstring& text)
    {
        // An ASSERT in this helper leaves only the helper, not the test that called it, so callers
        // check the resulting state themselves.
        const RECT button = pane.CaptionButton();
        harness.Click(pane.m_hWnd, POINT{(button.left + button.right) / 2, (button.top + button.bottom) / 2});
        harness.Pump();
        CUIDrop* menu = pane.CaptionMenu();
        ASSERT_NE(menu, nullptr);
        const auto& options = pane.MenuOptions();
        int row = 0;
        // Stops at the matching text or at the end of the options; the assertion below turns the
        // second case into a failure before a point outside the menu is clicked.
        while (row < int(options.size()) && options[row].text != text)
            ++row;
        ASSERT_LT(row, int(options.size()));
        // A row is the text height plus 10, and the first row starts 5 below the top of the menu.
        // With text 16 high, rows are 26 high and the middle of row 2 is at 5 + 52 + 13 = 70.
        const int rowHeight = pane.GetTextSize().cy + 10;
        const RECT drop = menu->GetWindowRect();
        harness.ClickAt({drop.left + 30, drop.top + 5 + row * rowHeight + rowHeight / 2});
        harness.Pump();
    }
};

// Checks that panes follow docking order and share the berth without gaps. On the left, the first
// pane keeps its 250 of height and the second fills the other 350. At the bottom, the last two
// keep widths 300 and 200 and the first takes 1200 - 500 = 700, although it was made with 100.
TEST_F(DockingFixture, BerthsStackTheirPanes)
{
    OpenMain();
    TestPane files(L"FileProperty", 230, 250);
    TestPane tags(L"TagModuleProperty");
    Dock(files, main->left, kFirstPaneId);
    Dock(tags, main->left, kFirstPaneId + 1);
    TestPane layer(L"LayProperty", 100);
    TestPane pages(L"PageModuleProperty", 300);
    TestPane third(L"Third", 200);
    Dock(layer, main->bottom, kFirstPaneId + 3);
    Dock(pages, main->bottom, kFirstPaneId + 2);
    Dock(third, main->bottom, kFirstPaneId + 4);
    harness.Pump();

    EXPECT_EQ(RectIn(main->left, *main), (RECT{0, 0, 200, 600}));
    EXPECT_EQ(RectIn(main->right, *main), (RECT{950, 0, 1200, 600}));
    EXPECT_EQ(RectIn(main->bottom, *main), (RECT{0, 600, 1200, 800}));
    // The berth is 200 wide but its panes 195, which leaves a 5 pixel strip at the right for the
    // grip. The bottom berth has its strip at the top, so its panes start at y 5.
    EXPECT_EQ(RectIn(files, main->left), (RECT{0, 0, 195, 250}));
    EXPECT_EQ(RectIn(tags, main->left), (RECT{0, 250, 195, 600}));
    EXPECT_EQ(RectIn(layer, main->bottom), (RECT{0, 5, 700, 200}));
    EXPECT_EQ(RectIn(pages, main->bottom), (RECT{700, 5, 1000, 200}));
    EXPECT_EQ(RectIn(third, main->bottom), (RECT{1000, 5, 1200, 200}));
    EXPECT_TRUE(layer.HasRightBorder());
    EXPECT_TRUE(pages.HasRightBorder());
    EXPECT_FALSE(third.HasRightBorder());
    // Samples the last pixel column of each pane: x 299 of a pane 300 wide, and x 199 of one 200
    // wide. The mask drops the top byte so that only the colour is compared.
    const POINT border = harness.ScreenPoint(pages.m_hWnd, POINT{299, 100});
    EXPECT_EQ(harness.ScreenPixel(border.x, border.y) & 0xFFFFFF, 0xB9B9B9u);
    const POINT noBorder = harness.ScreenPoint(third.m_hWnd, POINT{199, 100});
    EXPECT_EQ(harness.ScreenPixel(noBorder.x, noBorder.y) & 0xFFFFFF, 0xFFFFFFu);
}

// Collapsing resizes the berth, while expanding only clears the flag and calls back, leaving the
// new layout to the main window. The test window merely counts that call, so the berth ends up 5
// wide yet no longer collapsed.
TEST_F(DockingFixture, GripCollapsesAndExpandsThroughTheCallbacks)
{
    OpenMain();
    const POINT grip = harness.ScreenPoint(main->left.m_hWnd, POINT{197, 300});
    harness.ClickAt(grip);
    harness.Pump();
    EXPECT_GE(main->layoutCalls, 1);
    EXPECT_EQ(main->left.GetWindowRect().Width(), 5);
    EXPECT_TRUE(main->left.IsCollapsed());
    main->left.SaveLayout();
    const CUILayoutSettings::BerthRecord* record = UIToolkit().GetLayoutSettings().GetBerthRecord(0, false);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->Close, 1);

    const int layouts = main->layoutCalls;
    // The collapsed berth is just 5 wide, so the second click needs a point inside that strip; x
    // 197 would now miss the berth.
    harness.Click(main->left.m_hWnd, POINT{2, 300});
    harness.Pump();
    EXPECT_EQ(main->expandCalls, 1);
    EXPECT_EQ(main->layoutCalls, layouts);
    EXPECT_EQ(main->left.GetWindowRect().Width(), 5);
    EXPECT_FALSE(main->left.IsCollapsed());
}

// The two berths end differently when dragged too far: the left one, pulled to the screen edge,
// collapses, while the bottom one stops at a greatest height and stays open. Pulling a berth 200
// high up by 500 would ask for 700, so the limit is what decides.
TEST_F(DockingFixture, DragPastTheLimitEndsCollapsed)
{
    OpenMain();
    const POINT from = harness.ScreenPoint(main->left.m_hWnd, POINT{197, 100});
    harness.MoveTo(from);
    harness.Drag(from, {1, from.y});
    harness.Pump();
    EXPECT_EQ(main->left.GetWindowRect().Width(), 5);
    EXPECT_TRUE(main->left.IsCollapsed());

    const POINT bottomBar = harness.ScreenPoint(main->bottom.m_hWnd, POINT{100, 2});
    harness.MoveTo(bottomBar);
    harness.Drag(bottomBar, {bottomBar.x, bottomBar.y - 500});
    harness.Pump();
    EXPECT_EQ(main->bottom.GetWindowRect().Height(), TestMainWindow::kHeight - 355);
    EXPECT_FALSE(main->bottom.IsCollapsed());
}

TEST_F(DockingFixture, PaneSizerZonesAndDockedDrags)
{
    OpenMain();
    TestPane pane(L"FileProperty");
    Dock(pane, main->left, kFirstPaneId);
    harness.Pump();
    pane.SetResizeEdges(CUIPaneSizer::kAll, 0);
    EXPECT_EQ(pane.Sizer().Zones().size(), 8u);

    // The widths a drag should report. The right edge reports none, while moving the left edge 30
    // to the right narrows the pane from 195 to 165. An empty list therefore means that no resize
    // was reported.
    struct Case {
        int edges;
        POINT from;
        std::vector<int> widths;
    };
    const Case cases[] = {
        {CUIPaneSizer::kRight, {193, 200}, {}},
        {CUIPaneSizer::kLeft, {1, 200}, {195 - 30}},
    };
    for (const Case& c : cases) {
        // The pane is shared by the cases, so widths noted in the previous one are removed first.
        pane.resizedWidths.clear();
        pane.SetResizeEdges(c.edges, 0);
        const POINT from = harness.ScreenPoint(pane.m_hWnd, c.from);
        harness.MoveTo(from);
        harness.Drag(from, {from.x + 30, from.y});
        harness.Pump();
        EXPECT_EQ(pane.resizedWidths, c.widths) << c.edges;
        EXPECT_EQ(pane.Sizer().Bar(), nullptr);
    }
}

// Floating moves the pane into a window of its own, 230 by 300 and centred in the work area, and
// registers that window by its handle. Docking has to undo all of it: no floating window, no map
// entry, the berth as parent again and, for a lone pane, the berth's full height.
TEST_F(DockingFixture, FloatingFromTheCaptionMenuAndBack)
{
    OpenMain();
    TestPane pane(L"FileProperty");
    Dock(pane, main->left, kFirstPaneId);
    harness.Pump();
    ChooseFromCaptionMenu(pane, L"浮动");
    CUIFloating* floating = pane.GetFloatingWindow();
    ASSERT_NE(floating, nullptr);
    int workWidth = 0;
    int workHeight = 0;
    UIToolkit().GetResourceManager().GetWorkArea(&workWidth, &workHeight);
    const int left = (workWidth - 230) / 2;
    const int top = (workHeight - 300) / 2;
    EXPECT_EQ(floating->GetWindowRect(), (RECT{left, top, left + 230, top + 300}));
    EXPECT_TRUE(floating->IsWindowVisible());
    EXPECT_EQ(pane.GetState(), CUIDockPane::kFloating);
    EXPECT_EQ(UIToolkit().floatingPanes.count(floating->m_hWnd), 1u);
    EXPECT_EQ(GetParent(pane.m_hWnd), floating->m_hWnd);

    harness.Pump();
    ChooseFromCaptionMenu(pane, L"停靠");
    EXPECT_EQ(pane.GetFloatingWindow(), nullptr);
    EXPECT_EQ(pane.GetState(), CUIDockPane::kExpanded);
    EXPECT_EQ(GetParent(pane.m_hWnd), main->left.m_hWnd);
    EXPECT_TRUE(UIToolkit().floatingPanes.empty());
    EXPECT_EQ(RectIn(pane, main->left), (RECT{0, 0, 195, 600}));
}

struct FloatingFixture : DockingFixture {
    // A press in a floating caption starts the window's move loop, which
    // ends with the button; a second press within the double-click time
    // is a double click.
    void DoubleClickCaption(CUIDockPane& pane)
    {
        const POINT at = harness.ScreenPoint(pane.m_hWnd, POINT{60, 15});
        // The release is queued before the press, because the move loop started by the press runs
        // until the button goes up and the test cannot step in meanwhile.
        harness.WhenIdle([this, at] { harness.Release(at); });
        harness.Press(at);
        harness.Pump();
        harness.Press(at);
        harness.Release(at);
        harness.Pump();
        // A step still pending would mean that the queued release never ran.
        EXPECT_EQ(harness.PendingSteps(), 0u);
    }

    // Call it before Float() for the same name. Passing true yields a record even though the
    // fixture has just reset the settings, so the result is used without a null check.
    void SaveFloating(const std::wstring& name, RECT rect, int closed)
    {
        CUILayoutSettings::PaneRecord* record = UIToolkit().GetLayoutSettings().GetPaneRecord(name, true);
        record->Type = CUIDockPane::kFloating;
        record->rect = rect;
        record->C = closed;
        record->W = 230;
        record->H = 300;
    }
};

TEST_F(FloatingFixture, DockingWithoutAHostKeepsThePaneFloating)
{
    OpenMain();
    SaveFloating(L"CommonProperty", {100, 100, 330, 400}, 0);
    TestPane pane(L"CommonProperty");
    pane.Float(15614);
    harness.Pump();
    // The prompt catcher has to exist before Dock(), which reports the missing host through a
    // message. This pane was floated directly and never attached to a berth.
    tavrotest::ScriptedPrompts prompts;
    pane.Dock();
    EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>{L"无法停靠，无法找到属性面板！"});
    EXPECT_EQ(pane.GetState(), CUIDockPane::kFloating);
    ASSERT_NE(pane.GetFloatingWindow(), nullptr);
    EXPECT_TRUE(pane.GetFloatingWindow()->IsWindowVisible());
}

// A closed pane is listed by pane id and a visible floating one by window handle. Reopening moves
// it from one map to the other and shows the same window at its saved rectangle.
TEST_F(FloatingFixture, ClosedPaneComesBackHiddenUntilReopened)
{
    OpenMain();
    SaveFloating(L"ObjectProperty", {100, 100, 330, 400}, 1);
    TestPane pane(L"ObjectProperty");
    pane.Float(15615);
    harness.Pump();
    CUIFloating* floating = pane.GetFloatingWindow();
    ASSERT_NE(floating, nullptr);
    EXPECT_FALSE(floating->IsWindowVisible());
    EXPECT_EQ(UIToolkit().closedPanes[15615], &pane);
    EXPECT_TRUE(UIToolkit().floatingPanes.empty());
    pane.Reopen();
    EXPECT_TRUE(floating->IsWindowVisible());
    EXPECT_EQ(UIToolkit().closedPanes.count(15615), 0u);
    EXPECT_EQ(UIToolkit().floatingPanes.count(floating->m_hWnd), 1u);
    EXPECT_EQ(floating->GetWindowRect(), (RECT{100, 100, 330, 400}));
}

TEST_F(FloatingFixture, DoubleClickCollapsesToTheCaptionAndIsSaved)
{
    OpenMain();
    SaveFloating(L"FontProperty", {100, 100, 330, 400}, 0);
    TestPane pane(L"FontProperty");
    pane.Float(15616);
    harness.Pump();
    DoubleClickCaption(pane);
    // Collapsed, the window keeps its top edge and shrinks from 300 to the caption's 35. The saved
    // record holds this small rectangle, so the full height is kept apart in HH for the second
    // double click to restore.
    EXPECT_EQ(pane.GetFloatingWindow()->GetWindowRect(), (RECT{100, 100, 330, 135}));
    pane.SaveLayout();
    const CUILayoutSettings::PaneRecord* record = UIToolkit().GetLayoutSettings().GetPaneRecord(L"FontProperty", false);
    EXPECT_EQ(record->HC, 1);
    EXPECT_EQ(record->HH, 300);
    EXPECT_EQ(record->rect, (RECT{100, 100, 330, 135}));
    DoubleClickCaption(pane);
    EXPECT_EQ(pane.GetFloatingWindow()->GetWindowRect(), (RECT{100, 100, 330, 400}));
}

TEST_F(FloatingFixture, AttachedPopupFollowsTheCaptionDrag)
{
    OpenMain();
    SaveFloating(L"FontProperty", {100, 100, 330, 400}, 0);
    TestPane pane(L"FontProperty");
    pane.Float(15616);
    CUIWndShadow popup;
    popup.Create(nullptr, SW_SHOWNOACTIVATE);
    popup.MoveTo({400, 120, 500, 200}, true);
    // The attach request is posted, so it takes effect in the pump that follows; the drag has to
    // come after that.
    pane.PostMessage(ToolkitMsg::AttachWindow, 0, reinterpret_cast<LPARAM>(popup.m_hWnd));
    harness.Pump();
    const POINT from = harness.ScreenPoint(pane.m_hWnd, POINT{60, 15});
    const POINT to{from.x + 70, from.y + 40};
    // The move and the release are queued in the order the move loop should see them. The pointer
    // goes 70 right and 40 down, and both windows must shift by exactly that, the popup from (400,
    // 120) to (470, 160).
    harness.WhenIdle([this, to] { harness.MoveTo(to); });
    harness.WhenIdle([this, to] { harness.Release(to); });
    harness.Press(from);
    harness.Pump();
    EXPECT_EQ(pane.GetFloatingWindow()->GetWindowRect(), (RECT{170, 140, 400, 440}));
    EXPECT_EQ(popup.GetWindowRect(), (RECT{470, 160, 570, 240}));
    popup.DestroyWindow();
}

TEST_F(FloatingFixture, SavedRectangleOffTheScreenComesBackOnIt)
{
    OpenMain();
    tavrotest::TempDir dir;
    ProfileStore profile(dir / "profile.ini");
    const std::wstring section = L"Settings\\FontProperty";
    const std::pair<const wchar_t*, int> values[] = {{L"Type", 3}, {L"C", 0},   {L"L", 5000}, {L"T", 100},
                                                     {L"R", 5230}, {L"B", 400}, {L"W", 230},  {L"H", 300}};
    for (const auto& [key, value] : values)
        profile.WriteInt(section, key, value);
    int workWidth = 0;
    int workHeight = 0;
    UIToolkit().GetResourceManager().GetWorkArea(&workWidth, &workHeight);
    // The values go through a profile so that LoadAll() is given the work area along with them.
    // The saved left edge of 5000 lies beyond it, so the window ends flush with the right edge,
    // still 230 wide and with its top at 100.
    UIToolkit().GetLayoutSettings().LoadAll(profile, {workWidth, workHeight});
    TestPane pane(L"FontProperty");
    pane.Float(15616);
    harness.Pump();
    EXPECT_EQ(pane.GetFloatingWindow()->GetWindowRect(), (RECT{workWidth - 230, 100, workWidth, 400}));
}

TEST_F(DockingFixture, TabFromTheLastEditGoesToTheFirst)
{
    OpenMain();
    TestPane pane(L"FileProperty");
    Dock(pane, main->left, kFirstPaneId);
    std::vector<std::unique_ptr<tavrotest::NoticeParent>> edits;
    for (int i = 0; i < 3; ++i) {
        // The vector owns the windows and the pane gets plain pointers. Holding each window by
        // unique_ptr keeps its address valid when the vector grows.
        edits.push_back(std::make_unique<tavrotest::NoticeParent>(RECT{0, 0, 10, 10}));
        pane.AddTabStop(edits.back().get());
    }
    auto tookFocus = [&](int index) {
        for (const auto& notice : edits[index]->notices)
            if (notice.message == ToolkitMsg::EditTakeFocus)
                return true;
        return false;
    };
    // SendMessage returns after the pane has handled the message, so no pump is needed. Notices
    // are not cleared between the two steps, which is why window 1 is checked to have none before
    // its turn.
    pane.SendMessage(ToolkitMsg::EditTab, 0, reinterpret_cast<LPARAM>(edits[2].get()));
    EXPECT_TRUE(tookFocus(0));
    EXPECT_FALSE(tookFocus(1));
    pane.SendMessage(ToolkitMsg::EditTab, 0, reinterpret_cast<LPARAM>(edits[0].get()));
    EXPECT_TRUE(tookFocus(1));
}

}
