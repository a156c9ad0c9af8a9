/*
 * Runs the tool box through its dock states: inside the floating palette, pinned to the main
 * window's left column, and back. The fixture builds a main window, tool box and palette that find
 * each other through the global application object, so it resets that object before and after each
 * test. Tests click real controls, then check parents, rectangles, margins and the tools that
 * reach the hub. Open must run before anything that uses these windows.
 */
#include "support/DockingTestWindows.h"

#include "canvas/ToolChoice.h"
#include "model/NotifyIds.h"
#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "shell/CHubPanel.h"
#include "shell/CTAVROSoftApp.h"
#include "tests/support/ScreenPicture.h"
#include "uikit/base/CUIResourceManager.h"
#include "uikit/controls/CUIDrop.h"
#include "uikit/docking/CUIFloating.h"
#include "uikit/docking/CUILayoutSettings.h"
#include "uikit/docking/CUIToolChild.h"
#include "uikit/docking/CUITools.h"

#include <gtest/gtest.h>

using tavrotest::TestMainWindow;
using tavrotest::TestPane;

namespace tool_box_test {

using namespace os;

// The active canvas as the hub sees it: notes the tool and lets the hub
// free the record.
class CanvasSlot : public CHubPanel {
public:
    // The fields are copied out during the call, since the record is freed afterwards and must not
    // be kept.
    int OnHubAction(HubAction action, void* argument) override
    {
        if (action == HubAction::SelectInsertTool) {
            const auto* choice = static_cast<const ToolChoice*>(argument);
            tools.push_back(choice->tool);
            senders.push_back(choice->sender);
        }
        return 0;
    }
    HWND HubWindow() const override { return nullptr; }

    std::vector<int> tools;
    std::vector<HWND> senders;
};

struct ToolBoxFixture : testing::Test {
    TestHarness harness;
    std::unique_ptr<TestMainWindow> main;
    std::unique_ptr<CUIToolChild> toolBox;
    std::unique_ptr<CUITools> palette;

    ToolBoxFixture()
    {
        // The layout settings live in the application object and would otherwise carry over from
        // an earlier test.
        TheApp().GetLayoutSettings() = CUILayoutSettings();
        TheApp().ready = 1;
    }
    ~ToolBoxFixture() override
    {
        // The windows go while the application still knows its main window, with the palette and
        // tool box before the main window they were shown on. Only then are the global pointers
        // cleared.
        palette.reset();
        toolBox.reset();
        main.reset();
        TheApp().mainWindow = nullptr;
        TheApp().ready = 0;
        TheApp().floatingPanes.clear();
        TheApp().SetHubPanel(HubPanel::MainView, nullptr);
    }

    // The main window is registered before the tool box and palette are made. The palette is
    // placed at the canvas origin plus the tool box's offset, 50 wide and 580 high.
    void Open()
    {
        main = std::make_unique<TestMainWindow>();
        // As the designer's main window does, the choice goes to the hub.
        main->toolChoice = [](int tool, HWND sender) { TheApp().Notify(kNotifyToolPicked, new ToolChoice(tool, sender)); };
        TheApp().mainWindow = main.get();
        toolBox = std::make_unique<CUIToolChild>();
        main->toolBox = toolBox.get();
        palette = std::make_unique<CUITools>();
        const POINT offset = toolBox->GetPosition();
        const POINT origin = main->CanvasOrigin();
        palette->ShowAt(main.get(), origin.x + offset.x, origin.y + offset.y, 50, 580);
        palette->Restore();
        harness.Pump();
    }

    // Opens the "more" list, finds the row by its text and clicks the middle of it. A failed
    // ASSERT leaves only this helper, not the calling test.
    void ChooseMore(const std::wstring& text)
    {
        harness.Click(toolBox->MoreButton().m_hWnd, POINT{20, 20});
        harness.Pump();
        CUIDrop* list = toolBox->MoreList();
        ASSERT_NE(list, nullptr);
        const auto& options = toolBox->MoreOptions();
        int row = 0;
        while (row < int(options.size()) && options[row].text != text)
            ++row;
        ASSERT_LT(row, int(options.size()));
        SIZE line;
        TheApp().MeasureText(toolBox->m_hWnd, L"我", TheApp().GetResourceManager().DefaultFace(), CUIDrop::kFontSize,
                             &line, true, false);
        const int rowHeight = line.cy + 10;
        const RECT rect = list->GetWindowRect();
        harness.ClickAt({rect.left + 30, rect.top + 5 + row * rowHeight + rowHeight / 2});
        harness.Pump();
    }
};

TEST_F(ToolBoxFixture, FirstStartIsInThePaletteAtTheDefaultOffset)
{
    Open();
    EXPECT_EQ(toolBox->GetDockType(), CUIToolChild::kInPalette);
    EXPECT_EQ(toolBox->GetPosition(), (POINT{40, 75}));
    EXPECT_EQ(GetParent(toolBox->m_hWnd), palette->m_hWnd);
    EXPECT_TRUE(palette->IsWindowVisible());
    // The offset of 40, 75 is added to a canvas origin of 250, 85; the size gives the other two
    // edges: 290 + 50 and 160 + 580.
    EXPECT_EQ(palette->GetWindowRect(), (RECT{290, 160, 340, 740}));
}

TEST_F(ToolBoxFixture, PinningMovesTheToolsIntoTheMainWindowsLeftColumn)
{
    Open();
    ChooseMore(L"靠左");
    EXPECT_EQ(toolBox->GetDockType(), CUIToolChild::kPinned);
    EXPECT_EQ(GetParent(toolBox->m_hWnd), main->m_hWnd);
    EXPECT_EQ(toolBox->GetWindowRect(), (RECT{0, 85, 50, TestMainWindow::kHeight}));
    // The main window gives up exactly the column's 50 pixels, so its content is not covered.
    EXPECT_EQ(main->leftMargin, 50);
    EXPECT_FALSE(palette->IsWindowVisible());
    EXPECT_EQ(toolBox->MoreOptions()[1].enabled, 0);
    EXPECT_EQ(toolBox->MoreList(), nullptr);

    // Hiding pinned tools hands the margin back, and showing them takes it again.
    toolBox->HideTools();
    EXPECT_EQ(main->leftMargin, 0);
    EXPECT_FALSE(toolBox->IsWindowVisible());
    toolBox->ShowTools();
    EXPECT_EQ(main->leftMargin, 50);

    ChooseMore(L"浮动");
    // Floating from the pinned column gives a different dock type from the first start, though the
    // parent is the palette in both cases.
    EXPECT_EQ(toolBox->GetDockType(), CUIToolChild::kFloatingPalette);
    EXPECT_EQ(GetParent(toolBox->m_hWnd), palette->m_hWnd);
    EXPECT_TRUE(palette->IsWindowVisible());
    EXPECT_EQ(main->leftMargin, 0);
    EXPECT_EQ(toolBox->MoreOptions()[2].enabled, 1);
    EXPECT_EQ(toolBox->MoreOptions()[3].enabled, 0);
}

TEST_F(ToolBoxFixture, LeavingThePinnedColumnNeedsThePalette)
{
    Open();
    ChooseMore(L"靠左");
    // With the palette's window gone there is nowhere to move to. The throw has to come before any
    // change, so dock type and margin stay as they were.
    palette->DestroyWindow();
    EXPECT_THROW(toolBox->UnpinToPalette(), std::runtime_error);
    EXPECT_EQ(toolBox->GetDockType(), CUIToolChild::kPinned);
    EXPECT_EQ(main->leftMargin, 50);
}

TEST_F(ToolBoxFixture, ChosenToolReachesTheHubWithTheToolBoxAsSender)
{
    Open();
    CanvasSlot canvas;
    TheApp().SetHubPanel(HubPanel::MainView, &canvas);
    const HWND list = toolBox->ToolList().m_hWnd;
    // Rows are 40 pixels high, so row n has its middle at 20 + 40 * n. Row 3 gives tool 3 but row
    // 11 gives tool 13: list position and tool number are not the same thing.
    harness.Click(list, POINT{20, 20 + 40 * 3});
    harness.Click(list, POINT{20, 20 + 40 * 11});
    harness.Pump();
    EXPECT_EQ(canvas.tools, (std::vector<int>{3, 13}));
    EXPECT_EQ(canvas.senders, (std::vector<HWND>{toolBox->m_hWnd, toolBox->m_hWnd}));
    TheApp().SetHubPanel(HubPanel::MainView, nullptr);
    // No canvas: the hub frees the record.
    harness.Click(list, POINT{20, 20});
    harness.Pump();
}

TEST_F(ToolBoxFixture, SavedFloatingOffsetComesBack)
{
    CUILayoutSettings::ToolRecord* record = TheApp().GetLayoutSettings().GetToolRecord(true);
    struct Case {
        int type;
        POINT offset;
    };
    // The record is written before each box is built, because the position is checked straight
    // after construction. Only type 1 takes the saved 12, 34; types 0 and 2 fall back to 40, 75.
    for (const Case c : {Case{0, {40, 75}}, Case{1, {12, 34}}, Case{2, {40, 75}}}) {
        *record = {c.type, 0, 12, 34};
        CUIToolChild box;
        EXPECT_EQ(box.GetPosition(), c.offset) << c.type;
        EXPECT_EQ(box.GetDockType(), c.type);
    }
}

TEST_F(ToolBoxFixture, DockingPicture)
{
    Open();
    TestPane files(L"FileProperty", 230, 250);
    TestPane tags(L"TagModuleProperty");
    files.AttachToBerth(&main->left, 15610, L"TestPane", false);
    tags.AttachToBerth(&main->left, 15611, L"TestPane", false);
    TestPane layer(L"LayProperty", 300);
    TestPane pages(L"PageModuleProperty", 300);
    layer.AttachToBerth(&main->bottom, 15613, L"TestPane", false);
    pages.AttachToBerth(&main->bottom, 15612, L"TestPane", false);
    // One pane is collapsed, so the picture covers both the folded and the open form. Both berths
    // are then laid out again before the floating pane is added.
    files.SetExpanded(false);
    main->left.Relayout();
    main->bottom.Relayout();
    TestPane font(L"FontProperty");
    font.Float(15616);
    harness.Pump();
    EXPECT_TRUE(tavrotest::ScreenMatchesGolden("uikit", "docking", {24, 400}, RECT{0, 0, 1250, 850}));
}

}
