/*
 * Runs the start-up dialog modally against a private data folder and drives its start page with
 * clicks, keys and menu commands. The steps are queued with WhenIdle before DoModal is called,
 * because DoModal blocks and the steps run inside it, in the order queued. A run ends through a
 * user action or through EndDialog. The outcome is then read from DoModal's result, the open
 * request and the scripted prompts, chooser or launcher. The recent list lives in the
 * application's shared configuration, so the fixture fills it before a test and clears it
 * afterwards.
 */
#include "platform/os/ShellLauncher.h"
#include "platform/os/TestHarness.h"
#include "shell/CDialogLogin.h"
#include "shell/CMenuTools.h"
#include "shell/CNDialogNewProject.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CConfigStore.h"
#include "support/MainWindowRun.h"
#include "support/ScreenPicture.h"
#include "support/ScriptedChooser.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"
#include "uikit/base/CommandMessages.h"
#include "uikit/controls/CUITxtIcoButtom.h"
#include "uikit/docking/CUIMenuOwner.h"

#include <gtest/gtest.h>

#include <functional>

namespace fs = std::filesystem;

namespace start_page_test {

constexpr os::UINT kMenuExecute = CUIMenuOwner::kExecuteMessage;

// A start-up dialog run modally with a private data folder and a recent
// list of one project that exists and one that has gone.
class StartPageTest : public testing::Test {
protected:
    // Members are built in this order: the folder must exist before the variable can name it, and
    // the variable must be set before the harness and the dialog are constructed. Destruction runs
    // the other way, so the dialog goes first and the folder last.
    tavrotest::TempDir root_;
    tavrotest::ScopedEnv data_{"TAVRO_DATA_DIR", root_.Path().string()};
    os::TestHarness harness_;
    CDialogLogin login_;

    StartPageTest()
    {
        // Only the first project gets a folder and a file on disk. The second entry below names a
        // path that is never created, which makes it the one that has gone.
        fs::create_directories(root_ / "站点");
        tavrotest::WriteFileBytes(root_ / "站点" / "站点.snx", "x");
        TheApp().GetConfig().recentProjects = {
            {L"我的站点", L"站点", root_.Path().wstring() + L"/站点", L"站点.snx", 1, 0},
            {L"旧站", L"旧站", root_.Path().wstring() + L"/旧站", L"旧站.snx", 2, 0},
        };
    }
    // The list belongs to the application object and outlives the fixture, so entries left here
    // would show up in a later test of the same process.
    ~StartPageTest() override { TheApp().GetConfig().recentProjects.clear(); }

    // Gives the page's top left corner in the dialog's client coordinates, so the value doesn't
    // depend on where the dialog stands on the screen.
    os::POINT PageOrigin()
    {
        os::RECT rect = login_.StartPage().GetWindowRect();
        os::POINT origin{rect.left, rect.top};
        os::ScreenToClient(login_.GetSafeHwnd(), &origin);
        return origin;
    }

    // Runs the dialog with one step once the page has slid in.
    int RunWithPageShown(std::function<void()> step)
    {
        // The slide takes five steps of 100 ms; 600 ms leaves one to spare, and the caller's step
        // meets a page that stands still and takes input.
        harness_.WhenIdle([this] { harness_.Advance(600); });
        harness_.WhenIdle(std::move(step));
        return login_.DoModal();
    }

    // Points into the configuration's own vector, not at a copy. Removing an entry or assigning
    // the list makes an earlier pointer stale, so fetch it anew after such a change.
    const RecentProjectEntry* Recent(int index) const { return &TheApp().GetConfig().recentProjects[index]; }
};

TEST_F(StartPageTest, TheStartPageSlidesInFromTheRightAndStops)
{
    // The picture shows folders that are the same on every run.
    TheApp().GetConfig().recentProjects[0].folder = L"/srv/www/站点";
    // The temporary folder's path would otherwise be drawn in the list and differ from the stored
    // picture.
    TheApp().GetConfig().recentProjects[1].folder = L"/srv/www/旧站";
    std::vector<int> positions;
    harness_.WhenIdle([&] {
        EXPECT_EQ(login_.GetWindowRect().Width(), CDialogLogin::kWidth);
        EXPECT_EQ(login_.GetWindowRect().Height(), CDialogLogin::kHeight);
        // The page moves 80 pixels left per 100 ms: 320 after the first tick, 0 after the fifth.
        // The two further ticks show that it stops at 0 and doesn't run past it.
        for (int tick = 0; tick < 7; ++tick) {
            harness_.Advance(100);
            positions.push_back(PageOrigin().x);
        }
        // Enter is consumed; the dialog stays.
        harness_.PressKey(os::VK_RETURN);
    });
    // A step of its own, so the dialog has had the chance to act on Enter before its window is
    // looked at.
    harness_.WhenIdle([&] {
        EXPECT_TRUE(os::IsWindowVisible(login_.GetSafeHwnd()));
        harness_.Pump();
        EXPECT_TRUE(tavrotest::ScreenMatchesGolden("shell", "start_page", {8, 400}, login_.GetWindowRect()));
        harness_.Click(harness_.FindById(login_.GetSafeHwnd(), CNTabOSProject::kCloseButtonId));
    });
    // The page's close button counts as a cancel, and no request is left behind.
    EXPECT_EQ(login_.DoModal(), os::IDCANCEL);
    EXPECT_EQ(positions, (std::vector<int>{320, 240, 160, 80, 0, 0, 0}));
    EXPECT_EQ(login_.GetOpenRequest(), nullptr);
}

// A click on the page as it slides in is handled after whatever step of
// the slide came first, on the action that had moved under the pointer by
// then: the page takes input only once it stands still.
TEST_F(StartPageTest, AClickWhileThePageSlidesInOpensNothing)
{
    // A correct run asks once, so one of the two queued answers stays unused.
    tavrotest::ScriptedChooser chooser;
    chooser.Cancel();
    chooser.Cancel();
    harness_.WhenIdle([&] {
        // Three of the slide's five steps.
        harness_.Advance(300);
        const os::HWND list = harness_.FindById(login_.StartPage().GetSafeHwnd(), CNTabOSProject::kActionListId);
        auto* actions = dynamic_cast<CUITxtIcoButtom*>(os::CWnd::FromHandlePermanent(list));
        ASSERT_NE(actions, nullptr);
        // The middle of the first action as it stands after 300 ms, turned into a screen point.
        // The point stays fixed while the page moves on beneath it.
        const os::RECT shown = actions->GetItem(0)->rect;
        const os::POINT seen = harness_.ScreenPoint(list, os::POINT{(shown.left + shown.right) / 2, (shown.top + shown.bottom) / 2});
        // The next step comes before the click: 打开项目 is under it now.
        harness_.Advance(100);
        // After 400 ms the page is at 80 instead of 160, so the same screen point lies 80 pixels
        // further right within the list. The assertion makes sure it has reached the second
        // action; without that the click would prove nothing.
        os::POINT under = seen;
        os::ScreenToClient(list, &under);
        ASSERT_TRUE(actions->GetItem(1)->rect.Contains(under));
        harness_.ClickAt(seen);
        EXPECT_TRUE(chooser.Asked().empty()) << "the click opened a project file chooser";
        EXPECT_EQ(os::GetActiveWindow(), login_.GetSafeHwnd());
        // Still: a click takes the action under it.
        harness_.Advance(200);
        harness_.ClickAt(seen);
        EXPECT_EQ(chooser.Asked().size(), 1u);
        // A cancelled chooser leaves the dialog open, so the test has to end it.
        login_.EndDialog(os::IDCANCEL);
    });
    EXPECT_EQ(login_.DoModal(), os::IDCANCEL);
    EXPECT_EQ(login_.GetOpenRequest(), nullptr);
}

TEST_F(StartPageTest, EscapeEndsTheDialogWithCancel)
{
    EXPECT_EQ(RunWithPageShown([&] { harness_.PressKey(os::VK_ESCAPE); }), os::IDCANCEL);
}

TEST_F(StartPageTest, AVanishedRecentProjectIsReportedAndStaysListed)
{
    tavrotest::ScriptedPrompts prompts;
    harness_.WhenIdle([this] { harness_.Advance(600); });
    harness_.WhenIdle([&] {
        // The list shows the entries latest first, each with its lines.
        CMultirowList& list = login_.StartPage().RecentList();
        // A fatal assertion inside a step returns from that lambda only; the test body carries on
        // after DoModal.
        ASSERT_EQ(list.Items().size(), 2u);
        EXPECT_EQ(list.Items()[0]->lines[0]->text, L"站点");
        EXPECT_EQ(list.Items()[1]->lines[2]->text, root_.Path().wstring() + L"/旧站");
        // Picture 4 goes with the project that exists, 5 with the one that has gone.
        EXPECT_EQ(list.Items()[0]->icon, 4);
        EXPECT_EQ(list.Items()[1]->icon, 5);
        const MListItem* gone = list.Items()[1];
        // Aims at the middle of the second row's height, in the list's own coordinates.
        harness_.Click(list.m_hWnd, os::POINT{60, gone->y + gone->height / 2});
        harness_.Pump();
        // A project that can't be opened must not end the dialog, which is why the step closes it
        // by hand.
        EXPECT_TRUE(os::IsWindow(login_.GetSafeHwnd()));
        login_.EndDialog(os::IDCANCEL);
    });
    login_.DoModal();
    // The message names folder and file as one path, and one click gives one message. The entry is
    // kept: the list still has two afterwards.
    EXPECT_EQ(prompts.Texts(), (std::vector<std::wstring>{root_.Path().wstring() + L"/旧站/旧站.snx 路径不存在"}));
    EXPECT_EQ(TheApp().GetConfig().recentProjects.size(), 2u);
    EXPECT_EQ(login_.GetOpenRequest(), nullptr);
}

TEST_F(StartPageTest, OpeningARecentProjectFromItsMenuEndsWithARequestThatConnects)
{
    const int result = RunWithPageShown([&] {
        CNTabOSProject& page = login_.StartPage();
        // The right-click records which entry the menu is for; the command message carries only
        // the command's number. The order therefore matters: right-click first, then execute.
        page.OnRecentRightClick(Recent(0), harness_.ScreenPoint(page.GetSafeHwnd(), os::POINT{100, 300}));
        const CUIMenu* menu = TheApp().GetMenuTools().OpenMenu(&page);
        ASSERT_NE(menu, nullptr);
        page.SendMessage(kMenuExecute, kCmdRecentOpen);
    });
    EXPECT_EQ(result, os::IDOK);
    ASSERT_NE(login_.GetOpenRequest(), nullptr);
    // The file name is joined to the stored folder with a backslash while the folder keeps its own
    // forward slashes, hence the mixed separators.
    EXPECT_EQ(login_.GetOpenRequest()->path, root_.Path().wstring() + L"/站点\\站点.snx");
    EXPECT_EQ(login_.GetOpenRequest()->fileName, L"站点.snx");
    EXPECT_EQ(login_.GetOpenRequest()->connect, 1);
}

TEST_F(StartPageTest, OpenFolderGivesTheFolderAsOneArgument)
{
    // Records what would be opened, so the test can compare the arguments.
    os::RecordingLauncher launcher;
    RunWithPageShown([&] {
        CNTabOSProject& page = login_.StartPage();
        page.OnRecentRightClick(Recent(0), harness_.ScreenPoint(page.GetSafeHwnd(), os::POINT{100, 300}));
        page.SendMessage(kMenuExecute, kCmdRecentOpenFolder);
        // A right-click beside the items leaves the menu without an item.
        page.OnRecentRightClick(nullptr, {0, 0});
        page.SendMessage(kMenuExecute, kCmdRecentOpenFolder);
        login_.EndDialog(os::IDCANCEL);
    });
    EXPECT_EQ(launcher.Opened(), (std::vector<std::wstring>{root_.Path().wstring() + L"/站点"}));
}

TEST_F(StartPageTest, RemovingARecentProjectAsksAndSavesTheList)
{
    tavrotest::ScriptedPrompts prompts;
    // Answers are used in order: the first removal is refused and must change nothing, the second
    // is confirmed.
    prompts.Queue(os::PromptAnswer::Cancel);
    prompts.Queue(os::PromptAnswer::Ok);
    // A copy, because the comparison at the end needs the values after the list has been changed.
    const RecentProjectEntry kept = *Recent(0);
    RunWithPageShown([&] {
        CNTabOSProject& page = login_.StartPage();
        page.OnRecentRightClick(Recent(1), harness_.ScreenPoint(page.GetSafeHwnd(), os::POINT{100, 300}));
        page.SendMessage(kMenuExecute, kCmdRecentRemove);
        EXPECT_EQ(TheApp().GetConfig().recentProjects.size(), 2u);
        page.OnRecentRightClick(Recent(1), harness_.ScreenPoint(page.GetSafeHwnd(), os::POINT{100, 300}));
        page.SendMessage(kMenuExecute, kCmdRecentRemove);
        ASSERT_EQ(page.RecentList().Items().size(), 1u);
        // Each row holds the address of its entry, so after a removal the remaining row must point
        // at the entry now at index 0.
        EXPECT_EQ(page.RecentList().Items()[0]->data, Recent(0));
        login_.EndDialog(os::IDCANCEL);
    });
    EXPECT_EQ(prompts.Texts(), (std::vector<std::wstring>(2, L"确定要移除项目！")));
    // A second store reads the list back from the data folder, which shows that the removal was
    // written out and not just made in memory.
    CConfigStore saved;
    saved.Load();
    EXPECT_EQ(saved.recentProjects, (std::vector<RecentProjectEntry>{kept}));
}

TEST_F(StartPageTest, TheOpenActionsChooseAProjectFileWithAndWithoutItsDataSource)
{
    struct Case {
        int action;
        int connect;
    } cases[] = {{1, 1}, {2, 0}};
    for (const Case& c : cases) {
        // A fresh dialog for each case, so the request of one run can't be taken for that of the
        // next.
        CDialogLogin login;
        tavrotest::ScriptedChooser chooser;
        // The first click meets a cancel and the second a choice, so both outcomes are seen in one
        // run, and two questions are expected.
        chooser.Cancel();
        chooser.Choose(root_.Path().wstring() + L"/站点/站点.snx");
        harness_.WhenIdle([&] {
            // A cancelled chooser leaves the start page as it was.
            tavrotest::ClickStartPageAction(harness_, c.action);
            EXPECT_TRUE(os::IsWindowVisible(login.GetSafeHwnd()));
            tavrotest::ClickStartPageAction(harness_, c.action);
        });
        EXPECT_EQ(login.DoModal(), os::IDOK) << c.action;
        ASSERT_NE(login.GetOpenRequest(), nullptr);
        EXPECT_EQ(login.GetOpenRequest()->path, root_.Path().wstring() + L"/站点/站点.snx");
        // The name is the chosen path's last part, here what follows the final forward slash.
        EXPECT_EQ(login.GetOpenRequest()->fileName, L"站点.snx");
        EXPECT_EQ(login.GetOpenRequest()->connect, c.connect);
        ASSERT_EQ(chooser.Asked().size(), 2u);
        EXPECT_EQ(chooser.Asked()[0].filters.at(0).pattern, L"*.snx");
    }
}

TEST_F(StartPageTest, NewProjectRunsTheNewProjectDialogAndACancelKeepsThePage)
{
    bool dialogShown = false;
    harness_.WhenIdle([&] { tavrotest::ClickStartPageAction(harness_, 0); });
    // This step carries a condition: it waits until the active window is the new-project dialog.
    // That dialog is modal inside the first step's click, so its cancel has to come from a
    // separate step.
    harness_.WhenIdle(
        [&] {
            dialogShown = true;
            os::SendMessage(os::GetActiveWindow(), os::WM_COMMAND, os::IDCANCEL, 0);
        },
        [&] { return dynamic_cast<CNDialogNewProject*>(os::CWnd::FromHandlePermanent(os::GetActiveWindow())); });
    // Runs once the inner dialog is gone and finds the start page still showing.
    harness_.WhenIdle([&] {
        EXPECT_TRUE(os::IsWindowVisible(login_.GetSafeHwnd()));
        login_.EndDialog(os::IDCANCEL);
    });
    EXPECT_EQ(login_.DoModal(), os::IDCANCEL);
    EXPECT_TRUE(dialogShown);
    EXPECT_EQ(login_.GetOpenRequest(), nullptr);
}

}
