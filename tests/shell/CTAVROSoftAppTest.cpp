/*
 * Checks how the app turns keys into paths under a data folder, falls back to the program folder
 * and copies missing data files across, then how it maps prompt answers and tracks views. The path
 * tests share a fixture that points two environment variables into a temporary root and creates
 * neither folder itself. The other tests build a bare app, with queued answers or made-up view
 * pointers.
 */
#include "shell/CTAVROSoftApp.h"
#include "model/helpers/FileHelpers.h"
#include "platform/os/CodePage.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace ctavro_soft_app_test {

// A data folder and a program folder of the test's own.
class AppFolders : public ::testing::Test {
protected:
    // Order matters: the paths are built from root and the variables from the paths, and app comes
    // last so that both variables are set when it is constructed.
    tavrotest::TempDir root;
    fs::path dataDir = root / "user" / "TavroSoft";
    fs::path programDir = root / "program";
    tavrotest::ScopedEnv data{"TAVRO_DATA_DIR", dataDir.string()};
    tavrotest::ScopedEnv program{"TAVRO_PROGRAM_DIR", programDir.string()};
    CTAVROSoftApp app;

    std::wstring DataWinForm() const { return os::FromUtf8(dataDir.string()); }
};

TEST_F(AppFolders, KeysResolveUnderTheDataFolderWhichIsMadeOnFirstUse)
{
    EXPECT_EQ(app.GetDataPath(L"CONFIG"), DataWinForm() + L"\\CONFIG");
    EXPECT_TRUE(fs::is_directory(dataDir / "data"));
    EXPECT_TRUE(fs::is_directory(dataDir / "plugins"));
    // One backslash is joined on whatever the key starts with, so a key with its own leading
    // backslash gets two and an empty key leaves a trailing one.
    EXPECT_EQ(app.GetDataPath(L"\\plugins\\CONFIG"), DataWinForm() + L"\\\\plugins\\CONFIG");
    EXPECT_EQ(app.GetDataPath(L""), DataWinForm() + L"\\");

    // The writer's "//plugins" + "//Config" and the reader's "\plugins\CONFIG"
    // name one file.
    ASSERT_TRUE(WriteUtf8File(app.GetDataPath(L"//plugins") + L"//Config", L"list", false));
    std::wstring text;
    ASSERT_TRUE(ReadUtf8File(app.GetDataPath(L"\\plugins\\CONFIG"), text));
    EXPECT_EQ(text, L"list");
}

TEST_F(AppFolders, WithoutADataFolderKeysResolveUnderTheProgramFolder)
{
    fs::create_directories(root / "user");
    // A plain file under the data folder's name keeps the folder from being made, which forces the
    // fallback.
    tavrotest::WriteFileBytes(root / "user" / "TavroSoft", "a file where the folder should be");
    EXPECT_EQ(app.GetDataPath(L"\\plugins\\CONFIG"), os::FromUtf8(programDir.string()) + L"\\plugins\\CONFIG");
}

TEST_F(AppFolders, DataFilesAreCopiedFromTheProgramFolderOnFirstUse)
{
    fs::create_directories(programDir / "Data");
    tavrotest::WriteFileBytes(programDir / "Data" / "var.tc", "sys_a0,x,0,0");

    bool present = false;
    std::wstring path = app.EnsureDataFile(L"Data\\var.tc", present);
    EXPECT_TRUE(present);
    EXPECT_EQ(tavrotest::ReadFileBytes(dataDir / "data" / "var.tc"), "sys_a0,x,0,0");

    // "data\var.tc" names the same file, which now exists.
    tavrotest::WriteFileBytes(dataDir / "data" / "var.tc", "changed");
    // The program folder still holds the old bytes, so reading "changed" below proves that an
    // existing file is not copied over.
    EXPECT_TRUE(app.EnsureDataFile(L"data\\var.tc", present).size() > 0);
    EXPECT_TRUE(present);
    EXPECT_EQ(tavrotest::ReadFileBytes(dataDir / "data" / "var.tc"), "changed");
    std::wstring a, b;
    ASSERT_TRUE(ReadUtf8File(app.GetDataPath(L"Data\\var.tc"), a));
    ASSERT_TRUE(ReadUtf8File(app.GetDataPath(L"data\\var.tc"), b));
    EXPECT_EQ(a, b);

    // The path comes back even when neither folder has the file; only the flag, still true from
    // the calls above, tells the caller.
    EXPECT_EQ(app.EnsureDataFile(L"data\\none.css", present), DataWinForm() + L"\\data\\none.css");
    EXPECT_FALSE(present);
    // No missing sub-folder is made for the copy.
    fs::create_directories(programDir / "data" / "scripts");
    tavrotest::WriteFileBytes(programDir / "data" / "scripts" / "1.sql", "x");
    app.EnsureDataFile(L"data\\scripts\\1.sql", present);
    EXPECT_FALSE(present);
    // The database scripts' folder is made with the data folder.
    fs::create_directories(programDir / "data" / "sqlscript");
    tavrotest::WriteFileBytes(programDir / "data" / "sqlscript" / "1.sql", "x");
    app.EnsureDataFile(L"data\\sqlscript\\1.sql", present);
    EXPECT_TRUE(present);
}

TEST(CTAVROSoftApp, ShowAlertAnswersOkForOkOrYesAndCancelOtherwise)
{
    tavrotest::ScriptedPrompts prompts;
    prompts.Queue(os::PromptAnswer::Ok);
    prompts.Queue(os::PromptAnswer::Cancel);
    prompts.Queue(os::PromptAnswer::Yes);
    CTAVROSoftApp app;
    EXPECT_EQ(app.ShowAlert(L"无法找到ROWID", os::kPromptOk), os::PromptAnswer::Ok);
    EXPECT_EQ(app.ShowAlert(L"确定要移除项目！", os::kPromptOkCancel), os::PromptAnswer::Cancel);
    EXPECT_EQ(app.ShowAlert(L"无法获取当前视图！", os::kPromptOkCancel), os::PromptAnswer::Ok);
    // Index 1 is the second alert: its button set must reach the prompt unchanged.
    EXPECT_EQ(prompts.Asked()[1].type, unsigned(os::kPromptOkCancel));
}

TEST(CTAVROSoftApp, ViewsAndTheBuildRun)
{
    CTAVROSoftApp app;
    // These addresses point at nothing, so the app may store and compare them here but must not
    // dereference them.
    auto* first = reinterpret_cast<CPageView*>(0x10);
    auto* second = reinterpret_cast<CPageView*>(0x20);
    EXPECT_EQ(app.GetCurrentView(), nullptr);
    app.AddView(first);
    // This view was never added, yet the walk below meets it after the first: activating a view
    // also registers it.
    app.SetActiveView(second);
    EXPECT_EQ(app.GetCurrentView(), second);

    std::vector<std::pair<CPageView*, bool>> visited;
    app.ForEachView([&](CPageView* view, bool active) {
        visited.push_back({view, active});
        return false;
    });
    EXPECT_EQ(visited, (std::vector<std::pair<CPageView*, bool>>{{first, false}, {second, true}}));
    int calls = 0;
    // Returning true ends the walk: the first call makes calls 1 and stops, where going on would
    // make it 2.
    app.ForEachView([&](CPageView*, bool) { return ++calls == 1; });
    EXPECT_EQ(calls, 1);

    app.SetBuildRunning(true);
    EXPECT_EQ(app.GetCurrentView(), nullptr);
    app.SetBuildRunning(false);
    app.RemoveView(second);
    // The first view is still registered, but removing the active one does not promote it.
    EXPECT_EQ(app.GetCurrentView(), nullptr);
}

}
