// The new-project dialog driven as a user would: kind, texts, the folder
// chooser, OK; what it refuses, what it asks and what it makes on disk.
#include "canvas/CPageView.h"
#include "platform/os/CodePage.h"
#include "platform/os/TestHarness.h"
#include "platform/os/WinPath.h"
#include "platform/os/WindowApi.h"
#include "shell/CNDialogNewProject.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CConfigStore.h"
#include "store/CProjectModel.h"
#include "support/ScreenPicture.h"
#include "support/ScriptedChooser.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"
#include "uikit/base/CUIText.h"
#include "uikit/controls/CMultirowList.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/controls/MListItem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace fs = std::filesystem;
using Dialog = CNDialogNewProject;

namespace new_project_dialog_test {

// The same text is expected for an empty name and for one with a wrong character.
const wchar_t kBadName[] = L"请填写项目名称(数字+字母+\"_\"组成)";

os::POINT Centre(const os::RECT& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// On Linux the link /proc/self/exe leads to the running test program. The first parent is its
// folder and the second the folder above: /work/build/tests/run gives /work/build.
fs::path BuildProgramFolder()
{
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path();
}

// Each test has its own temporary folder, which holds both the user data and the projects it
// makes. The dialog is modal, so the tests hand their steps to Run in place of calling it
// directly.
class NewProjectDialogTest : public testing::Test {
protected:
    // Members are initialised before this body runs, so both environment variables are already set
    // when the application is reached here.
    NewProjectDialogTest() { TheApp().GetConfig().startPreviewService = 0; }
    ~NewProjectDialogTest() override
    {
        // The connection callback is shared by all dialogs and may refer to variables of the
        // finished test, so it must not stay installed.
        Dialog::SetConnectionDialog(nullptr);
        TheApp().SetCurrentProject(nullptr);
    }

    // Runs the dialog: the step while it is open, then OK; afterwards, when
    // it is still open, the check and Cancel.
    int Run(std::function<void(Dialog&)> fill, std::function<void(Dialog&)> stillOpen = {})
    {
        // RunModal does not return until the dialog closes. Both steps are therefore queued first
        // and run from inside it, when the harness is idle.
        Dialog dialog;
        // Tests the handle first, because it is null before the dialog is made and after it is
        // gone.
        const auto open = [&] { return dialog.m_hWnd && os::IsWindowVisible(dialog.m_hWnd); };
        // Waits for the dialog to be visible, then fills it in and presses OK.
        harness_.WhenIdle(
            [&] {
                fill(dialog);
                harness_.Click(dialog.m_hWnd, Centre(dialog.OkRect()));
            },
            open);
        // Looks at what OK led to. An accepted project has closed the dialog and nothing is left
        // to do; a refused one leaves it open, and without the Cancel below RunModal would never
        // return.
        harness_.WhenIdle(
            [&] {
                if (!open())
                    return;
                // The check comes before Cancel, as focus and texts can be read only while the
                // dialog exists.
                if (stillOpen)
                    stillOpen(dialog);
                harness_.Advance(1000);
                harness_.Click(dialog.m_hWnd, Centre(dialog.CancelRect()));
            });
        // IDOK therefore means that the first OK was accepted.
        return dialog.RunModal(true);
    }

    // Sets all four fields, so an argument left out empties the directory and keeps no default.
    static void Fill(Dialog& dialog, const std::wstring& name, const std::wstring& title, const fs::path& folder,
                     const std::wstring& directory = L"")
    {
        dialog.GetEdit(Dialog::kNameId)->SetText(name, true);
        dialog.GetEdit(Dialog::kTitleId)->SetText(title, true);
        dialog.GetEdit(Dialog::kPathId)->SetText(folder.wstring(), true);
        dialog.GetEdit(Dialog::kDirectoryId)->SetText(directory, true);
    }

    // Declared first, because the data folder's variable below takes its value from this path.
    tavrotest::TempDir root_;
    tavrotest::ScopedEnv dataEnv_{"TAVRO_DATA_DIR", (root_ / "user").string()};
    tavrotest::ScopedEnv programEnv_{"TAVRO_PROGRAM_DIR", BuildProgramFolder().string()};
    os::TestHarness harness_;
};

// Tries an empty name, a space, a hyphen, a dot and letters outside ASCII. Each must give one
// message and put the focus back in the name field.
TEST_F(NewProjectDialogTest, NamesOfOtherThanLettersDigitsAndUnderscoreAreRefused)
{
    for (const wchar_t* name : {L"", L"my site", L"my-site", L"my.site", L"站点"}) {
        // A new set for each name, so a message from an earlier round cannot count for this one.
        tavrotest::ScriptedPrompts prompts;
        bool focused = false;
        Run([&](Dialog& d) { Fill(d, name, L"Title", root_.Path()); },
            [&](Dialog& d) { focused = harness_.Focus() == d.GetEdit(Dialog::kNameId)->GetSafeHwnd(); });
        EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>{kBadName}) << name;
        EXPECT_TRUE(focused) << name;
    }
}

// The name is valid and the title consists of three spaces, so only a check that ignores blanks
// can refuse it.
TEST_F(NewProjectDialogTest, ABlankTitleIsRefused)
{
    tavrotest::ScriptedPrompts prompts;
    Run([&](Dialog& d) { Fill(d, L"site", L"   ", root_.Path()); });
    EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>{L"请填写标题"});
}

TEST_F(NewProjectDialogTest, BrowsingFillsEmptyNamesWithTheFirstFreeDefault)
{
    // Both folders are spelled in another case than the default name. They must still count as
    // taken, so QELApplication and QELApplication1 are skipped and the first free name ends in 2.
    fs::create_directories(root_ / "QELAPPLICATION");
    fs::create_directories(root_ / "qelapplication1");
    tavrotest::ScriptedChooser chooser;
    // Two answers, one for each press of the browse button.
    chooser.Choose(root_.Path().wstring());
    chooser.Choose(root_.Path().wstring());
    std::wstring name, title, path, keptName;
    Run([&](Dialog& d) {
        harness_.Click(harness_.FindById(d.m_hWnd, Dialog::kBrowseId));
        name = d.GetEdit(Dialog::kNameId)->GetText();
        title = d.GetEdit(Dialog::kTitleId)->GetText();
        path = d.GetEdit(Dialog::kPathId)->GetText();
        // A name already typed stays.
        d.GetEdit(Dialog::kNameId)->SetText(L"mine", true);
        harness_.Advance(1000);
        harness_.Click(harness_.FindById(d.m_hWnd, Dialog::kBrowseId));
        keptName = d.GetEdit(Dialog::kNameId)->GetText();
        // Emptied again, so the OK that Run presses next is refused and no project is made.
        d.GetEdit(Dialog::kNameId)->SetText(L"", true);
    });
    EXPECT_EQ(name, L"QELApplication2");
    EXPECT_EQ(title, L"QELApplication2");
    EXPECT_EQ(path, root_.Path().wstring());
    EXPECT_EQ(keptName, L"mine");
    // Checked with ASSERT, since the lines below index into the list.
    ASSERT_EQ(chooser.Asked().size(), 2u);
    EXPECT_EQ(chooser.Asked()[0].kind, os::FileChoice::Kind::Folder);
    EXPECT_EQ(chooser.Asked()[0].title, L"请选择需要保存的目录：");
}

TEST_F(NewProjectDialogTest, ClickingAKindShowsItsDescription)
{
    std::wstring first, shown;
    Run([&](Dialog& d) {
        // Read before any click: the first kind's description is already shown when the dialog
        // opens.
        first = d.GetDescription()->GetText();
        const os::HWND listHwnd = harness_.FindById(d.m_hWnd, Dialog::kKindListId);
        // The harness gives only a window handle. The lookup returns the control's own object,
        // whose rows tell where to click.
        auto* list = dynamic_cast<CMultirowList*>(os::CWnd::FromHandlePermanent(listHwnd));
        const MListItem* php = list->Items().at(2);
        // The middle of the third row, taken from the row's own position and height, so the test
        // does not depend on a fixed row height.
        harness_.Click(listHwnd, os::POINT{100, php->y + php->height / 2});
        shown = d.GetDescription()->GetText();
        d.GetEdit(Dialog::kNameId)->SetText(L"", true);
    });
    EXPECT_EQ(first, L"且生成HTML页面程序，可提供快速UI设计。");
    EXPECT_EQ(shown, L"生成PHP(7.0)，数据库为MYSQL(5.0+)的应用程序。需要安装PHP环境（Apache等等）。");
}

// No kind is selected, so the project is made with the one the dialog starts on, kind 0.
TEST_F(NewProjectDialogTest, APlainProjectIsMadeAndBecomesCurrent)
{
    tavrotest::ScriptedPrompts prompts;
    EXPECT_EQ(Run([&](Dialog& d) {
                  // The picture is compared before the fields are filled, so the reference shows
                  // the dialog as it opens.
                  EXPECT_TRUE(tavrotest::ScreenMatchesGolden("shell", "new_project", {8, 600}, d.GetWindowRect()));
                  Fill(d, L"shop", L"我的商店", root_.Path(), L"//shop/");
              }),
              os::IDOK);
    EXPECT_TRUE(prompts.Texts().empty());
    const CProjectModel* project = TheApp().GetCurrentProject();
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->name, L"shop");
    EXPECT_EQ(project->title, L"我的商店");
    EXPECT_EQ(project->kind, 0);
    // Typed as "//shop/": the doubled slash in front becomes one and the slash at the end goes.
    EXPECT_EQ(project->virtualPath, L"/shop");
    EXPECT_EQ(project->referencedFiles, std::vector<std::wstring>{L"/scripts/jquery.min.js"});
    const fs::path folder = root_ / "shop";
    // The project keeps its folder as a Windows path, which is resolved to a path on this system
    // before the comparison.
    EXPECT_EQ(os::ResolveWinPath(project->folder), folder);
    for (const char* sub : {"BIN", "Cache", "HTML/images/default.png", "HTML/scripts/jquery.min.js", "HTML/styles",
                            "shop.snx"})
        EXPECT_TRUE(fs::exists(folder / sub)) << sub;
    // One images folder, spelled as the pages link it.
    EXPECT_FALSE(fs::exists(folder / "HTML" / "Images"));
}

// The connection is asked for before any folder is made, so cancelling there leaves the disk
// untouched and the dialog open.
TEST_F(NewProjectDialogTest, CancellingTheConnectionOfAServerProjectMakesNothing)
{
    int askedKind = -1;
    // Stands in for the connection dialog. The 2 it returns is the standard code for Cancel.
    Dialog::SetConnectionDialog([&](int kind, CDBConnectInfo&) {
        askedKind = kind;
        return 2;
    });
    tavrotest::ScriptedPrompts prompts;
    bool stillOpen = false;
    Run(
        [&](Dialog& d) {
            d.SelectKind(2);
            Fill(d, L"php", L"PHP", root_.Path());
        },
        [&](Dialog&) { stillOpen = true; });
    // Set only if the dialog outlived OK, since Run skips this step once it has closed.
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(askedKind, 2);
    // Cancelling is the user's own choice and must not bring up a message.
    EXPECT_TRUE(prompts.Texts().empty());
    EXPECT_FALSE(fs::exists(root_ / "php"));
}

// SQL Server is out of reach here: the user chose to make the ASP.NET
// project without a connected data source. It is made from its skeleton,
// with the connection as typed, and becomes current.
TEST_F(NewProjectDialogTest, AnAspNetProjectMadeWithoutItsServerKeepsTheConnectionAsTyped)
{
    // Fills in the connection as a user would, then reports the choice to go on without
    // connecting.
    Dialog::SetConnectionDialog([&](int, CDBConnectInfo& connection) {
        connection.server = L"db.example";
        connection.user = L"sa";
        connection.password = L"secret";
        connection.databaseName = L"shopdata";
        return Dialog::kWithoutConnection;
    });
    // The data folder this test's own: the shipped files are laid out there.
    TheApp().CreateDataFolders();
    tavrotest::ScriptedPrompts prompts;
    EXPECT_EQ(Run([&](Dialog& d) {
                  d.SelectKind(1);
                  Fill(d, L"aspshop", L"ASP", root_.Path());
              }),
              os::IDOK);
    // The text after the check is evaluated only if the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(prompts.Texts().empty()) << os::ToUtf8(prompts.Texts().front());
    const CProjectModel* project = TheApp().GetCurrentProject();
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->kind, 1);
    EXPECT_EQ(project->connection.server, L"db.example");
    EXPECT_EQ(project->connection.databaseName, L"shopdata");
    const fs::path html = root_ / "aspshop" / "HTML";
    EXPECT_TRUE(fs::exists(root_ / "aspshop" / "aspshop.snx"));
    // The typed server and database must reach the connection string in the file made for the
    // site, not just the project object.
    EXPECT_NE(tavrotest::ReadFileBytes(html / "Web.config").find("Data Source=db.example;Initial Catalog=shopdata"),
              std::string::npos);
}

// Only the question about creating the path is answered, with Cancel. The dialog then goes on to
// the project folder and reports that it could not be made.
TEST_F(NewProjectDialogTest, AMissingParentFolderNotConfirmedFailsAtTheProjectFolder)
{
    tavrotest::ScriptedPrompts prompts;
    prompts.Queue(os::PromptAnswer::Cancel);
    const fs::path parent = root_ / "nowhere";
    Run([&](Dialog& d) { Fill(d, L"site", L"Site", parent); });
    // Two messages in this order. The second names the project folder, joined to its parent with a
    // backslash.
    EXPECT_EQ(prompts.Texts(), (std::vector<std::wstring>{L"路径不存在，确定要创建路径？",
                                                          L"创建文件路径失败!\r\n" + parent.wstring() + L"\\site"}));
    // The parent must not have been made as a by-product of trying the project folder.
    EXPECT_FALSE(fs::exists(parent));
}

TEST_F(NewProjectDialogTest, AnUnsavedPageIsAskedAboutBeforeAnythingIsMade)
{
    CPageView view;
    // Set by hand; the view needs no document or window to count as unsaved.
    view.modified = 1;
    TheApp().AddView(&view);
    tavrotest::ScriptedPrompts prompts;
    prompts.Queue(os::PromptAnswer::Cancel);
    Run([&](Dialog& d) { Fill(d, L"site", L"Site", root_.Path()); });
    // The view is local to this test, so the application must drop its pointer before the test
    // ends.
    TheApp().RemoveView(&view);
    EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>{L"当前文档尚未保存，确定要关闭？"});
    // The question comes before the first folder is made, so Cancel leaves nothing behind.
    EXPECT_FALSE(fs::exists(root_ / "site"));
}

}
