/*
 * Drives the main window for tests by queuing steps on the harness before the modal loop starts,
 * because DoModal does not return until the window ends. One step gets past the start-up dialog,
 * the next runs the test body and ends the window, and the checks after the loop report steps that
 * did not run and windows left behind. The rest prepares what such runs need: project files on
 * disk, a reset of the application's process-wide state, and a current project whose model the
 * application owns.
 */
#include "support/MainWindowRun.h"

#include "model/CPageData.h"
#include "platform/os/ApplicationProfile.h"
#include "platform/os/CodePage.h"
#include "platform/os/WinPath.h"
#include "platform/os/WindowApi.h"
#include "shell/CDialogLogin.h"
#include "shell/CNTabOSProject.h"
#include "support/ScriptedChooser.h"
#include "uikit/controls/CUITxtIcoButtom.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CConfigStore.h"
#include "store/CProjectModel.h"
#include "store/CProjectSerializer.h"
#include "store/PluginList.h"

#include <gtest/gtest.h>

namespace tavrotest {

void RunMainWindow(os::TestHarness& harness, const std::function<void(CTAVROSoftDlg&)>& body)
{
    CTAVROSoftDlg window;
    // Both steps have to be queued before DoModal, which blocks until EndDialog. They capture by
    // reference, which works because window and body outlive the modal loop that runs them.
    harness.WhenIdle([&] {
        os::SendMessage(harness.Active(), CNTabOSProject::kLoginMessage, CNTabOSProject::kLoginRequestMade, 0);
    });
    harness.WhenIdle([&] {
        body(window);
        window.EndDialog(os::IDCANCEL);
    });
    window.DoModal();
    // A step still pending means the window closed before the whole script had run, so the body
    // may have been skipped.
    EXPECT_EQ(harness.PendingSteps(), 0u);
    for (os::HWND left : harness.System().AllWindows())
        ADD_FAILURE() << "left open: " << os::ToUtf8(os::GetClassName(left)) << " " << os::ToUtf8(os::GetWindowText(left));
}

void ClickStartPageAction(os::TestHarness& harness, int index)
{
    // The page slides in over half a second.
    harness.Advance(600);
    const os::HWND page = harness.FindById(harness.Active(), CDialogLogin::kStartPageId);
    const os::HWND list = harness.FindById(page, CNTabOSProject::kActionListId);
    auto* actions = dynamic_cast<CUITxtIcoButtom*>(os::CWnd::FromHandlePermanent(list));
    ASSERT_NE(actions, nullptr);
    // The click goes to the middle of the item: a rectangle from left 10 to right 110 gives x =
    // 60. A failed ASSERT_NE above leaves only this function, not the caller's step.
    const os::RECT item = actions->GetItem(index)->rect;
    harness.Click(list, os::POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2});
}

void RunMainWindowOpening(os::TestHarness& harness, const std::wstring& projectFile,
                          const std::function<void(CTAVROSoftDlg&)>& body)
{
    CTAVROSoftDlg window;
    harness.WhenIdle([&] {
        // Only this step's choice: the body's own chooser answers later ones.
        ScriptedChooser chooser;
        chooser.Choose(projectFile);
        ClickStartPageAction(harness, 2);
    });
    // The second function is the condition the step waits for. Its last part, the main window
    // being active again, keeps the body from starting while another window is still in front.
    harness.WhenIdle(
        [&] {
            body(window);
            window.EndDialog(os::IDCANCEL);
        },
        [&] { return TheApp().IsProjectReady() && window.GetFileProperty() && os::GetActiveWindow() == window.m_hWnd; });
    window.DoModal();
    EXPECT_EQ(harness.PendingSteps(), 0u);
    for (os::HWND left : harness.System().AllWindows())
        ADD_FAILURE() << "left open: " << os::ToUtf8(os::GetClassName(left)) << " " << os::ToUtf8(os::GetWindowText(left));
}

std::wstring WriteHtmlProject(const std::filesystem::path& folder, const std::wstring& name,
                              const std::vector<std::wstring>& pages)
{
    for (const char* sub : {"BIN", "HTML", "HTML/Images", "HTML/scripts", "HTML/styles", "Cache"})
        std::filesystem::create_directories(folder / sub);
    CProjectModel model;
    model.name = name;
    model.title = name;
    model.folder = os::FromUtf8(folder.string());
    model.projectFileName = name + L".snx";
    model.projectFilePath = model.folder + L"\\" + model.projectFileName;
    for (const std::wstring& file : pages) {
        CPageData page;
        // For "news\list.html" rfind gives 4, so the name is "list.html" and then, cut at its
        // first dot, "list". Without a backslash npos + 1 wraps to 0 and the whole string is kept.
        page.name = file.substr(file.rfind(L'\\') + 1);
        page.name = page.name.substr(0, page.name.find(L'.'));
        page.title = page.name;
        page.width = 800;
        page.height = 500;
        page.filePath = model.folder + L"\\BIN\\" + file;
        std::filesystem::create_directories(os::ResolveWinPath(page.filePath).parent_path());
        EXPECT_TRUE(CProjectSerializer().CreatePageFile(page));
    }
    EXPECT_TRUE(CProjectSerializer().WriteProject(model));
    return model.projectFilePath;
}

MainWindowFixture::MainWindowFixture()
{
    // The application resolves its data folder once and keeps the settings
    // and the plug-in list read from it for the life of the process; an
    // earlier test of the process left them those of its own, deleted,
    // folder.
    TheApp().CreateDataFolders();
    TheApp().GetConfig() = CConfigStore();
    ThePluginList().clear();
}

MainWindowFixture::~MainWindowFixture()
{
    // This body runs before the members are destroyed, so the data folder and its environment
    // variable still exist during the reset.
    os::ResetApplicationProfile();
}

PageProject::PageProject(const std::vector<std::wstring>& pages)
{
    std::filesystem::create_directories(dir_.Path() / "BIN");
    auto model = std::make_unique<CProjectModel>();
    model->name = L"站点";
    model->folder = os::FromUtf8(dir_.Path().string());
    model->projectFileName = L"site.tpro";
    model->projectFilePath = model->folder + L"\\site.tpro";
    // The plain pointer is taken before the move hands the model to the application. PagePath
    // reads the folder through it, so it must be set before the loop below.
    model_ = model.get();
    TheApp().SetCurrentProject(std::move(model));
    for (const std::wstring& name : pages) {
        CPageData page;
        page.name = name.substr(0, name.find(L'.'));
        page.width = 800;
        page.height = 500;
        // Only BIN itself was made above, so the names given here are plain file names without
        // sub-folders.
        page.filePath = PagePath(name);
        EXPECT_TRUE(CProjectSerializer().CreatePageFile(page));
    }
}

PageProject::~PageProject()
{
    TheApp().SetCurrentProject(nullptr);
}

std::wstring PageProject::PagePath(const std::wstring& name) const
{
    return model_->folder + L"\\BIN\\" + name;
}

std::filesystem::path PageProject::PageFile(const std::wstring& name) const
{
    return dir_.Path() / "BIN" / os::ToUtf8(name);
}

}
