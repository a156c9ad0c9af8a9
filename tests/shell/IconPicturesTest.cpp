// The pictures a user acts on, in the main window at 1600 x 900: the header
// bar with no page open and with one (an item hovered, an item held down),
// the tool box with a tool armed, its menu, and the start page. Each view
// matches its golden, and each icon on the screen is its cell of the icon
// sheet drawn over the colour behind it.
#include "support/MainWindowRun.h"

#include "model/CPageData.h"
#include "platform/os/WindowApi.h"
#include "shell/CNTabOSProject.h"
#include "shell/CTAVROSoftApp.h"
#include "shell/CUIHead.h"
#include "store/CConfigStore.h"
#include "support/ImageCells.h"
#include "support/ScreenPicture.h"
#include "uikit/controls/CUIDrop.h"
#include "uikit/docking/CUIToolChild.h"

#include <gtest/gtest.h>

using tavrotest::FindCellOnScreen;

namespace icon_pictures_test {

using IconPictures = tavrotest::MainWindowFixture;

constexpr int kSheetId = 168;
constexpr int kHeadRow = 180;
constexpr int kHeadDisabledOffset = 25;
constexpr int kToolRow = 100;
constexpr int kToolSelectedOffset = 12;
constexpr int kMenuRow = 260;
constexpr int kStartRow = 200;
constexpr int kKindRow = 350;
// The colours behind the icons, as 0xRRGGBB.
constexpr std::uint32_t kHeadBack = 0xEFEFEF;
constexpr std::uint32_t kHoverBack = 0xFFFFFF;
constexpr std::uint32_t kPressedBack = 0xD6DCE4;
constexpr std::uint32_t kHighlight = 0x393939;
constexpr std::uint32_t kPaletteBack = 0xF4F4F4;
constexpr std::uint32_t kMenuBack = 0xE7E8EC;
constexpr std::uint32_t kWhite = 0xFFFFFF;
// Text edges may differ by a little between font builds.
constexpr tavrotest::PictureTolerance kTextEdges{8, 300};

const os::SIZE kScreen{1600, 900};

os::RECT SheetCell(int row, int index, int size)
{
    return {index * size, row, (index + 1) * size, row + size};
}

os::SurfacePtr Sheet()
{
    return tavrotest::LoadImageResource("png", kSheetId);
}

// Every item of the bar shows its own icon, greyed while it is disabled.
void ExpectHeadIcons(CUIHead& head, const os::RECT& area, int hovered = -1, std::uint32_t hoverBack = kHoverBack)
{
    os::SurfacePtr sheet = Sheet();
    for (int id = 0; id <= 24; ++id) {
        if (CUIHead::PlaceOf(id).strip < 0)
            continue;
        const int cell = head.IsItemEnabled(id) ? id : id + kHeadDisabledOffset;
        EXPECT_TRUE(FindCellOnScreen(area, sheet.get(), SheetCell(kHeadRow, cell, 20),
                                     id == hovered ? hoverBack : kHeadBack))
            << "item " << id << ", cell " << cell;
    }
}

void OpenPage(tavrotest::PageProject& project, CTAVROSoftDlg& window, os::TestHarness& harness)
{
    window.ShowProjectPanels();
    auto page = std::make_unique<CPageData>();
    page->filePath = project.PagePath(L"首页.qel");
    window.GetMainView().OpenDocument(std::move(page), false);
    harness.Pump();
    window.RepaintAfterReopen();
    harness.Pump();
}

os::POINT ItemCentre(os::TestHarness& harness, CUIHead& head, int id)
{
    const CUIHead::ItemPlace place = CUIHead::PlaceOf(id);
    CUITxtIcoButtom& strip = head.Strip(place.strip);
    const os::RECT& rect = strip.GetItem(place.index)->rect;
    return harness.ScreenPoint(strip.m_hWnd, os::POINT{(rect.left + rect.right) / 2, 25});
}

TEST_F(IconPictures, WithoutAPageTheHeaderBarGreysEveryItemButNew)
{
    tavrotest::PageProject project({L"首页.qel"});
    os::TestHarness harness(kScreen);
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        // The user closes the only page.
        OpenPage(project, window, harness);
        window.GetMainView().CloseActiveDocument();
        harness.Pump();
        CUIHead& head = window.GetHead();
        EXPECT_TRUE(head.IsItemEnabled(CUIHead::kItemNew));
        EXPECT_FALSE(head.IsItemEnabled(CUIHead::kItemPreview));
        const os::RECT bar = head.GetWindowRect();
        ExpectHeadIcons(head, bar);
        EXPECT_TRUE(tavrotest::ScreenMatchesGolden("icons", "head_bar_no_page", kTextEdges, bar));
    });
}

TEST_F(IconPictures, AHeaderItemLightsUpUnderThePointerAndSinksWhileHeld)
{
    tavrotest::PageProject project({L"首页.qel"});
    os::TestHarness harness(kScreen);
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        OpenPage(project, window, harness);
        CUIHead& head = window.GetHead();
        const os::RECT bar = head.GetWindowRect();
        ASSERT_TRUE(head.IsItemEnabled(CUIHead::kItemPreview));
        ExpectHeadIcons(head, bar);
        EXPECT_TRUE(tavrotest::ScreenMatchesGolden("icons", "head_bar_page", kTextEdges, bar));

        const os::POINT preview = ItemCentre(harness, head, CUIHead::kItemPreview);
        harness.MoveTo(preview);
        ExpectHeadIcons(head, bar, CUIHead::kItemPreview);
        EXPECT_TRUE(tavrotest::ScreenMatchesGolden("icons", "head_bar_hover", kTextEdges, bar));

        harness.Press(preview);
        ExpectHeadIcons(head, bar, CUIHead::kItemPreview, kPressedBack);
        EXPECT_TRUE(tavrotest::ScreenMatchesGolden("icons", "head_bar_pressed", kTextEdges, bar));
        // Let go away from the item: no preview starts, and the item rises again.
        harness.MoveTo(os::POINT{preview.x, bar.bottom + 200});
        harness.Release(os::POINT{preview.x, bar.bottom + 200});
        ExpectHeadIcons(head, bar);
        window.GetMainView().CloseAllDocuments();
    });
}

TEST_F(IconPictures, TheToolBoxShowsTheArmedToolSelectedAndItsMenuShowsEveryState)
{
    tavrotest::PageProject project({L"首页.qel"});
    os::TestHarness harness(kScreen);
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        OpenPage(project, window, harness);
        CUIToolChild& tools = *window.GetToolBox();
        const os::HWND list = harness.FindById(tools.m_hWnd, CUIToolChild::kToolListId);
        ASSERT_TRUE(list);
        // The tools stand one under the other in 40-pixel buttons; the fourth is the image tool.
        constexpr int kImageTool = 3;
        harness.Click(list, os::POINT{20, 5 + kImageTool * 40 + 20});
        harness.MoveTo(os::POINT{kScreen.cx / 2, kScreen.cy / 2});
        const os::RECT palette = window.GetMainView().ToolsPalette().GetWindowRect();
        os::SurfacePtr sheet = Sheet();
        for (int tool = 0; tool < kToolSelectedOffset; ++tool) {
            const bool armed = tool == kImageTool;
            EXPECT_TRUE(FindCellOnScreen(palette, sheet.get(),
                                         SheetCell(kToolRow, armed ? tool + kToolSelectedOffset : tool, 30),
                                         armed ? kHighlight : kPaletteBack))
                << "tool " << tool;
        }
        EXPECT_TRUE(tavrotest::ScreenMatchesGolden("icons", "tool_box_armed", {2, 20}, palette));

        // The menu of the more button: "固定" is disabled in the docked
        // palette, "浮动" lit under the pointer.
        harness.Click(harness.FindById(tools.m_hWnd, CUIToolChild::kMoreId));
        CUIDrop* menu = tools.MoreList();
        ASSERT_TRUE(menu && menu->m_hWnd);
        const os::RECT shown = menu->GetWindowRect();
        const int rowHeight = (shown.Height() - 10) / 4;
        harness.MoveTo(os::POINT{shown.left + 30, shown.top + 5 + 3 * rowHeight + rowHeight / 2});
        const struct {
            int cell;
            std::uint32_t back;
        } cells[] = {{0, kMenuBack}, {1, kMenuBack}, {13, kMenuBack}, {7, kHighlight}};
        for (const auto& expected : cells)
            EXPECT_TRUE(FindCellOnScreen(shown, sheet.get(), SheetCell(kMenuRow, expected.cell, 18), expected.back))
                << "cell " << expected.cell;
        EXPECT_TRUE(tavrotest::ScreenMatchesGolden("icons", "tool_box_menu", kTextEdges, shown));
        // A click on the empty left of the header bar closes the menu.
        harness.ClickAt(os::POINT{100, 20});
        EXPECT_EQ(tools.MoreList(), nullptr);
        window.GetMainView().CloseAllDocuments();
    });
}

TEST_F(IconPictures, TheStartPageShowsItsActionsAndTheKindOfEachRecentProject)
{
    TheApp().GetConfig().recentProjects = {
        {L"我的站点", L"站点", L"/srv/www/站点", L"站点.snx", 1, 0},
        {L"旧站", L"旧站", L"/srv/www/旧站", L"旧站.snx", 2, 0},
    };
    os::TestHarness harness(kScreen);
    CTAVROSoftDlg window;
    harness.WhenIdle([&] { harness.Advance(600); });
    harness.WhenIdle([&] {
        harness.Pump();
        os::RECT page;
        ASSERT_TRUE(os::GetWindowRect(harness.Active(), &page));
        os::SurfacePtr sheet = Sheet();
        for (int action = 0; action < 3; ++action)
            EXPECT_TRUE(FindCellOnScreen(page, sheet.get(), SheetCell(kStartRow, action, 40), kWhite))
                << "action " << action;
        // ASP.NET and PHP, in the colours of the recent list.
        for (int kind : {4, 5})
            EXPECT_TRUE(FindCellOnScreen(page, sheet.get(), SheetCell(kKindRow, kind, 30), kWhite)) << "kind " << kind;
        EXPECT_TRUE(tavrotest::ScreenMatchesGolden("icons", "start_page", kTextEdges, page));
        os::SendMessage(harness.Active(), CNTabOSProject::kLoginMessage, CNTabOSProject::kLoginRequestMade, 0);
    });
    harness.WhenIdle([&] { window.EndDialog(os::IDCANCEL); });
    window.DoModal();
    TheApp().GetConfig().recentProjects.clear();
    EXPECT_EQ(harness.PendingSteps(), 0u);
}

}
