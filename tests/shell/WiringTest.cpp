// The connections a user relies on, tried in the running main window with a
// project opened from the start page: the tool box and tool bar, drawing an
// element, saving, the header's lists, dialogs, menus, the preview and the
// recent list.
#include "support/MainWindowRun.h"

#include "canvas/CPageView.h"
#include "canvas/CWorkView.h"
#include "canvas/draw/BaseDraw.h"
#include "editors/panes/CUIFileProperty.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "platform/os/CodePage.h"
#include "platform/os/WindowApi.h"
#include "shell/CMainView.h"
#include "shell/CNDialogVirtualPath.h"
#include "shell/CTAVROSoftApp.h"
#include "shell/CUIHead.h"
#include "shell/CUITopSysEnum.h"
#include "store/CConfigStore.h"
#include "store/CProjectModel.h"
#include "support/ExternalTools.h"
#include "support/LoopbackClient.h"
#include "support/ScreenPicture.h"
#include "uikit/base/CommandMessages.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/controls/CUITxtIcoButtom.h"
#include "uikit/controls/CUIButImage.h"
#include "shell/CUIToolBar.h"
#include "uikit/docking/CUIToolChild.h"
#include "uikit/docking/CUITools.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

os::POINT Centre(const os::RECT& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

class WiringTest : public tavrotest::MainWindowFixture {
protected:
    WiringTest()
    {
        TheApp().GetConfig().startPreviewService = 0;
        projectFile_ = tavrotest::WriteHtmlProject(site_.Path(), L"站点", {L"a.qel", L"b.qel"});
    }
    ~WiringTest() override { TheApp().SetCurrentProject(nullptr); }

    // The body runs with page a.qel open in the main window.
    void RunWithPage(const std::function<void(CTAVROSoftDlg&, CWorkView&)>& body)
    {
        tavrotest::RunMainWindowOpening(harness_, projectFile_, [&](CTAVROSoftDlg& window) {
            auto page = std::make_unique<CPageData>();
            page->filePath = TheApp().GetCurrentProject()->folder + L"\\BIN\\a.qel";
            TheApp().OpenPage(std::move(page));
            harness_.Pump();
            CWorkView* canvas = window.GetMainView().GetActiveCanvas();
            ASSERT_NE(canvas, nullptr);
            body(window, *canvas);
            window.GetMainView().CloseAllDocuments();
        });
    }

    // Clicks the tool box's button of that tool number.
    void PickTool(CTAVROSoftDlg& window, int tool)
    {
        CUIButImage& tools = window.GetToolBox()->ToolList();
        for (int i = 0; ButtonItem* item = tools.GetItem(i); ++i)
            if (item->value == tool)
                harness_.Click(tools.m_hWnd, Centre(item->rect));
    }

    int SelectedTool(CTAVROSoftDlg& window)
    {
        const ButtonItem* item = window.GetToolBox()->ToolList().GetSelectedItem();
        return item ? item->value : -1;
    }

    // Drags on the canvas between two page points (at zoom 100).
    void DrawOnPage(CWorkView& canvas, os::POINT from, os::POINT to)
    {
        // The page's top-left corner in the canvas at zoom 100.
        const os::POINT origin{canvas.GetPageRect().left - canvas.GetScroll().x,
                               canvas.GetPageRect().top - canvas.GetScroll().y};
        harness_.Drag(harness_.ScreenPoint(canvas.m_hWnd, os::POINT{origin.x + from.x, origin.y + from.y}),
                      harness_.ScreenPoint(canvas.m_hWnd, os::POINT{origin.x + to.x, origin.y + to.y}));
    }

    tavrotest::TempDir site_;
    std::wstring projectFile_;
    os::TestHarness harness_;
};

}

TEST_F(WiringTest, TheToolBoxArmsAToolAndADrawnElementIsPaintedAtOnceWithItsFrame)
{
    RunWithPage([&](CTAVROSoftDlg& window, CWorkView& canvas) {
        EXPECT_EQ(TheApp().GetPaneById(CUIToolChild::kId), window.GetToolBox());
        PickTool(window, 2);
        EXPECT_EQ(SelectedTool(window), 2);
        ASSERT_NE(canvas.GetToolChoice(), nullptr);
        DrawOnPage(canvas, {100, 60}, {250, 160});
        // The tool box is back at "选择" and the tool bar shows the new box.
        EXPECT_EQ(SelectedTool(window), 0);
        harness_.Pump();
        EXPECT_NE(window.GetToolBar().Status().GetText().find(L"150"), std::wstring::npos)
            << os::ToUtf8(window.GetToolBar().Status().GetText());
        ASSERT_EQ(canvas.GetPageView()->GetElements().size(), 1u);
        // In the frame that followed the creation the box and its
        // selection frame are on the screen.
        EXPECT_TRUE(tavrotest::ScreenMatchesGolden("shell", "wiring_drawn_box", {8, 60},
                                                   canvas.GetWindowRect()));
    });
}

TEST_F(WiringTest, CtrlTTogglesTheToolBoxAndCtrlSKeepsTheTabTitle)
{
    RunWithPage([&](CTAVROSoftDlg& window, CWorkView& canvas) {
        CUIToolChild* tools = window.GetToolBox();
        ASSERT_TRUE(tools->IsShown());
        const auto ctrl = [&](int vk) {
            canvas.SetFocus();
            harness_.KeyDown(os::VK_CONTROL);
            harness_.PressKey(vk);
            harness_.KeyUp(os::VK_CONTROL);
            harness_.Pump();
        };
        // The palette goes and comes back with the tool box.
        ctrl('T');
        EXPECT_FALSE(tools->IsShown());
        EXPECT_FALSE(window.GetMainView().ToolsPalette().IsWindowVisible());
        ctrl('T');
        EXPECT_TRUE(tools->IsShown());
        EXPECT_TRUE(window.GetMainView().ToolsPalette().IsWindowVisible());

        PickTool(window, 2);
        DrawOnPage(canvas, {40, 40}, {140, 100});
        const CUITabTitles::Tab* tab = window.GetMainView().Tabs().ActiveTab();
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->title, L"a*");
        ctrl('S');
        EXPECT_EQ(tab->title, L"a");
    });
}

// The virtual directory set through the menu reaches the running preview
// server at once, and 预览 without a browser that takes the address shows
// the address instead, which then serves the page.
TEST_F(WiringTest, AVirtualDirectoryReachesThePreviewAndAFailedBrowserShowsTheAddress)
{
    SITE_REQUIRE_TOOL("xdg-open");
    TheApp().GetConfig().startPreviewService = 1;
    tavrotest::WriteFileBytes(site_ / "HTML" / "a.html", "<p>a</p>");
    tavrotest::ScopedEnv noDisplay("DISPLAY", "");
    tavrotest::ScopedEnv noWayland("WAYLAND_DISPLAY", "");
    tavrotest::ScopedEnv noDesktop("XDG_CURRENT_DESKTOP", "");
    tavrotest::ScopedEnv failingBrowser("BROWSER", "false");
    RunWithPage([&](CTAVROSoftDlg& window, CWorkView&) {
        harness_.WhenIdle(
            [&] {
                auto* dialog = dynamic_cast<CNDialogVirtualPath*>(os::CWnd::FromHandlePermanent(os::GetActiveWindow()));
                dialog->GetEdit()->SetText(L"shop", true);
                harness_.Advance(1000);
                harness_.Click(dialog->m_hWnd, Centre(dialog->OkRect()));
            },
            [] { return dynamic_cast<CNDialogVirtualPath*>(os::CWnd::FromHandlePermanent(os::GetActiveWindow())); });
        auto* commands = dynamic_cast<CUITopSysEnum*>(os::CWnd::FromHandlePermanent(
            os::GetDlgItem(window.GetToolBar().m_hWnd, CUIToolBar::kCommandStripId)));
        ASSERT_NE(commands, nullptr);
        commands->SendMessage(CUITopSysEnum::kExecute, os::WPARAM(kCmdVirtualPath));
        harness_.Pump();
        EXPECT_EQ(TheApp().GetCurrentProject()->virtualPath, L"/shop");

        CUIHead& head = window.GetHead();
        head.RefreshItemStates();
        const CUIHead::ItemPlace place = CUIHead::PlaceOf(CUIHead::kItemPreview);
        CUITxtIcoButtom& strip = head.Strip(place.strip);
        ASSERT_TRUE(head.IsItemEnabled(CUIHead::kItemPreview));
        harness_.Advance(1000);
        harness_.Click(strip.m_hWnd, Centre(strip.GetItem(place.index)->rect));
        harness_.Pump();
    });
    const std::wstring told = L"无法启动浏览器，请手动打开地址：\n";
    std::wstring address;
    for (const std::wstring& text : prompts_.Texts())
        if (text.rfind(told, 0) == 0)
            address = text.substr(told.size());
    ASSERT_FALSE(address.empty());
    EXPECT_EQ(address, L"http://127.0.0.1:" + std::to_wstring(TheApp().GetPreview().GetPort()) + L"/shop/a.html");
    const auto [status, body] = tavrotest::CurlGet(os::ToUtf8(address));
    EXPECT_EQ(status, 200);
    EXPECT_EQ(body, "<p>a</p>");
}
