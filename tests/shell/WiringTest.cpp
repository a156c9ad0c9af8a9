// The connections a user relies on, tried in the running main window with a
// project opened from the start page: the tool box and tool bar, drawing an
// element, saving, the header's lists, dialogs, menus, the preview and the
// recent list.
#include "support/MainWindowRun.h"
#include "ActiveDialog.h"
#include "PlacedBox.h"

#include "canvas/CD2DWorkView.h"
#include "canvas/CPageView.h"
#include "canvas/CWorkView.h"
#include "canvas/draw/BaseDraw.h"
#include "canvas/draw/CD2DLoader.h"
#include "editors/panes/CUIFileProperty.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/CStyleTable.h"
#include "platform/gfx/ImageFile.h"
#include "platform/os/CodePage.h"
#include "platform/os/WindowApi.h"
#include "shell/CMainView.h"
#include "shell/CNDialogAddPage.h"
#include "shell/CNDialogVirtualPath.h"
#include "shell/CTAVROSoftApp.h"
#include "shell/CUIHead.h"
#include "shell/CUITopSysEnum.h"
#include "store/CConfigStore.h"
#include "store/CProjectModel.h"
#include "store/CProjectSerializer.h"
#include "support/ExternalTools.h"
#include "support/KeptPlaces.h"
#include "support/LoopbackClient.h"
#include "support/ScreenPicture.h"
#include "support/TempDir.h"
#include "uikit/base/CommandMessages.h"
#include "uikit/controls/CUIDrop.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/controls/CUITxtIcoButtom.h"
#include "uikit/controls/CUIButImage.h"
#include "shell/CUIToolBar.h"
#include "uikit/docking/CUIToolChild.h"
#include "uikit/docking/CUITools.h"

#include <gtest/gtest.h>

#include <vector>

namespace fs = std::filesystem;

namespace wiring_test {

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

    // Ctrl with a key, typed on the canvas.
    void PressCtrl(CWorkView& canvas, int vk)
    {
        canvas.SetFocus();
        harness_.KeyDown(os::VK_CONTROL);
        harness_.PressKey(vk);
        harness_.KeyUp(os::VK_CONTROL);
        harness_.Pump();
    }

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

    // Drags on the canvas between two page points (at zoom 100), with a
    // frame painted after every event as on a desktop.
    void DrawOnPage(CWorkView& canvas, os::POINT from, os::POINT to)
    {
        // The page's top-left corner in the canvas at zoom 100.
        const os::POINT origin{canvas.GetPageRect().left - canvas.GetScroll().x,
                               canvas.GetPageRect().top - canvas.GetScroll().y};
        const os::POINT start = harness_.ScreenPoint(canvas.m_hWnd, os::POINT{origin.x + from.x, origin.y + from.y});
        const os::POINT end = harness_.ScreenPoint(canvas.m_hWnd, os::POINT{origin.x + to.x, origin.y + to.y});
        harness_.MoveTo(start);
        harness_.Press(start);
        harness_.Pump();
        constexpr int kSteps = 6;
        for (int i = 1; i <= kSteps; ++i) {
            harness_.MoveTo({start.x + (end.x - start.x) * i / kSteps, start.y + (end.y - start.y) * i / kSteps});
            harness_.Pump();
        }
        harness_.Release(end);
        harness_.Pump();
    }

    tavrotest::TempDir site_;
    std::wstring projectFile_;
    os::TestHarness harness_;
};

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
        // The palette goes and comes back with the tool box.
        PressCtrl(canvas, 'T');
        EXPECT_FALSE(tools->IsShown());
        EXPECT_FALSE(window.GetMainView().ToolsPalette().IsWindowVisible());
        PressCtrl(canvas, 'T');
        EXPECT_TRUE(tools->IsShown());
        EXPECT_TRUE(window.GetMainView().ToolsPalette().IsWindowVisible());

        PickTool(window, 2);
        DrawOnPage(canvas, {40, 40}, {140, 100});
        const CUITabTitles::Tab* tab = window.GetMainView().Tabs().ActiveTab();
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->title, L"a*");
        PressCtrl(canvas, 'S');
        EXPECT_EQ(tab->title, L"a");
    });
}

// Three boxes drawn side by side flow in one row; the first, dragged past
// the others with the mouse, changes its place in the page's list, and
// Ctrl+Z and Ctrl+Y take it back and again, every element staying at the
// place its list keeps for it.
TEST_F(WiringTest, AFlowedBoxDraggedPastItsNeighboursIsUndoneAndRedoneAtItsKeptPlace)
{
    RunWithPage([&](CTAVROSoftDlg& window, CWorkView& canvas) {
        for (int left : {20, 140, 260}) {
            PickTool(window, 2);
            DrawOnPage(canvas, {left, 20}, {left + 100, 80});
        }
        const CElementList& elements = canvas.GetPageView()->GetElements();
        ASSERT_EQ(elements.size(), 3u);
        const std::vector<CElemeBaseAttrModel*> drawn(elements.begin(), elements.end());
        ASSERT_FALSE(drawn.front()->IsPositioned());
        const auto order = [&] { return std::vector<CElemeBaseAttrModel*>(elements.begin(), elements.end()); };

        DrawOnPage(canvas, {70, 50}, {400, 50});
        const std::vector<CElemeBaseAttrModel*> moved = order();
        EXPECT_EQ(moved.back(), drawn.front());
        EXPECT_TRUE(tavrotest::EveryElementAtItsKeptPlace(elements)) << "after the drag";
        PressCtrl(canvas, 'Z');
        EXPECT_EQ(order(), drawn);
        EXPECT_TRUE(tavrotest::EveryElementAtItsKeptPlace(elements)) << "after Ctrl+Z";
        PressCtrl(canvas, 'Y');
        EXPECT_EQ(order(), moved);
        EXPECT_TRUE(tavrotest::EveryElementAtItsKeptPlace(elements)) << "after Ctrl+Y";
    });
}

// On the Direct2D canvas Ctrl+arrows grow the selected box and repaint only
// its old and new area: another box recoloured without telling the canvas
// keeps its old colour until a whole repaint, and every other pixel is the
// one a whole repaint gives.
TEST_F(WiringTest, ACtrlArrowResizeRepaintsOnlyTheResizedBoxsArea)
{
    // The back-end the designer picks at start-up when the library loads.
    std::unique_ptr<CD2DLoader> previous = CD2DLoader::Install(std::make_unique<CD2DLoader>());
    ASSERT_TRUE(CD2DLoader::Current()->IsLoaded());
    RunWithPage([&](CTAVROSoftDlg& window, CWorkView& canvas) {
        ASSERT_NE(dynamic_cast<CD2DWorkView*>(&canvas), nullptr);
        PickTool(window, 2);
        DrawOnPage(canvas, {20, 20}, {120, 80});
        PickTool(window, 2);
        DrawOnPage(canvas, {200, 150}, {300, 210});
        const CElementList& elements = canvas.GetPageView()->GetElements();
        ASSERT_EQ(elements.size(), 2u);
        CElemeBaseAttrModel* other = elements.front();
        CElemeBaseAttrModel* resized = elements.back();
        ASSERT_EQ(canvas.GetPageView()->GetSelection().GetLast(), resized);
        const CIntRect old = resized->GetRect();
        tavrotest::TempDir shots;
        const auto shot = [&](const char* name) {
            EXPECT_TRUE(harness_.SaveWindowPng(canvas.m_hWnd, shots.Path() / name));
            return gfx::ImageFile::Load(shots.Path() / name);
        };
        const gfx::Bitmap before = shot("before.png");
        other->GetStyleTable(true)->backgroundColor = CColorRGBA::FromRGBA(250, 200, 0, 255);

        canvas.SetFocus();
        harness_.KeyDown(os::VK_CONTROL);
        for (int i = 0; i < 5; ++i) {
            harness_.PressKey(os::VK_RIGHT);
            harness_.PressKey(os::VK_DOWN);
        }
        harness_.KeyUp(os::VK_CONTROL);
        harness_.Pump();
        EXPECT_EQ(resized->GetRect().right, old.right + 5);
        EXPECT_EQ(resized->GetRect().bottom, old.bottom + 5);
        const gfx::Bitmap partial = shot("partial.png");
        canvas.InvalidatePage();
        harness_.Pump();
        const gfx::Bitmap whole = shot("whole.png");

        const os::POINT page{canvas.GetPageRect().left - canvas.GetScroll().x,
                             canvas.GetPageRect().top - canvas.GetScroll().y};
        const CIntRect unreported = other->GetRect();
        const os::RECT stale{page.x + unreported.left - 2, page.y + unreported.top - 2, page.x + unreported.right + 2,
                             page.y + unreported.bottom + 2};
        const os::POINT inside = Centre(stale);
        EXPECT_EQ(partial.GetPixel(inside.x, inside.y), before.GetPixel(inside.x, inside.y));
        EXPECT_NE(whole.GetPixel(inside.x, inside.y), before.GetPixel(inside.x, inside.y));
        ASSERT_EQ(partial.Width(), whole.Width());
        ASSERT_EQ(partial.Height(), whole.Height());
        for (int y = 0; y < whole.Height(); ++y)
            for (int x = 0; x < whole.Width(); ++x)
                if (x < stale.left || x >= stale.right || y < stale.top || y >= stale.bottom) {
                    ASSERT_EQ(partial.GetPixel(x, y), whole.GetPixel(x, y)) << x << "," << y;
                }
    });
    CD2DLoader::Install(std::move(previous));
}

// The virtual directory set through the menu reaches the running preview
// server at once, and 预览 without a browser that takes the address, or
// without the desktop's opener at all, tells why and shows the address
// instead, which then serves the page.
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
                auto* dialog = tavrotest::ActiveDialog<CNDialogVirtualPath>();
                dialog->GetEdit()->SetText(L"shop", true);
                harness_.Advance(1000);
                harness_.Click(dialog->m_hWnd, Centre(dialog->OkRect()));
            },
            [] { return tavrotest::ActiveDialog<CNDialogVirtualPath>(); });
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
        const auto pressPreview = [&] {
            harness_.Advance(1000);
            harness_.Click(strip.m_hWnd, Centre(strip.GetItem(place.index)->rect));
            harness_.Pump();
        };
        pressPreview();
        tavrotest::TempDir noTools;
        tavrotest::ScopedEnv noOpener("PATH", noTools.Path().string());
        pressPreview();
    });
    // Each press told why, then the address to open by hand.
    const std::wstring told = L"无法启动浏览器：";
    const std::wstring byHand = L"\n请手动打开地址：\n";
    std::vector<std::pair<std::wstring, std::wstring>> reasonsAndAddresses;
    for (const std::wstring& text : prompts_.Texts()) {
        const std::size_t split = text.find(byHand);
        if (text.rfind(told, 0) == 0 && split != std::wstring::npos)
            reasonsAndAddresses.emplace_back(text.substr(told.size(), split - told.size()),
                                             text.substr(split + byHand.size()));
    }
    ASSERT_EQ(reasonsAndAddresses.size(), 2u);
    const std::wstring address =
        L"http://127.0.0.1:" + std::to_wstring(TheApp().GetPreview().GetPort()) + L"/shop/a.html";
    EXPECT_EQ(reasonsAndAddresses[0].first, L"xdg-open 没有找到可用的浏览器");
    EXPECT_EQ(reasonsAndAddresses[1].first, L"找不到桌面的打开程序 xdg-open（软件包 xdg-utils）");
    for (const auto& [reason, shown] : reasonsAndAddresses)
        EXPECT_EQ(shown, address);
    const auto [status, body] = tavrotest::CurlGet(os::ToUtf8(address));
    EXPECT_EQ(status, 200);
    EXPECT_EQ(body, "<p>a</p>");
}

// The header's 新建 list shows its two choices and closes on a choice, on
// Escape and on a click elsewhere; its first choice opens the add-page
// dialog, whose first field has the focus and Tab moves it on, visibly.
TEST_F(WiringTest, TheHeadersNewListClosesOnAChoiceEscapeOrAClickElsewhere)
{
    RunWithPage([&](CTAVROSoftDlg& window, CWorkView& canvas) {
        CUIHead& head = window.GetHead();
        const CUIHead::ItemPlace place = CUIHead::PlaceOf(CUIHead::kItemNew);
        CUITxtIcoButtom& strip = head.Strip(place.strip);
        const os::POINT item = harness_.ScreenPoint(strip.m_hWnd, Centre(strip.GetItem(place.index)->rect));
        const auto open = [&] {
            // The pointer comes in from the page, as a person's does.
            harness_.MoveTo(harness_.ScreenPoint(canvas.m_hWnd, os::POINT{20, 300}));
            harness_.Pump();
            harness_.MoveTo(item);
            harness_.Pump();
            return head.OpenList() == head.NewList() && head.NewList() && os::IsWindowVisible(head.NewList()->m_hWnd);
        };
        const auto closed = [&] { return !head.NewList() || !head.NewList()->m_hWnd || !os::IsWindowVisible(head.NewList()->m_hWnd); };

        ASSERT_TRUE(open());
        EXPECT_TRUE(tavrotest::ScreenMatchesGolden("shell", "wiring_new_list", {8, 60},
                                                   head.NewList()->GetWindowRect()));
        harness_.PressKey(os::VK_ESCAPE);
        harness_.Pump();
        EXPECT_TRUE(closed()) << "Escape";

        ASSERT_TRUE(open());
        harness_.Advance(1000);
        harness_.Click(canvas.m_hWnd, os::POINT{20, 300});
        harness_.Pump();
        EXPECT_TRUE(closed()) << "a click on the canvas";

        ASSERT_TRUE(open());
        bool addPageOpened = false;
        harness_.WhenIdle(
            [&] {
                auto* dialog = tavrotest::ActiveDialog<CNDialogAddPage>();
                addPageOpened = true;
                EXPECT_EQ(harness_.Focus(), dialog->GetEdit(CNDialogAddPage::kNameId)->m_hWnd);
                harness_.PressKey(os::VK_TAB);
                harness_.Pump();
                EXPECT_EQ(harness_.Focus(), dialog->GetEdit(CNDialogAddPage::kTitleId)->m_hWnd);
                EXPECT_TRUE(tavrotest::ScreenMatchesGolden("shell", "wiring_add_page_tabbed", {8, 60},
                                                           dialog->GetWindowRect()));
                harness_.Advance(1000);
                harness_.Click(dialog->m_hWnd, Centre(dialog->CancelRect()));
            },
            [] { return tavrotest::ActiveDialog<CNDialogAddPage>(); });
        // Down through the item's lower edge into the list, to "新建文件".
        harness_.MoveTo(harness_.ScreenPoint(strip.m_hWnd, os::POINT{Centre(strip.GetItem(place.index)->rect).x, 48}));
        const os::POINT firstRow = harness_.ScreenPoint(head.NewList()->m_hWnd, os::POINT{30, 16});
        harness_.MoveTo(firstRow);
        harness_.Advance(1000);
        harness_.ClickAt(firstRow);
        harness_.Pump();
        EXPECT_TRUE(closed()) << "a choice";
        EXPECT_TRUE(addPageOpened);
    });
}

// A master page saved in its own tab reaches the open page built on it when
// the user goes back to that page's tab.
TEST_F(WiringTest, SavingAMasterPageRefreshesThePageOnItWhenItsTabIsActivated)
{
    const fs::path bin = site_ / "BIN";
    CPageData master;
    master.name = L"m";
    master.pageType = PageType::Master;
    master.width = 1000;
    master.height = 600;
    master.filePath = (bin / "m.mqel").wstring();
    ASSERT_TRUE(CProjectSerializer().CreatePageFile(master));
    CPageData onMaster;
    onMaster.name = L"a";
    onMaster.width = 1000;
    onMaster.height = 600;
    onMaster.masterPagePath = L"m.mqel";
    onMaster.filePath = (bin / "a.qel").wstring();
    ASSERT_TRUE(CProjectSerializer().CreatePageFile(onMaster));

    const std::wstring headerId = L"0123456789abcdef0123456789ab4001";
    RunWithPage([&](CTAVROSoftDlg& window, CWorkView& pageCanvas) {
        CPageView& page = *pageCanvas.GetPageView();
        ASSERT_NE(page.GetDocument().GetMasterPageData(), nullptr);
        const auto pageShowsHeader = [&] {
            for (const CElemeBaseAttrModel* element : page.GetElements())
                if (element->elementId == headerId)
                    return true;
            return false;
        };
        ASSERT_FALSE(pageShowsHeader());

        auto masterPage = std::make_unique<CPageData>();
        masterPage->filePath = TheApp().GetCurrentProject()->folder + L"\\BIN\\m.mqel";
        TheApp().OpenPage(std::move(masterPage));
        harness_.Pump();
        CWorkView* masterCanvas = window.GetMainView().GetActiveCanvas();
        ASSERT_NE(masterCanvas, &pageCanvas);
        tavrotest::PlaceBox(*masterCanvas->GetPageView(), {.elementId = headerId, .left = 0, .top = 0, .width = 1000,
                                                           .height = 80, .rowId = L"row1"});
        masterCanvas->GetPageView()->SetModified(true);
        masterCanvas->SetFocus();
        harness_.KeyDown(os::VK_CONTROL);
        harness_.PressKey('S');
        harness_.KeyUp(os::VK_CONTROL);
        harness_.Pump();
        EXPECT_FALSE(masterCanvas->GetPageView()->IsModified());
        EXPECT_FALSE(pageShowsHeader());

        CUITabTitles& tabs = window.GetMainView().Tabs();
        const CUITabTitles::Tab* pageTab = nullptr;
        for (int i = 0; const CUITabTitles::Tab* tab = tabs.GetTab(i); ++i)
            if (tab->title == L"a")
                pageTab = tab;
        ASSERT_NE(pageTab, nullptr);
        harness_.Advance(1000);
        harness_.Click(tabs.m_hWnd, Centre(pageTab->rect));
        harness_.Pump();
        EXPECT_EQ(window.GetMainView().GetActiveCanvas(), &pageCanvas);
        EXPECT_TRUE(pageShowsHeader());
    });
}

}
