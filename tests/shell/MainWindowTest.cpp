// The main window's panels for different client sizes, its size limits on
// the desktop, the berths' drag limit and the closing check.
#include "support/MainWindowRun.h"

#include "canvas/CPageView.h"
#include "canvas/CWorkView.h"
#include "canvas/ToolChoice.h"
#include "canvas/draw/BaseDraw.h"
#include "model/CHubRecord.h"
#include "model/CPageData.h"
#include "model/NotifyIds.h"
#include "platform/os/WindowApi.h"
#include "shell/CMainView.h"
#include "shell/CTAVROSoftApp.h"
#include "shell/CUITopSysEnum.h"
#include "store/CProjectModel.h"
#include "support/ScriptedChooser.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/docking/CUILayoutSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

using os::RECT;

namespace main_window_test {

// The child's rectangle is read in screen coordinates, so this works for a child at any depth
// below the main window. Only the top-left corner is converted and the size is added back. With
// the client origin at (40, 30) on the screen, a child at {340, 115, 640, 750} comes out as {300,
// 85, 600, 720}.
RECT InClient(const CTAVROSoftDlg& window, const os::CWnd& child)
{
    const RECT screen = child.GetWindowRect();
    os::POINT topLeft{screen.left, screen.top};
    os::ScreenToClient(window.m_hWnd, &topLeft);
    return {topLeft.x, topLeft.y, topLeft.x + screen.Width(), topLeft.y + screen.Height()};
}

// One layout run: the client size and berth sizes that go in, then the rectangles expected out,
// all in the main window's client coordinates. The table fills it by position, so the order of the
// fields matters.
struct GeometryCase {
    const char* name;
    int width, height;
    int left, right, bottom;  // berth sizes before the layout
    // Width handed to SetLeftMargin, which stands in for a pinned tool column without pinning one.
    int inset;
    RECT leftBerth, rightBerth, bottomBerth, documents;
};

// The panels start at y 85. In the first row the side berths leave 1280 - 600 = 680 between them,
// and a bottom berth of 400 would leave the documents 720 - 85 - 400 = 235, so it shrinks to 335
// and they get 300. In the second, 500 + 500 would leave 200 of 1200, so the documents get 400 and
// each side (1200 - 400) / 2 = 400. In the third the left berth starts at 50, while the right one
// stays against the right edge.
const GeometryCase kGeometry[] = {
    {"berths fit; the bottom one gives way", 1280, 720, 300, 300, 400, 0,
     {0, 85, 300, 720}, {980, 85, 1280, 720}, {300, 385, 980, 720}, {300, 85, 980, 385}},
    {"side berths too wide share what is left", 1200, 800, 500, 500, 200, 0,
     {0, 85, 400, 800}, {800, 85, 1200, 800}, {400, 600, 800, 800}, {400, 85, 800, 600}},
    {"a pinned tool column moves everything right", 1400, 900, 250, 250, 200, 50,
     {50, 85, 300, 900}, {1150, 85, 1400, 900}, {300, 700, 1150, 900}, {300, 85, 1150, 700}},
};

using MainWindowTest = tavrotest::MainWindowFixture;

// All rows run in one window, so each sets the margin, the three berths and the window size anew
// and inherits nothing from the row before.
TEST_F(MainWindowTest, PanelsFollowTheClientSizeAndTheBerthSizes)
{
    os::TestHarness harness;
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        window.ShowPanels(true);
        for (const GeometryCase& c : kGeometry) {
            SCOPED_TRACE(c.name);
            window.SetLeftMargin(c.inset);
            // The top-left corner is kept, so the move below changes only the size.
            const RECT frame = window.GetWindowRect();
            // Only the widths of the side berths and the height of the bottom one are inputs. The
            // other numbers are placeholders the layout must replace: in the first row the height
            // of 600 becomes 635 and the bottom berth's width of 400 becomes 680.
            window.LeftBerth().MoveWindow({0, 85, c.left, 600});
            window.RightBerth().MoveWindow({0, 85, c.right, 600});
            window.BottomBerth().MoveWindow({0, 0, 400, c.bottom});
            window.MoveWindow({frame.left, frame.top, frame.left + c.width, frame.top + c.height});
            // Runs after the window has its new size, because the limits on the berths are worked
            // out from the client area.
            window.ArrangeBerths();
            // The width asked for was that of the whole window, so this also shows that the frame
            // takes nothing from the client area.
            EXPECT_EQ(window.ClientWidth(), c.width);
            EXPECT_EQ(InClient(window, window.LeftBerth()), c.leftBerth);
            EXPECT_EQ(InClient(window, window.RightBerth()), c.rightBerth);
            EXPECT_EQ(InClient(window, window.BottomBerth()), c.bottomBerth);
            EXPECT_EQ(InClient(window, window.GetMainView()), c.documents);
            // The two strips above the panels span the full width even with a margin of 50; the
            // inset applies only from y 85 down.
            EXPECT_EQ(InClient(window, window.GetHead()), (RECT{0, 30, c.width, 85}));
            EXPECT_EQ(InClient(window, window.GetToolBar()), (RECT{0, 0, c.width, 30}));
        }
        // The last row leaves a margin of 50, which is taken back before the window goes on
        // without this test.
        window.SetLeftMargin(0);
    });
}

// Pinning and unpinning are checked as a pair: the inset of 50 that the column brings must vanish
// completely when it leaves.
TEST_F(MainWindowTest, PinningTheToolBoxMakesTheColumnAndTheInset)
{
    os::TestHarness harness;
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        window.ShowPanels(true);
        CUIToolChild* column = window.GetToolBox();
        column->PinToMainWindow();
        EXPECT_EQ(window.ToolInset(), 50);
        // The column starts under the header at 85 and reaches the client's bottom edge, and the
        // left berth begins where it ends.
        EXPECT_EQ(InClient(window, *column), (RECT{0, 85, 50, window.ClientHeight()}));
        EXPECT_EQ(InClient(window, window.LeftBerth()).left, 50);
        column->UnpinToPalette();
        EXPECT_EQ(window.ToolInset(), 0);
        EXPECT_EQ(InClient(window, window.LeftBerth()).left, 0);
    });
}

// The floating tool palette is made when the tools first show, never for
// the start page: then at the saved offset from the document area, and as a
// window that follows the main window.
TEST_F(MainWindowTest, TheToolPaletteIsMadeWhenTheToolsFirstShow)
{
    os::TestHarness harness;
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        CUITools& palette = window.GetMainView().ToolsPalette();
        // The baseline: without it, a palette made at start-up would pass the checks below as
        // well.
        EXPECT_EQ(palette.m_hWnd, nullptr);
        window.ShowPanels(true);
        // A failed ASSERT returns from the lambda only, which is enough to keep the calls below
        // off a window that was not made.
        ASSERT_NE(palette.m_hWnd, nullptr);
        EXPECT_TRUE(palette.IsWindowVisible());
        // The saved position is relative to the main view's client area, so it is converted to
        // screen coordinates before it is compared with the palette's window rectangle.
        os::POINT at = window.GetToolBox()->GetPosition();
        os::ClientToScreen(window.GetMainView().m_hWnd, &at);
        EXPECT_EQ(palette.GetWindowRect().left, at.x);
        EXPECT_EQ(palette.GetWindowRect().top, at.y);
        // Counting, rather than just finding, also catches a palette entered twice in the list.
        EXPECT_EQ(std::count(TheApp().mainFollowers.begin(), TheApp().mainFollowers.end(), palette.m_hWnd), 1);
    });
}

// A column pinned before any project showed the tools still floats: the
// palette it moves into is made then, with no "无法浮动！".
TEST_F(MainWindowTest, APinnedColumnFloatsIntoAPaletteNotMadeYet)
{
    os::TestHarness harness;
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        CUIToolChild* column = window.GetToolBox();
        // Pinned without ShowPanels having been called, so the column has a place in the main
        // window while the palette has no handle yet.
        column->PinToMainWindow();
        CUITools& palette = window.GetMainView().ToolsPalette();
        ASSERT_EQ(palette.m_hWnd, nullptr);
        column->FloatTools();
        ASSERT_NE(palette.m_hWnd, nullptr);
        EXPECT_TRUE(palette.IsWindowVisible());
        ASSERT_NE(column->GetParent(), nullptr);
        // Handles are compared, which shows that the column really sits inside the new palette and
        // not merely that both exist.
        EXPECT_EQ(column->GetParent()->m_hWnd, palette.m_hWnd);
        EXPECT_EQ(window.ToolInset(), 0);
    });
    // The prompts belong to the fixture and outlive the window, so this covers whatever was asked
    // up to the end of the run.
    EXPECT_TRUE(prompts_.Texts().empty());
}

// On a desktop of 800 by 600 the window still opens at 1024 by 768 in the corner, reaching past
// the right and bottom edges.
TEST_F(MainWindowTest, ASmallDesktopStillGetsTheMinimumWindow)
{
    os::TestHarness harness(os::SIZE{800, 600});
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        EXPECT_EQ(window.GetWindowRect(), (RECT{0, 0, 1024, 768}));
        EXPECT_EQ(window.ClientWidth(), 1024);
        EXPECT_EQ(window.ClientHeight(), 768);
    });
}

// The limit is measured against the width of the right berth, which must not give way to the drag.
TEST_F(MainWindowTest, DraggingTheLeftBerthStopsWhereTheDocumentsKeep400)
{
    os::TestHarness harness;
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        window.ShowPanels(true);
        // Lets the layout settle, since the widths read next are the basis of the expected result.
        harness.Pump();
        const int rightWidth = window.RightBerth().GetWindowRect().Width();
        const RECT left = window.LeftBerth().GetWindowRect();
        // Three pixels inside the berth's right edge, where the drag takes hold of its border.
        const os::POINT from = harness.ScreenPoint(window.LeftBerth().m_hWnd, os::POINT{left.Width() - 3, 40});
        harness.MoveTo(from);
        // 2000 pixels is far more than the berth may grow, so the limit and not the mouse decides
        // where it stops.
        harness.Drag(from, {from.x + 2000, from.y});
        harness.Pump();
        // The splitter exists only during a drag and must be gone after the drop.
        EXPECT_EQ(window.GetSplitter(), nullptr);
        // For a client 1280 wide and a right berth of 300, the left berth would stop at 1280 - 300
        // - 400 = 580.
        EXPECT_EQ(window.LeftBerth().GetWindowRect().Width(), window.ClientWidth() - rightWidth - 400);
        EXPECT_GE(window.GetMainView().GetWindowRect().Width(), 400);
    });
}

// The tab control's window procedure is swapped for one that notes routed keys, so the test sees
// what arrives and not what was sent.
TEST_F(MainWindowTest, RoutedKeysGoToTheFocusedControlAndEscapeIsInert)
{
    os::TestHarness harness;
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        window.ShowPanels(true);
        std::vector<os::WPARAM> routed;
        window.GetMainView().Tabs().SetFocus();
        os::HWND tabs = window.GetMainView().Tabs().m_hWnd;
        // What reaches the focused control's procedure.
        static std::vector<os::WPARAM>* sink = nullptr;
        // Static, like the sink, because a window procedure must be a lambda without captures and
        // can reach only static variables.
        static os::WNDPROC previous = nullptr;
        sink = &routed;
        os::WNDPROC recorder = [](os::HWND hwnd, os::UINT message, os::WPARAM wParam, os::LPARAM lParam) {
            if (message == ToolkitMsg::KeyRouted)
                sink->push_back(wParam);
            // Every message goes on to the old procedure, so the control behaves as usual while it
            // is watched.
            return os::CallWindowProc(previous, hwnd, message, wParam, lParam);
        };
        previous = reinterpret_cast<os::WNDPROC>(
            os::SetWindowLongPtr(tabs, os::GWLP_WNDPROC, reinterpret_cast<os::LONG_PTR>(recorder)));
        // Six keys are pressed and four are expected: Escape and Up must not arrive as routed
        // keys.
        for (int key : {os::VK_RETURN, os::VK_LEFT, os::VK_RIGHT, os::VK_DELETE, os::VK_ESCAPE, os::VK_UP})
            harness.PressKey(key);
        // Keys still queued are handled while the recorder is in place; pumping after the restore
        // would lose them.
        harness.Pump();
        // Restored before the routed list goes out of scope, because the recorder writes through a
        // pointer to it.
        os::SetWindowLongPtr(tabs, os::GWLP_WNDPROC, reinterpret_cast<os::LONG_PTR>(previous));
        EXPECT_EQ(routed, (std::vector<os::WPARAM>{os::VK_RETURN, os::VK_LEFT, os::VK_RIGHT, os::VK_DELETE}));
        // Escape must not have closed the window either.
        EXPECT_TRUE(window.IsWindowVisible());
    });
}

// CanClose is called twice: the refused call must save the layout but leave the project's page
// list alone, and the accepted one records the pages.
TEST_F(MainWindowTest, UnsavedPagesAreAskedAboutAfterTheLayoutWasSaved)
{
    tavrotest::PageProject project({L"a.qel", L"b.qel"});
    os::TestHarness harness;
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        window.ShowPanels(true);
        CMainView& view = window.GetMainView();
        for (const wchar_t* name : {L"a.qel", L"b.qel"}) {
            auto page = std::make_unique<CPageData>();
            page->filePath = project.PagePath(name);
            view.OpenDocument(std::move(page), false);
        }
        // The star in the title is the only change made to the page, and it is what brings up the
        // question.
        view.GetActivePageView()->SetTitle(L"b.qel*");
        const auto profile = data_.Path() / "profile.ini";
        // With the old file gone, finding it again after CanClose proves that the layout was
        // written even though the close was cancelled.
        std::filesystem::remove(profile);
        prompts_.Queue(os::PromptAnswer::Cancel);
        EXPECT_FALSE(window.CanClose());
        EXPECT_TRUE(std::filesystem::exists(profile));
        EXPECT_EQ(prompts_.Texts().back(), L"当前视图列表中含有未保存的视图，确定要退出系统？");
        EXPECT_TRUE(project.Model().lastOpenPages.empty());
        // The one queued Cancel is used up by now, and this call is expected to go through.
        EXPECT_TRUE(window.CanClose());
        // Newest first, relative to the project folder.
        EXPECT_EQ(project.Model().lastOpenPages, (std::vector<std::wstring>{L"\\BIN\\b.qel", L"\\BIN\\a.qel"}));
        EXPECT_EQ(project.Model().lastActivePage, L"\\BIN\\b.qel");
        view.CloseAllDocuments();
    });
}

// A popup entered in the followers list stands in for the real ones and notes two messages: where
// the window went and that a drag begins.
TEST_F(MainWindowTest, PopupsThatFollowTheWindowHearWhereItMoved)
{
    os::TestHarness harness;
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        // The procedure finds the vector through this static pointer. It is set on each run, so a
        // class still registered from an earlier run writes to the current vector.
        static std::vector<std::tuple<os::UINT, os::WPARAM, os::LPARAM>>* heard = nullptr;
        std::vector<std::tuple<os::UINT, os::WPARAM, os::LPARAM>> messages;
        heard = &messages;
        os::WNDCLASS cls;
        cls.lpfnWndProc = [](os::HWND hwnd, os::UINT message, os::WPARAM wParam, os::LPARAM lParam) -> os::LRESULT {
            if (message == ToolkitMsg::OwnerMoved || message == ToolkitMsg::OwnerDragBegins)
                heard->emplace_back(message, wParam, lParam);
            return os::DefWindowProc(hwnd, message, wParam, lParam);
        };
        cls.lpszClassName = L"FollowerProbe";
        if (!os::IsClassRegistered(cls.lpszClassName))
            os::RegisterClass(cls);
        os::HWND probe = os::CreateWindowEx(0, L"FollowerProbe", L"", os::WS_POPUP, 0, 0, 10, 10, nullptr, 0);
        TheApp().mainFollowers.push_back(probe);
        // The size stays at 1024 by 768, so only the new corner (40, 30) is of interest.
        window.MoveWindow({40, 30, 1064, 798});
        window.ShowWindow(os::SW_MINIMIZE);
        harness.Pump();
        // A press on the caption starts a drag. The window is still minimised, so this message
        // does carry the corner at -32000, unlike the move before it.
        window.SendMessage(os::WM_NCLBUTTONDOWN, os::HTCAPTION, 0);
        // Taken off the list before it is destroyed, so no message goes to a dead handle.
        std::erase(TheApp().mainFollowers, probe);
        os::DestroyWindow(probe);
        using Heard = std::tuple<os::UINT, os::WPARAM, os::LPARAM>;
        // The minimised window's far-off corner is not passed on.
        EXPECT_EQ(messages, (std::vector<Heard>{{ToolkitMsg::OwnerMoved, 40, 30},
                                                {ToolkitMsg::OwnerDragBegins, os::WPARAM(-32000), os::LPARAM(-32000)}}));
    });
}

// Opening another project from the command strip asks before modified
// pages close; Cancel keeps the project, its tab and its mark.
TEST_F(MainWindowTest, OpeningAProjectAsksBeforeModifiedPagesClose)
{
    // Built before the window runs, and expected to be the application's current project still
    // after the cancelled open.
    tavrotest::PageProject project({L"a.qel"});
    tavrotest::ScriptedChooser chooser;
    os::TestHarness harness;
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        window.ShowPanels(true);
        CMainView& view = window.GetMainView();
        auto page = std::make_unique<CPageData>();
        page->filePath = project.PagePath(L"a.qel");
        view.OpenDocument(std::move(page), false);
        view.GetActivePageView()->SetTitle(L"a.qel*");
        CUITopSysEnum strip;

        // Cancelling the file chooser must end the command before any question about the page, so
        // the chooser comes first.
        chooser.Cancel();
        strip.ExecuteCommand(15);
        EXPECT_TRUE(prompts_.Texts().empty());

        // The path need not exist, because the Cancel queued below stops the command before the
        // file matters.
        chooser.Choose(L"/nowhere/other.snx");
        prompts_.Queue(os::PromptAnswer::Cancel);
        strip.ExecuteCommand(15);
        EXPECT_EQ(prompts_.Texts(), std::vector<std::wstring>{L"当前文档尚未保存，确定要关闭？"});
        // Pointers are compared: the same project object must still be current, not one loaded
        // again.
        EXPECT_EQ(TheApp().GetCurrentProject(), &project.Model());
        ASSERT_NE(view.GetActivePageView(), nullptr);
        EXPECT_EQ(view.GetActivePageView()->GetTitle(), L"a.qel*");
        view.CloseAllDocuments();
    });
}

// A tool chosen in the tool column reaches the active canvas through the
// hub, which hands the record over.
TEST_F(MainWindowTest, AChosenToolReachesTheActiveCanvas)
{
    tavrotest::PageProject project({L"a.qel"});
    os::TestHarness harness;
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        window.ShowPanels(true);
        CMainView& view = window.GetMainView();
        auto page = std::make_unique<CPageData>();
        page->filePath = project.PagePath(L"a.qel");
        view.OpenDocument(std::move(page), false);
        ASSERT_NE(view.GetActiveCanvas(), nullptr);
        // The test gives up the new ToolChoice here. The answer kTaken says that a receiver has
        // it, so it is not deleted in this test.
        EXPECT_EQ(TheApp().Notify(kNotifyToolPicked, new ToolChoice(4, nullptr)), CHubRecord::kTaken);
        ASSERT_NE(view.GetActiveCanvas()->GetToolChoice(), nullptr);
        EXPECT_EQ(view.GetActiveCanvas()->GetToolChoice()->tool, 4);
        view.CloseAllDocuments();
    });
}

}
