/*
 * Checks how the program starts, what it puts in its data folder and how it ends. Two tests run
 * the whole of InitInstance in a child process; the child reports failed expectations through its
 * exit code, and the parent can then inspect the folder they share. The remaining tests call
 * single methods of an application object or run the main window in the test's own process. Where
 * windows are involved, the steps are queued first and run inside the blocking call, beginning
 * with an answer to the start page.
 */
#include "platform/os/ApplicationProfile.h"
#include "platform/os/InputEvent.h"
#include "platform/os/TestHarness.h"
#include "platform/os/WindowSystem.h"
#include "shell/CNTabOSProject.h"
#include "shell/CTAVROSoftApp.h"
#include "shell/CTAVROSoftDlg.h"
#include "store/CProjectModel.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>

namespace fs = std::filesystem;

namespace startup_test {

// The start page's answer: its close button, or a choice that leaves no
// project to open.
void LeaveTheStartPage(os::TestHarness& harness, bool closeIt)
{
    // The start page is modal, so it is the active window at this point. The check against the
    // main window keeps the answer from being sent to the wrong one.
    os::HWND login = harness.Active();
    ASSERT_NE(login, TheApp().GetMainHwnd());
    if (closeIt) {
        // Once the page has slid in.
        harness.Advance(600);
        harness.Click(harness.FindById(login, CNTabOSProject::kCloseButtonId));
    } else {
        // Reports a request as made though none was stored. The start page closes as if answered,
        // and the main window goes on without a project.
        os::SendMessage(login, CNTabOSProject::kLoginMessage, CNTabOSProject::kLoginRequestMade, 0);
    }
}

// The whole start-up with its crash handler runs in a child process.
void StartAndCloseTheDesigner(const fs::path& dataDir, bool closeTheStartPage)
{
    // Set before anything asks for a data path, so that folders and profile land in the test's
    // folder.
    tavrotest::ScopedEnv data{"TAVRO_DATA_DIR", dataDir.string()};
    os::TestHarness harness;
    os::HWND main = nullptr;
    harness.WhenIdle([&] {
        const auto& tops = harness.System().TopLevels();
        // The main window already exists while the start page is asked, so at least two top-level
        // windows are expected.
        ASSERT_GE(tops.size(), 2u);
        main = TheApp().GetMainHwnd();
        EXPECT_EQ(os::GetWindowText(main), L"TAVROSoft 2.012");
        LeaveTheStartPage(harness, closeTheStartPage);
    });
    // Closing the start page ends the program, so steps for the main window would never run and
    // would fail the pending-steps check below.
    if (!closeTheStartPage) {
        harness.WhenIdle([&] {
            EXPECT_TRUE(os::GetWindowLongPtr(main, os::GWL_STYLE) & os::WS_MAXIMIZE);
            EXPECT_TRUE(os::IsWindowVisible(main));
            // Escape and Enter never close the main window.
            harness.PressKey(os::VK_ESCAPE);
            harness.PressKey(os::VK_RETURN);
        });
        // Again a separate step, so the effect of both keys has been dealt with before the window
        // is checked.
        harness.WhenIdle([&] {
            EXPECT_TRUE(os::IsWindow(main));
            EXPECT_EQ(harness.Driver().Title(), L"TAVROSoft 2.012");
            // The desktop's close box.
            harness.System().Inject({.kind = os::InputKind::CloseRequest});
        });
    }
    // Blocks for the program's whole run and returns false once it is over. The lines below
    // therefore see the state after closing: no steps left, no windows and no main window pointer.
    EXPECT_FALSE(TheApp().InitInstance());
    EXPECT_EQ(harness.PendingSteps(), 0u);
    EXPECT_TRUE(harness.System().AllWindows().empty());
    EXPECT_EQ(TheApp().GetMainWindow(), nullptr);
    EXPECT_EQ(os::ApplicationProfile().File(), dataDir / "profile.ini");
    EXPECT_NE(TheApp().GetClipboardFormat(), 0u);
}

TEST(Startup, MakesTheDataFoldersShowsTheMainWindowAndEndsWhenItCloses)
{
    tavrotest::TempDir root;
    // Neither of the two folder levels exists yet, so start-up has to create the parent as well.
    fs::path dataDir = root / "missing" / "TavroSoft";
    // The child ends through _Exit, which runs no destructors, so its copy of the temporary folder
    // object doesn't delete the folder the parent looks at next. HasFailure turns expectations
    // that failed in the child into exit code 1.
    EXPECT_EXIT(
        {
            StartAndCloseTheDesigner(dataDir, false);
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    for (const char* folder : {"data", "plugins", "data/sqlscript"})
        EXPECT_TRUE(fs::is_directory(dataDir / folder)) << folder;
    // The closing check saved the window layout's profile.
    EXPECT_TRUE(fs::exists(dataDir / "profile.ini"));
}

TEST(Startup, ClosingTheStartPageEndsTheProgram)
{
    tavrotest::TempDir root;
    EXPECT_EXIT(
        {
            StartAndCloseTheDesigner(root / "TavroSoft", true);
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

struct CleanCase {
    const char* name;
    // Whether the update request got a reply; without one the announced version must be
    // disregarded.
    bool answered;
    float announced;
    // Whether the downloaded setup file is still there after the cleaning.
    bool updateKept;
};

// The running version is 2.012. A download is dropped only when the server answered with that same
// version, since it is then already installed. The third row has an equal number but no answer,
// and keeps the file.
const CleanCase kCleanCases[] = {
    {"this version announced", true, 2.012f, false},
    {"a later version announced", true, 2.013f, true},
    {"the request failed", false, 2.012f, true},
};

TEST(Startup, CleanStartupFoldersDropsTemporaryFilesAndInstalledDownloads)
{
    for (const CleanCase& c : kCleanCases) {
        tavrotest::TempDir root;
        tavrotest::ScopedEnv data{"TAVRO_DATA_DIR", root.Path().string()};
        CTAVROSoftApp app;
        // A nested folder, so the cleaning has to remove the temporary folder with its contents.
        // This is expected in all three cases, whatever the server said.
        fs::create_directories(root / "$Tmp" / "inner");
        fs::create_directories(root / "update");
        tavrotest::WriteFileBytes(root / "update" / "setup.exe", "x");
        app.GetUpdate().serverVersion = c.announced;
        app.GetUpdate().answered = c.answered;
        app.CleanStartupFolders();
        EXPECT_FALSE(fs::exists(root / "$Tmp")) << c.name;
        EXPECT_EQ(fs::exists(root / "update" / "setup.exe"), c.updateKept) << c.name;
    }
}

TEST(Startup, TemporaryFileNamesAreNewGuidsInTheTemporaryFolder)
{
    tavrotest::TempDir root;
    tavrotest::ScopedEnv data{"TAVRO_DATA_DIR", root.Path().string()};
    CTAVROSoftApp app;
    std::wstring first = app.GetTempFilePath();
    // The name is joined with a backslash, so the prefix must end in one too.
    std::wstring prefix = app.GetDataPath(L"$Tmp") + L"\\";
    ASSERT_EQ(first.substr(0, prefix.size()), prefix);
    // 32 hexadecimal digits without dashes or braces, then the extension.
    EXPECT_TRUE(std::regex_match(first.substr(prefix.size()), std::wregex(L"[0-9A-Fa-f]{32}\\.tmp")));
    // Asking for a name creates the folder, so the caller can write to the path straight away.
    EXPECT_TRUE(fs::is_directory(root / "$Tmp"));
    EXPECT_NE(app.GetTempFilePath(), first);
}

TEST(Startup, ANegativeFontSizeIsTheProjectDefault)
{
    CTAVROSoftApp app;
    // -1 stands for a size that isn't set and gives 12; a positive size comes back unchanged.
    EXPECT_EQ(app.ResolveFontSize(-1), 12.0f);
    EXPECT_EQ(app.ResolveFontSize(14.5f), 14.5f);
}

TEST(MainWindow, TheCaptionNamesTheProjectAndTheExitQuestionCanKeepTheWindow)
{
    tavrotest::TempDir root;
    tavrotest::ScopedEnv data{"TAVRO_DATA_DIR", root.Path().string()};
    // Cancel unless told otherwise (the settings' save may report on a
    // data folder that an earlier test of the process has removed).
    tavrotest::ScriptedPrompts prompts(os::PromptAnswer::Cancel);
    os::TestHarness harness;
    CTAVROSoftDlg window;
    harness.WhenIdle([&] { LeaveTheStartPage(harness, false); });
    harness.WhenIdle([&] {
        EXPECT_EQ(window.GetWindowText(), L"TAVROSoft 2.012");
        auto project = std::make_unique<CProjectModel>();
        project->name = L"站点";
        project->folder = L"/home/user/站点";
        TheApp().SetCurrentProject(std::move(project));
        // Setting the project doesn't by itself promise a new caption; the test asks for it. The
        // form is name, folder in brackets, then the program's title.
        window.UpdateCaption();
        EXPECT_EQ(window.GetWindowText(), L"站点[/home/user/站点] - TAVROSoft 2.012");
        // The project belongs to the shared application object, so it is taken out again before
        // the window closes.
        TheApp().SetCurrentProject(nullptr);
        // No answer is queued yet, so the default Cancel applies and the window must survive into
        // the next step.
        window.ConfirmExit();
    });
    harness.WhenIdle([&] {
        EXPECT_TRUE(os::IsWindow(window.GetSafeHwnd()));
        // A queued answer goes before the default, for one question.
        prompts.Queue(os::PromptAnswer::Ok);
        window.ConfirmExit();
    });
    window.DoModal();
    EXPECT_EQ(harness.PendingSteps(), 0u);
    std::vector<std::wstring> texts = prompts.Texts();
    // Counts just the exit question, because saving the settings may add prompts of its own. Two
    // is one refusal and one consent.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), L"确定要退出系统！"), 2);
    EXPECT_FALSE(os::IsWindow(window.GetSafeHwnd()));
}

}
