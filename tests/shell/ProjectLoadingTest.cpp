// The loading box and its three jobs: opening a project file, laying out a
// new project, bringing a project's database up to date. Each job runs on
// its worker thread while the box waits in its modal loop on the virtual
// clock.
#include "platform/os/CodePage.h"
#include "platform/os/TestHarness.h"
#include "platform/os/WinPath.h"
#include "platform/os/WindowApi.h"
#include "shell/CNDialogLoading.h"
#include "shell/CProjectOpenRequest.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CConfigStore.h"
#include "store/CProjectModel.h"
#include "store/CProjectSerializer.h"
#include "support/MariaDbServer.h"
#include "support/ScreenPicture.h"
#include "support/ScriptedChooser.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <thread>

namespace fs = std::filesystem;

namespace project_loading_test {

// The build tree's program folder (the test program sits in tests/).
fs::path BuildProgramFolder()
{
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path();
}

// Every entry below the folder, relative, with "/" between components.
std::set<std::string> TreeOf(const fs::path& folder)
{
    std::set<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        entries.insert(fs::relative(entry.path(), folder).generic_string());
    return entries;
}

// A private data folder and program folder for each test, the previous
// project of the application and the recent list dropped afterwards. The
// application resolves its data folder once, so each test points it at its
// own: a test program may run them all in one process.
class ProjectLoadingTest : public testing::Test {
protected:
    ProjectLoadingTest()
    {
        TheApp().CreateDataFolders();
        TheApp().GetConfig().startPreviewService = 0;
    }
    ~ProjectLoadingTest() override
    {
        TheApp().SetCurrentProject(nullptr);
        TheApp().GetConfig().recentProjects.clear();
    }

    // Runs the box with whatever the setup gave it.
    int Run(CNDialogLoading& dialog, std::function<void()> whileOpen = {})
    {
        if (whileOpen)
            harness_.WhenIdle(std::move(whileOpen),
                              [&] { return dialog.m_hWnd && os::IsWindowVisible(dialog.m_hWnd); });
        return dialog.RunModal(true);
    }

    int Open(const fs::path& file, int connect, std::function<void()> onWorkDone = {})
    {
        CProjectOpenRequest request{file.wstring(), file.filename().wstring(), connect};
        CNDialogLoading dialog;
        dialog.SetOpenRequest(&request);
        if (onWorkDone)
            dialog.SetOnWorkDone(std::move(onWorkDone));
        const int result = Run(dialog);
        lastLog_ = dialog.GetResultLog();
        lastTimes_ = dialog.GetResultTimes();
        return result;
    }

    // A project file on disk of the kind, its database at the server.
    fs::path WriteProject(const std::string& name, int kind, const CDBConnectInfo& connection = {})
    {
        const fs::path folder = root_ / name;
        fs::create_directories(folder);
        CProjectModel model;
        model.name = os::FromUtf8(name);
        model.title = model.name;
        model.kind = kind;
        model.connection = connection;
        model.folder = folder.wstring();
        model.projectFileName = model.name + L".snx";
        model.projectFilePath = (folder / (name + ".snx")).wstring();
        EXPECT_TRUE(CProjectSerializer().WriteProject(model));
        return folder / (name + ".snx");
    }

    // A new project as the new-project dialog hands it over: its folder
    // tree made, the model filled.
    std::unique_ptr<CProjectModel> NewProject(const std::string& name, int kind)
    {
        const fs::path folder = root_ / "sites" / name;
        for (const char* sub : {"BIN", "Cache", "HTML/images", "HTML/scripts", "HTML/styles"})
            fs::create_directories(folder / sub);
        auto model = std::make_unique<CProjectModel>();
        model->name = os::FromUtf8(name);
        model->title = model->name;
        model->kind = kind;
        model->folder = folder.wstring();
        model->projectFileName = model->name + L".snx";
        model->projectFilePath = (folder / (name + ".snx")).wstring();
        model->referencedFiles.push_back(L"/scripts/jquery.min.js");
        return model;
    }

    // Runs the create job; the model is the application's on success and
    // freed here otherwise.
    int Create(std::unique_ptr<CProjectModel> model, std::wstring* shown = nullptr)
    {
        CNDialogLoading dialog;
        dialog.SetCreateProject(model.get());
        const int result = Run(dialog);
        if (result == os::IDOK)
            model.release();
        if (shown)
            *shown = dialog.GetShownError();
        return result;
    }

    // A program folder holding only the named shipped files (those given
    // with bytes get them instead).
    void UseProgramFolder(const std::map<std::string, std::string>& files)
    {
        for (const auto& [name, bytes] : files) {
            const fs::path target = program_.Path() / "data" / name;
            fs::create_directories(target.parent_path());
            if (bytes.empty())
                fs::copy_file(BuildProgramFolder() / "data" / name, target);
            else
                tavrotest::WriteFileBytes(target, bytes);
        }
        programEnv_.emplace("TAVRO_PROGRAM_DIR", program_.Path().string());
    }

    tavrotest::TempDir root_;
    tavrotest::TempDir program_;
    tavrotest::ScopedEnv dataEnv_{"TAVRO_DATA_DIR", (root_ / "user").string()};
    std::optional<tavrotest::ScopedEnv> programEnv_{std::in_place, "TAVRO_PROGRAM_DIR",
                                                    BuildProgramFolder().string()};
    os::TestHarness harness_;
    std::vector<os::WPARAM> lastLog_;
    std::vector<std::uint64_t> lastTimes_;
};

const CDBConnectInfo kNobodyListening{L"127.0.0.1:1", L"sa", L"secret", L"site"};

TEST_F(ProjectLoadingTest, AnUnreadableProjectShowsInvalidFileAndKeepsThePreviousProject)
{
    tavrotest::ScriptedPrompts prompts;
    ASSERT_EQ(Open(WriteProject("first", 0), 1), os::IDOK);
    CProjectModel* previous = TheApp().GetCurrentProject();
    ASSERT_NE(previous, nullptr);

    EXPECT_EQ(Open(root_ / "gone" / "gone.snx", 1), os::IDCANCEL);
    // The message names the file that could not be read.
    EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>{L"无效文件：" + (root_ / "gone" / "gone.snx").wstring()});
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked()[0].type, unsigned(os::kPromptOk | os::kPromptIconError)) << "told as an error";
    EXPECT_EQ(TheApp().GetCurrentProject(), previous);
    EXPECT_TRUE(TheApp().IsProjectReady());
}

TEST_F(ProjectLoadingTest, TheDatabaseIsCheckedOnlyWhenAsked)
{
    struct Case {
        int connect;
        int result;
    } cases[] = {{0, os::IDOK}, {1, os::IDCANCEL}};
    const fs::path file = WriteProject("shop", 2, kNobodyListening);
    for (const Case& c : cases) {
        tavrotest::ScriptedPrompts prompts;
        TheApp().SetCurrentProject(nullptr);
        EXPECT_EQ(Open(file, c.connect), c.result) << c.connect;
        if (c.result == os::IDOK) {
            EXPECT_TRUE(prompts.Texts().empty());
            ASSERT_NE(TheApp().GetCurrentProject(), nullptr);
        } else {
            // The database library's own text, whatever it says.
            ASSERT_EQ(prompts.Texts().size(), 1u);
            EXPECT_FALSE(prompts.Texts()[0].empty());
            EXPECT_EQ(TheApp().GetCurrentProject(), nullptr);
        }
    }
}

TEST_F(ProjectLoadingTest, AnOpenedProjectGetsTheDefaultFontFolderAndFileName)
{
    const fs::path file = WriteProject("plain", 0);
    ASSERT_EQ(Open(file, 1), os::IDOK);
    const CProjectModel& project = *TheApp().GetCurrentProject();
    EXPECT_EQ(project.defaultFont.size, 12);
    EXPECT_EQ(project.defaultFont.family, L"宋体");
    EXPECT_EQ(os::ResolveWinPath(project.folder), file.parent_path());
    EXPECT_EQ(project.projectFileName, L"plain.snx");
    // The recent list has it too.
    EXPECT_EQ(TheApp().GetConfig().recentProjects.front().projectFileName, L"plain.snx");
}

// Saves killed half-way left their temporary files; opening the project
// removes them, above all from the published site, and nothing else.
TEST_F(ProjectLoadingTest, OpeningAProjectRemovesTheTemporaryFilesOfKilledSaves)
{
    const fs::path file = WriteProject("left", 0);
    const fs::path folder = file.parent_path();
    const std::vector<fs::path> leftovers = {folder / ".left.snx.0123456789abcdef.tmp",
                                             folder / "BIN" / ".a.qel.fedcba9876543210.tmp",
                                             folder / "HTML" / "styles" / ".a.css.00112233aabbccdd.tmp",
                                             folder / "Cache" / ".data.t.0a1b2c3d4e5f6789.tmp"};
    const std::vector<fs::path> kept = {folder / "HTML" / "styles" / "a.css", folder / "HTML" / ".htaccess",
                                        folder / "HTML" / "notes.tmp"};
    for (const char* sub : {"BIN", "Cache", "HTML/styles"})
        fs::create_directories(folder / sub);
    for (const fs::path& path : leftovers)
        tavrotest::WriteFileBytes(path, "partial");
    for (const fs::path& path : kept)
        tavrotest::WriteFileBytes(path, "mine");
    ASSERT_EQ(Open(file, 1), os::IDOK);
    for (const fs::path& path : leftovers)
        EXPECT_FALSE(fs::exists(path)) << path;
    for (const fs::path& path : kept)
        EXPECT_TRUE(fs::exists(path)) << path;
}

TEST_F(ProjectLoadingTest, SuccessComesAfterProgressAndHalfASecond)
{
    ASSERT_EQ(Open(WriteProject("timed", 0), 1), os::IDOK);
    ASSERT_EQ(lastLog_, (std::vector<os::WPARAM>{CNDialogLoading::kProgress, CNDialogLoading::kSucceeded}));
    EXPECT_GE(lastTimes_[1] - lastTimes_[0], CNDialogLoading::kSuccessDelayMs);
}

// What the opened project shows is laid out during the pause, once the
// project is current: the box then closes on a window already painted. A
// project that fails never gets there.
TEST_F(ProjectLoadingTest, TheOpenedProjectIsShownDuringThePauseAndAFailedOneNever)
{
    struct Shown {
        std::uint64_t at = 0;
        bool projectCurrent = false;
    };
    std::vector<Shown> shown;
    const auto show = [&] { shown.push_back({os::GetTickCount64(), TheApp().GetCurrentProject() != nullptr}); };
    ASSERT_EQ(Open(WriteProject("shown", 0), 1, show), os::IDOK);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].projectCurrent);
    ASSERT_EQ(lastTimes_.size(), 2u);
    EXPECT_GE(shown[0].at, lastTimes_[0]);
    EXPECT_LT(shown[0].at, lastTimes_[1]);
    // The pause still runs in full after the progress.
    EXPECT_GE(lastTimes_[1] - lastTimes_[0], CNDialogLoading::kSuccessDelayMs);

    tavrotest::ScriptedPrompts prompts;
    shown.clear();
    EXPECT_EQ(Open(root_ / "gone" / "gone.snx", 1, show), os::IDCANCEL);
    EXPECT_TRUE(shown.empty());
}

TEST_F(ProjectLoadingTest, APlainHtmlProjectGetsOnlyTheScriptTheImageAndItsFile)
{
    tavrotest::ScriptedPrompts prompts;
    auto model = NewProject("page", 0);
    const fs::path folder = model->folder;
    ASSERT_EQ(Create(std::move(model)), os::IDOK);
    EXPECT_TRUE(prompts.Texts().empty());
    // App_Data\VersionSQL is the database version log's, made for every
    // project that becomes current; the lock is there while it is open.
    EXPECT_EQ(TreeOf(folder),
              (std::set<std::string>{"BIN", "Cache", "HTML", "HTML/App_Data", "HTML/App_Data/VersionSQL", "HTML/images",
                                     "HTML/images/default.png", "HTML/scripts", "HTML/scripts/jquery.min.js",
                                     "HTML/styles", "TAVROSoft.lock", "page.snx"}));
    EXPECT_EQ(TheApp().GetCurrentProject()->folder, folder.wstring());
}

TEST_F(ProjectLoadingTest, ServerProjectsStopAtTheFirstMissingPiece)
{
    struct Case {
        const char* what;
        int kind;
        std::map<std::string, std::string> shipped;
        const wchar_t* shown;
    } cases[] = {
        {"no skeleton", 1, {{"jquery.min.js", ""}}, L"复制文件Lan1.zip失败"},
        {"no script", 2, {{"Lan2.zip", ""}}, L"读取脚本文件失败"},
        {"broken skeleton", 2, {{"Lan2.zip", "not a zip archive"}, {"sqlscript/2.sql", ""}}, L"解压文件Lan2.zip失败"},
        {"cut skeleton", 2, {{"Lan2.zip", "PK\x03\x04 cut short"}, {"sqlscript/2.sql", ""}}, L"解压文件Lan2.zip失败"},
    };
    UseProgramFolder({});
    for (Case& c : cases) {
        fs::remove_all(program_.Path() / "data");
        fs::remove_all(root_ / "user" / "data" / "sqlscript" / "2.sql");
        UseProgramFolder(c.shipped);
        tavrotest::ScriptedPrompts prompts;
        std::wstring shown;
        auto model = NewProject(c.what, c.kind);
        model->connection = kNobodyListening;
        const fs::path folder = model->folder;
        EXPECT_EQ(Create(std::move(model), &shown), os::IDCANCEL) << c.what;
        EXPECT_EQ(shown, c.shown) << c.what;
        // Nothing half-made is left: no archive, configuration or skeleton.
        EXPECT_EQ(TreeOf(folder / "HTML"), (std::set<std::string>{"images", "scripts", "styles"})) << c.what;
        EXPECT_EQ(TheApp().GetCurrentProject(), nullptr);
    }
}

TEST_F(ProjectLoadingTest, APhpProjectGetsItsSkeletonAndItsTables)
{
    tavrotest::MariaDbServer* server = tavrotest::MariaDbServer::Shared();
    if (!server)
        GTEST_SKIP() << tavrotest::MariaDbServer::kNotInstalled;
    tavrotest::ScriptedPrompts prompts;
    const std::wstring database = server->NewDatabase();
    auto model = NewProject("php", 2);
    model->connection = {server->Server(), server->User(), server->Password(), database};
    const fs::path folder = model->folder;
    ASSERT_EQ(Create(std::move(model)), os::IDOK) << (prompts.Texts().empty() ? L"" : prompts.Texts()[0]);
    for (const char* shipped : {"AppCode/QVServers/page.php", "AppCode/QVServers/DAL/dbbase.php", "admin/login.php",
                                "admin/contents/scripts/tablegrid.js", "App_Data", "config/dbconfig.php",
                                "config/.htaccess"})
        EXPECT_TRUE(fs::exists(folder / "HTML" / shipped)) << shipped;
    EXPECT_FALSE(fs::exists(folder / "HTML" / "Lan2.zip"));
    // One settings folder, spelled as the site framework asks for it.
    EXPECT_FALSE(fs::exists(folder / "HTML" / "Config"));
    EXPECT_TRUE(fs::exists(folder / "HTML" / "images" / "default.png"));
    EXPECT_FALSE(fs::exists(folder / "HTML" / "Images"));
    EXPECT_TRUE(fs::exists(folder / "php.snx"));
    EXPECT_EQ(server->QueryValue(database, "SELECT COUNT(*) FROM site_db_version"), "0");
    EXPECT_EQ(server->QueryValue(database, "SELECT COUNT(*) FROM site_admin"), "0");
}

TEST_F(ProjectLoadingTest, AnUpgradeReportsTheTableItCouldNotCreate)
{
    tavrotest::MariaDbServer* server = tavrotest::MariaDbServer::Shared();
    if (!server)
        GTEST_SKIP() << tavrotest::MariaDbServer::kNotInstalled;
    const std::wstring database = server->NewDatabase();
    server->Execute(database, "CREATE TABLE news (id INT)");
    auto model = NewProject("upgrade", 2);
    CDataTableInfo news;
    news.name = L"news";
    news.fields.push_back({.name = L"title", .type = 1, .length = 80});
    CDataTableInfo articles;
    articles.name = L"articles";
    articles.fields.push_back({.name = L"body", .type = 7});
    model->GetTables()[L"news"] = news;
    model->GetTables()[L"articles"] = articles;
    TheApp().SetCurrentProject(std::move(model));
    const CDBConnectInfo connection{server->Server(), server->User(), server->Password(), database};

    tavrotest::ScriptedPrompts prompts;
    CNDialogLoading dialog;
    dialog.SetUpgradeConnection(&connection);
    EXPECT_EQ(Run(dialog), os::IDCANCEL);
    ASSERT_EQ(prompts.Texts().size(), 1u);
    EXPECT_NE(prompts.Texts()[0].find(L"news"), std::wstring::npos) << prompts.Texts()[0];
    // Tables go in name order: the one before the failure was made, and the
    // version was stamped.
    EXPECT_EQ(server->QueryValue(database, "SELECT COUNT(*) FROM articles"), "0");
    EXPECT_NE(server->QueryValue(database, "SELECT version FROM site_db_version WHERE id = 1"), std::nullopt);
}

TEST_F(ProjectLoadingTest, NoWorkerForTheModeIsReportedAndCancels)
{
    tavrotest::ScriptedPrompts prompts;
    CNDialogLoading dialog;
    dialog.SetMode(7);
    EXPECT_EQ(Run(dialog), os::IDCANCEL);
    EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>{L"无法加载数据2"});
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked()[0].type, unsigned(os::kPromptOk | os::kPromptIconError)) << "told as an error";
}

TEST_F(ProjectLoadingTest, TheSegmentRunsRoundTheEdgeAndAFailureWithoutTextSaysSo)
{
    tavrotest::ScriptedPrompts prompts;
    CNDialogLoading dialog;
    dialog.SetMode(CNDialogLoading::kWaitOnly);
    const int result = Run(dialog, [&] {
        const os::HWND hwnd = dialog.m_hWnd;
        // Three ticks along the top: 5 + 3 x 20 px.
        harness_.Advance(3 * CNDialogLoading::kAnimationMs);
        harness_.Pump();
        EXPECT_EQ(dialog.GetPhase(), 0);
        EXPECT_EQ(dialog.GetProgress(), 65);
        EXPECT_TRUE(tavrotest::ScreenMatchesGolden("shell", "loading_box", {8, 40}, dialog.GetWindowRect()));
        const std::uint32_t dark = 0xFF393939;
        const std::uint32_t white = 0xFFFFFFFF;
        EXPECT_EQ(harness_.WindowPixel(hwnd, 60, 2), dark);
        EXPECT_EQ(harness_.WindowPixel(hwnd, 70, 2), white);
        // Round all four edges: the running colour has become the edge's.
        while (dialog.GetPhase() != 3)
            harness_.Advance(CNDialogLoading::kAnimationMs);
        while (dialog.GetPhase() == 3)
            harness_.Advance(CNDialogLoading::kAnimationMs);
        harness_.Pump();
        EXPECT_EQ(harness_.WindowPixel(hwnd, dialog.Width() - 2, 2), dark);
        EXPECT_EQ(harness_.WindowPixel(hwnd, 2, 2), 0xFFEE5315u);
        // Escape does not end it: only a worker's result does.
        harness_.PressKey(os::VK_ESCAPE);
        EXPECT_TRUE(os::IsWindowVisible(hwnd));
        os::PostMessage(hwnd, CNDialogLoading::kMsgWorkerResult, CNDialogLoading::kFailed, 0);
    });
    EXPECT_EQ(result, os::IDCANCEL);
    EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>{L"无法加载数据1"});
}

}

namespace project_loading_test {

TEST(ProjectFileChoice, ThePickedSnxFileIsOpenedWithItsDataSourceChecked)
{
    tavrotest::ScriptedChooser chooser;
    chooser.Choose(L"/sites/shop/shop.snx");
    chooser.Cancel();
    const auto request = CProjectOpenRequest::ChooseProjectFile(nullptr);
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->path, L"/sites/shop/shop.snx");
    EXPECT_EQ(request->fileName, L"shop.snx");
    EXPECT_EQ(request->connect, 1);
    ASSERT_EQ(chooser.Asked().size(), 1u);
    EXPECT_EQ(chooser.Asked()[0].kind, os::FileChoice::Kind::OpenFile);
    EXPECT_EQ(chooser.Asked()[0].filters.at(0).pattern, L"*.snx");
    EXPECT_FALSE(CProjectOpenRequest::ChooseProjectFile(nullptr).has_value());
}

}

namespace project_loading_test {

TEST_F(ProjectLoadingTest, AShippedFileNeverReplacesOneThatIsThere)
{
    fs::create_directories(root_ / "p" / "HTML" / "Images");
    tavrotest::WriteFileBytes(root_ / "p" / "HTML" / "Images" / "default.png", "mine");
    const std::wstring folder = (root_ / "p").wstring();
    CNDialogLoading::CopyShippedFile(L"Data\\default.png", L"\\HTML\\images\\default.png", folder);
    CNDialogLoading::CopyShippedFile(L"Data\\jquery.min.js", L"\\HTML\\scripts\\jquery.min.js", folder);
    CNDialogLoading::CopyShippedFile(L"Data\\missing.js", L"\\HTML\\missing.js", folder);
    EXPECT_EQ(tavrotest::ReadFileBytes(root_ / "p" / "HTML" / "Images" / "default.png"), "mine");
    // No folder is made for a copy.
    EXPECT_FALSE(fs::exists(root_ / "p" / "HTML" / "scripts"));
    EXPECT_FALSE(fs::exists(root_ / "p" / "HTML" / "missing.js"));
}

TEST_F(ProjectLoadingTest, TheBaseStylesheetComesFromTheDataFolder)
{
    CNDialogLoading::LoadBaseStylesheet();
    EXPECT_TRUE(fs::exists(root_ / "user" / "data" / "base.css"));
    EXPECT_FALSE(TheApp().GetBaseStyleSheet().empty());
}

}
